// The item commands' guards, checked over every combination of the inputs
// they read against the summary of what each command needs: a second,
// independent statement of the rules, so a slip in either shows.

#include <gtest/gtest.h>

#include "common/database.h"
#include "display/command_rules.h"

namespace veltrane {
namespace {

// The empty status is neither approved nor closing, so Summary treats it as open.
const char* const kStatuses[] = {"NOT APPROVED", "SUBMITTED", "APPROVED", "CANCELLED", "COMPLETE", "INCOMPLETE", ""};
// Summary tells REQ from the rest and nothing more, so the other three must give identical
// results.
const char* const kTypes[] = {"REQ", "PO", "QTE", "INV"};

// The plain flags are enabled states. Approve and Submit need visibility as well, because K10
// decides which of the two is shown.
struct Expected {
  bool add, edit, copy, del, urgent, ordered, receive, merge, unapprove;
  CommandState approve, submit;
};

// What each command needs, read from the item's status, the user's rights
// and whether the listing shows anything. `addBefore` is Add's state before
// the display (kept for a user without the add right).
Expected Summary(const CommandInputs& in, bool addBefore) {
  const int level = in.accessLevel.toInt();
  const QString S = in.status;
  const bool adminLike = level == 2 || in.isSuperUser;
  // A switch counts here just for level 1; administrators and super users pass through adminLike,
  // and level 0 gains nothing from it.
  const auto regular = [&](uint8_t k) { return level == 1 && k != 0; };
  // Blanks around the name and letter case are ignored, so " dana REYES " is the same person as
  // "Dana Reyes".
  const bool origin = in.originator.trimmed().toUpper() == in.userName.trimmed().toUpper();
  const bool closing = S == "COMPLETE" || S == "INCOMPLETE" || S == "CANCELLED";
  // A zero count blanks the caption unless the item is approved. Rules below that read caption
  // therefore see an empty status where those that read S still see the real one.
  const bool empty = in.countCaption == "0" && S != "APPROVED";
  const QString caption = empty ? QString() : S;
  // The sweep pairs count "0" with 1 row and "7" with 8, so a single row means that no item is
  // listed.
  const bool listed = in.listingRows > 1;
  const bool addRight = adminLike || regular(in.K4);
  // K13 narrows a regular user's approval right to the creator, even with K11 on. The last term
  // doesn't look at the level, so a creator at level 0 may approve too.
  const bool approvalRight = level == 2 || in.isSuperUser || (regular(in.K11) && !in.K13) || (in.K13 && origin);
  // Level 1 may submit by default; K3 narrows that to the creator. Level 0 can pass through the K3
  // term, which is why the submit rule below tests the level again.
  const bool submissionRight = level == 2 || in.isSuperUser || (level == 1 && !in.K3) || (in.K3 && origin);

  Expected e{};
  // Override 2 forces Add off. Otherwise a missing right leaves the earlier state alone instead of
  // clearing it.
  e.add = in.roleOverride == 2 ? false : (addRight ? true : addBefore);
  // Administrators edit in any status, regular users with K5 just while the item is NOT APPROVED.
  e.edit = in.roleOverride != 2 && (adminLike || (regular(in.K5) && S == "NOT APPROVED")) && !empty;
  e.copy = in.roleOverride != 2 && addRight && !empty;
  // Unlike Edit and Copy, Delete ignores the role override, and it lets a regular user with K6 act
  // on SUBMITTED items as well.
  e.del = (adminLike || (regular(in.K6) && (S == "NOT APPROVED" || S == "SUBMITTED"))) && !empty;
  e.urgent = !closing && in.accessLevel != "0";
  // Of the statuses in kStatuses this leaves APPROVED and the empty one.
  e.ordered = e.urgent && S != "SUBMITTED" && S != "NOT APPROVED";
  // Override 1 blocks receiving even for administrators, while override 2 does not. No test for an
  // empty listing is needed, since an approved item never counts as empty.
  e.receive = S == "APPROVED" && (adminLike || regular(in.K12)) && in.roleOverride != 1;
  e.merge = S != "APPROVED" && !empty && (adminLike || regular(in.K7)) && !closing;
  e.unapprove = caption == "APPROVED" && (in.accessLevel == "2" || in.isSuperUser);

  const bool req = in.typeCode == "REQ";
  // With K10 on, a requisition that isn't SUBMITTED shows Submit in place of Approve. This
  // includes the blanked caption.
  if (in.K10 && req && caption != "SUBMITTED") {
    e.approve = {false, false};
    e.submit = {submissionRight && level != 0, true};
  } else if (in.K10) {
    bool right = false;
    // With K10 on, a submitted requisition needs the ordinary approval right, while other types
    // need an administrator or super user: K11 alone approves a submitted REQ but not a submitted
    // PO.
    if (caption == "SUBMITTED") right = req ? approvalRight : adminLike;
    // A requisition never gets here with this caption, because the branch above has taken it.
    if (caption == "NOT APPROVED") right = approvalRight;
    e.approve = {right && listed, true};
    e.submit = {false, false};
  } else {
    // Without K10 the type doesn't matter, and a SUBMITTED item is approved under the same right
    // as a NOT APPROVED one.
    const bool open = caption != "APPROVED" && !closing;
    e.approve = {open && approvalRight && listed, true};
    e.submit = {false, false};
  }
  return e;
}

// Prints the switches in the order K3 to K7, then K10 to K13, the same order in which the sweep
// assigns its bits.
std::string Describe(const CommandInputs& in) {
  return QStringLiteral(
             "level %1 super %2 K3-13 %3%4%5%6%7 %8%9%10%11 override %12 origin %13 status '%14' type %15 count %16")
      .arg(in.accessLevel)
      .arg(in.isSuperUser)
      .arg(in.K3)
      .arg(in.K4)
      .arg(in.K5)
      .arg(in.K6)
      .arg(in.K7)
      .arg(in.K10)
      .arg(in.K11)
      .arg(in.K12)
      .arg(in.K13)
      .arg(in.roleOverride)
      .arg(in.originator)
      .arg(in.status, in.typeCode, in.countCaption)
      .toStdString();
}

// Runs 3 * 2 * 512 * 3 * 7 * 4 * 2 * 2 = 1,032,192 combinations, so the loop compares plain values
// and builds a message just for a mismatch. A new switch doubles the count.
TEST(CommandRules, EveryCombinationFollowsTheSummaryOfEachCommand) {
  int checked = 0;
  int mismatches = 0;
  for (const char* level : {"0", "1", "2"})
    for (int16_t super : {0, -1})
      for (int switches = 0; switches < 512; ++switches)
        for (int16_t roleOverride : {0, 1, 2})
          for (const char* status : kStatuses)
            for (const char* type : kTypes)
              for (bool ownItem : {false, true})
                for (const char* count : {"0", "7"}) {
                  CommandInputs in;
                  in.accessLevel = level;
                  in.isSuperUser = super;
                  bool* k[] = {&in.K3, &in.K4, &in.K5, &in.K6, &in.K7, &in.K10, &in.K11, &in.K12, &in.K13};
                  // Bit b drives the b-th pointer, from K3 at bit 0 to K13 at bit 8: switches = 33
                  // turns on K3 and K10. The bound of 512 is 2 to the 9th, so it must grow with
                  // the array.
                  for (int b = 0; b < 9; ++b) *k[b] = (switches >> b) & 1;
                  in.roleOverride = roleOverride;
                  in.userName = "Dana Reyes";
                  // The creator as stored may differ in case and blanks.
                  in.originator = ownItem ? " dana REYES " : "LEE PARK";
                  in.status = status;
                  in.typeCode = type;
                  in.countCaption = count;
                  in.listingRows = QString(count) == "0" ? 1 : 8;

                  // Start from every command enabled and shown, so a rule
                  // that forgets to set one shows.
                  ItemCommandStates s;
                  for (CommandState* c : {&s.cmdAdd, &s.cmdEdit, &s.Command3, &s.cmdDelete, &s.cmdApprove, &s.cmdSubmit,
                                          &s.cmdMerge, &s.cmdReceive}) {
                    *c = {true, true};
                  }
                  s.menBulk = s.menForcedDelete = s.mnuPRS = s.menUrgentOn = s.menUrgentOff = s.menOrdered =
                      s.menUnapprovePO = true;
                  // Starting from off, an Approve that the rules should enable but don't touch
                  // shows up as a mismatch.
                  s.cmdApprove.enabled = false;  // as every display before this one could leave it
                  ApplyCommandRules(in, s);
                  // The true passed here must match the enabled state cmdAdd was given above, as
                  // Summary returns it when the user lacks the add right.
                  const Expected e = Summary(in, true);

                  // Some commands share one expectation: menBulk follows Delete, and both urgent
                  // entries follow the same rule. mnuPRS must stay on in each combination.
                  const bool same = s.cmdAdd.enabled == e.add && s.cmdEdit.enabled == e.edit &&
                                    s.Command3.enabled == e.copy && s.cmdDelete.enabled == e.del &&
                                    s.menBulk == e.del && s.menUrgentOn == e.urgent && s.menUrgentOff == e.urgent &&
                                    s.menOrdered == e.ordered && s.mnuPRS && s.cmdReceive.enabled == e.receive &&
                                    s.cmdMerge.enabled == e.merge && s.menUnapprovePO == e.unapprove &&
                                    s.cmdApprove.enabled == e.approve.enabled &&
                                    s.cmdApprove.visible == e.approve.visible &&
                                    s.cmdSubmit.enabled == e.submit.enabled && s.cmdSubmit.visible == e.submit.visible;
                  ++checked;
                  // The counter goes up for each mismatch but details are printed for the first
                  // five, so one broken rule doesn't flood the log; the check after the loops
                  // reports the total.
                  if (!same && ++mismatches <= 5) {
                    ADD_FAILURE() << Describe(in) << "\n got add " << s.cmdAdd.enabled << " edit " << s.cmdEdit.enabled
                                  << " copy " << s.Command3.enabled << " delete " << s.cmdDelete.enabled << " urgent "
                                  << s.menUrgentOn << " ordered " << s.menOrdered << " receive " << s.cmdReceive.enabled
                                  << " merge " << s.cmdMerge.enabled << " unapprove " << s.menUnapprovePO << " approve "
                                  << s.cmdApprove.enabled << "/" << s.cmdApprove.visible << " submit "
                                  << s.cmdSubmit.enabled << "/" << s.cmdSubmit.visible << "\n want add " << e.add
                                  << " edit " << e.edit << " copy " << e.copy << " delete " << e.del << " urgent "
                                  << e.urgent << " ordered " << e.ordered << " receive " << e.receive << " merge "
                                  << e.merge << " unapprove " << e.unapprove << " approve " << e.approve.enabled << "/"
                                  << e.approve.visible << " submit " << e.submit.enabled << "/" << e.submit.visible;
                  }
                }
  EXPECT_EQ(mismatches, 0) << "of " << checked;
}

// The cases users meet, each against the rule it shows.
TEST(CommandRules, NamedCases) {
  struct Case {
    const char* what;
    const char* level;
    int16_t super;
    // Numbers of the K switches to turn on. The lists' storage lives as long as the cases array,
    // so refer to its elements in place instead of keeping copies beyond it.
    std::initializer_list<int> switchesOn;
    int16_t roleOverride;
    const char* status;
    const char* type;
    bool ownItem;
    // expected
    bool approve, submitShown, edit, receive;
  };
  // Rows end with the expected approve, submitShown, edit and receive. The K10 requisition row,
  // for example, has the default submission right and expects Submit shown and Approve off; the
  // override 2 row expects Approve on with Edit off, since the override has no part in approval.
  const Case cases[] = {
      {"read-only account, open order",
       "0",
       0,
       {4, 5, 6, 7, 12},
       0,
       "NOT APPROVED",
       "PO",
       false,
       false,
       false,
       false,
       false},
      {"read-only creator with K13 approves own item",
       "0",
       0,
       {13},
       0,
       "NOT APPROVED",
       "PO",
       true,
       true,
       false,
       false,
       false},
      {"read-only non-creator with K13", "0", 0, {13}, 0, "NOT APPROVED", "PO", false, false, false, false, false},
      {"regular with K11 but K13 on, not the creator",
       "1",
       0,
       {11, 13},
       0,
       "NOT APPROVED",
       "PO",
       false,
       false,
       false,
       false,
       false},
      {"regular with K11", "1", 0, {11}, 0, "NOT APPROVED", "PO", false, true, false, false, false},
      {"K10 requisition shows Submit", "1", 0, {10}, 0, "NOT APPROVED", "REQ", false, false, true, false, false},
      {"K10 submitted order: administrators only",
       "1",
       0,
       {10, 11},
       0,
       "SUBMITTED",
       "PO",
       false,
       false,
       false,
       false,
       false},
      {"K10 submitted requisition follows the approval right",
       "1",
       0,
       {10, 11},
       0,
       "SUBMITTED",
       "REQ",
       false,
       true,
       false,
       false,
       false},
      {"administrator with override 1 may not receive",
       "2",
       0,
       {},
       1,
       "APPROVED",
       "PO",
       false,
       false,
       false,
       true,
       false},
      {"regular without K12 may not receive", "1", 0, {4, 5}, 0, "APPROVED", "PO", false, false, false, false, false},
      {"regular with K12 receives", "1", 0, {12}, 0, "APPROVED", "PO", false, false, false, false, true},
      {"administrator with override 2 may not edit",
       "2",
       0,
       {},
       2,
       "NOT APPROVED",
       "PO",
       false,
       true,
       false,
       false,
       false},
      {"super user at level 1 edits approved", "1", -1, {}, 0, "APPROVED", "PO", false, false, false, true, true},
  };
  for (const Case& c : cases) {
    CommandInputs in;
    in.accessLevel = c.level;
    in.isSuperUser = c.super;
    for (int k : c.switchesOn) {
      // A number without a label here sets nothing and raises no error, so a new switch needs its
      // own line.
      switch (k) {
        case 3: in.K3 = 1; break;
        case 4: in.K4 = 1; break;
        case 5: in.K5 = 1; break;
        case 6: in.K6 = 1; break;
        case 7: in.K7 = 1; break;
        case 10: in.K10 = 1; break;
        case 11: in.K11 = 1; break;
        case 12: in.K12 = 1; break;
        case 13: in.K13 = 1; break;
      }
    }
    in.roleOverride = c.roleOverride;
    in.userName = "dana";
    // The other case and the trailing blank make the creator test depend on normalised names.
    in.originator = c.ownItem ? "DANA " : "LEE";
    in.status = c.status;
    in.typeCode = c.type;
    // A count above zero with more than one row keeps the empty-listing rules out of these cases.
    in.countCaption = "3";
    in.listingRows = 4;
    ItemCommandStates s;
    ApplyCommandRules(in, s);
    EXPECT_EQ(s.cmdApprove.enabled, c.approve) << c.what;
    EXPECT_EQ(s.cmdSubmit.visible, c.submitShown) << c.what;
    EXPECT_EQ(s.cmdEdit.enabled, c.edit) << c.what;
    EXPECT_EQ(s.cmdReceive.enabled, c.receive) << c.what;
  }
}

// An administrator on a NOT APPROVED order would normally get both Approve and Edit, so the zero
// count and the single row are what turn them off.
TEST(CommandRules, AnEmptyListingBlanksTheCaptionAndKeepsApproveAsItWas) {
  CommandInputs in;
  in.accessLevel = "2";
  in.userName = "dana";
  in.status = "NOT APPROVED";
  in.typeCode = "PO";
  in.countCaption = "0";
  in.listingRows = 1;
  ItemCommandStates s;
  // Approve starts enabled, so the check below proves that the rules cleared it.
  s.cmdApprove = {true, true};
  ApplyCommandRules(in, s);
  EXPECT_EQ(s.statusCaption, "");
  EXPECT_FALSE(s.cmdApprove.enabled);
  EXPECT_FALSE(s.cmdEdit.enabled);
  EXPECT_TRUE(s.mnuPRS);
}

// The level arrives as text, and text that doesn't convert, the empty string included, must raise
// DbError instead of passing as level 0. For forced delete, level 2 is accepted and level 1
// refused.
TEST(CommandRules, ALevelThatIsNoNumberFails) {
  CommandInputs in;
  in.accessLevel = "admin";
  ItemCommandStates s;
  EXPECT_THROW(ApplyCommandRules(in, s), DbError);
  EXPECT_THROW(ForcedDeleteAllowed(""), DbError);
  EXPECT_TRUE(ForcedDeleteAllowed("2"));
  EXPECT_FALSE(ForcedDeleteAllowed("1"));
}

}  // namespace
}  // namespace veltrane
