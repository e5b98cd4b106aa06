#pragma once
// The run-time errors our control stand-ins raise where the controls they
// replace raised one (a duplicate key, a key that is not there). Callers that
// test for a key's presence catch it, as the code they mirror traps the error.

#include <QString>
#include <stdexcept>

namespace veltrane {

class ControlError : public std::runtime_error {
 public:
  ControlError(int number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number) {}
  int Number() const { return number_; }

 private:
  int number_;
};

inline constexpr int kErrKeyNotUnique = 35602;     // "Key is not unique in collection"
inline constexpr int kErrElementNotFound = 35601;  // "Element not found"

}  // namespace veltrane
