// The access level is read once, where the host hands it over; every rule
// that asks "administrator?" then gets the same answer, padded or not.

#include "admin/bulk_deletion.h"
#include "common/process_state.h"
#include "display/command_rules.h"
#include "host/cls_main.h"
#include "host/settings.h"
#include "host/startup_rules.h"
#include "records/pick_lists.h"
#include "support/test_scope.h"

namespace veltrane::test {
namespace {

void HandOverLevel(const QString& level) {
  QStringList user(17);
  user[13] = level;  // R_USER item 14
  clsMain().R_USER(user);
}

// The item's unapprove entry of an approved purchase order, by the display's
// rules: they refuse a level that is no number outright.
bool UnapproveOffered() {
  CommandInputs in = CommandInputsFromState();
  in.status = QStringLiteral("APPROVED");
  in.typeCode = QStringLiteral("PO");
  in.listingRows = 2;
  in.countCaption = QStringLiteral("1");
  ItemCommandStates states;
  ApplyCommandRules(in, states);
  return states.menUnapprovePO;
}

TEST(AccessLevel, EveryRuleReadsTheHostsLevelAlike) {
  const struct {
    const char* level;
    bool administrator;
    bool number;
  } cases[] = {
      {"0", false, true}, {"1", false, true},  {"2", true, true},  {" 2", true, true},
      {"2 ", true, true}, {"x", false, false}, {"", false, false},
  };
  for (const auto& c : cases) {
    for (const bool superUser : {false, true}) {
      SCOPED_TRACE(QStringLiteral("level '%1', super user %2").arg(c.level).arg(superUser).toStdString());
      TestScope scope;
      HandOverLevel(c.level);
      ProcessState& s = State();
      s.IsSuperUser = superUser;
      s.SystemClosed = true;
      s.RegularMayEditLookups = false;
      s.ReportsForAll = false;
      const bool everyRight = c.administrator || superUser;

      EXPECT_EQ(AdministratorOrSuperUser(), everyRight);
      EXPECT_EQ(IsAdministratorLevel(), c.administrator);
      EXPECT_EQ(s.UserAccessLevel.Is(AccessLevel::Administrator), c.administrator);

      EXPECT_EQ(SystemClosedToUser(), !everyRight);
      EXPECT_EQ(MayBulkDeleteAll(), everyRight);
      EXPECT_EQ(MayEditLookups(), everyRight);
      EXPECT_EQ(CommandRulesFromSettings().disableCommand44, !c.administrator);
      if (c.number) EXPECT_EQ(UnapproveOffered(), everyRight);
    }
  }
}

// Read-only and regular are levels of their own, whatever the padding; text
// that is no level of the three is none of them.
TEST(AccessLevel, TheLowerLevelsAreReadAsNumbers) {
  const struct {
    const char* given;
    int level;  // -1: none
  } cases[] = {
      {"0", 0}, {" 0 ", 0}, {"1", 1}, {"1\t", 1}, {"2.0", 2}, {"3", -1}, {"-1", -1}, {"1x", -1}, {"", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const AccessLevel level(c.given);
    EXPECT_EQ(level.Is(AccessLevel::ReadOnly), c.level == 0);
    EXPECT_EQ(level.Is(AccessLevel::Regular), c.level == 1);
    EXPECT_EQ(level.Is(AccessLevel::Administrator), c.level == 2);
    EXPECT_EQ(level.Text(), QString::fromUtf8(c.given).trimmed());
  }
}

}  // namespace
}  // namespace veltrane::test
