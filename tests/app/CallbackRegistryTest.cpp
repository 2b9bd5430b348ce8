// The view's listener registry: order of calls, unregistering by key, and listeners whose pane
// is gone.

#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "view/CallbackRegistry.h"

namespace {

// Registers a listener in one of the four lists that appends `tag` to `calls` when fired, and
// names the list's unregister and fire operations, so that one table covers the four lists.
struct ListOps {
  // Shown by SCOPED_TRACE, so a failure inside a loop over the lists says which list it was.
  const char* name;
  // The listener keeps a reference to `calls`, so the vector must outlive every later fire.
  // Returns the key that `remove` takes.
  int (*add)(CCallbackRegistry&, QObject*, std::vector<int>& calls, int tag);
  void (*remove)(CCallbackRegistry&, int key);
  void (*fire)(CCallbackRegistry&);
  int (*count)(const CCallbackRegistry&);
};

// The four events have callbacks of different signatures. Each row hides that: its listener
// ignores the event's arguments and records only its tag, and its fire operation supplies fixed
// arguments. The lambdas of the table capture nothing, which is what lets them convert to the
// plain function pointers of ListOps.
const ListOps kLists[] = {
    {"symbol removed",
     [](CCallbackRegistry& r, QObject* c, std::vector<int>& calls, int tag) {
       return r.RegisterSymbolRemoved(c, [&calls, tag](int, const std::string&) { calls.push_back(tag); });
     },
     [](CCallbackRegistry& r, int key) { r.UnregisterSymbolRemoved(key); },
     [](CCallbackRegistry& r) { r.FireSymbolRemoved("DOOR"); },
     [](const CCallbackRegistry& r) { return r.SymbolRemovedCount(); }},
    {"point placed",
     [](CCallbackRegistry& r, QObject* c, std::vector<int>& calls, int tag) {
       return r.RegisterPointPlaced(
           c, [&calls, tag](const CPrecisionPoint&, const std::string&) { calls.push_back(tag); });
     },
     [](CCallbackRegistry& r, int key) { r.UnregisterPointPlaced(key); },
     [](CCallbackRegistry& r) { r.FirePointPlaced(CPrecisionPoint(1, 2, 3), "GRIDP"); },
     [](const CCallbackRegistry& r) { return r.PointPlacedCount(); }},
    {"visibility",
     [](CCallbackRegistry& r, QObject* c, std::vector<int>& calls, int tag) {
       return r.RegisterVisibility(c, [&calls, tag](int, int) { calls.push_back(tag); });
     },
     [](CCallbackRegistry& r, int key) { r.UnregisterVisibility(key); },
     [](CCallbackRegistry& r) { r.FireVisibility(1, 5); },
     [](const CCallbackRegistry& r) { return r.VisibilityCount(); }},
    {"symbol added",
     [](CCallbackRegistry& r, QObject* c, std::vector<int>& calls, int tag) {
       return r.RegisterSymbolAdded(c, [&calls, tag](const std::string&, int) { calls.push_back(tag); });
     },
     [](CCallbackRegistry& r, int key) { r.UnregisterSymbolAdded(key); },
     [](CCallbackRegistry& r) { r.FireSymbolAdded("DOOR", 0); },
     [](const CCallbackRegistry& r) { return r.SymbolAddedCount(); }},
};

using Calls = std::vector<int>;

}  // namespace

TEST(CallbackRegistry, EachListCallsInRegistrationOrderAndUnregistersExactlyTheKey) {
  for (const ListOps& list : kLists) {
    SCOPED_TRACE(list.name);
    CCallbackRegistry registry;
    QObject a, b, c;
    Calls calls;

    list.fire(registry);  // an empty list does nothing
    EXPECT_TRUE(calls.empty());

    list.add(registry, &a, calls, 1);
    // Taking out the middle listener of three shows that both neighbours survive and keep their
    // order.
    const int second = list.add(registry, &b, calls, 2);
    list.add(registry, &c, calls, 3);
    list.fire(registry);
    EXPECT_EQ(calls, (Calls{1, 2, 3}));

    calls.clear();
    list.remove(registry, second);
    list.fire(registry);
    EXPECT_EQ(calls, (Calls{1, 3}));

    calls.clear();
    list.remove(registry, 999999);  // no such key: nothing changes
    list.remove(registry, second);  // already gone
    list.fire(registry);
    EXPECT_EQ(calls, (Calls{1, 3}));
    // Three were added and one removed; the two removals that matched nothing must not lower the
    // count.
    EXPECT_EQ(list.count(registry), 2);
  }
}

// Covers what the table leaves out, the arguments themselves. The listeners turn them into text,
// so a lost or swapped value shows in the comparison.
TEST(CallbackRegistry, ListenersGetTheirArguments) {
  CCallbackRegistry registry;
  QObject pane;
  std::vector<std::string> heard;
  // The kind is not given by the caller: FireSymbolRemoved takes only a name, and the listener is
  // expected to hear 2 for it.
  registry.RegisterSymbolRemoved(&pane, [&](int kind, const std::string& name) {
    heard.push_back("removed " + std::to_string(kind) + " " + name);
  });
  registry.RegisterPointPlaced(&pane, [&](const CPrecisionPoint& p, const std::string& name) {
    // The casts keep the text to whole numbers, "4,7".
    heard.push_back("placed " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) +
                    " " + name);
  });
  registry.RegisterVisibility(&pane, [&](int show, int value) {
    heard.push_back("visibility " + std::to_string(show) + " " + std::to_string(value));
  });
  registry.RegisterSymbolAdded(&pane, [&](const std::string& name, int value) {
    heard.push_back("added " + name + " " + std::to_string(value));
  });

  registry.FireSymbolRemoved("GRIDW");
  registry.FirePointPlaced(CPrecisionPoint(4, 7), "GRIDL");
  registry.FireVisibility(1, 5);
  registry.FireSymbolAdded("GRIDO", 0);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"removed 2 GRIDW", "placed 4,7 GRIDL", "visibility 1 5", "added GRIDO 0"}));
}

TEST(CallbackRegistry, KeysComeFromOneCounterForTheWholeProcess) {
  CCallbackRegistry first;
  CCallbackRegistry second;
  // The start is read rather than assumed to be 0, because other tests in the same process may
  // already have used up keys.
  const int start = CCallbackRegistry::PeekNextKey();
  EXPECT_GE(start, 0);
  EXPECT_EQ(first.RegisterVisibility(nullptr, [](int, int) {}), start);
  // A different registry and a different list still get the next number, so a key is not repeated
  // between lists or registries.
  EXPECT_EQ(second.RegisterSymbolAdded(nullptr, [](const std::string&, int) {}), start + 1);
  EXPECT_EQ(first.RegisterPointPlaced(nullptr, [](const CPrecisionPoint&, const std::string&) {}), start + 2);
  EXPECT_EQ(CCallbackRegistry::PeekNextKey(), start + 3);
}

TEST(CallbackRegistry, AListenerNeverRunsAfterItsPaneIsGone) {
  for (const ListOps& list : kLists) {
    SCOPED_TRACE(list.name);
    CCallbackRegistry registry;
    Calls calls;
    QObject stays;
    auto pane = std::make_unique<QObject>();
    // Three kinds of owner: one that stays, one about to be destroyed, and none at all.
    list.add(registry, &stays, calls, 1);
    list.add(registry, pane.get(), calls, 2);
    list.add(registry, nullptr, calls, 3);  // tied to nothing: lives until unregistered

    pane.reset();  // destroyed without unregistering
    // The count is checked before firing, so the listener has to go when its pane is destroyed,
    // not when a later fire comes across it.
    EXPECT_EQ(list.count(registry), 2);
    list.fire(registry);
    EXPECT_EQ(calls, (Calls{1, 3}));
  }
}

TEST(CallbackRegistry, ACallbackMayUnregisterOrDestroyOtherListenersWhileFiring) {
  CCallbackRegistry registry;
  Calls calls;
  auto later = std::make_unique<QObject>();
  QObject first;
  // The first callback captures this by reference and reads it only when fired, by which time it
  // holds the key assigned below.
  int laterKey = -1;
  registry.RegisterVisibility(&first, [&](int, int) {
    calls.push_back(1);
    // Listener 2 is still waiting its turn in the fire under way, and must be passed over all the
    // same.
    registry.UnregisterVisibility(laterKey);
  });
  laterKey = registry.RegisterVisibility(later.get(), [&](int, int) { calls.push_back(2); });
  // A raw pointer, because listener 3 deletes it. The test may fire only once, or the object would
  // be deleted twice.
  auto* doomed = new QObject;
  registry.RegisterVisibility(&first, [&](int, int) {
    calls.push_back(3);
    delete doomed;  // the pane closes itself while the event is delivered
  });
  registry.RegisterVisibility(doomed, [&](int, int) { calls.push_back(4); });
  registry.RegisterVisibility(&first, [&](int, int) { calls.push_back(5); });

  registry.FireVisibility(0, 0);
  // 2 was unregistered by 1, and 4 went with the object that 3 deleted; 5 shows that the pass
  // still runs to its end.
  EXPECT_EQ(calls, (Calls{1, 3, 5}));
  // Five registrations, less the one unregistered and the one whose owner was deleted.
  EXPECT_EQ(registry.VisibilityCount(), 3);
}

TEST(CallbackRegistry, APaneMayOutliveTheRegistry) {
  // Counts who still listens to its own destruction.
  struct Pane : QObject {
    // receivers() is protected in QObject, so a derived type is needed to ask for the count.
    int DestroyedListeners() const { return receivers(SIGNAL(destroyed(QObject*))); }
  };
  auto pane = std::make_unique<Pane>();
  {
    CCallbackRegistry registry;
    for (const ListOps& list : kLists) {
      // This vector ends with each pass while the listener that refers to it stays registered,
      // which is allowed only because nothing is fired in this test.
      Calls calls;
      list.add(registry, pane.get(), calls, 1);
    }
    // One connection for each list, though it is the same pane in all four.
    EXPECT_EQ(pane->DestroyedListeners(), 4);
  }
  // The registry that is gone no longer hears the pane close (which would write into freed
  // memory when the pane is destroyed).
  EXPECT_EQ(pane->DestroyedListeners(), 0);
  // Emits destroyed after the registry has gone out of scope, the order of events this test is
  // about.
  pane.reset();
}
