/*
 * Gives each test its own temporary databases, points State() at them and keeps an editor ready to
 * receive lines. A test adjusts the tables through Inventory, Equipment, AddPart and AddLink,
 * fills the grid with AddGridRow, and then calls Open for a loaded but unshown line window. The
 * window reads its lists while loading, so paths, supplier and table rows have to be in place
 * before Open. AddStoredItem writes to the main database instead of the grid, because received
 * quantities are checked there.
 */
#pragma once
// A data folder, the inventory and equipment add-ins' databases with a small
// set of parts, links and lists, and a document editor whose grid the line
// editor writes into.

#include <gtest/gtest.h>

#include <QDir>
#include <memory>

#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "editor/ui/frm_add.h"
#include "lineitems/ui/frm_line_item.h"
#include "platform/automation.h"
#include "platform/platform_databases.h"
#include "platform/ui/key_filter.h"
#include "schema/schema.h"
#include "support/qt_app.h"
#include "support/scripted_ui.h"
#include "support/server_test.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {

// Windows from Open work on the editor, so the editor must outlive them. Tests keep them in local
// variables, which are gone before TearDown resets the editor.
class LineItemTest : public ScopedTest {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is built, and the editor below is
    // one.
    EnsureQtApp();
    const QString data = tmp_.Path() + "/data";
    UseServerIfAsked(data);
    CreateDataFolder(data);
    State().ActivePath = data;
    State().HostLogPath = tmp_.Path();
    State().UserName = "Dana Reyes";
    State().RetryLimit = 2;
    State().DefaultCurrency = "USD";

    inventory_ = tmp_.Path() + "/inventory";
    QDir().mkpath(inventory_);
    platform::CreateInventoryDatabase(QDir(inventory_).filePath(kInventoryDb));
    equipment_ = tmp_.Path() + "/equipment";
    QDir().mkpath(equipment_);
    platform::CreateEquipmentDatabase(QDir(equipment_).filePath(kEquipmentDb));
    State().InventoryDataPath = inventory_;
    State().EquipmentDataPath = equipment_;
    // The details button reaches the inventory add-in through this registration; once it is
    // removed, the button reports an invalid link.
    platform::InstallAddIn({platform::kInventoryProgId, tmp_.Path(), inventory_});

    // The lower case and trailing blank in "eur " are deliberate: the window has to list it as
    // EUR.
    for (const char* c : {"USD", "CAD", "eur "}) Equipment("INSERT INTO Curr (CurrType) VALUES (?)", {c});
    for (const char* u : {"EA", "BOX"}) Equipment("INSERT INTO Units (Unit) VALUES (?)", {u});
    for (const char* a : {"MAINT-100", "SAFETY"}) Equipment("INSERT INTO CostCenters (Account) VALUES (?)", {a});

    // Parts: PMP-10 sold by ACME as maker and vendor, with a model on the
    // vendor link; BLT-2 with its own cost centre outside the list; an
    // inactive part and an inactive link; a consumable nobody supplies.
    AddPart("PMP-10", "Pump seal", "YES", "EA", "EUR", "NO", "SAFETY");
    AddPart("BLT-2", "Belt", "YES", "BOX", "CAD", "NO", "SHOP-9");
    AddPart("GLV-1", "Gloves", "con", "BOX", "USD", "YES", "SAFETY");
    AddPart("OLD-1", "Old part", "NO", "EA", "USD", "YES", "");
    AddLink("PMP-10", "ACME SUPPLY", "1", "12.5", "AC-PMP10", "", "1");
    AddLink("PMP-10", "ACME SUPPLY", "2", "13", "AC-V-PMP10", "PX-7", "1");
    AddLink("BLT-2", "ACME SUPPLY", "2", "7", "AC-BLT2", "", "1");
    AddLink("OLD-1", "ACME SUPPLY", "1", "1", "AC-OLD1", "", "1");
    AddLink("BLT-2", "ACME SUPPLY", "1", "6", "AC-BLT2-OLD", "", "0");
    AddLink("BLT-2", "ZED PARTS", "2", "", "ZD-BLT2", "", "1");

    editor = std::make_unique<frmAdd>(nullptr);
    // Leaves the grid with its heading row alone, so Rows() is 1 while there are no lines and line
    // n sits in row n.
    editor->SetGrid();
    // The part list of a line window is drawn from the links of this supplier.
    editor->cboSupplier->setEditText("ACME SUPPLY");
  }

  void TearDown() override {
    // The editor goes first, while what the base class set up is still there.
    editor.reset();
    ScopedTest::TearDown();
  }

  // The connection lives for this one statement and is gone on return, so a window opened
  // afterwards finds the change without sharing a connection.
  void Inventory(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(QDir(inventory_).filePath(kInventoryDb));
    db.Execute(sql, params);
  }
  void Equipment(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(QDir(equipment_).filePath(kEquipmentDb));
    db.Execute(sql, params);
  }
  // With useWHCC "NO" the window takes cc as the line's cost centre; with "YES" it chooses the
  // blank entry.
  void AddPart(const QString& item, const QString& desc, const QString& active, const QString& unit,
               const QString& currency, const QString& useWHCC, const QString& cc, const QString& image = {}) {
    Inventory(
        "INSERT INTO tItems (Item, \"Desc\", ACTIVE, UnitofMeasure, Currency, UseWHCC, costcenter, ImagePath) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {item, desc, active, unit, currency, useWHCC, cc, image});
  }
  // Type "1" shows as M and "2" as V in the part list. An empty cpu is listed as an undefined
  // cost, and active "0" keeps the link out of the list.
  void AddLink(const QString& item, const QString& company, const QVariant& type, const QString& cpu,
               const QString& orgPartNo, const QString& model, const QVariant& active) {
    Inventory("INSERT INTO MfgVend (mItem, CompName, Type, CPU, OrgPartNo, Model, Active) VALUES (?,?,?,?,?,?,?)",
              {item, company, type, cpu, orgPartNo, model, active});
  }
  // A stored item with one line per M/V part number and received quantity.
  void AddStoredItem(const QString& number, const std::vector<std::pair<QString, QString>>& lines) {
    Database db = Database::OpenSeparate(MainDbPath());
    db.Execute(
        "INSERT INTO Header (ItemType, ItemNumber, Status, ApprovalStatus) VALUES "
        "('PURCHASE ORDER', ?, 'OPEN', 'APPROVED')",
        {number});
    // Read before the detail rows go in, since their inserts would change the last id.
    const qint64 id = db.LastInsertId();
    int n = 0;
    for (const auto& [mfg, rqty] : lines) {
      db.Execute(
          "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemMFGPN, Qty, RQty) VALUES "
          "(?, ?, 'GENERAL ITEM', ?, '10', ?)",
          {id, ++n, mfg, rqty});
    }
  }

  // Puts a line row into the editor's grid as its loader does.
  void AddGridRow(const QStringList& cells) {
    FlexGrid* g = editor->Flx1;
    const int row = g->Rows();
    g->SetRows(row + 1);
    for (int c = 0; c < cells.size(); ++c) g->SetTextMatrix(row, c, cells[c]);
    editor->lblTotalCount->setText(QString::number(row));
  }
  // Columns 0 to 10 are line number, item type, part number, M/V number, joined description,
  // quantity, unit, cost, cost centre, received quantity and link letter.
  QStringList GridRow(int row) const {
    QStringList cells;
    for (int c = 0; c < 12; ++c) cells << editor->Flx1->TextMatrix(row, c);
    return cells;
  }

  // A line window as an opener would load it, without showing it.
  std::unique_ptr<frmLineItem> Open(int mode, int row = 0) {
    State().LineMode = uint8_t(mode);
    if (mode == 1) editor->Flx1->SetRow(row);
    auto w = std::make_unique<frmLineItem>(editor.get());
    w->Form_Load();
    if (mode == 0) {
      const int k = editor->lblTotalCount->text().toInt();
      w->lblCount->setText(QString("%1 of %1").arg(k + 1));
      if (k > 0) {
        w->cboCurrency->setCurrentText(editor->lblCurrFix->text().trimmed());
        w->cboCurrency->setEnabled(false);
      }
    }
    return w;
  }

  static QStringList Entries(const QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
  }
  // Sends the text through the box's key rule, which setText on the box would bypass.
  static void Type(QWidget* box, const QString& text) { KeyFilterOf(box)->TypeText(text); }

  TempFolder tmp_;
  QString inventory_, equipment_;
  std::unique_ptr<frmAdd> editor;
};

}  // namespace veltrane::test
