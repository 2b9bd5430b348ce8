#pragma once
// The exceptions of the file and archive layer and of the typed object arrays.

#include <stdexcept>
#include <string>

class ArchiveException : public std::runtime_error {
 public:
  enum Cause {
    generic,
    readOnly,   // a store was attempted on a loading archive
    endOfFile,  // the stream ended before the record did
    writeOnly,  // a load was attempted on a storing archive
    badIndex,   // a reference to an object or class that the stream has not defined
    badClass,   // a class that is not registered, or not the class expected here
    badSchema,  // a class record with another schema number
    badCount,   // a count or length larger than what is left of the stream
    tooDeep,    // objects nested beyond any sensible drawing
  };

  ArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}
  Cause GetCause() const { return m_cause; }

 private:
  Cause m_cause;
};

// Raised when an index lies outside a list, or an argument is outside what an operation accepts.
class InvalidArgumentException : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};
