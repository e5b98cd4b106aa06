// Writes aimed at one item while another workstation deletes, archives or
// renumbers it, or saves another item under the same proposed number: the
// write is refused inside its unit, reported as a failed write and leaves no
// row behind.

#include <functional>

#include "approval/workflow.h"
#include "archive/archive_run.h"
#include "attachments/attachment_links.h"
#include "common/clock.h"
#include "receiving/order_mark.h"
#include "records/associations.h"
#include "records/item_removal.h"
#include "records_fixture.h"
#include "support/db_snapshot.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class ItemWrites : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    SetClock(QDateTime(QDate(2024, 2, 1), QTime(10, 0)));
    State().PreferredDateFormat = "MM/DD/YYYY";
    State().MonthFirstDates = true;
  }

  struct Write {
    const char* name;
    const char* title;  // of the failure's message box
    std::function<bool(const QString& number)> run;
  };
  static std::vector<Write> WritesToAStoredItem() {
    return {
        {"attachments", "RM112 : Update Failed",
         [](const QString& n) {
           return SaveItemAttachments(n, ItemTarget::Stored, {{"QUOTE", "/q.pdf", 6}});
         }},
        {"project", "RM114 : Update Failed",
         [](const QString& n) { return SaveAssociationRow(n, ItemTarget::Stored, "DAM") == AssocSave::Done; }},
        {"order mark", "RM418 : Update Failed",
         [](const QString& n) { return SaveOrderMark(n, "DANA", "01/31/2024"); }},
        {"order mark removed", "RM418 : Update Failed", [](const QString& n) { return RemoveOrderMark(n); }},
    };
  }
};

}  // namespace

TEST_F(ItemWrites, AWriteToAnItemArchivedDeletedOrRenumberedMeanwhileFailsAndLeavesNothing) {
  struct Gone {
    const char* how;
    std::function<void()> happen;  // another workstation, after this one showed the item
  };
  int runs = 0;
  const Gone ways[] = {
      {"archived",
       [&runs] {
         // Each run names its archive after the moment it ran.
         SetClock(QDateTime(QDate(2024, 2, 1), QTime(10, 0, ++runs)));
         RunArchive(QDate(2024, 1, 31), "01/31/2024");
       }},
      {"deleted", [] { DeleteItemRows("RQ0000001"); }},
      {"converted to an order", [] { ConvertRequisitionToPO("RQ0000001", false); }},
  };
  for (const Gone& gone : ways) {
    for (const Write& write : WritesToAStoredItem()) {
      SCOPED_TRACE(std::string(gone.how) + ", " + write.name);
      for (const char* table : {"Header", "Details", "Attach", "Assoc"}) Exec(QString("DELETE FROM ") + table);
      const qint64 id = AddItem("REQUISITION", "RQ0000001", {{"ClosedOn", "01/30/2024"}, {"OrderedBy", "LEE"}});
      AddLine(id, 1);
      AddAttachment("RQ0000001", "SPEC", "/spec.pdf", 6);
      Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ0000001', 'PUMPS')");
      gone.happen();
      const QString after = Snapshot(MainDb());

      ui->ExpectMsgBox(MsgResult::OK,
                       "Could not update database.\r\n(Veltrane.Records: 0: No item is stored under "
                       "the number RQ0000001 any more",
                       write.title);
      EXPECT_FALSE(write.run("RQ0000001"));
      // Nothing joins the item where it went, nor stays behind without it.
      EXPECT_EQ(Snapshot(MainDb()), after);
      EXPECT_TRUE(Log().contains(QString("ERROR: ") + write.title));
    }
  }
}

TEST_F(ItemWrites, AStoredItemsWriteStillLandsWhenTheItemIsThere) {
  for (const Write& write : WritesToAStoredItem()) {
    SCOPED_TRACE(write.name);
    for (const char* table : {"Header", "Attach", "Assoc"}) Exec(QString("DELETE FROM ") + table);
    AddItem("PURCHASE ORDER", "PO0000001", {{"OrderedBy", "LEE"}, {"OrderedOn", "01/02/2024"}});
    const QString before = Snapshot(MainDb());
    EXPECT_TRUE(write.run("PO0000001"));
    EXPECT_NE(Snapshot(MainDb()), before);
  }
  EXPECT_TRUE(ui->Asked().empty());
}

// Two editors proposed the same number and the other one saved first: this
// editor's links would become that item's.
TEST_F(ItemWrites, AnUnsavedItemsLinksNeverJoinAnItemSavedUnderItsNumber) {
  AddItem("PURCHASE ORDER", "PO0000009");
  AddAttachment("PO0000009", "THEIRS", "/theirs.pdf", 6);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000009', 'THEIRS')");
  AddAttachment("PO0000003", "SOURCE", "/source.pdf", 6);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000003', 'SOURCE')");
  const QString before = Snapshot(MainDb());
  struct Case {
    const char* name;
    const char* title;
    std::function<bool()> run;
  };
  const Case cases[] = {
      {"attachments", "RM112 : Update Failed",
       [] {
         return SaveItemAttachments("PO0000009", ItemTarget::Unsaved, {{"MINE", "/mine.pdf", 6}});
       }},
      {"project", "RM114 : Update Failed",
       [] { return SaveAssociationRow("PO0000009", ItemTarget::Unsaved, "MINE") == AssocSave::Done; }},
      {"copied links", "RM118 : Update Failed", [] { return CopyItemLinks("PO0000003", "PO0000009"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui->ExpectMsgBox(MsgResult::OK, "Another user has saved an item under the number PO0000009 meanwhile.", c.title);
    EXPECT_FALSE(c.run());
    EXPECT_EQ(Snapshot(MainDb()), before);
  }
  // Under a number no item holds they are written as before.
  EXPECT_TRUE(SaveItemAttachments("PO0000010", ItemTarget::Unsaved, {{"MINE", "/mine.pdf", 6}}));
  EXPECT_EQ(SaveAssociationRow("PO0000010", ItemTarget::Unsaved, "MINE"), AssocSave::Done);
  EXPECT_TRUE(CopyItemLinks("PO0000003", "PO0000011"));
  EXPECT_EQ(Count("Attach", "ItemNumber IN ('PO0000010', 'PO0000011')"), 2);
  EXPECT_EQ(Count("Assoc", "ItemNumber IN ('PO0000010', 'PO0000011')"), 2);
}
