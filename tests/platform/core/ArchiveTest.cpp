// The archive's stream encoding, byte for byte, and its behaviour on damaged and hostile input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordBytes.h"
#include "platform/core/Archive.h"
#include "platform/core/ObjectArray.h"

namespace {

// A small persistent class: a value, an owned child and a reference to any node.
class TestNode : public Persistent {
  KOV_DECLARE_SERIAL(TestNode)

 public:
  TestNode() = default;
  explicit TestNode(std::int32_t v) : value(v) {}

  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) {
      ar << value;
      ar.WriteObject(child.get());
      ar.WriteObject(ref);
    } else {
      ar >> value;
      child = ar.ReadOwned<TestNode>(this);
      ar.ReadReference(this, ref);
    }
  }

  std::int32_t value = 0;
  std::unique_ptr<TestNode> child;
  TestNode* ref = nullptr;
};

// A second class, for class records and the wrong-class checks.
class OtherNode : public Persistent {
  KOV_DECLARE_SERIAL(OtherNode)

 public:
  void Serialize(Archive& ar) override { ar.Exchange(value); }
  std::int16_t value = 0;
};

KOV_IMPLEMENT_SERIAL(TestNode, 1234)
KOV_IMPLEMENT_SERIAL(OtherNode, 1234)

const bool g_registered = [] {
  ClassRegistry::Instance().Register(TestNode::classInfo);
  ClassRegistry::Instance().Register(OtherNode::classInfo);
  return true;
}();

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// The class record of TestNode: new-class tag, schema 1234, 16-bit name length, name.
std::string TestNodeClassRecord() {
  return Bytes({0xFF, 0xFF, 0xD2, 0x04, 0x08, 0x00}) + "TestNode";
}

ArchiveException::Cause LoadCause(const std::string& bytes, void (*load)(Archive&)) {
  Archive ar(bytes);
  try {
    load(ar);
    ar.Close();
  } catch (const ArchiveException& e) {
    return e.GetCause();
  }
  return ArchiveException::generic;  // no exception: callers expect one
}

void LoadOneNode(Archive& ar) {
  ar.ReadOwned<TestNode>(nullptr);
}

void LoadNodeList(Archive& ar) {
  OwningArray<TestNode> list;
  list.SerializeElements(ar, nullptr);
}

void LoadString(Archive& ar) {
  ar.ReadString();
}

}  // namespace

TEST(ArchiveValues, StoredLittleEndianBackToBack) {
  Archive ar;
  ar << std::uint8_t{0x12} << std::int16_t{-2} << std::int32_t{0x01020304} << 1.0f << 2.5;
  EXPECT_EQ(
      ToHex(ar.Buffer()),
      ToHex(Bytes({0x12, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x04, 0x40})));

  Archive in(ar.Buffer());
  std::uint8_t a;
  std::int16_t b;
  std::int32_t c;
  float d;
  double e;
  in >> a >> b >> c >> d >> e;
  EXPECT_EQ(a, 0x12);
  EXPECT_EQ(b, -2);
  EXPECT_EQ(c, 0x01020304);
  EXPECT_EQ(d, 1.0f);
  EXPECT_EQ(e, 2.5);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ArchiveStrings, LengthPrefixTakesTheShortestForm) {
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  const Case cases[] = {
      {0, Bytes({0x00})},
      {254, Bytes({0xFE})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
      {0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    const std::string text(c.length, 'k');
    Archive ar;
    ar << text;
    ASSERT_EQ(ar.Buffer().size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(ToHex(ar.Buffer().substr(0, c.prefix.size())), ToHex(c.prefix)) << c.length;
    Archive in(ar.Buffer());
    EXPECT_EQ(in.ReadString(), text) << c.length;
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(ArchiveStrings, Utf16FormIsReadAsWindows1252) {
  // 0xFF 0xFFFE marks UTF-16; then the length starts over: 4 units "ab€" and a Cyrillic letter.
  const std::string bytes = Bytes({0xFF, 0xFE, 0xFF, 0x04, 'a', 0x00, 'b', 0x00, 0xAC, 0x20, 0x16, 0x04, 0x01});
  Archive in(bytes);
  EXPECT_EQ(in.ReadString(), std::string("ab\x80?"));
  EXPECT_EQ(in.Remaining(), 1u);
}

TEST(ArchiveCounts, SixteenBitsOrEscapeAndThirtyTwo) {
  struct Case {
    std::size_t count;
    std::string bytes;
  };
  const Case cases[] = {
      {0, Bytes({0x00, 0x00})},
      {0xFFFE, Bytes({0xFE, 0xFF})},
      {0xFFFF, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
      {0x12345, Bytes({0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    Archive ar;
    ar.WriteCount(c.count);
    EXPECT_EQ(ToHex(ar.Buffer()), ToHex(c.bytes)) << c.count;
    // Enough bytes behind it for the count to be accepted.
    Archive in(ar.Buffer() + std::string(c.count, '\0'));
    EXPECT_EQ(in.ReadCount(1), c.count);
  }
}

TEST(ArchiveObjects, ClassRecordOnceThenClassAndObjectReferences) {
  TestNode a(1), b(2);
  a.ref = &b;  // b is written inside a, as a new object
  b.ref = &a;  // and refers back to a, which already has its index

  Archive ar;
  ar.WriteObject(&a);
  ar.WriteObject(&b);
  ar.WriteObject(nullptr);
  // Index 1: the class, 2: a, 3: b.
  const std::string expected = TestNodeClassRecord() + Bytes({1, 0, 0, 0}) + Bytes({0, 0}) +  // a, no child
                               Bytes({0x01, 0x80}) + Bytes({2, 0, 0, 0}) + Bytes({0, 0}) +    // b by class index
                               Bytes({0x02, 0x00}) +                                          // b.ref = a
                               Bytes({0x03, 0x00}) +                                          // then b again
                               Bytes({0x00, 0x00});                                           // null
  EXPECT_EQ(ToHex(ar.Buffer()), ToHex(expected));

  // Objects that refer to each other load, and the references are set when the load closes.
  Archive in(ar.Buffer());
  auto la = in.ReadOwned<TestNode>(nullptr);
  auto lb = in.ReadOwned<TestNode>(nullptr);
  EXPECT_EQ(in.ReadOwned<TestNode>(nullptr), nullptr);
  EXPECT_EQ(la->ref, nullptr);  // not before Close
  in.Close();
  EXPECT_EQ(la->value, 1);
  EXPECT_EQ(lb->value, 2);
  EXPECT_EQ(la->ref, lb.get());
  EXPECT_EQ(lb->ref, la.get());
}

TEST(ArchiveObjects, BigIndicesUseTheEscape) {
  // More than 0x7FFF objects: later references carry 0x7FFF and a 32-bit index, and a class
  // first seen that late is referred to with the big class flag.
  const int many = 0x8000;
  std::vector<std::unique_ptr<TestNode>> nodes;
  for (int i = 0; i < many; ++i) nodes.push_back(std::make_unique<TestNode>(i));
  OtherNode late1, late2;

  Archive ar;
  for (auto& n : nodes) ar.WriteObject(n.get());
  ar.WriteObject(&late1);              // new class record at index many + 2, object at many + 3
  ar.WriteObject(&late2);              // class reference: big
  ar.WriteObject(nodes.back().get());  // object reference: index many + 1, big
  const std::string& out = ar.Buffer();
  // Indices: the node class 1, the nodes 2 to 0x8001, the second class 0x8002, late1 0x8003.
  const std::string tail = Bytes({0xFF, 0x7F, 0x02, 0x80, 0x00, 0x80,    // late2: big class reference
                                  0x00, 0x00,                            // its value
                                  0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00});  // the last node again
  EXPECT_EQ(ToHex(out.substr(out.size() - tail.size())), ToHex(tail));

  Archive in(out);
  std::vector<std::unique_ptr<TestNode>> loaded;
  for (int i = 0; i < many; ++i) loaded.push_back(in.ReadOwned<TestNode>(nullptr));
  auto o1 = in.ReadOwned<OtherNode>(nullptr);
  auto o2 = in.ReadOwned<OtherNode>(nullptr);
  TestNode* again = nullptr;
  in.ReadReference(nullptr, again);
  in.Close();
  EXPECT_EQ(loaded.back()->value, many - 1);
  ASSERT_NE(o2, nullptr);
  EXPECT_NE(o1.get(), o2.get());
  EXPECT_EQ(again, loaded.back().get());
  EXPECT_EQ(in.Remaining(), 0u);
}

// Objects carry the index their archive gave them: that index must never leak into another
// archive, whether it stores after, inside (on the same thread) or from a copy of an object.
TEST(ArchiveObjects, EachStoreNumbersItsObjectsAfresh) {
  TestNode a(1), b(2);
  a.ref = &b;
  b.ref = &a;
  auto store = [](std::initializer_list<const Persistent*> objects) {
    Archive ar;
    for (const Persistent* object : objects) ar.WriteObject(object);
    return ar.TakeBuffer();
  };
  const std::string first = store({&a, &b});
  EXPECT_EQ(ToHex(store({&a, &b})), ToHex(first));  // stored again: the same bytes

  // A store made while another is storing the same objects leaves the outer one's numbers.
  Archive outer;
  outer.WriteObject(&a);
  const std::string inner = store({&b, &a});
  outer.WriteObject(&b);
  EXPECT_EQ(ToHex(outer.Buffer()), ToHex(first));
  EXPECT_EQ(ToHex(inner), ToHex(store({&b, &a})));

  // A copy is a new object, even in the archive that stored the original.
  Archive ar;
  ar.WriteObject(&a);
  const TestNode copy = [&] {
    TestNode c(3);
    static_cast<Persistent&>(c) = a;
    return c;
  }();
  EXPECT_FALSE(ar.IsStored(&copy));
  EXPECT_TRUE(ar.IsStored(&a));
}

// An archive with a sink sends its stream in pieces; together they are the stream.
TEST(ArchiveObjects, ASinkReceivesTheWholeStreamInPieces) {
  std::vector<std::unique_ptr<TestNode>> nodes;
  for (int i = 0; i < 300000; ++i) nodes.push_back(std::make_unique<TestNode>(i));  // about 3 MB
  Archive whole;
  std::string pieces;
  int count = 0;
  Archive streamed([&](std::string_view piece) {
    pieces.append(piece);
    ++count;
  });
  for (auto& n : nodes) {
    whole.WriteObject(n.get());
    streamed.WriteObject(n.get());
  }
  streamed.Flush();
  streamed.Flush();  // nothing more to send
  EXPECT_GT(count, 1);
  EXPECT_TRUE(pieces == whole.Buffer());
}

TEST(ArchiveBadInput, EveryDamageRaisesTheArchiveExceptionWithItsCause) {
  const std::string cls = TestNodeClassRecord();
  struct Case {
    const char* what;
    std::string bytes;
    void (*load)(Archive&);
    ArchiveException::Cause cause;
  };
  const Case cases[] = {
      {"stream ends inside a value", cls + Bytes({1, 0}), LoadOneNode, ArchiveException::endOfFile},
      {"stream ends before the tag", Bytes({0xFF}), LoadOneNode, ArchiveException::endOfFile},
      {"unregistered class", Bytes({0xFF, 0xFF, 0xD2, 0x04, 0x05, 0x00}) + "CNope" + Bytes({0, 0, 0, 0}), LoadOneNode,
       ArchiveException::badClass},
      {"wrong schema", Bytes({0xFF, 0xFF, 0xD3, 0x04, 0x08, 0x00}) + "TestNode" + Bytes({0, 0, 0, 0}), LoadOneNode,
       ArchiveException::badSchema},
      {"class name too long", Bytes({0xFF, 0xFF, 0xD2, 0x04, 0x40, 0x00}) + std::string(64, 'A'), LoadOneNode,
       ArchiveException::badClass},
      {"back-reference to an unseen object", Bytes({0x05, 0x00}), LoadOneNode, ArchiveException::badIndex},
      {"class reference to an unseen class", Bytes({0x03, 0x80}), LoadOneNode, ArchiveException::badIndex},
      {"object of another class where a node belongs",
       Bytes({0xFF, 0xFF, 0xD2, 0x04, 0x09, 0x00}) + "OtherNode" + Bytes({7, 0}), LoadOneNode,
       ArchiveException::badClass},
      {"count larger than the rest", Bytes({0x10, 0x27}) + cls, LoadNodeList, ArchiveException::badCount},
      {"huge 32-bit count", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), LoadNodeList, ArchiveException::badCount},
      {"string longer than the rest", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), LoadString,
       ArchiveException::badCount},
      {"empty place in a list", Bytes({0x01, 0x00, 0x00, 0x00}), LoadNodeList, ArchiveException::badIndex},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadCause(c.bytes, c.load), c.cause) << c.what;
}

TEST(ArchiveBadInput, ClassReferenceToAnObjectIndexIsRefused) {
  // One node, then a list element whose tag names index 2 (the node) as if it were a class.
  const std::string bytes = TestNodeClassRecord() + Bytes({1, 0, 0, 0, 0, 0, 0, 0}) + Bytes({0x02, 0x80});
  Archive in(bytes);
  auto first = in.ReadOwned<TestNode>(nullptr);
  EXPECT_THROW(in.ReadOwned<TestNode>(nullptr), ArchiveException);
}

TEST(ArchiveBadInput, OneObjectInTwoPlacesOrInsideItselfIsRefused) {
  // A list holding the same node twice.
  const std::string twice =
      Bytes({0x02, 0x00}) + TestNodeClassRecord() + Bytes({1, 0, 0, 0, 0, 0, 0, 0}) + Bytes({0x02, 0x00});
  EXPECT_EQ(LoadCause(twice, LoadNodeList), ArchiveException::badIndex);
  // A node whose owned child is the node itself.
  const std::string self = TestNodeClassRecord() + Bytes({1, 0, 0, 0}) + Bytes({0x02, 0x00, 0x00, 0x00});
  EXPECT_EQ(LoadCause(self, LoadOneNode), ArchiveException::badIndex);
  // Two nodes owning each other.
  const std::string pair = TestNodeClassRecord() + Bytes({1, 0, 0, 0}) + Bytes({0x01, 0x80, 2, 0, 0, 0}) +
                           Bytes({0x02, 0x00, 0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(LoadCause(pair, LoadOneNode), ArchiveException::badIndex);
}

TEST(ArchiveBadInput, NestingBeyondTheLimitIsRefused) {
  std::string bytes = TestNodeClassRecord() + Bytes({0, 0, 0, 0});
  for (int i = 0; i < Archive::maxDepth + 5; ++i) bytes += Bytes({0x01, 0x80, 0, 0, 0, 0});
  EXPECT_EQ(LoadCause(bytes, LoadOneNode), ArchiveException::tooDeep);
}

TEST(ArchiveOwnership, ReferencesToObjectsNobodyTookAreClearedAndFreed) {
  // a refers to b, which nobody adopts: b goes with the archive and a's reference stays null.
  TestNode a(1), b(2);
  a.ref = &b;
  Archive out;
  out.WriteObject(&a);

  Archive in(out.Buffer());
  auto la = in.ReadOwned<TestNode>(nullptr);
  in.Close();
  EXPECT_EQ(la->ref, nullptr);

  // b adopted afterwards by the caller: the reference holds.
  Archive out2;
  out2.WriteObject(&a);
  out2.WriteObject(&b);
  Archive in2(out2.Buffer());
  auto ka = in2.ReadOwned<TestNode>(nullptr);
  auto kb = in2.ReadOwned<TestNode>(nullptr);
  in2.Close();
  EXPECT_EQ(ka->ref, kb.get());
}

TEST(ArchiveOwnership, AFailedLoadLeavesNothingBehind) {
  // Truncated in the middle of a graph of owned and referred objects: the exception is raised
  // and, under the leak checker, nothing leaks.
  TestNode a(1), b(2), c(3);
  a.child = std::make_unique<TestNode>(4);
  a.child->ref = &c;
  b.ref = &a;
  Archive out;
  out.WriteObject(&a);
  out.WriteObject(&b);
  out.WriteObject(&c);
  a.child->ref = nullptr;
  const std::string whole = out.Buffer();
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    Archive in(std::string_view(whole).substr(0, cut));
    try {
      auto x = in.ReadOwned<TestNode>(nullptr);
      auto y = in.ReadOwned<TestNode>(nullptr);
      auto z = in.ReadOwned<TestNode>(nullptr);
      in.Close();
      ADD_FAILURE() << "a stream cut at " << cut << " loaded";
    } catch (const ArchiveException&) {
    }
  }
}

TEST(ArchiveModes, StoringAndLoadingAreNotMixed) {
  Archive out;
  std::int32_t v = 0;
  EXPECT_THROW(out >> v, ArchiveException);
  Archive in(std::string_view("abcd"));
  EXPECT_THROW(in << v, ArchiveException);
}
