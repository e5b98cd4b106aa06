#pragma once
// The main window over the shared fixture items plus one purchase order with
// a full workflow record and lines of every variance, listed and shown.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QXmlStreamReader>
#include <map>

#include "common/activity_log.h"
#include "common/file_names.h"
#include "details/ui/frm_details.h"
#include "details/ui/open_details.h"
#include "mainwindow/main_window_fixture.h"
#include "platform/automation.h"
#include "platform/platform_databases.h"
#include "platform/spreadsheet.h"
#include "platform/ui/desktop_open.h"
#include "support/scripted_ui.h"

namespace veltrane::test {

struct DetailFixtureLine {
  QVariant lineItem, itemPN, mfgPN, uom, qty, rqty, recvHist;
};

class DetailsTest : public MainWindowTest {
 protected:
  static constexpr const char* kNumber = "PO0000100";

  void SetUp() override {
    MainWindowTest::SetUp();
    State().PreferredDateFormat = "DD/MM/YYYY";
    State().LineNumberFormat = "00#";
  }

  // Adds the item with these header columns and lines, lists every item and
  // shows it as a click on its row does.
  void AddItem(const std::map<QString, QVariant>& header, const std::vector<DetailFixtureLine>& lines,
               const QString& number = kNumber) {
    Database db = Database::Open(MainDb());
    QStringList columns = {"ItemNumber", "ItemType", "Supplier"};
    QVariantList values = {number, "PURCHASE ORDER", "ACME SUPPLY"};
    for (const auto& [column, value] : header) {
      columns << column;
      values << value;
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << "?";
    db.Execute("INSERT INTO Header (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
    const qint64 id = db.LastInsertId();
    for (const DetailFixtureLine& l : lines) {
      db.Execute(
          "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemPN, ItemMFGPN, UOM, Qty, RQty, RecvHist) "
          "VALUES (?,?,?,?,?,?,?,?,?)",
          {id, l.lineItem, l.itemPN.toString().isEmpty() ? "GENERAL ITEM" : "INVENTORIED ITEM", l.itemPN, l.mfgPN,
           l.uom, l.qty, l.rqty, l.recvHist});
    }
  }

  void ListAndShow(const QString& number = kNumber) {
    State().UserAccessLevel = "2";
    SetFilters("ALL", "ALL");
    LoadListing(*main);
    main->MF1->SetRow(RowOf(number));
    main->MF1_Click();
  }

  std::unique_ptr<frmDetails> Open() { return std::make_unique<frmDetails>(*main); }

  QString LogText() const {
    QFile f(QDir(State().HostLogPath).filePath(kActivityLogFile));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

}  // namespace veltrane::test
