// The approval-limit check and the limits' storage.

#include "approval/approval_limits.h"
#include "approval_test_fixture.h"
#include "records/host_accounts.h"
#include "support/db_snapshot.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class Limits : public ApprovalTest {
 protected:
  // Puts a row straight into the table, so a test can store text such as "none" without passing
  // through SaveApprovalLimits.
  void AddLimit(const QString& account, const QString& limit) {
    Exec("INSERT INTO AppLimits (Account, AppLimit) VALUES (?, ?)", {account, limit});
  }
};

const QString kNotAuthorized = "You are not authorized to approve items.";
const QString kAmount = "You are not authorized to approve an item for this amount.";

}  // namespace

TEST_F(Limits, TheCheckFollowsLevelRowAndLimit) {
  struct Case {
    const char* name;
    QString level;
    int16_t superUser;
    QString limit;  // empty: no row
    QString total;
    QString refusal;  // empty: allowed
  };
  // Level and super user flag decide whether a missing row means no right at all or no limit. A
  // row caps whoever may approve, administrators included, and a total equal to the limit still
  // passes: 5000.00 against "5,000.00" is allowed, 5000.01 is not.
  const std::vector<Case> cases = {
      {"level 0 never, even with a row", "0", -1, "9,999.00", "1.00", kNotAuthorized},
      {"administrator without a row: any total", "2", 0, "", "1,000,000.00", ""},
      {"super user of level 1 without a row", "1", -1, "", "50000.00", ""},
      {"regular without a row", "1", 0, "", "0.00", kNotAuthorized},
      {"regular at its limit", "1", 0, "5,000.00", "5000.00", ""},
      {"regular a cent above", "1", 0, "5,000.00", "5000.01", kAmount},
      {"commas of the limit removed", "1", 0, "12,345.67", "12345.67", ""},
      {"a cent below", "1", 0, "12,345.66", "12345.67", kAmount},
      {"a row caps an administrator", "2", 0, "0.00", "1.00", kAmount},
      {"a limit of no number is 0", "2", 0, "none", "0.00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM AppLimits");
    // A decoy above the largest total in the cases: a lookup that ignored the account would take
    // this limit and allow what should be refused.
    AddLimit("Someone Else", "99,999,999.00");
    // Accounts compare without regard to case.
    if (!c.limit.isEmpty()) AddLimit("DANA REYES", c.limit);
    State().UserAccessLevel = c.level;
    State().IsSuperUser = c.superUser != 0;
    State().DisplayedItemTotal = c.total;
    // The answer must be queued before the call, because the prompt comes up inside
    // CanApproveAmount. An allowed case queues nothing.
    if (!c.refusal.isEmpty()) ui->ExpectMsgBox(MsgResult::OK, c.refusal, "Invalid Authorization");
    EXPECT_EQ(CanApproveAmount(), c.refusal.isEmpty());
    if (!c.refusal.isEmpty()) EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical);
  }
}

TEST_F(Limits, AnAccountWithALetterOutsideAToZFindsItsLimitInAnyCase) {
  // Folding only A to Z would keep Ë and ë apart and miss this row. A level 2 user without a row
  // may approve any total, so the refusal of 250.00 shows that the row was found, and 99.99 passes
  // under its 100.00.
  AddLimit("ZOË ADAMS", "100.00");
  State().UserName = "Zoë Adams";
  State().UserAccessLevel = "2";
  State().DisplayedItemTotal = "250.00";
  ui->ExpectMsgBox(MsgResult::OK, kAmount, "Invalid Authorization");
  EXPECT_FALSE(CanApproveAmount());
  State().DisplayedItemTotal = "99.99";
  EXPECT_TRUE(CanApproveAmount());
}

TEST_F(Limits, ALimitThatCannotBeReadIsReportedAsAFailureNotAsTheAmount) {
  State().UserAccessLevel = "2";
  // Level 2 with a total of 0.00 would pass both without a row and with a limit of 0, so a refusal
  // here can only come from the failed read.
  State().DisplayedItemTotal = "0.00";
  Exec("DROP TABLE AppLimits");
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM247 : Retrieval Error");
  EXPECT_FALSE(CanApproveAmount());
  EXPECT_TRUE(Log().contains("ERROR: RM247 : Retrieval Error"));
}

TEST_F(Limits, TypedLimitsAreReadAsTheirLeadingNumber) {
  // Blanks and commas are dropped before the number is read, so "7 500,25" becomes 750025. Reading
  // stops at the first character that doesn't fit, as the x in "12.5x", and text with no leading
  // number gives 0.
  const std::vector<std::pair<QString, QString>> cases = {
      {"1 500", "1,500.00"}, {"12.5x", "12.50"},         {"abc", "0.00"},
      {"-20", "-20.00"},     {"7 500,25", "750,025.00"}, {"1,234,567.891", "1,234,567.89"},
  };
  for (const auto& [typed, shown] : cases) EXPECT_EQ(NormalizeLimitText(typed), shown) << typed.toStdString();
  // The blanks around the account are trimmed, while those inside it stay.
  EXPECT_EQ(LimitLine(" Pat O'Hara ", "1.00"), QString("Pat O'Hara \u00B7 1.00"));
  const ApprovalLimit split = SplitLimitLine(QString("Pat O'Hara \u00B7 1,500.00"));
  EXPECT_EQ(split.account, "Pat O'Hara");
  EXPECT_EQ(split.limit, "1,500.00");
}

TEST_F(Limits, SavingReplacesTheTableOncePerAccount) {
  AddLimit("Old Account", "1.00");
  // The last two entries are one account in different case. The first of them wins, so 2.00 is
  // stored and 3.00 is dropped.
  ASSERT_TRUE(SaveApprovalLimits({{"Pat O'Hara", "1,500.00"}, {"zoe adams", "2.00"}, {"ZOE ADAMS", "3.00"}}));
  std::vector<ApprovalLimit> read;
  ASSERT_TRUE(ReadApprovalLimits(read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].account, "Pat O'Hara");
  EXPECT_EQ(read[0].limit, "1,500.00");
  EXPECT_EQ(read[1].account, "zoe adams");
  EXPECT_EQ(read[1].limit, "2.00");
  // An empty list is a valid save that clears the table, not a request to leave it alone.
  ASSERT_TRUE(SaveApprovalLimits({}));
  EXPECT_EQ(Count("AppLimits"), 0);
}

TEST_F(Limits, AFailedSaveKeepsThePreviousLimits) {
  AddLimit("Zoe Adams", "10.00");
  AddLimit("Pat O'Hara", "20.00");
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  int failedRuns = 0;
  // The save is repeated with a failure at successive points, and after each failed run the
  // database must equal the snapshot, so a delete without its inserts can't remain.
  const int points = FaultLoop(
      [] {
        SaveApprovalLimits({{"Zoe Adams", "30.00"}, {"Bob Low", "40.00"}});
      },
      [&](int n) {
        ++failedRuns;
        EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
      });
  EXPECT_GE(points, 5);  // open, begin, delete, two inserts, commit
  // The old and the new set both have two rows, so the count alone proves little. Bob Low is only
  // in the new set and shows that the save finally went through.
  EXPECT_EQ(Count("AppLimits"), 2);
  EXPECT_EQ(Scalar("SELECT AppLimit FROM AppLimits WHERE Account = 'Bob Low'").toString(), "40.00");
  // One prompt for each failed run, and none for the run that succeeds.
  EXPECT_EQ(ui->Asked().size(), size_t(failedRuns));
  for (const AskedPrompt& m : ui->Asked()) {
    EXPECT_EQ(m.title, "RM241 : Update Failed");
    EXPECT_TRUE(m.text.startsWith("Could not update information."));
  }
}

TEST_F(Limits, TheAccountsOfferedFollowRoleAndSite) {
  QStringList accounts;
  // Without a site path the role in EMPS decides, so only Bob Low with role "0" is left out.
  State().SiteDataPath = "";
  ASSERT_TRUE(ReadEligibleAccounts(failure::RM239, accounts));
  accounts.sort();
  EXPECT_EQ(accounts, (QStringList{"Elsewhere", "Pat O'Hara", "Retired", "Zoe Adams"}));
  // With a site path the role in usites counts: Retired has -1 and Elsewhere has no row, so both
  // drop out. The list still holds the first four names, so the call must replace them, not
  // append.
  State().SiteDataPath = "X:/SITE";
  ASSERT_TRUE(ReadEligibleAccounts(failure::RM239, accounts));
  accounts.sort();
  EXPECT_EQ(accounts, (QStringList{"Pat O'Hara", "Zoe Adams"}));
}
