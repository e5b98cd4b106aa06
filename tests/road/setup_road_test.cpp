// The administrator's set-up of the site, seen where the team meets it: the
// numbers of new items, who may approve what, who hears of what, the files
// that go with new items, mailed items and printouts, and the header of the
// printouts and reports.

#include <QApplication>
#include <QMouseEvent>

#include "printing/attachment_printing.h"
#include "reports/ui/frm_rep_display.h"
#include "reports/ui/frm_reports.h"
#include "road_steps.h"

namespace veltrane::test {
namespace {

// The printer of the attachments: what would have been printed, in order.
class RecordingAttachmentPrinter : public AttachmentPrinter {
 public:
  explicit RecordingAttachmentPrinter(QStringList* printed) : printed_(printed) {}
  bool Print(AttachmentKind, const QString& path, QString&) override {
    *printed_ << QFileInfo(path).fileName();
    return true;
  }

 private:
  QStringList* printed_;
};

class SetUpRoad : public Road {
 protected:
  // A requisition submitted by the regular account: one general line of
  // `cost`, or the first road's lines with a Word drawing attached when no
  // cost is given. Returns its number.
  QString SubmittedRequisition(const QString& cost = {}) {
    const QString number =
        cost.isEmpty()
            ? CreateRequisitionOf({{"INVENTORIED ITEM", "BRG-6205-2RS", {}, {}, "4", {}},
                                   {"GENERAL ITEM", {}, "REWIND-10HP", "MOTOR REWIND 10 HP", "1", "875"}},
                                  MakeFile("drawing.doc", "Rewind per drawing M-10."))
            : CreateRequisitionOf({{"GENERAL ITEM", {}, "GEARBOX-40", "GEARBOX 40:1 REPLACEMENT", "1", cost}});
    if (number.isEmpty()) return number;
    SelectListed(number);
    SubmitShown();
    return number;
  }

  // Approves the shown requisition in the approval window, or sees the
  // approval refused for its amount (the window then is cancelled).
  void ApproveShown(bool refused) {
    const QString number = ShownNumber();
    InWindow<frmAppRej>([&](frmAppRej& w) {
      if (refused) {
        Answer(MsgResult::OK, "You are not authorized to approve an item for this amount.", "Invalid Authorization");
        Click(w.cmdApprove);
        Click(w.Command2);
      } else {
        Answer(MsgResult::Yes, "Are you sure you want to approve Requisition Number #" + number + "?",
               "Approve Requisition?");
        ExpectOk("Item has been successfully approved.", "Success");
        Click(w.cmdApprove);
      }
    });
    Click(Main().cmdApprove);
  }

  QString OrderOf(const QString& requisition) {
    return MainValue("SELECT ItemNumber FROM Header WHERE OrgReqNum = ?", {requisition});
  }

  // Opens a report group and clicks the report whose caption starts with
  // `caption`, as the user does in the report menu's tree.
  static void ClickReport(frmReports& menu, const QString& caption) {
    TreeNode* found = nullptr;
    for (int i = 1; i <= menu.TV1->Count() && !found; ++i)
      if (menu.TV1->Node(i)->Text().startsWith(caption)) found = menu.TV1->Node(i);
    ASSERT_NE(found, nullptr) << caption.toStdString();
    if (found->parent()) found->parent()->setExpanded(true);
    menu.TV1->scrollToItem(found);
    const QRect row = menu.TV1->visualItemRect(found);
    ASSERT_TRUE(row.isValid()) << caption.toStdString() << " is not in view";
    const QPoint at = row.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, menu.TV1->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(menu.TV1->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, menu.TV1->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu.TV1->viewport(), &release);
    ASSERT_EQ(menu.TV1->SelectedItem(), found);
  }
};

TEST_F(SetUpRoad, TheAdministratorsSetUpShowsInNumbersApprovalsNoticesAttachmentsAndPrintouts) {
  SetUpSite();

  // The regular account's two requisitions: numbered with the site's
  // prefix, each with the supplier's default attachment, each raising the
  // alert of an added item, each telling the capped approver it waits.
  StartAs(Account::Regular);
  QStringList outbox = OutboxMessages();
  const QString small = SubmittedRequisition();
  ASSERT_TRUE(small.startsWith(kSiteRequisitionPrefix)) << small.toStdString() << "\n" << Prompts().toStdString();
  const QString large = SubmittedRequisition("4200");
  ASSERT_TRUE(large.startsWith(kSiteRequisitionPrefix)) << large.toStdString() << "\n" << Prompts().toStdString();
  EXPECT_EQ(AttachmentsOf(small), (QStringList{kSupplierAttachmentTitle, "SCOPE OF WORK"}));
  EXPECT_EQ(AttachmentsOf(large), QStringList{kSupplierAttachmentTitle}) << "the supplier's default, no other";
  for (const QString& number : {small, large}) {
    EXPECT_EQ(RowsOf(HostUserDb(), "SELECT Recipient, Priority FROM tAlerts WHERE ItemRef = ?", {number}),
              QStringList{kAddedAlertRecipient.toUpper() + "|2"})
        << number.toStdString();
  }
  const QStringList notices = NewMessages(outbox);
  ASSERT_EQ(notices.size(), 2) << "one notice per submitted requisition";
  for (const QString& number : {small, large}) {
    const bool told = std::any_of(notices.begin(), notices.end(), [&](const QString& mail) {
      return mail.contains("Approval Required for Requisition #" + number + ".") &&
             mail.contains("jonas.merrow@riverside.example");
    });
    EXPECT_TRUE(told) << number.toStdString() << " was not announced to the capped approver";
  }

  // The capped approver approves the small one and is refused the one
  // above the limit; the submitter hears of the approval.
  StartAs(Account::LimitedApprover);
  SelectListed(large);
  ApproveShown(/*refused=*/true);
  EXPECT_EQ(MainValue("SELECT ApprovalStatus FROM Header WHERE ItemNumber = ?", {large}), "SUBMITTED");
  SelectListed(small);
  outbox = OutboxMessages();
  ApproveShown(/*refused=*/false);
  const QString order = OrderOf(small);
  ASSERT_TRUE(order.startsWith(kSiteOrderPrefix)) << order.toStdString() << "\n" << Prompts().toStdString();
  const QStringList approvals = NewMessages(outbox);
  ASSERT_EQ(approvals.size(), 1) << "the submitter hears of the approval";
  EXPECT_TRUE(approvals[0].contains("Requisition #" + small + " has been APPROVED."));
  EXPECT_TRUE(approvals[0].contains("marco.ortega@riverside.example"));

  // The administrator's own limit covers the large one.
  StartAs(Account::Approver);
  QStringList printed;
  SetAttachmentPrinter(std::make_unique<RecordingAttachmentPrinter>(&printed));
  SelectListed(large);
  ApproveShown(/*refused=*/false);
  const QString largeOrder = OrderOf(large);
  EXPECT_TRUE(largeOrder.startsWith(kSiteOrderPrefix)) << largeOrder.toStdString() << "\n" << Prompts().toStdString();
  EXPECT_EQ(MainRows("SELECT Account, AppLimit FROM AppLimits WHERE Account IN (?, ?) ORDER BY Account",
                     {kAdministrator, kCappedApprover}),
            (QStringList{kAdministrator + "|" + kAdministratorLimit, kCappedApprover + "|" + kCappedApproverLimit}));

  // The order printed: the site's header image heads the page, and its Word
  // drawing prints after it without a question; its text file and the
  // global PDF file do not, their types being left off.
  SelectListed(order);
  InWindow<frmPrint>([&](frmPrint& preview) {
    EXPECT_TRUE(preview.wb->toHtml().contains(kHeaderImageFile)) << "the page is headed by the site's image";
    PrintToPdf("order.pdf");
    Click(preview.Picture4);
  });
  Click(Main().Command20);
  EXPECT_EQ(printed, QStringList{"drawing.doc"}) << Prompts().toStdString();

  // The order mailed without its own attachments: the global one goes with
  // it all the same, and the attached printout carries the header image.
  const MailParts mail = MailShown([](frmEMail& w) {
    Click(w.Option2);
    SetTicked(w.chkAttach, false);
  });
  const QStringList files = mail.attachments.keys();
  ASSERT_TRUE(mail.attachments.contains(kGlobalAttachmentFile)) << files.join(", ").toStdString();
  EXPECT_TRUE(mail.attachments[kGlobalAttachmentFile].startsWith("%PDF-1.4 Terms of purchase"));
  EXPECT_FALSE(mail.attachments.contains(kSupplierAttachmentFile)) << "the item's own files stay behind";
  EXPECT_FALSE(mail.attachments.contains("drawing.doc"));
  const auto printout = std::find_if(files.begin(), files.end(), [](const QString& f) { return f.endsWith(".htm"); });
  ASSERT_NE(printout, files.end()) << files.join(", ").toStdString();
  QFile header(QDir(Sample().root).filePath(kHeaderImageFile));
  ASSERT_TRUE(header.open(QIODevice::ReadOnly));
  EXPECT_TRUE(mail.attachments[*printout].contains(QString::fromLatin1(header.readAll().toBase64())))
      << "the mailed printout carries the header image inside it";

  // A report printed from the report menu: the open orders listed, the page
  // headed by the site's image.
  InWindow<frmReports>([&](frmReports& menu) {
    ClickReport(menu, "[01]");
    InWindow<frmRepDisplay>([&](frmRepDisplay& report) {
      const QString lines = Entries(report.List1).join("\n");
      EXPECT_TRUE(lines.contains(order) && lines.contains(largeOrder)) << lines.toStdString();
      InWindow<frmPrint>([&](frmPrint& preview) {
        EXPECT_TRUE(preview.wb->toHtml().contains(kHeaderImageFile)) << "the report is headed by the site's image";
        Click(preview.Picture2);
      });
      Click(report.Command8);
      Click(report.Command2);
    });
    Click(menu.Command4);
    Click(menu.Command2);
  });
  Click(Main().Command44);
  EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
}

}  // namespace
}  // namespace veltrane::test
