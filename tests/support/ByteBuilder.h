#pragma once
// Builds stream bytes by hand, field by field, so that tests check stored layouts against an
// independent description rather than against the archive that wrote them.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

class ByteBuilder {
 public:
  ByteBuilder& u8(std::uint8_t v) { return Raw(&v, 1); }
  ByteBuilder& u16(std::uint16_t v) { return Raw(&v, 2); }
  ByteBuilder& i32(std::int32_t v) { return Raw(&v, 4); }
  ByteBuilder& u32(std::uint32_t v) { return Raw(&v, 4); }
  ByteBuilder& f32(float v) { return Raw(&v, 4); }
  ByteBuilder& f64(double v) { return Raw(&v, 8); }
  // A string shorter than 255 bytes: one length byte, then the bytes.
  ByteBuilder& str(const std::string& s) {
    u8(static_cast<std::uint8_t>(s.size()));
    bytes += s;
    return *this;
  }
  // A list count below 0xFFFF.
  ByteBuilder& count(std::uint16_t n) { return u16(n); }
  // The first object of a class: its class record (schema 1234).
  ByteBuilder& newClass(const std::string& name) {
    u16(0xFFFF).u16(1234).u16(static_cast<std::uint16_t>(name.size()));
    bytes += name;
    return *this;
  }
  // A further object of the class recorded at the index.
  ByteBuilder& classRef(std::uint16_t index) { return u16(static_cast<std::uint16_t>(0x8000 | index)); }
  // An object written before, by its index.
  ByteBuilder& objRef(std::uint16_t index) { return u16(index); }
  ByteBuilder& null() { return u16(0); }
  // A point record: x, y, z.
  ByteBuilder& point(double x, double y, double z) { return f64(x).f64(y).f64(z); }
  ByteBuilder& append(const std::string& more) {
    bytes += more;
    return *this;
  }
  // The start of a new object of the class, as the stream writes it: the class record the
  // first time, a class reference afterwards. Returns the object's index; classes and objects
  // share one running index from 1.
  int object(const std::string& cls) {
    auto it = classes.find(cls);
    if (it == classes.end()) {
      newClass(cls);
      classes[cls] = nextIndex++;
    } else {
      classRef(static_cast<std::uint16_t>(it->second));
    }
    return nextIndex++;
  }

  std::string bytes;
  std::map<std::string, int> classes;
  int nextIndex = 1;

 private:
  ByteBuilder& Raw(const void* p, std::size_t n) {
    // The machines we build for are little-endian, as the stored formats are.
    bytes.append(static_cast<const char*>(p), n);
    return *this;
  }
};
