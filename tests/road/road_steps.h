#pragma once
// The steps the roads take through the windows, shared by every road file:
// each step is one call, as a user would do it.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>
#include "admin/ui/frm_admin.h"
#include "admin/ui/frm_attach_defaults.h"
#include "admin/ui/frm_defaults.h"
#include "approval/ui/frm_alerts.h"
#include "approval/ui/frm_app_rej.h"
#include "approval/ui/frm_approval_limits.h"
#include "attachments/ui/frm_attach.h"
#include "attachments/ui/frm_attach_assoc.h"
#include "attachments/ui/frm_attach_global.h"
#include "attachments/ui/frm_attach_name.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "editor/ui/frm_add.h"
#include "email/ui/frm_email.h"
#include "email/ui/frm_mail_notify.h"
#include "lineitems/ui/frm_line_item.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/frm_rep_hdr.h"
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

  // E-mails the shown item from the main window: `choose` sets the send
  // window up, the send is confirmed; returns the one message it wrote to
  // the outbox (empty parts when there was not exactly one).
  MailParts MailShown(const std::function<void(frmEMail&)>& choose) {
    const QStringList before = OutboxMessages();
    InWindow<frmEMail>([&](frmEMail& w) {
      choose(w);
      Answer(MsgResult::Yes, "Are you sure you want to send this item via e-mail?", "Confirm");
      // No mail relay in the sample: the message only reaches the outbox.
      ExpectOk("E-Mail has been placed in the outbox (");
      Click(w.cmdSend);
    });
    Click(Main().Command6);
    QStringList sent = OutboxMessages();
    for (const QString& old : before) sent.removeAll(old);
    EXPECT_EQ(sent.size(), 1) << Prompts().toStdString();
    return sent.size() == 1 ? ReadMail(sent.first()) : MailParts{};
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
  // The capped approver, told of requisitions waiting for approval.
  static inline const QString kCappedApprover = QStringLiteral("Jonas Merrow");
  // The supplier whose new items receive a default attachment, the
  // attachment's title and file (a text file: it never prints).
  static inline const QString kDefaultsSupplier = QStringLiteral("NORTHFIELD BEARING CO");
  static inline const QString kSupplierAttachmentTitle = QStringLiteral("SAFETY DATA SHEET");
  static inline const QString kSupplierAttachmentFile = QStringLiteral("safety.txt");
  // The global attachment that goes with every mailed item (a PDF file: the
  // printing of PDF files is left off, so it does not print).
  static inline const QString kGlobalAttachmentTitle = QStringLiteral("TERMS OF PURCHASE");
  static inline const QString kGlobalAttachmentFile = QStringLiteral("terms.pdf");
  // Who is alerted, at which priority, when an item is added.
  static inline const QString kAddedAlertRecipient = QStringLiteral("Lin Chen");
  static inline const QString kAddedAlertPriority = QStringLiteral("HIGH");
  // The site's own header image of the printouts and reports.
  static inline const QString kHeaderImageFile = QStringLiteral("site-header.bmp");

  // The site as its administrator sets it up before the team starts, all of
  // it through the administration window and the windows it opens:
  // - the numbering prefixes and the approval limits above;
  // - receipts booked into the inventory add-in's stock (K8);
  // - submitters told how their requisitions fared; the capped approver told
  //   of requisitions waiting for approval;
  // - an alert to kAddedAlertRecipient (kAddedAlertPriority) whenever an
  //   item is added;
  // - every new item of kDefaultsSupplier receives the default attachment
  //   kSupplierAttachmentTitle (a text file): the suppliers' defaults are
  //   no longer bypassed;
  // - the global attachment kGlobalAttachmentTitle (a PDF file) goes with
  //   every mailed item and with the printouts' attachments;
  // - attachments print automatically after a printed item, Word and Excel
  //   files only (no PDF, text or other file prints, so no printout of the
  //   roads prints an attachment unless a road attaches such a file);
  // - printouts and reports carry the site's own header image
  //   (kHeaderImageFile in the sample's root).
  // The administrator is left signed in with the administration window
  // closed; the next StartAs signs in afresh, as the next user.
  void SetUpSite() {
    const QString supplierFile = MakeFile(kSupplierAttachmentFile, "Wear eye protection when fitting bearings.");
    const QString globalFile = MakeFile(kGlobalAttachmentFile, "%PDF-1.4 Terms of purchase of Riverside.");
    const QString headerFile = QDir(Sample().root).filePath(kHeaderImageFile);
    QImage header(64, 16, QImage::Format_RGB32);
    header.fill(Qt::darkBlue);
    ASSERT_TRUE(header.save(headerFile, "BMP"));

    StartAs(Account::Approver);
    InWindow<frmAdmin>([&](frmAdmin& admin) {
      InWindow<frmDefaults>([&](frmDefaults& defaults) { SetUpDefaults(defaults, supplierFile, globalFile); });
      Click(admin.Command4);
      InWindow<frmApprovalLimits>([&](frmApprovalLimits& limits) { SetUpApprovalLimits(limits); });
      Click(admin.Command17);
      InWindow<frmAlerts>([&](frmAlerts& alerts) {
        InWindow<frmAlertNew>([&](frmAlertNew& rule) {
          Choose(rule.Combo1, kAddedAlertRecipient);
          Choose(rule.Combo2, "ADDED");
          Choose(rule.Combo3, kAddedAlertPriority);
          Click(rule.Command16);
        });
        Click(alerts.Command14);
        Click(alerts.Command15);
      });
      Click(admin.Command12);
      InWindow<frmRepHdr>([&](frmRepHdr& options) {
        Click(options.Option2);
        ui->ExpectFile(headerFile);
        Click(options.Command1);
        ExpectOk("Reporting options successfully saved.");
        Click(options.Command16);
      });
      Click(admin.Command10);
      SetTicked(admin.Check[8], true);
      ExpectOk("Parameters successfully updated.");
      Click(admin.Command1);
    });
    Click(Main().Command21);
    EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
  }

  // The defaults window of the set-up: the prefixes, the attachment
  // printing, the supplier's default and the global attachment, the
  // notification rules and switches; saved.
  void SetUpDefaults(frmDefaults& defaults, const QString& supplierFile, const QString& globalFile) {
    Type(defaults.Text1, kSiteRequisitionPrefix);
    Type(defaults.Text5, kSiteOrderPrefix);

    InWindow<frmAttachDefaults>([this](frmAttachDefaults& printing) {
      Click(printing.Option2);
      Click(printing.Command3);
      SetTicked(printing.Check1, true);
      SetTicked(printing.Check2, true);
      SetTicked(printing.Check5, true);
      ExpectOk("Attachment defaults have been successfully saved.");
      Click(printing.cmdSave);
    });
    Click(defaults.cmdAttachPrint);

    InWindow<frmAttachAssoc>([&](frmAttachAssoc& associations) {
      // New items receive their supplier's defaults from now on.
      SetTicked(associations.Check1, false);
      ClickEntry(associations.List1, kDefaultsSupplier);
      NameNextAttachment(supplierFile, kSupplierAttachmentTitle);
      Click(associations.Command5);
      InWindow<frmAttachGlobal>([&](frmAttachGlobal& global) {
        NameNextAttachment(globalFile, kGlobalAttachmentTitle);
        Click(global.Command5);
        ExpectOk("Attachments have been successfully updated.");
        Click(global.Command26);
      });
      Click(associations.Command4);
      Click(associations.cmdExit);
    });
    Click(defaults.Command10);

    InWindow<frmMailNotify>([&](frmMailNotify& notices) {
      InWindow<frmSelAccounts>([&](frmSelAccounts& accounts) {
        TickEntry(accounts.List1, kCappedApprover);
        Click(accounts.cmdSave);
      });
      Click(notices.cmdEdit);
      SetTicked(notices.Check1, true);
      ExpectOk("Notifications have been updated successfully.");
      Click(notices.cmdSave);
    });
    Click(defaults.Command11);

    ExpectOk("Default settings updated successfully.");
    Click(defaults.cmdSaveDef);
  }

  // The next file chosen in a file dialog is `file`, named `title` in the
  // attachment name window that follows.
  void NameNextAttachment(const QString& file, const QString& title) {
    ui->ExpectFile(file);
    InWindow<frmAttachName>([title](frmAttachName& name) {
      Type(name.Text2, title);
      Click(name.Command26);
    });
  }

  // The approval limits of the set-up: the capped approver's lowered, the
  // administrator added with a limit of the administrator's own; saved.
  void SetUpApprovalLimits(frmApprovalLimits& limits) {
    const auto limitTo = [&](const QString& account, const QString& typed) {
      QString line;
      for (const QString& entry : Entries(limits.List1))
        if (entry.startsWith(account + " ")) line = entry;
      ASSERT_FALSE(line.isEmpty()) << account.toStdString() << " in " << Entries(limits.List1).join(", ").toStdString();
      ClickEntry(limits.List1, line);
      EXPECT_EQ(limits.lblAccount->text(), account);
      Type(limits.txtAppLimit, typed);
      Click(limits.Command3);
    };
    limitTo(kCappedApprover, "3000");
    InWindow<frmAccts>([&](frmAccts& accounts) {
      ClickEntry(accounts.List1, kAdministrator);
      PressKey(accounts.List1, Qt::Key_Return);
      Click(accounts.Command2);
    });
    Click(limits.cmdAdd);
    limitTo(kAdministrator, "50000");
    ExpectOk("Approval limits have been updated successfully.");
    Click(limits.Command1);
    Click(limits.Command2);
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
