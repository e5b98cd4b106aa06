// Writes that run outside a unit of work, while another workstation's unit
// holds their rows: each gives up with its own failure message once the
// operation's one wait budget is spent (not after a fixed wait on every
// try), and goes through once the other unit has ended. Both back ends.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>

#include "approval/system_alerts.h"
#include "records/item_priority.h"
#include "records/item_removal.h"
#include "records/item_save.h"
#include "records/pick_lists.h"
#include "records_fixture.h"
#include "support/db_snapshot.h"

using namespace veltrane;

namespace {

constexpr int kBudgetMs = 400;
constexpr const char* kItem = "RQ0000001";

struct HeldWrite {
  const char* name;
  // What the other workstation runs in its unit: it touches the rows the
  // write changes, so on the server their row locks are held.
  const char* hold;
  const char* title;
  const char* sentence;
  std::function<bool()> write;  // true when the write went through
  const char* check;            // a count that the write changes
  int before, after;
};

const HeldWrite kWrites[] = {
    {"RejectItemRow", "UPDATE Header SET Supplier = Supplier WHERE ItemNumber = 'RQ0000001'", "RM171 : Update Failed",
     "Could not update database.", [] { return RejectItemRow(kItem) == RowChange::Done; },
     "SELECT count(*) FROM Header WHERE ApprovalStatus = 'NOT APPROVED'", 0, 1},
    {"SetItemPriority", "UPDATE Header SET Supplier = Supplier WHERE ItemNumber = 'RQ0000001'", "RM244 : Update Failed",
     "Could not update database.", [] { return SetItemPriority(kItem, kUrgentPty) == RowChange::Done; },
     "SELECT count(*) FROM Header WHERE PTY = '1'", 0, 1},
    {"DeleteItemAttachments", "UPDATE Attach SET AttachTitle = AttachTitle", "RM169 : Update Failed",
     "Could not update database.", [] { return DeleteItemAttachments(kItem); }, "SELECT count(*) FROM Attach", 1, 0},
    {"DeleteItemAssociations", "UPDATE Assoc SET Project = Project", "RM170 : Update Failed",
     "Could not update database.", [] { return DeleteItemAssociations(kItem); }, "SELECT count(*) FROM Assoc", 1, 0},
    {"DeleteLookupRows", "UPDATE LPmtTerms SET LPmtTerms = LPmtTerms", "RM193 : Update Failed",
     "Could not update database.", [] { return DeleteLookupRows(kLookupPaymentTerms, "net 30") == LookupChange::Done; },
     "SELECT count(*) FROM LPmtTerms WHERE LPmtTerms = 'NET 30'", 1, 0},
    {"DeleteAlertRule", "UPDATE Alerts SET AlertPr = AlertPr", "RM219 : Update Failed", "Could not delete alert.",
     [] {
       return DeleteAlertRule({"ADDED", "Dana Reyes", "HIGH"}) == RowChange::Done;
     },
     "SELECT count(*) FROM Alerts", 1, 0},
};

void PrintTo(const HeldWrite& w, std::ostream* os) { *os << w.name; }

class HeldWriteTest : public test::RecordsTest, public ::testing::WithParamInterface<HeldWrite> {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    State().UserAccessLevel = "2";
    AddItem("REQUISITION", kItem, {{"ApprovalStatus", "SUBMITTED"}, {"Supplier", "ACME SUPPLY"}});
    AddAttachment(kItem, "Quote", "/tmp/quote.pdf", 0);
    Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, 'PUMP HOUSE')", {kItem});
    Exec("INSERT INTO LPmtTerms (LPmtTerms) VALUES ('NET 30')");
    Exec("INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES ('DANA REYES', 'ADDED', 'HIGH')");
  }
};

TEST_P(HeldWriteTest, GivesUpWithinTheBudgetThenGoesThroughOnceTheOtherUnitEnds) {
  const HeldWrite& w = GetParam();
  dbwait::SetOperationWaitForTests(kBudgetMs);
  // Five tries: a wait of the whole budget on each would take five budgets.
  State().RetryLimit = 5;
  ASSERT_EQ(Scalar(w.check).toInt(), w.before);
  {
    Database other = Database::OpenSeparate(MainDb());
    Transaction held(other);
    other.Execute(w.hold);
    ui->ExpectMsgBox(MsgResult::OK, QString(w.sentence) + "\r\n(", w.title);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(w.write());
    EXPECT_LT(clock.elapsed(), kBudgetMs + 1000);
    EXPECT_EQ(ui->Asked().size(), 1u);
    EXPECT_TRUE(Log().contains(QString("ERROR: ") + w.title)) << Log().toStdString();
    held.Commit();
  }
  EXPECT_EQ(Scalar(w.check).toInt(), w.before);
  EXPECT_TRUE(w.write());
  EXPECT_EQ(Scalar(w.check).toInt(), w.after);
  EXPECT_EQ(ui->Asked().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(OutsideAUnit, HeldWriteTest, ::testing::ValuesIn(kWrites),
                         [](const ::testing::TestParamInfo<HeldWrite>& info) { return std::string(info.param.name); });

// A new item's save draws its number inside its own unit. While another
// workstation's unit holds the write lock, the save fails as a save (RM122),
// once, within the budget, and changes nothing: the counter's advance does
// not try again on its own inside a unit it cannot restart (on the server
// the unit takes no statement after the lock was refused). Then it saves.
class HeldSaveTest : public test::RecordsTest {
 protected:
  SaveRequest NewOrder() {
    SaveRequest r;
    r.mode = kSaveNew;
    r.item.itemType = "PURCHASE ORDER";
    r.item.itemNumber = r.allocatedNumber = r.linkNumber = "PO0000001";
    r.item.status = "OPEN";
    r.item.approvalStatus = "NOT APPROVED";
    r.item.supplier.company = "ACME SUPPLY";
    r.currency = "USD";
    return r;
  }
};

TEST_F(HeldSaveTest, ASaveWaitingForAnotherUnitFailsAsASaveWithinTheBudget) {
  SetCounter("POCounter", "1");
  dbwait::SetOperationWaitForTests(kBudgetMs);
  State().RetryLimit = 5;
  const QString before = test::Snapshot(MainDb());
  {
    Database other = Database::OpenSeparate(MainDb());
    Transaction held(other);
    other.Execute("UPDATE Counters SET POCounter = POCounter");
    ui->ExpectMsgBox(MsgResult::OK, "Could not successfully create item.\r\n(", "RM122 : Update Failed");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(SaveEditorItem(NewOrder()).outcome, SaveOutcome::Failed);
    EXPECT_LT(clock.elapsed(), kBudgetMs + 1000);
    ASSERT_EQ(ui->Asked().size(), 1u);
    EXPECT_FALSE(ui->Asked()[0].text.contains("aborted")) << ui->Asked()[0].text.toStdString();
    EXPECT_FALSE(Log().contains("RM158")) << Log().toStdString();
  }
  EXPECT_EQ(test::Snapshot(MainDb()), before);
  const SaveResult saved = SaveEditorItem(NewOrder());
  EXPECT_EQ(saved.outcome, SaveOutcome::Saved);
  EXPECT_EQ(saved.number, "PO0000001");
  EXPECT_EQ(Counter("POCounter").toInt(), 2);
  EXPECT_EQ(ui->Asked().size(), 1u);
}

}  // namespace
