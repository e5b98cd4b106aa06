#include "common/process_state.h"

#include "common/settings_table.h"

namespace veltrane {
namespace {
ProcessState Fresh() {
  ProcessState state;
  ApplySettingDefaults(state);
  return state;
}

ProcessState& Instance() {
  static ProcessState state = Fresh();
  return state;
}
}  // namespace

ProcessState& State() { return Instance(); }
void ResetProcessState() { Instance() = Fresh(); }

}  // namespace veltrane
