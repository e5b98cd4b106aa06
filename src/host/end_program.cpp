#include "host/end_program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace veltrane {
namespace {
std::vector<std::function<void()>>& Cleanups() {
  static std::vector<std::function<void()>> cleanups;
  return cleanups;
}
std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void AtEndProgram(std::function<void()> cleanup) { Cleanups().push_back(std::move(cleanup)); }

void SetEndProgramHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void EndProgram(int status) {
  for (const auto& cleanup : Cleanups()) {
    try {
      if (cleanup) cleanup();
    } catch (...) {}
  }
  if (Handler()) {
    Handler()();
    return;
  }
  // Every database operation has closed its connection already, so nothing
  // is left to flush but the standard streams.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace veltrane
