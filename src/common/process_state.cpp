#include "common/process_state.h"

namespace veltrane {
namespace {
ProcessState& Instance() {
  static ProcessState state;
  return state;
}
}  // namespace

ProcessState& State() { return Instance(); }
void ResetProcessState() { Instance() = ProcessState{}; }

}  // namespace veltrane
