/*
 * Turns a user's rights and the shown item's status into the enabled and visible states of the
 * window's commands. Two shared predicates decide approval and submission; the exported right
 * checks call them with a freshly parsed level, and the rule pass calls them once and reuses the
 * answers. The rule pass writes into states the caller keeps between displays, and later steps
 * overwrite earlier ones, so moving a block changes the outcome. The status caption is part of
 * that flow: one branch clears it, and the rules after it read the caption instead of the item's
 * status.
 */
#include "display/command_rules.h"

#include "common/database.h"
#include "common/formats.h"
#include "common/process_state.h"

namespace veltrane {
namespace {

const QString kNotApproved = QStringLiteral("NOT APPROVED");
const QString kSubmitted = QStringLiteral("SUBMITTED");
const QString kApproved = QStringLiteral("APPROVED");

// Throws for a level that is not numeric, so callers that want a plain refusal test IsNumeric
// first.
double LevelNumber(const QString& accessLevel) {
  if (!IsNumeric(accessLevel)) throw DbError("Veltrane.Display", 13, QStringLiteral("Type mismatch"));
  return NumberFromDisplay(accessLevel);
}

bool IsClosing(const QString& status) {
  return status == QLatin1String("COMPLETE") || status == QLatin1String("INCOMPLETE") ||
         status == QLatin1String("CANCELLED");
}

bool OriginatorMatch(const CommandInputs& in) {
  return in.originator.trimmed().toUpper() == in.userName.trimmed().toUpper();
}

// While K13 is on, the level 1 clause is shut off and the originator clause decides alone: a level
// 1 user with K11 and K13 both on, looking at someone else's item, gets false.
bool ApprovalRightAt(double level, const CommandInputs& in, bool originatorMatch) {
  return level == 2 || in.isSuperUser || (level == 1 && in.K11 && !in.K13) || (in.K13 && originatorMatch);
}

// The K3 clause ignores the level, so an originator at level 0 would pass here. Both callers
// exclude level 0 themselves, and a new caller has to do the same.
bool SubmissionRightAt(double level, const CommandInputs& in, bool originatorMatch) {
  return level == 2 || in.isSuperUser || (level == 1 && !in.K3) || (in.K3 && originatorMatch);
}

}  // namespace

bool ApprovalRight(const CommandInputs& in) {
  if (!IsNumeric(in.accessLevel)) return false;
  return ApprovalRightAt(LevelNumber(in.accessLevel), in, OriginatorMatch(in));
}

bool SubmissionRight(const CommandInputs& in) {
  if (!IsNumeric(in.accessLevel) || in.accessLevel == QLatin1String("0")) return false;
  return SubmissionRightAt(LevelNumber(in.accessLevel), in, OriginatorMatch(in));
}

// Originator, status, type code, row count and count caption stay at their defaults; an
// ApplyCommandRules call needs them filled in first.
CommandInputs CommandInputsFromState() {
  const ProcessState& s = State();
  CommandInputs in;
  in.accessLevel = s.UserAccessLevel.Text();
  in.isSuperUser = s.IsSuperUser.On();
  in.K3 = s.CreatorOnlySubmits.On();
  in.K4 = s.RegularMayAdd.On();
  in.K5 = s.RegularMayEdit.On();
  in.K6 = s.RegularMayDelete.On();
  in.K7 = s.RegularMaySplitMerge.On();
  in.K10 = s.RequireSubmission.On();
  in.K11 = s.RegularMayApprove.On();
  in.K12 = s.RegularMayReceive.On();
  in.K13 = s.ApproveOwnOnly.On();
  in.roleOverride = s.UserRoleOverride;
  in.userName = s.UserName;
  return in;
}

bool ForcedDeleteAllowed(const QString& accessLevel) { return LevelNumber(accessLevel) == 2; }

void ApplyCommandRules(const CommandInputs& in, ItemCommandStates& s) {
  const double level = LevelNumber(in.accessLevel);
  const QString S = in.status.toUpper();
  const bool adminLike = level == 2 || in.isSuperUser;
  // True for level 1 exactly, so level 0 gains nothing from a switch and administrators pass
  // through adminLike instead.
  const auto regularWith = [&](bool k) { return level == 1 && k; };
  const bool originatorMatch = OriginatorMatch(in);
  const bool addRight = adminLike || regularWith(in.K4);
  const bool approvalRight = ApprovalRightAt(level, in, originatorMatch);
  const bool submissionRight = SubmissionRightAt(level, in, originatorMatch);
  const bool receiveRight = adminLike || regularWith(in.K12);
  const bool mergeRight = adminLike || regularWith(in.K7);

  s.statusCaption = S;

  // Edit and copy: a regular account edits only what is not yet approved.
  s.cmdEdit.enabled = regularWith(in.K5) && S == kNotApproved;
  // Copy starts disabled on each pass and is raised again below with the add right. Add has no
  // such reset, which is how it keeps its former state for a user without that right.
  s.Command3.enabled = false;
  if (adminLike) s.cmdEdit.enabled = true;

  // Override 2 is tested ahead of the add right and after the administrator line, so it takes Add,
  // Edit and Copy away from administrators too.
  if (in.roleOverride == 2) {
    s.cmdAdd.enabled = false;
    s.cmdEdit.enabled = false;
    s.Command3.enabled = false;
  } else if (addRight) {
    s.cmdAdd.enabled = true;
    s.Command3.enabled = true;
  }

  s.cmdDelete.enabled = regularWith(in.K6) && (S == kNotApproved || S == kSubmitted);
  if (adminLike) s.cmdDelete.enabled = true;
  s.menBulk = s.cmdDelete.enabled;

  if (IsClosing(S) || in.accessLevel == QLatin1String("0")) {
    s.menUrgentOn = s.menUrgentOff = s.menOrdered = false;
  } else {
    // Both urgency entries: the actions refuse a change that changes nothing.
    s.menUrgentOn = s.menUrgentOff = true;
    s.menOrdered = S != kSubmitted && S != kNotApproved;
  }
  s.mnuPRS = true;

  // The approved test comes first, so this flag matters only for an item in another status.
  const bool emptyListing = in.countCaption == QLatin1String("0");
  if (S == kApproved) {
    s.cmdApprove.enabled = false;
    s.cmdSubmit.enabled = false;
    s.cmdMerge.enabled = false;
    // Override 1 withholds receiving even from an administrator.
    s.cmdReceive.enabled = receiveRight && in.roleOverride != 1;
  } else if (!emptyListing) {
    s.cmdReceive.enabled = false;
    s.cmdMerge.enabled = mergeRight && !IsClosing(s.statusCaption);
  } else {
    // From here on the caption matches no status, so the rules below no longer see the one that
    // was passed in.
    s.statusCaption.clear();
    s.menUnapprovePO = false;
    for (CommandState* c :
         {&s.cmdReceive, &s.cmdMerge, &s.cmdEdit, &s.Command3, &s.cmdDelete, &s.cmdApprove, &s.cmdSubmit}) {
      c->enabled = false;
    }
    s.menBulk = false;
  }

  const QString T = in.typeCode.trimmed().toUpper();
  // With the right but no item listed, Approve keeps the state it had.
  const auto approveRule = [&](bool right) {
    // Rows include the heading: 2 means one item is listed and Approve is enabled, while 1 means
    // none and the state is left alone. A missing right disables it in either case.
    if (!right) {
      s.cmdApprove.enabled = false;
    } else if (in.listingRows > 1) {
      s.cmdApprove.enabled = true;
    }
  };
  const QString& caption = s.statusCaption;
  // A requisition that must be submitted first shows one button at a time: Submit until the
  // caption is SUBMITTED, then Approve in its place.
  if (T == QLatin1String("REQ") && in.K10) {
    if (caption != kSubmitted) {
      s.cmdSubmit.enabled = submissionRight && level != 0;
      s.cmdApprove.enabled = false;
      s.cmdSubmit.visible = true;
      s.cmdApprove.visible = false;
    } else {
      approveRule(approvalRight);
      s.cmdApprove.visible = true;
      s.cmdSubmit.visible = false;
      s.cmdSubmit.enabled = false;
    }
  } else {
    if (caption == kNotApproved) {
      approveRule(approvalRight);
    } else if (caption == kSubmitted) {
      // Stricter than the approval right, but this stands only while K10 is on; the K10 block at
      // the end decides again otherwise.
      approveRule(adminLike);
    } else {
      s.cmdApprove.enabled = false;
    }
    s.cmdApprove.visible = true;
    s.cmdSubmit.visible = false;
    s.cmdSubmit.enabled = false;
  }

  s.menUnapprovePO = caption == kApproved && adminLike;

  // Has to run last, since it replaces the stricter choice above. With K10 off, a level 1 user
  // with K11 on and K13 off is refused on a SUBMITTED item by the earlier rule, then allowed here
  // if the listing has an item row.
  if (!in.K10) {
    s.cmdApprove.visible = true;
    if (caption != kApproved && !IsClosing(caption)) {
      approveRule(approvalRight);
      s.cmdSubmit.visible = false;
    }
  }
}

void DisableForMissingItem(ItemCommandStates& s) {
  // Clears the enabled flags alone; which of Approve and Submit is visible stays as the last rule
  // pass left it.
  for (CommandState* c : {&s.cmdEdit, &s.cmdDelete, &s.Command3, &s.cmdApprove, &s.cmdMerge, &s.cmdReceive}) {
    c->enabled = false;
  }
  s.menBulk = s.menForcedDelete = s.mnuPRS = s.menUrgentOn = s.menUrgentOff = s.menOrdered = s.menUnapprovePO = false;
}

}  // namespace veltrane
