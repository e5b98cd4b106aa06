#pragma once
// Which of the main window's item commands a user may use on the shown item:
// by access level, super-user state, permission switches, role override,
// the item's approval status and its type. Every display recomputes them,
// so a change of rights shows at the next display.
//
// The rules run in a fixed order over the commands' current states, because
// some of them leave a command as it was (Add for a user without the add
// right, Approve when the listing shows no item).

#include <QString>
#include <cstdint>

namespace veltrane {

struct CommandState {
  bool enabled = false;
  bool visible = true;
};

// The commands and popup entries the rules set; each popup entry stands for
// itself and its twin in the listing's popup menu.
struct ItemCommandStates {
  CommandState cmdAdd, cmdEdit, Command3, cmdDelete, cmdApprove, cmdSubmit, cmdMerge, cmdReceive;
  bool menBulk = false, menForcedDelete = false, mnuPRS = false, menUrgentOn = false, menUrgentOff = false,
       menOrdered = false, menUnapprovePO = false;
  QString statusCaption;  // lblShowStat
};

struct CommandInputs {
  QString accessLevel;  // "0", "1" or "2"
  bool isSuperUser = false;
  bool K3 = false, K4 = false, K5 = false, K6 = false, K7 = false, K10 = false, K11 = false, K12 = false, K13 = false;
  int16_t roleOverride = 0;
  QString userName;
  QString originator;    // the shown item's CreatedBy
  QString status;        // the shown item's approval status; "" when no row was read
  QString typeCode;      // the current listing row's type code
  int listingRows = 0;   // heading row included
  QString countCaption;  // lblCount
};

// The inputs from the process state (level, super user, switches, override,
// user name); the item's part is left for the caller.
CommandInputs CommandInputsFromState();

// Who may approve: an administrator, a super user, a level-"1" account while
// K11 is on and K13 off, or, while K13 is on, the item's originator (at any
// level). The operation checks it again, not only the command's state.
bool ApprovalRight(const CommandInputs& in);
// Who may submit: an administrator, a super user, a level-"1" account while
// K3 is off, or, while K3 is on, the item's originator; never level "0".
bool SubmissionRight(const CommandInputs& in);

// Override Deletion: administrators only. Throws DbError when the access
// level is not a number.
bool ForcedDeleteAllowed(const QString& accessLevel);

// Applies every rule, in order, to the states as they are now. Throws
// DbError when the access level is not a number.
void ApplyCommandRules(const CommandInputs& in, ItemCommandStates& s);

// The commands a missing item leaves disabled (the others keep their states).
void DisableForMissingItem(ItemCommandStates& s);

}  // namespace veltrane
