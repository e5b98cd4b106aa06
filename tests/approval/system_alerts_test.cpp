// Alert rules and the host alerts an event raises.

#include "approval/system_alerts.h"
#include "approval_test_fixture.h"
#include "common/clock.h"
#include "support/db_snapshot.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Turns stored alert rules into raised alerts and checks both ends. Tests plant rules in the
// Alerts table or save them with SaveAlertRule, let RaiseSystemAlerts act on an event, and read
// the resulting tAlerts rows back from the user database. The rest covers saving, failed edits,
// deletion, case folding and the accounts offered. The clock stands still, so due dates and
// message times compare as plain text. Settings such as the due days and the retry limit go
// through State() and must be set before the call under test.
class Alerts : public ApprovalTest {
 protected:
  void SetUp() override {
    ApprovalTest::SetUp();
    // Single-digit parts and an afternoon hour bring out padding and the 12-hour form: 14:07:09
    // has to appear as 02:07:09 PM.
    SetClock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  }
  // Writes the row directly, past SaveAlertRule, so a test can plant equal pairs, odd case and
  // padded priorities.
  void AddRule(const QString& user, const QString& type, const QString& priority) {
    Exec("INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES (?, ?, ?)", {user, type, priority});
  }
  struct Raised {
    QString recipient, due, message, item, senderAccount, senderName, product, progId, folder;
    int priority;
  };
  std::vector<Raised> RaisedAlerts() {
    std::vector<Raised> out;
    Database db = Database::OpenSeparate(userDb_);
    Recordset rs = db.Query("SELECT * FROM tAlerts ORDER BY AlertID");
    while (rs.Next()) {
      // The values fill Raised by position. Nine of them are strings, so a swapped pair would
      // compile and show only as a wrong comparison.
      out.push_back({rs.Field("Recipient"), rs.Field("DueDate"), rs.Field("Message"), rs.Field("ItemRef"),
                     rs.Field("SenderAccount"), rs.Field("SenderName"), rs.Field("Product"), rs.Field("ProgId"),
                     rs.Field("ReminderFolder"), int(rs.Number("Priority"))});
    }
    return out;
  }
  // Joins user and code, as in ZOE ADAMS:1, and keeps order and repeats, so one comparison shows
  // who was alerted, how urgently and how often.
  QStringList Recipients() {
    QStringList r;
    for (const Raised& a : RaisedAlerts()) r << a.recipient + ":" + QString::number(a.priority);
    return r;
  }
};

}  // namespace

TEST_F(Alerts, EachRuleOfTheKindRaisesOneAlertWithTheElevenArguments) {
  State().UserName = "Pat O'Hara";
  AddRule("zoe adams", "EDITED", " urgent ");
  AddRule("Pat O'Hara", "EDITED", "LOW");
  AddRule("Zoe Adams", "EDITED", "HIGH");  // the same user twice: two alerts
  AddRule("Bob Low", "ADDED", "MEDIUM");
  RaiseSystemAlerts(kAlertEdited, "RQ0000005");
  const std::vector<Raised> raised = RaisedAlerts();
  ASSERT_EQ(raised.size(), 3u);
  // Bob's ADDED rule does not answer an EDITED event. The others come in the order they were
  // added, with users in upper case, and the padded urgent still counts as 1.
  EXPECT_EQ(Recipients(), (QStringList{"ZOE ADAMS:1", "PAT O'HARA:4", "ZOE ADAMS:2"}));
  const Raised& a = raised[0];
  EXPECT_EQ(a.folder, "/host/reminders");
  EXPECT_EQ(a.senderAccount, "DREYES");
  // The changed UserName reaches the sender's name and the message, but not the sender's account.
  EXPECT_EQ(a.senderName, "Pat O'Hara");
  EXPECT_EQ(a.product, "VELTRANE");
  // Three days after the fixed 5 March.
  EXPECT_EQ(a.due, "03/08/2024");
  EXPECT_EQ(a.progId, "KORVANTE.CLSMAIN");
  EXPECT_EQ(a.item, "RQ0000005");
  EXPECT_EQ(a.message,
            "This is a system-invoked alert to inform you that the following item has been edited:\r\n\r\n"
            "RQ0000005\r\nEdited by Pat O'Hara on: 03/05/2024 02:07:09 PM");
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(Alerts, PriorityCodes) {
  // Blanks and case do not matter. Empty or unknown text takes 4, the code of LOW, so an odd
  // priority still yields a usable code.
  const std::vector<std::pair<QString, int>> cases = {{"URGENT", 1}, {" urgent ", 1}, {"HIGH", 2}, {"Medium", 3},
                                                      {"LOW", 4},    {"", 4},         {"SOON", 4}};
  for (const auto& [text, code] : cases) EXPECT_EQ(AlertPriorityCode(text), code) << text.toStdString();
}

TEST_F(Alerts, ADeletedItemsAlertCarriesNoItemButNamesIt) {
  AddRule("Zoe Adams", "DELETED", "HIGH");
  State().PreferredDateFormat = "DD/MM/YYYY";
  RaiseSystemAlerts(kAlertDeleted, "PO0000009");
  const std::vector<Raised> raised = RaisedAlerts();
  ASSERT_EQ(raised.size(), 1u);
  // The reference is empty for this kind, so the message is where the number must appear. The
  // day-first format turns 5 March into 05/03/2024.
  EXPECT_EQ(raised[0].item, "");
  EXPECT_TRUE(raised[0].message.contains("has been deleted:\r\n\r\nPO0000009\r\nDeleted by Dana Reyes on: 05/03/2024"));
}

TEST_F(Alerts, NoRuleRaisesNothingAndFailuresAreOnlyLogged) {
  AddRule("Zoe Adams", "ADDED", "HIGH");
  RaiseSystemAlerts(kAlertEdited, "RQ1");
  EXPECT_TRUE(RaisedAlerts().empty());
  EXPECT_TRUE(Log().isEmpty());

  State().RetryLimit = 3;
  State().ReminderDueDays = "soon";
  // A matching rule exists here, so the empty result below comes from the due days, which are not
  // a number.
  RaiseSystemAlerts(kAlertAdded, "RQ1");
  State().ReminderDueDays = "3";
  // The due days are valid again, so this failure comes from the kind alone.
  RaiseSystemAlerts(7, "RQ1");
  EXPECT_TRUE(RaisedAlerts().empty());
  // One entry for each failing call, not one for each try, even with a retry limit of 3.
  EXPECT_EQ(Log().count("ERROR: RM411 : DLL Call Failure"), 2);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Alerts, TheDueDaysAreReadAsANumber) {
  // Surrounding blanks and decimals are accepted, and 2.5 gives 2. Zero and negative counts are
  // real values, while empty text or trailing words give nullopt, so 0 can be told from no number.
  const std::vector<std::pair<QString, std::optional<int>>> cases = {{"7", 7},
                                                                     {" 7.0 ", 7},
                                                                     {"0", 0},
                                                                     {"2.5", 2},
                                                                     {"-1", -1},
                                                                     {"", std::nullopt},
                                                                     {"7 days", std::nullopt},
                                                                     {"soon", std::nullopt}};
  for (const auto& [text, days] : cases) {
    State().ReminderDueDays = text;
    EXPECT_EQ(ReminderDueDayCount(), days) << text.toStdString();
  }
  // A whole number written with decimals dates the alert as the number does.
  AddRule("Zoe Adams", "ADDED", "HIGH");
  State().ReminderDueDays = "7.0";
  RaiseSystemAlerts(kAlertAdded, "RQ1");
  const std::vector<Raised> raised = RaisedAlerts();
  ASSERT_EQ(raised.size(), 1u);
  // 5 March plus seven days.
  EXPECT_EQ(raised[0].due, "03/12/2024");
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(Alerts, ATryAfterAFailureRaisesNoAlertTwice) {
  State().RetryLimit = 3;
  AddRule("Zoe Adams", "ADDED", "HIGH");
  AddRule("Pat O'Hara", "ADDED", "LOW");
  AddRule("Bob Low", "ADDED", "URGENT");
  // Whichever step of a try fails, the next try raises only what is left.
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    Database db = Database::OpenSeparate(userDb_);
    // Clearing comes before the fault is armed, so this statement does not use up one of the
    // counted steps.
    db.Execute("DELETE FROM tAlerts");
    faults::FailAt(n);
    RaiseSystemAlerts(kAlertAdded, "RQ1");
    // The fault is disarmed before Recipients opens the database itself.
    faults::Clear();
    // A retry that began again with the first rule after Zoe's alert was stored would list her
    // twice.
    EXPECT_EQ(Recipients(), (QStringList{"ZOE ADAMS:2", "PAT O'HARA:4", "BOB LOW:1"}));
  }
  EXPECT_TRUE(Log().isEmpty());
}

// --- The rules -------------------------------------------------------------------

TEST_F(Alerts, SavingAddsEditsAndRefusesAsTheRulesSay) {
  // A new rule beside an equal one is a second row.
  EXPECT_EQ(SaveAlertRule(false, "--", "--", {"ADDED", "Zoe Adams", "HIGH"}), AlertSave::Saved);
  EXPECT_EQ(SaveAlertRule(false, "--", "--", {"ADDED", "Zoe Adams", "LOW"}), AlertSave::Saved);
  EXPECT_EQ(Count("Alerts"), 2);
  // Editing only the priority (the remembered user is upper-cased) leaves one
  // row for the pair.
  EXPECT_EQ(SaveAlertRule(true, "ZOE ADAMS", "ADDED", {"ADDED", "Zoe Adams", "URGENT"}), AlertSave::Saved);
  // Zoe's two ADDED rows, HIGH and LOW, are both replaced by the one new row.
  EXPECT_EQ(Count("Alerts"), 1);
  EXPECT_EQ(Scalar("SELECT AlertPr FROM Alerts").toString(), "URGENT");
  // A change to a pair that has a rule is refused and writes nothing.
  EXPECT_EQ(SaveAlertRule(false, "--", "--", {"EDITED", "Pat O'Hara", "LOW"}), AlertSave::Saved);
  const QString before = Snapshot(MainDb());
  // The target pair is matched without regard to case, so pat o'hara meets the rule of Pat O'Hara.
  EXPECT_EQ(SaveAlertRule(true, "ZOE ADAMS", "ADDED", {"EDITED", "pat o'hara", "HIGH"}), AlertSave::Exists);
  EXPECT_EQ(Snapshot(MainDb()), before);
  // A change to a new pair adds its rule and keeps the edited one.
  EXPECT_EQ(SaveAlertRule(true, "ZOE ADAMS", "ADDED", {"DELETED", "Zoe Adams", "HIGH"}), AlertSave::Saved);
  // Zoe's ADDED and DELETED rules plus Pat's EDITED one.
  EXPECT_EQ(Count("Alerts"), 3);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Alerts, AFailedEditKeepsTheRules) {
  AddRule("Zoe Adams", "ADDED", "HIGH");
  AddRule("Zoe Adams", "ADDED", "LOW");
  const QString before = Snapshot(MainDb());
  // Each failed run shows a prompt; they are collected and counted after the loop.
  ui->SetTolerant(true);
  int failedRuns = 0;
  FaultLoop(
      [] {
        SaveAlertRule(true, "ZOE ADAMS", "ADDED", {"ADDED", "Zoe Adams", "MEDIUM"});
      },
      [&](int n) {
        ++failedRuns;
        // Both old rows must still stand after a failure, so replacing them has to be a single
        // unit.
        EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
      });
  EXPECT_EQ(Count("Alerts"), 1);
  EXPECT_EQ(ui->Asked().size(), size_t(failedRuns));
  for (const AskedPrompt& m : ui->Asked()) EXPECT_EQ(m.title, "RM217 : Update Failed");
}

TEST_F(Alerts, DeletingRemovesEveryEqualRuleWhateverItsCase) {
  AddRule("Pat O'Hara", "ADDED", "HIGH");
  AddRule("PAT O'HARA", "added", "high");
  AddRule("Pat O'Hara", "ADDED", "LOW");
  // Letters outside A-Z fold too.
  AddRule("Zoë Adams", "EDITED", "URGENT");
  AddRule("ZOË ADAMS", "edited", "urgent");
  // User, kind and priority must all match, so the two HIGH rows go and the LOW one stays.
  EXPECT_EQ(DeleteAlertRule({"ADDED", "Pat O'Hara", "HIGH"}), RowChange::Done);
  EXPECT_EQ(DeleteAlertRule({"EDITED", "ZOË ADAMS", "URGENT"}), RowChange::Done);
  std::vector<AlertRule> rules;
  ASSERT_TRUE(ReadAlertRules(rules));
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].priority, "LOW");
  // A rule no longer stored (another user deleted it) is not a deletion.
  EXPECT_EQ(DeleteAlertRule({"EDITED", "Zoë Adams", "URGENT"}), RowChange::Missing);
  EXPECT_EQ(Count("Alerts"), 1);
  EXPECT_TRUE(ui->Asked().empty());
}

// Stored and given names differ by Ë against ë, so a look-up that folds only A-Z would miss the
// pair and let a second rule in.
TEST_F(Alerts, AnEditFindsTheRulesOfAPairInAnyScriptsCase) {
  AddRule("ZOË ADAMS", "ADDED", "HIGH");
  AddRule("Pat O'Hara", "EDITED", "LOW");
  // Moving Pat's rule onto Zoë's pair is refused: that pair has a rule.
  const QString before = Snapshot(MainDb());
  EXPECT_EQ(SaveAlertRule(true, "PAT O'HARA", "EDITED", {"ADDED", "Zoë Adams", "LOW"}), AlertSave::Exists);
  EXPECT_EQ(Snapshot(MainDb()), before);
  // Editing the priority of Zoë's rule replaces it.
  EXPECT_EQ(SaveAlertRule(true, "ZOË ADAMS", "ADDED", {"ADDED", "Zoë Adams", "URGENT"}), AlertSave::Saved);
  EXPECT_EQ(Count("Alerts", "AlertType = 'ADDED'"), 1);
  EXPECT_EQ(Scalar("SELECT AlertPr FROM Alerts WHERE AlertType = 'ADDED'").toString(), "URGENT");
}

TEST_F(Alerts, TheAccountsOfferedFollowTheSite) {
  QStringList users;
  State().SiteDataPath = "";
  ASSERT_TRUE(ReadAlertUsers(users));
  EXPECT_EQ(users.size(), 5);
  State().SiteDataPath = "X:/SITE";
  // The same list is passed again: three names rather than eight show that the call replaces its
  // contents.
  ASSERT_TRUE(ReadAlertUsers(users));
  users.sort();
  EXPECT_EQ(users, (QStringList{"Bob Low", "Pat O'Hara", "Zoe Adams"}));
}
