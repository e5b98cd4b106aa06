/*
 * Points the process-wide State at a temporary folder, creates the data there, fills it from one
 * table of items and then builds the main window, so a test drives the real form over known rows.
 * The static table becomes Header, Details and Assoc rows through plain SQL. The setup order
 * matters because later steps read the paths that earlier ones set, and teardown removes the
 * window first. The derived fixture changes the user's level, sets both status filters to ALL and
 * loads the listing, so its tests can begin by clicking a row.
 */
#pragma once
// A data folder with a dozen items of every type and approval status, urgent
// and ordered ones, suppliers and projects with back-quotes and mixed letter
// case, and the main window over it.

#include <gtest/gtest.h>

#include "support/server_test.h"

#include <QDir>
#include <QImage>
#include <QSignalBlocker>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "schema/schema.h"
#include "support/qt_app.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {

// Both quantities are QVariant so that a null, an empty text and a number stay different values:
// RQty is "0" in item 2, null in item 8 and empty in item 11.
struct FixtureLine {
  QVariant qty;
  QVariant rqty;
};

// The table below fills this struct by position, so a field added or moved here shifts the values
// after it in the rows. A QVariant field may hold a null, which is distinct from an empty text.
struct FixtureItem {
  QString number, type, status, approval;
  QVariant supplier, pty, orderedOn, createdBy, deliverTo, code, dateNeeded, approvedOn, orgReq, miscCost, closedOn,
      fob, payment, shipMethod, billTo, shipTo;
  // A line's place in this list gives its LineItem number, counted from 1; an empty list leaves
  // the item without Details rows.
  std::vector<FixtureLine> lines;
  QStringList projects;
};

// The fixture's items in insertion order (their IDs are 1 to 12).
inline const std::vector<FixtureItem>& FixtureItems() {
  const QVariant N;  // Null
  static const std::vector<FixtureItem> items = {
      {"RQ0000001",
       "REQUISITION",
       "OPEN",
       "NOT APPROVED",
       "ACME SUPPLY",
       "",
       N,
       "jdoe",
       "dock a",
       "maint",
       "03/15/2024",
       N,
       N,
       "0.00",
       N,
       "origin",
       "NET 30",
       "UPS",
       "HQ",
       "PLANT 1",
       {},
       {}},
      {"RQ0000002",
       "REQUISITION",
       "OPEN",
       "SUBMITTED",
       "Acme Supply",
       "1",
       N,
       " JDOE",
       N,
       "MAINT",
       "03/15/2024",
       N,
       N,
       "10.00",
       N,
       N,
       N,
       "ups",
       "hq",
       N,
       {{"10", "0"}},
       {}},
      {"PO0000003", "PURCHASE ORDER", "OPEN",         "APPROVED",  "BOLT & NUT", "", "",       "asmith", "DOCK A",
       N,           "04/01/2024",     "03/20/2024",   "rq0000099", "9.00",       N,  "ORIGIN", "net 30", "FEDEX",
       "HQ",        "plant 2",        {{"100", "1"}}, {}},
      {"PO0000004",
       "PURCHASE ORDER",
       "OPEN",
       "APPROVED",
       "ACME SUPPLY",
       "",
       "03/01/2024",
       N,
       N,
       N,
       "12/31/2023",
       "02/28/2024",
       "RQ0000098",
       N,
       N,
       "destination",
       N,
       N,
       N,
       N,
       {{"6", "6"}, {"4", "2"}},
       {}},
      {"PO0000005",
       "PURCHASE ORDER",
       "CLOSED",
       "COMPLETE",
       "O`NEIL PARTS",
       "",
       N,
       N,
       N,
       "  ",
       N,
       N,
       N,
       N,
       "02/10/2024",
       N,
       N,
       N,
       N,
       N,
       {{"4", "4"}},
       {"SMITH`S PLANT"}},
      {"PO0000006",
       "PURCHASE ORDER",
       "OPEN",
       "INCOMPLETE",
       "O`NEIL PARTS",
       "1",
       "3/2/2024 ",
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       "COD",
       N,
       N,
       N,
       {{"2", "3"}},
       {"smith`s plant"}},
      {"PO0000007", "PURCHASE ORDER", "CLOSED", "CANCELLED", N, "1", N, N,  N, N, N, N, N,
       N,           "01/05/2024",     N,        N,           N, N,   N, {}, {}},
      {"QT0000008",
       "QUOTE",
       "OPEN",
       "NOT APPROVED",
       "(NO SUPPLIER SELECTED)",
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       {{"1.5", N}},
       {}},
      {"IN0000009",
       "INVOICE",
       "CLOSED",
       "COMPLETE",
       "ACME SUPPLY",
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       "02/10/2024",
       N,
       N,
       N,
       N,
       N,
       {{"50", "2"}, {"30", "0"}, {"20", "0"}},
       {}},
      {"RQ0000010", "REQUISITION", "CLOSED", "NOT APPROVED", "", N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, {}, {}},
      {"PO0000011", "PURCHASE ORDER", "OPEN", "SUBMITTED", "bolt & nut", "", N, N, N, N, N, N, N, N, N, N, N, N, N,
       N,           {{"3", ""}},      {}},
      {"PO0000012",
       "PURCHASE ORDER",
       "OPEN",
       "APPROVED",
       "O`NEIL PARTS",
       "",
       N,
       N,
       N,
       N,
       N,
       "03/20/2024",
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       N,
       {{"5", N}, {N, N}},
       {"SMITH`S PLANT", "RIVER DAM"}},
  };
  return items;
}

class MainWindowTest : public ScopedTest {
 protected:
  // The paths come before CreateDataFolder and InsertFixture, which work on ActivePath. The window
  // is built last, over the finished rows.
  void SetUp() override {
    EnsureQtApp();
    State().ActivePath = folder.Path() + "/data";
    State().ProgramPath = folder.Path() + "/program";
    State().HostLogPath = folder.Path();
    State().RetryLimit = 3;
    State().UserName = "Dana Reyes";
    // Every selection displays its item, which reads the user's level.
    State().UserAccessLevel = "1";
    QDir().mkpath(State().ProgramPath + "/templates");
    // Printout pages go to the user's cache folder; keep them in the test's.
    previousCache_ = qgetenv("XDG_CACHE_HOME");
    // This changes the variable for the whole process, which is why the earlier value was kept
    // first for TearDown to put back.
    qputenv("XDG_CACHE_HOME", (folder.Path() + "/cache").toUtf8());
    test::UseServerIfAsked(State().ActivePath);
    CreateDataFolder(State().ActivePath);
    InsertFixture();
    main = std::make_unique<frmMain>();
  }

  // The window goes first, while the folder and the State it was built over are still in place;
  // the base class cleans up last.
  void TearDown() override {
    main.reset();
    // A null array means that the variable was not set before, so it is removed again instead of
    // being left with an empty value.
    if (previousCache_.isNull()) {
      qunsetenv("XDG_CACHE_HOME");
    } else {
      qputenv("XDG_CACHE_HOME", previousCache_);
    }
    ScopedTest::TearDown();
  }

  // Worked out from State at each call, so it needs the ActivePath that SetUp assigns.
  QString MainDb() const { return QDir(State().ActivePath).filePath(kMainDb); }
  QString SettingsDb() const { return QDir(State().ActivePath).filePath(kSettingsDb); }

  // Details rows are tied to their item by the Header ID, Assoc rows by the item number. The
  // question marks match by position, so the bound values must keep the order of the column list.
  void InsertFixture() {
    Database db = Database::Open(MainDb());
    for (const FixtureItem& it : FixtureItems()) {
      db.Execute(
          "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus, Supplier, PTY, OrderedOn, "
          "CreatedBy, DeliverToName, Code, DateNeeded, ApprovedOn, OrgReqNum, MiscCost, ClosedOn, FOB, "
          "PaymentTerms, ShippingMethod, BillTo, ShipTo) "
          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
          {it.number,    it.type,      it.status,  it.approval,   it.supplier,   it.pty,    it.orderedOn,
           it.createdBy, it.deliverTo, it.code,    it.dateNeeded, it.approvedOn, it.orgReq, it.miscCost,
           it.closedOn,  it.fob,       it.payment, it.shipMethod, it.billTo,     it.shipTo});
      // Read before the Details inserts below, which would move the last inserted ID on to their
      // own rows.
      const qint64 id = db.LastInsertId();
      int n = 0;
      for (const FixtureLine& line : it.lines) {
        // The counter rises before use: PO0000004 gets LineItem 1 with quantities 6 and 6, then
        // LineItem 2 with 4 and 2.
        db.Execute("INSERT INTO Details (ReqHeaderID, LineItem, ItemType, Qty, RQty) VALUES (?,?,?,?,?)",
                   {id, ++n, "GENERAL ITEM", line.qty, line.rqty});
      }
      for (const QString& project : it.projects) {
        db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES (?,?)", {it.number, project});
      }
    }
  }

  // Selects the two status boxes' texts and the two filter captions, without
  // the reload a change of the boxes runs while the window is shown.
  void SetFilters(const QString& itemStatus, const QString& approval, const QString& project = {},
                  const QString& supplier = {}) {
    const QSignalBlocker quietItemStatus(main->cboReqStatus);
    const QSignalBlocker quietApproval(main->cboStatus);
    // The boxes are filled before the lookups below. A text that a box does not hold gives index
    // -1, which leaves that box without a selection.
    LoadStatusFilters(*main);
    main->cboReqStatus->setCurrentIndex(main->cboReqStatus->findText(itemStatus));
    main->cboStatus->setCurrentIndex(main->cboStatus->findText(approval));
    main->lblFilter->setText(project);
    main->lblFilter2->setText(supplier);
  }

  // Row 0 is skipped and column 2 read from the rest, in display order, so a test can compare both
  // the content and the sorting.
  QStringList ListedNumbers() const {
    QStringList numbers;
    for (int r = 1; r < main->MF1->Rows(); ++r) numbers << main->MF1->TextMatrix(r, 2);
    return numbers;
  }

  // The comparison is exact, letter case included, and the first match wins. The result is -1 for
  // an unlisted number; Click passes it on unchecked, so its number must be in the listing.
  int RowOf(const QString& number) const {
    for (int r = 1; r < main->MF1->Rows(); ++r) {
      if (main->MF1->TextMatrix(r, 2) == number) return r;
    }
    return -1;
  }

  // Rendering at a fixed 16 by 16 pixels lets two icons be compared by their pixels.
  static QImage ImageOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

  // Declared before the window because members are destroyed in reverse order: the folder outlives
  // the window even if TearDown does not run.
  TempFolder folder;
  std::unique_ptr<frmMain> main;

 private:
  QByteArray previousCache_;
};

// The main window of an administrator with every item listed; Click shows an
// item as a click on its row does.
class ListedMainWindowTest : public MainWindowTest {
 protected:
  // The level replaces the "1" set by the base class. SetFilters silences the boxes' signals, so
  // the listing has to be loaded explicitly afterwards.
  void SetUp() override {
    MainWindowTest::SetUp();
    State().UserAccessLevel = "2";
    SetFilters("ALL", "ALL");
    LoadListing(*main);
  }
  // The row is made current before the handler runs. The handler is called directly, so no mouse
  // event or visible window is needed.
  void Click(const QString& number) {
    main->MF1->SetRow(RowOf(number));
    main->MF1_Click();
  }
};

}  // namespace veltrane::test
