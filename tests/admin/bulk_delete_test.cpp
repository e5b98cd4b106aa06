// Bulk deletion: which items a user is offered, the deletion of the ticked
// items (each whole, with every row of the five tables, re-checked against
// the user's right at the moment it runs), the resumption after a failed
// try, and the whole deletion.

#include <QFile>

#include "admin/bulk_deletion.h"
#include "admin/ui/frm_bulk_delete.h"
#include "admin_fixture.h"
#include "mainwindow/hierarchy.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/hierarchy_tree.h"
#include "mainwindow/ui/listing.h"
#include "platform/ui/tree_view.h"
#include "support/db_snapshot.h"

namespace veltrane::test {
namespace {

// Fixture for the bulk deletion tests. Each test starts from the same six items in the database
// and one real file on disk that all their attachment rows point to, so a test can compare what is
// left in the tables with what is left on disk.
class BulkDelete : public AdminTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because AddItems writes to the database straight away. The file
    // is created after the rows, which record only its path.
    AdminTest::SetUp();
    AddItems();
    QFile file(attached_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("quote");
  }

  // Six items of every status, each with two lines and a row in every
  // other table.
  void AddItems() {
    struct Row {
      const char* type;
      const char* number;
      const char* supplier;
      const char* status;
      const char* approval;
    };
    // The approval values cover both sides of the rule for regular accounts: the two requisitions
    // are neither approved, cancelled, complete nor incomplete, while the four orders each have
    // one of those values. The suppliers are spread so that sorting by supplier gives a different
    // order than sorting by number.
    for (const Row& r : {Row{"REQUISITION", "RQ0000001", "ZENITH", "OPEN", "NOT APPROVED"},
                         Row{"PURCHASE ORDER", "PO0000001", "ACME", "OPEN", "APPROVED"},
                         Row{"PURCHASE ORDER", "PO0000002", "ACME", "CLOSED", "CANCELLED"},
                         Row{"PURCHASE ORDER", "PO0000003", "BOLT", "CLOSED", "COMPLETE"},
                         Row{"PURCHASE ORDER", "PO0000004", "BOLT", "CLOSED", "INCOMPLETE"},
                         Row{"REQUISITION", "RQ0000002", "ACME", "OPEN", "SUBMITTED"}}) {
      // Lines hang on the header's generated ID, whereas the other three tables refer to the item
      // by its number. ItemState has to follow both kinds of link.
      const qint64 id =
          AddItem(r.type, r.number, {{"Supplier", r.supplier}, {"Status", r.status}, {"ApprovalStatus", r.approval}});
      AddLine(id, 1);
      AddLine(id, 2);
      AddAttachment(r.number, "quote", attached_, 1);
      Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, 'P1')", {r.number});
      Exec("INSERT INTO InvReorder (ItemNumber, Item, WH, SL, RQ) VALUES (?, 'bolt', 'W', 'S', '2')", {r.number});
    }
  }

  // The items as the list offers them now.
  std::vector<DeletableItem> Listed(const QStringList& numbers) {
    // Each entry carries the approval status as it is at the time of the call. The deletion
    // compares that status with the database when it runs, so a list taken too early makes it keep
    // the item.
    std::vector<DeletableItem> items;
    for (const QString& n : numbers) {
      DeletableItem item;
      item.number = n;
      item.approvalStatus = Scalar("SELECT ApprovalStatus FROM Header WHERE ItemNumber = ?", {n}).toString();
      items.push_back(item);
    }
    return items;
  }

  // "whole", "gone", or the row counts of a partly deleted item.
  QString ItemState(const QString& number) {
    const QVariant id = Scalar("SELECT ID FROM Header WHERE ItemNumber = ?", {number});
    // Lines can only be found through the header's ID, so without a header this count is 0.
    const qint64 lines = id.isValid() ? Count("Details", "ReqHeaderID = ?", {id}) : 0;
    const qint64 others = Count("Attach", "ItemNumber = ?", {number}) + Count("Assoc", "ItemNumber = ?", {number}) +
                          Count("InvReorder", "ItemNumber = ?", {number});
    if (id.isValid() && lines == 2 && others == 3) return "whole";
    if (!id.isValid() && others == 0) return "gone";
    return QString("partial: header %1, lines %2, others %3").arg(id.isValid()).arg(lines).arg(others);
  }

  static QStringList Rows(const frmBulkDeleteSel& w) {
    QStringList rows;
    for (int i = 0; i < w.List1->count(); ++i) rows << w.List1->item(i)->text();
    return rows;
  }
  static void Tick(frmBulkDeleteSel& w, const QString& number) {
    for (int i = 0; i < w.List1->count(); ++i) {
      // Matches on the number taken from the row text, so it works in either sort order. A number
      // that is not in the list ticks nothing and raises no error.
      if (NumberOfDeletableRow(w.List1->item(i)->text()) == number) w.List1->item(i)->setCheckState(Qt::Checked);
    }
  }
  // The first question is always answered Yes, since the second is asked only after that. The
  // parameter sets the second answer, which lets a test stop at the last step.
  void ExpectBothQuestions(MsgResult answer = MsgResult::Yes) {
    ui->ExpectMsgBox(MsgResult::Yes, "Are you absolutely sure you want to delete the selected items?", "Confirmation");
    ui->ExpectMsgBox(answer, "You are about to delete the selected items. Are you ABSOLUTELY sure?",
                     "2nd Confirmation");
  }

  // Initialised when the fixture is constructed, so the path is known before SetUp uses it. The
  // base class's tmp_ already exists by then.
  const QString attached_ = tmp_.File("quote.pdf");
};

TEST_F(BulkDelete, EachUserIsOfferedOnlyTheItemsItMayDelete) {
  struct Case {
    const char* level;
    uint8_t k6;
    int16_t superUser;
    QStringList numbers;
  };
  // In number order. The lists are compared element by element, so each case also checks the
  // default sort order.
  const QStringList every = {"PO0000001", "PO0000002", "PO0000003", "PO0000004", "RQ0000001", "RQ0000002"};
  // K6 counts only together with level 1: level 0 or an unreadable level gets nothing even with it
  // set. Level 2 and super users do not need it.
  const Case cases[] = {
      {"1", 1, 0, {"RQ0000001", "RQ0000002"}},  // never approved, cancelled, complete or incomplete
      {"1", 0, 0, {}},
      {"0", 1, 0, {}},
      {"2", 0, 0, every},
      {"0", 0, -1, every},  // a super user may delete what an administrator may
      // The level as the host may hand it over, padded.
      {" 2", 0, 0, every},
      {"2 ", 0, 0, every},
      {" 1", 1, 0, {"RQ0000001", "RQ0000002"}},
      {"x", 1, 0, {}},
  };
  for (const Case& c : cases) {
    // All three rights are set on every pass, before the window is built, so that the list is
    // filled for this account and nothing carries over from the previous case.
    State().UserAccessLevel = c.level;
    State().RegularMayDelete = c.k6 != 0;
    State().IsSuperUser = c.superUser != 0;
    frmBulkDeleteSel w(nullptr, std::nullopt);
    w.show();
    QStringList numbers;
    for (const QString& row : Rows(w)) numbers << NumberOfDeletableRow(row);
    EXPECT_EQ(numbers, c.numbers) << c.level << " K6 " << int(c.k6) << " super " << c.superUser;
    EXPECT_EQ(w.lblCount->text(), QString::number(c.numbers.size()));
  }
}

TEST_F(BulkDelete, RowsReadAsTheItemAndSortBySupplierOrOnlyTheGroupsItems) {
  frmBulkDeleteSel w(nullptr, std::nullopt);
  w.show();
  // The row starts with the item number, which NumberOfDeletableRow reads back, followed by type,
  // supplier, status and approval.
  EXPECT_EQ(Rows(w).first(), "PO0000001 \u00BB PURCHASE ORDER - ACME - OPEN, APPROVED");
  Tick(w, "PO0000001");
  w.Option2->click();
  QStringList numbers;
  for (const QString& row : Rows(w)) numbers << NumberOfDeletableRow(row);
  // ACME, BOLT, then ZENITH, and by number within one supplier. RQ0000002 therefore comes before
  // PO0000003.
  EXPECT_EQ(numbers, QStringList({"PO0000001", "PO0000002", "RQ0000002", "PO0000003", "PO0000004", "RQ0000001"}));
  // PO0000001 is first in both orders, so this looks at the very item that was ticked above.
  EXPECT_EQ(w.List1->item(0)->checkState(), Qt::Unchecked);  // a new order clears the ticks

  const qint64 id = Scalar("SELECT ID FROM Header WHERE ItemNumber = 'PO0000003'").toLongLong();
  // A set of header IDs limits the list to those items, while nullopt, as above, sets no limit.
  frmBulkDeleteSel group(nullptr, QSet<qint64>{id});
  group.show();
  EXPECT_EQ(group.List1->count(), 1);
  EXPECT_EQ(group.lblCount->text(), "1");
}

TEST_F(BulkDelete, TheTickedItemsGoWithAllTheirRowsAndTheAttachedFilesStay) {
  frmBulkDeleteSel w(nullptr, std::nullopt);
  w.show();
  for (const char* n : {"PO0000002", "RQ0000001", "PO0000004"}) Tick(w, n);
  // A No to the second question deletes nothing.
  ExpectBothQuestions(MsgResult::No);
  w.Command1->click();
  EXPECT_EQ(ItemState("PO0000002"), "whole");

  // Command4 ticks every row and Command3 clears them all. If a tick were left over, one of the
  // three items expected to stay whole below would be deleted.
  w.Command4->click();
  w.Command3->click();
  for (const char* n : {"PO0000002", "RQ0000001", "PO0000004"}) Tick(w, n);
  ExpectBothQuestions();
  ui->ExpectMsgBox(MsgResult::OK, "Item(s) have been successfully deleted.", "Success");
  w.Command1->click();
  EXPECT_FALSE(w.isVisible());
  for (const char* n : {"PO0000002", "RQ0000001", "PO0000004"}) EXPECT_EQ(ItemState(n), "gone") << n;
  for (const char* n : {"PO0000001", "PO0000003", "RQ0000002"}) EXPECT_EQ(ItemState(n), "whole") << n;
  EXPECT_TRUE(QFile::exists(attached_));
  EXPECT_TRUE(Log().contains("Deleted item RQ0000001"));
}

TEST_F(BulkDelete, AnItemApprovedSinceTheListWasFilledIsKeptForARegularAccount) {
  State().UserAccessLevel = "1";
  State().RegularMayDelete = true;
  // The two deletion questions are still expected below: this setting does not silence them.
  State().BypassConfirmations = true;
  frmBulkDeleteSel w(nullptr, std::nullopt);
  w.show();
  w.Command4->click();
  // Changed directly in the database after the rows were ticked, so the window still holds the old
  // approval status.
  Exec("UPDATE Header SET ApprovalStatus = 'APPROVED' WHERE ItemNumber = 'RQ0000001'");
  ExpectBothQuestions();
  ui->ExpectMsgBox(MsgResult::OK, "RQ0000001", "Items Not Deleted");
  w.Command1->click();
  EXPECT_EQ(ItemState("RQ0000001"), "whole");
  // A kept item does not stop the run; the other ticked item is still deleted.
  EXPECT_EQ(ItemState("RQ0000002"), "gone");
}

// The window tells every account that such items are not deleted: an
// administrator must not delete an order someone approved or closed after
// the list was filled, any more than a regular account may.
TEST_F(BulkDelete, AnItemWhoseApprovalChangedSinceTheListWasFilledIsKeptForEveryAccount) {
  struct Account {
    const char* name;
    const char* level;
    bool k6;
    bool superUser;
    QStringList changed;  // approval changed by another user after the fill
  };
  // A regular account is never offered PO0000001, so its message names only the requisition. The
  // other two may delete approved and cancelled items, so for them it is the changed status, not a
  // missing right, that keeps both.
  const Account accounts[] = {
      {"administrator", "2", false, false, {"PO0000001", "RQ0000001"}},
      {"super user", "0", false, true, {"PO0000001", "RQ0000001"}},
      {"regular account with K6", "1", true, false, {"RQ0000001"}},
  };
  State().BypassConfirmations = true;
  for (const Account& a : accounts) {
    SCOPED_TRACE(a.name);
    // The accounts share one database and each pass leaves its kept items behind, so the tables
    // are emptied before the six items are added again.
    for (const char* table : {"Header", "Details", "Attach", "Assoc", "InvReorder"})
      Exec(QString("DELETE FROM ") + table);
    AddItems();
    State().UserAccessLevel = a.level;
    State().RegularMayDelete = a.k6;
    State().IsSuperUser = a.superUser;
    frmBulkDeleteSel w(nullptr, std::nullopt);
    w.show();
    w.Command4->click();
    Exec("UPDATE Header SET ApprovalStatus = 'APPROVED' WHERE ItemNumber = 'RQ0000001'");
    Exec("UPDATE Header SET Status = 'CLOSED', ApprovalStatus = 'CANCELLED' WHERE ItemNumber = 'PO0000001'");
    ExpectBothQuestions();
    // The kept items are named in list order, one per line.
    ui->ExpectMsgBox(MsgResult::OK, a.changed.join("\r\n"), "Items Not Deleted");
    w.Command1->click();
    for (const QString& n : a.changed) EXPECT_EQ(ItemState(n), "whole") << n.toStdString();
    EXPECT_EQ(ItemState("RQ0000002"), "gone");
    EXPECT_FALSE(Log().contains("Deleted item RQ0000001"));
  }
}

TEST_F(BulkDelete, AFailedRunNeverLeavesAPartItemAndARetryResumesWhereItStopped) {
  // Two items show every point of the run: within an item and between them.
  QStringList numbers = {"PO0000001", "PO0000002"};
  // Taken once and used for every run of the loop, so the items put back between runs must match
  // it.
  const std::vector<DeletableItem> listed = Listed(numbers);
  ui->SetTolerant(true);
  FaultLoop([&] { DeleteItemsInBulk(listed); },
            [&](int point) {
              for (const QString& n : numbers) {
                const QString state = ItemState(n);
                EXPECT_TRUE(state == "whole" || state == "gone")
                    << n.toStdString() << " at " << point << ": " << state.toStdString();
              }
              // Put the deleted ones back for the next run.
              for (const DeletableItem& item : listed) {
                const QString& n = item.number;
                if (ItemState(n) == "gone") {
                  // The item gets back the approval status held in the list. With any other value
                  // the next run would keep it as changed, and it would never be gone at the end.
                  const qint64 id = AddItem("PURCHASE ORDER", n, {{"ApprovalStatus", item.approvalStatus}});
                  AddLine(id, 1);
                  AddLine(id, 2);
                  AddAttachment(n, "quote", attached_, 1);
                  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, 'P1')", {n});
                  Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES (?, 'bolt')", {n});
                }
              }
            });
  for (const QString& n : numbers) EXPECT_EQ(ItemState(n), "gone");

  // With a second try, a failure anywhere still deletes each item once: the
  // retry goes on from the item it failed on.
  State().RetryLimit = 2;
  // PO0000003 took no part in the loop above and is still whole, so it needs no rebuilding on the
  // first pass.
  numbers << "PO0000003";
  // Tries the points 1, 4, 7 and 10, which spreads the failure over the run.
  for (int point = 1; point < 12; point += 3) {
    for (const QString& n : numbers) {
      if (ItemState(n) == "gone") {
        const qint64 id = AddItem("PURCHASE ORDER", n);
        AddLine(id, 1);
        AddLine(id, 2);
        AddAttachment(n, "quote", attached_, 1);
        Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, 'P1')", {n});
        Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES (?, 'bolt')", {n});
      }
    }
    // Read anew on each pass, because the items are put back here without their former approval
    // status.
    const std::vector<DeletableItem> ticked = Listed(numbers);
    faults::FailAt(point);
    const BulkDeletion result = DeleteItemsInBulk(ticked);
    // Disarmed at once, so that a failure not yet used up cannot hit the queries of the next pass.
    faults::Clear();
    EXPECT_FALSE(result.failed) << point;
    // Equality with the full list in order shows that the retry neither skipped an item nor
    // reported one twice.
    EXPECT_EQ(result.deleted, numbers) << point;
  }
}

TEST_F(BulkDelete, TheWholeDeletionEmptiesTheItemTablesOrOnlyTheReorderRequests) {
  frmBulkDelete w;
  w.show();
  // Ticked, this limits the deletion to the re-order requests; the six headers must survive it.
  w.Check1->setChecked(true);
  ui->ExpectMsgBox(MsgResult::Yes, "You are about to delete all inventory re-order requests.", "Confirm");
  ui->ExpectMsgBox(MsgResult::OK, "Bulk deletion has been completed.", "Success");
  w.Command1->click();
  EXPECT_EQ(Count("InvReorder"), 0);
  EXPECT_EQ(Count("Header"), 6);
  EXPECT_TRUE(Log().contains("Performed a bulk delete (only re-order requests.)"));

  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  // The whole deletion is all or nothing: after a failed run the database must equal the snapshot,
  // which was taken once the re-order requests were already gone.
  FaultLoop([] { DeleteEveryItem(false); }, [&](int) { EXPECT_EQ(Snapshot(MainDb()), before); });
  for (const char* table : {"Header", "Details", "Attach", "Assoc", "InvReorder"}) EXPECT_EQ(Count(table), 0) << table;
  EXPECT_TRUE(QFile::exists(attached_));
}

TEST_F(BulkDelete, TheMainWindowsEntriesOfferEveryItemOrTheTreeGroupsItems) {
  frmMain main;
  main.show();
  {
    // Signals are blocked while the filters are filled and set, so the window does not react to
    // half-set filters. ALL in both keeps every item in the tree.
    const QSignalBlocker quietItemStatus(main.cboReqStatus);
    const QSignalBlocker quietApproval(main.cboStatus);
    LoadStatusFilters(main);
    main.cboReqStatus->setCurrentIndex(main.cboReqStatus->findText("ALL"));
    main.cboStatus->setCurrentIndex(main.cboStatus->findText("ALL"));
  }
  main.cboSortType->addItems(GroupingNames());
  main.cboSortType->setCurrentIndex(main.cboSortType->findText("BY SUPPLIER"));
  LoadHierarchyTree(main);
  // Triggering a disabled action does nothing in Qt, so both entries are enabled by hand.
  main.menBulk1->setEnabled(true);
  main.menBulk2->setEnabled(true);

  // Registered before the trigger, because the handler has to run while the modal window is open.
  ui->ExpectModalOf<frmBulkDeleteSel>([](frmBulkDeleteSel& w) {
    EXPECT_EQ(w.List1->count(), 6);
    return 0;
  });
  main.menBulk2->trigger();

  // On the group of one supplier: only its items, whatever the node's
  // caption adds to the supplier's name.
  TreeNode* group = main.TV1->NodeByKey("xBOLT");
  // A fatal check, since the node is dereferenced further down.
  ASSERT_NE(group, nullptr);
  main.TV1->SetSelectedItem(group);
  ui->ExpectModalOf<frmBulkDeleteSel>([](frmBulkDeleteSel& w) {
    QStringList numbers;
    for (int i = 0; i < w.List1->count(); ++i) numbers << NumberOfDeletableRow(w.List1->item(i)->text());
    EXPECT_EQ(numbers, QStringList({"PO0000003", "PO0000004"}));
    return 0;
  });
  main.menBulk1->trigger();

  // On an item node: every item.
  main.TV1->SetSelectedItem(group->Child());
  ui->ExpectModalOf<frmBulkDeleteSel>([](frmBulkDeleteSel& w) {
    EXPECT_EQ(w.List1->count(), 6);
    return 0;
  });
  main.menBulk1->trigger();
}

}  // namespace
}  // namespace veltrane::test
