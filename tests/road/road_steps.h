#pragma once
// The steps the roads take through the windows, shared by every road file:
// each step is one call, as a user would do it.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>
#include "approval/ui/frm_app_rej.h"
#include "attachments/ui/frm_attach.h"
#include "attachments/ui/frm_attach_name.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "editor/ui/frm_add.h"
#include "email/ui/frm_email.h"
#include "lineitems/ui/frm_line_item.h"
#include "printing/ui/frm_print.h"
#include "receiving/ui/frm_ordered.h"
#include "receiving/ui/frm_rec_item.h"
#include "receiving/ui/frm_receive.h"
#include "records/ui/frm_merge_split.h"
#include "road_fixture.h"

namespace veltrane::test {

// One line as the user enters it in the line editor. An inventoried line
// names the start of its entry in the part list; a general line its M/V
// part number and description.
struct NewLine {
  QString type;
  QString part;
  QString mfgPn;
  QString description;
  QString qty;
  QString cost;
};

// A message of the outbox as its reader sees it: the headers and text
// parts as they stand, and each attachment, decoded, by its file name.
struct MailParts {
  QString text;
  QMap<QString, QString> attachments;
};

inline MailParts ReadMail(const QString& path) {
  MailParts mail;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return mail;
  const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
  mail.text = lines.join("\n");
  // An attachment's part: its headers name the file, a blank line, then
  // base64 lines up to the next boundary.
  static const QRegularExpression fileName(R"re(filename="?([^";]+)"?)re");
  for (int i = 0; i < lines.size(); ++i) {
    const QRegularExpressionMatch named = fileName.match(lines[i]);
    if (!named.hasMatch()) continue;
    int at = i;
    while (at < lines.size() && !lines[at].isEmpty()) ++at;
    QByteArray data;
    for (++at; at < lines.size() && !lines[at].startsWith("--"); ++at) data += lines[at].trimmed().toLatin1();
    mail.attachments.insert(named.captured(1), QString::fromUtf8(QByteArray::fromBase64(data)));
    i = at;
  }
  return mail;
}

class Road : public RoadTest {
 protected:
  // --- Steps in the editor ----------------------------------------------------------
  // Opens the line editor with the editor's add button and enters the line.
  void AddLine(frmAdd& editor, const NewLine& line) {
    InWindow<frmLineItem>([line](frmLineItem& w) {
      Choose(w.cboItemType, line.type);
      if (!line.part.isEmpty()) {
        Choose(w.cboItem, line.part, /*startsWith=*/true);
      } else {
        Type(w.txtMfgPN, line.mfgPn);
        Type(w.txtDesc1, line.description);
      }
      Type(w.txtQty, line.qty);
      if (!line.cost.isEmpty()) Type(w.txtCost, line.cost);
      Click(w.cmdSave);
    });
    Click(editor.Command3);
  }

  // Attaches a file under a title through the editor's attachment window.
  void AttachFile(frmAdd& editor, const QString& file, const QString& title) {
    InWindow<frmAttach>([this, file, title](frmAttach& w) {
      ui->ExpectFile(file);
      InWindow<frmAttachName>([title](frmAttachName& name) {
        Type(name.Text2, title);
        Click(name.Command26);
      });
      Click(w.Command5);
      ExpectOk("Attachments have been successfully updated.");
      Click(w.Command26);
    });
    Click(editor.Command6);
  }

  // Saves the editor; the save confirms and closes it.
  void SaveEditor(frmAdd& editor) {
    ExpectOk("Item has been saved successfully.");
    Click(editor.cmdSave);
  }

  // A file of the test's to attach.
  QString MakeFile(const QString& name, const QString& text) {
    const QString path = QDir(Sample().root).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream(&f) << text;
    return path;
  }

  // --- Steps in the main window ---------------------------------------------------
  // The new requisition of the first road: an inventoried part the supplier
  // carries (`partQty` of it), a general line and a line of a decimal
  // quantity, with a scope-of-work file attached. Returns the number it was
  // saved under.
  QString CreateRequisition(const QString& partQty = "4") {
    const QString scope = MakeFile("scope.txt", "Rewind and balance the motor.");
    return CreateRequisitionOf({{"INVENTORIED ITEM", "BRG-6205-2RS", {}, {}, partQty, {}},
                                {"GENERAL ITEM", {}, "REWIND-10HP", "MOTOR REWIND 10 HP", "1", "875"},
                                {"GENERAL ITEM", {}, "HOSE-CUT-050", "HYDRAULIC HOSE CUT TO LENGTH", "12.5", "3.15"}},
                               scope);
  }

  // A new requisition to the first road's supplier with these lines (and the
  // file attached as the scope of work, when given).
  QString CreateRequisitionOf(const std::vector<NewLine>& lines, const QString& scope = {}) {
    QString number;
    InWindow<frmAdd>([&](frmAdd& editor) {
      EXPECT_EQ(editor.cboType->currentText(), "REQUISITION");
      Choose(editor.cboSupplier, "NORTHFIELD BEARING CO");
      EXPECT_EQ(editor.txtCitySup->text(), "DAYTON") << "choosing the supplier fills its address";
      for (const NewLine& line : lines) AddLine(editor, line);
      EXPECT_EQ(editor.lblTotalCount->text(), QString::number(lines.size()));
      if (!scope.isEmpty()) AttachFile(editor, scope, "SCOPE OF WORK");
      SaveEditor(editor);
      number = editor.lblNumber->text().trimmed();
      EXPECT_EQ(editor.result(), int(QDialog::Accepted));
    });
    Click(Main().cmdAdd);
    EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
    return number;
  }

  // Splits the shown item: the lines named are ticked and move to the new
  // item; the attachments stay unless `copyAttachments`. Returns the new
  // item's number from the success message.
  QString SplitShown(const QStringList& linesToMove, bool copyAttachments) {
    InWindow<frmMergeSplit>([&](frmMergeSplit& w) {
      Click(w.Option1);
      for (const QString& line : linesToMove) TickEntry(w.List1, line);
      SetTicked(w.Check1, copyAttachments);
      Answer(MsgResult::Yes, "Are you sure you want to split this item?", "Split Item?");
      ExpectOk("Split has been successfully completed.", "Success");
      Click(w.Command1);
    });
    Click(Main().cmdMerge);
    const auto asked = NewPrompts();
    EXPECT_FALSE(asked.empty());
    if (asked.empty()) return {};
    const QString text = asked.back().text;
    const int at = text.indexOf("number: ");
    return at < 0 ? QString() : text.mid(at + 8).chopped(1);
  }

  // Merges the shown item into `target`.
  void MergeShownInto(const QString& target) {
    InWindow<frmMergeSplit>([&](frmMergeSplit& w) {
      Click(w.Option2);
      ClickEntry(w.List2, target);
      Answer(MsgResult::Yes, "Are you sure you want to merge these items?", "Merge Items?");
      ExpectOk("Merge has been successfully completed.", "Success");
      Click(w.Command3);
    });
    Click(Main().cmdMerge);
  }

  // Submits the shown requisition for approval.
  void SubmitShown() {
    Answer(MsgResult::Yes, "Are you sure you want to submit requisition #" + ShownNumber() + " for approval?",
           "Approve PO?");
    ExpectOk("Item has been submitted.");
    Click(Main().cmdSubmit);
  }

  // One line's receipt entered in the receiving window: its row clicked,
  // Enter pressed, the quantity and packing slip typed into the line
  // receipt dialog and saved there.
  struct Receipt {
    int row;
    QString qty;
    QString slip;
  };
  void EnterReceipt(frmReceive& w, const Receipt& r) {
    ClickCell(w.grdReceive, r.row, rcItem);
    InWindow<frmRecItem>([r](frmRecItem& item) {
      Type(item.txtQty, r.qty);
      Type(item.Text1, r.slip);
      Click(item.cmdSave);
    });
    PressKey(w.grdReceive, Qt::Key_Return);
  }

  // --- The site's set-up ---------------------------------------------------------------
  // The prefixes the administrator gives the site's numbers in the set-up.
  static inline const QString kSiteRequisitionPrefix = QStringLiteral("MR");
  static inline const QString kSiteOrderPrefix = QStringLiteral("MP");
  // The approval limits the set-up gives the site's two approvers: the
  // capped approver (Jonas Merrow) and the administrator.
  static inline const QString kCappedApproverLimit = QStringLiteral("3,000.00");
  static inline const QString kAdministrator = QStringLiteral("Dana Whitfield");
  static inline const QString kAdministratorLimit = QStringLiteral("50,000.00");

  // The site as its administrator sets it up before the team starts: the
  // numbering prefixes and approval limits above; receipts booked into the
  // inventory add-in's stock (K8); submitters told how their requisitions
  // fared; the capped approver told of requisitions waiting for approval.
  // TODO(set-up road): through the administrator's windows, not the data.
  void SetUpSite() {
    SetSiteSetting("K8", "1");
    SetSiteValue("APPREJNOTIFY", "-1");
    Database main = Database::Open(MainDb());
    main.Execute("INSERT INTO NotifyRules (Account, Rule) VALUES ('Jonas Merrow', 'NEEDSAPPROVAL')");
    main.Execute("UPDATE Prefixes SET ReqPrefix = ?, POPrefix = ?", {kSiteRequisitionPrefix, kSiteOrderPrefix});
    main.Execute("DELETE FROM AppLimits WHERE Account IN (?, ?)", {QStringLiteral("Jonas Merrow"), kAdministrator});
    main.Execute("INSERT INTO AppLimits (Account, AppLimit) VALUES (?, ?)",
                 {QStringLiteral("Jonas Merrow"), kCappedApproverLimit});
    main.Execute("INSERT INTO AppLimits (Account, AppLimit) VALUES (?, ?)", {kAdministrator, kAdministratorLimit});
  }

  // A site setting as the site's administrator left it (the settings
  // window is not part of these roads).
  void SetSiteSetting(const QString& key, const QString& value) {
    Database db = Database::Open(SettingsDb());
    db.Execute("UPDATE ParmKey SET ParmVal = ? WHERE ParmName = ?", {value, key});
  }

  // A value of the site's e-mail and display settings, likewise.
  void SetSiteValue(const QString& variable, const QString& value) {
    Database db = Database::Open(SettingsDb());
    db.Execute("UPDATE eKeys SET Value = ? WHERE Variable = ?", {value, variable});
  }

  QString InventoryDb() const { return QDir(SamplePath("addins/inventory/data")).filePath(kInventoryDb); }
  QString HostUserDb() const { return QDir(SamplePath("host/user")).filePath(kHostUserDb); }
  // The stock of a part in the inventory add-in, all places together.
  double StockOf(const QString& part) {
    double total = 0;
    for (const QString& q : RowsOf(InventoryDb(), "SELECT Quantity FROM Inventory WHERE Item = ?", {part}))
      total += q.toDouble();
    return total;
  }
  QStringList HistoryOf(const QString& number, int line) {
    return MainValue(
               "SELECT d.RecvHist FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
               "WHERE h.ItemNumber = ? AND d.LineItem = ?",
               {number, line})
        .split("\r\n", Qt::SkipEmptyParts);
  }
  // The text of each message the outbox gained since it held `before`.
  QStringList NewMessages(const QStringList& before) {
    QStringList texts;
    for (const QString& file : OutboxMessages()) {
      if (before.contains(file)) continue;
      QFile f(file);
      if (f.open(QIODevice::ReadOnly)) texts << QString::fromUtf8(f.readAll());
    }
    return texts;
  }
  // Whether any prompt so far had this text in it.
  bool WasAsked(const QString& text) {
    for (const AskedPrompt& p : ui->Asked())
      if (p.text.contains(text)) return true;
    return false;
  }

  QStringList LinesOf(const QString& number) {
    return MainRows(
        "SELECT d.ItemMFGPN, d.Qty FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
        "WHERE h.ItemNumber = ? ORDER BY d.LineItem, d.DetailID",
        {number});
  }
  QStringList AttachmentsOf(const QString& number) {
    return MainRows("SELECT AttachTitle FROM Attach WHERE ItemNumber = ? ORDER BY AttachTitle", {number});
  }
  QStringList ShownPartNumbers() {
    QStringList numbers;
    for (const ShownLine& line : ShownLines()) numbers << line.mfgPn;
    return numbers;
  }
};

}  // namespace veltrane::test
