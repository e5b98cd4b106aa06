#include "common/process_state.h"

#include "common/formats.h"
#include "common/settings_table.h"

#include <iterator>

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

AccessLevel::AccessLevel(const QString& given) : text_(given.trimmed()) {
  if (!IsNumeric(text_)) return;
  const double n = Val(text_);
  if (n == ReadOnly || n == Regular || n == Administrator) level_ = static_cast<int>(n);
}

ProcessState& State() { return Instance(); }

bool AdministratorOrSuperUser() {
  const ProcessState& s = State();
  return s.UserAccessLevel.Is(AccessLevel::Administrator) || s.IsSuperUser.On();
}

bool IsAdministratorLevel() { return State().UserAccessLevel.Is(AccessLevel::Administrator); }

Switch ProcessState::*PermissionSwitch(int k) {
  static Switch ProcessState::*const fields[] = {
      &ProcessState::SystemClosed,         &ProcessState::RegularMayEditLookups,   &ProcessState::CreatorOnlySubmits,
      &ProcessState::RegularMayAdd,        &ProcessState::RegularMayEdit,          &ProcessState::RegularMayDelete,
      &ProcessState::RegularMaySplitMerge, &ProcessState::ReceiveUpdatesInventory, &ProcessState::RequireRequisitions,
      &ProcessState::RequireSubmission,    &ProcessState::RegularMayApprove,       &ProcessState::RegularMayReceive,
      &ProcessState::ApproveOwnOnly,       &ProcessState::BreakdownForAll,         &ProcessState::ReportsForAll,
      &ProcessState::CustomReportsForAll,  &ProcessState::ReadOnlyMayPrint,        &ProcessState::StartMaximized,
      &ProcessState::BypassPrintPreview,   &ProcessState::HtmlLineBreaks,
  };
  static_assert(std::size(fields) == 20);
  return k >= 1 && k <= 20 ? fields[k - 1] : nullptr;
}
void ResetProcessState() { Instance() = Fresh(); }

}  // namespace veltrane
