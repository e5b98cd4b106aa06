// The year's end on the road: an order closed through the windows is
// archived by the administrator, found again in the archive viewer and its
// search, and the main database is backed up and restored through the
// administrator's window, after which the program starts on the restored
// data.

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMap>
#include <utility>

#include "admin/ui/frm_admin.h"
#include "admin/ui/frm_backup.h"
#include "archive/ui/frm_archive.h"
#include "archive/ui/frm_archive_viewer.h"
#include "archive/ui/frm_search_closed.h"
#include "attachments/ui/attach_links_ui.h"
#include "road_steps.h"

namespace veltrane::test {
namespace {

class YearEndRoad : public Road {
 protected:
  // The administrator window opened from the main window; `steps` run
  // while it is open, then its close button closes it.
  void InAdministration(const std::function<void(frmAdmin&)>& steps, bool close = true) {
    InWindow<frmAdmin>([steps, close](frmAdmin& admin) {
      steps(admin);
      if (close) Click(admin.Command2);
    });
    Click(Main().Command21);
  }

  // The order of the year: a requisition of three lines with their costs,
  // submitted by a regular account, approved by the administrator into a
  // purchase order, all of it received and the order closed. Returns the
  // requisition's and the order's numbers.
  std::pair<QString, QString> CloseAnOrder() {
    StartAs(Account::Regular);
    const QString scope = MakeFile("scope.txt", "Rewind and balance the motor.");
    const QString req = CreateRequisitionOf({{"INVENTORIED ITEM", "BRG-6205-2RS", {}, {}, "4", "18.40"},
                                             {"GENERAL ITEM", {}, "REWIND-10HP", "MOTOR REWIND 10 HP", "1", "875"},
                                             {"GENERAL ITEM", {}, "HOSE-CUT-050", "HYDRAULIC HOSE", "12.5", "3.20"}},
                                            scope);
    EXPECT_TRUE(req.startsWith(kSiteRequisitionPrefix)) << req.toStdString() << "\n" << Prompts().toStdString();
    SelectListed(req);
    SubmitShown();

    StartAs(Account::Approver);
    SelectListed(req);
    InWindow<frmAppRej>([&](frmAppRej& w) {
      Answer(MsgResult::Yes, "Are you sure you want to approve Requisition Number #" + req + "?",
             "Approve Requisition?");
      ExpectOk("Item has been successfully approved.", "Success");
      Click(w.cmdApprove);
    });
    Click(Main().cmdApprove);
    const QString po = MainValue("SELECT ItemNumber FROM Header WHERE OrgReqNum = ?", {req});
    EXPECT_TRUE(po.startsWith(kSiteOrderPrefix)) << Prompts().toStdString();
    if (po.isEmpty()) return {req, po};

    SelectListed(po);
    InWindow<frmReceive>([&](frmReceive& w) {
      Answer(MsgResult::Yes, "Mark all items as received and close this Purchase Order? ", "All Received Closure");
      ExpectOk("Purchase Order has been closed.", "P.O. Completed");
      Click(w.cmdReceiveAll);
    });
    Click(Main().cmdReceive);
    EXPECT_EQ(MainRows("SELECT Status, ApprovalStatus, ClosedOn FROM Header WHERE ItemNumber = ?", {po}),
              QStringList{"CLOSED|COMPLETE|" + Today().toString("MM/dd/yyyy")});
    return {req, po};
  }

  // The items whose closing date lies before the day, as the main database
  // holds them.
  int ClosedBefore(const QDate& day) {
    int n = 0;
    for (const QString& closed : MainRows("SELECT ClosedOn FROM Header WHERE ClosedOn IS NOT NULL")) {
      const QDate on = QDate::fromString(closed.trimmed(), "MM/dd/yyyy");
      if (on.isValid() && on < day) ++n;
    }
    return n;
  }

  // The archive run's question for `n` items.
  static QString ReadyToArchive(int n) {
    return "There are " + QString::number(n) +
           " purchase orders that will be archived.\r\n"
           "Are you sure you want to continue?";
  }

  // The labelled values of an archived item's text, in order, by label
  // ("Ordered Qty.", "Sub-Total"...).
  static QMap<QString, QStringList> Labelled(const QListWidget* text) {
    QMap<QString, QStringList> values;
    for (int i = 0; i < text->count(); ++i) {
      QString line = text->item(i)->text();
      const int colon = line.indexOf(": ");
      if (colon < 0 || line.startsWith("-")) continue;
      QString label = line.left(colon).trimmed();
      if (label.startsWith('|')) label = label.mid(1).trimmed();
      if (!label.isEmpty()) values[label] << line.mid(colon + 2).trimmed();
    }
    return values;
  }

  // The next numbers of each kind of item.
  QStringList Numbering() {
    return MainRows("SELECT ReqCounter, POCounter, QuoteCounter, InvoiceCounter FROM Counters");
  }

  static QString CurrentEntry(const QListWidget* list) {
    return list->currentItem() ? list->currentItem()->text() : QString();
  }
};

TEST_F(YearEndRoad, AClosedOrderIsArchivedFoundInTheViewerBackedUpAndTheRestoreRestartsOnTheBackup) {
  SetUpSite();
  const auto [req, po] = CloseAnOrder();
  ASSERT_FALSE(po.isEmpty());
  const QString taxRate = MainValue("SELECT TaxRate FROM Header WHERE ItemNumber = ?", {po});
  const QString shipping = MainValue("SELECT MiscCost FROM Header WHERE ItemNumber = ?", {po});
  const QDate today = Today();
  const int closedBeforeToday = ClosedBefore(today);
  const int toArchive = closedBeforeToday + 1;
  ASSERT_EQ(ClosedBefore(today.addDays(1)), toArchive) << "the order is the only item closed today";

  // --- The archive run --------------------------------------------------------------
  QString folder, cutOff;
  InAdministration([&](frmAdmin& admin) {
    InWindow<frmArchive>([&](frmArchive& w) {
      folder = w.Text2->text();
      // Nothing is asked before a cut-off is chosen.
      Click(w.Command4);
      EXPECT_TRUE(w.Text1->text().isEmpty());
      // An order closed on the cut-off day itself stays: the question
      // counts only the items closed before, and No leaves everything.
      ui->ExpectDate(today);
      Click(w.Command29);
      Answer(MsgResult::No, ReadyToArchive(closedBeforeToday), "Ready to Archive");
      Click(w.Command4);
      // The day after: the order moves too.
      ui->ExpectDate(today.addDays(1));
      Click(w.Command29);
      EXPECT_EQ(w.Text3->text(), today.addDays(1).toString("MM/dd/yyyy"));
      cutOff = w.Text1->text();
      Answer(MsgResult::Yes, ReadyToArchive(toArchive), "Ready to Archive");
      ExpectOk("Archiving process has completed successfully.", "Success");
      Click(w.Command4);
      EXPECT_TRUE(w.lblGo->isHidden());
      Click(w.Command2);
    });
    Click(admin.Command16);
  });
  EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString() << "\n" << Prompts().toStdString();
  ASSERT_FALSE(cutOff.isEmpty());
  const QStringList archives = QDir(folder).entryList({"PO_ARCHIVE_*.MDB"}, QDir::Files);
  ASSERT_EQ(archives.size(), 1) << "one file for the run, none for the run answered No: "
                                << archives.join(", ").toStdString();
  EXPECT_TRUE(archives[0].startsWith("PO_ARCHIVE_" + QString(cutOff).remove('/').remove('-') + "_"))
      << archives[0].toStdString();
  const QString archive = QDir(folder).filePath(archives[0]);
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {po}), 0);
  EXPECT_EQ(ClosedBefore(today.addDays(1)), 0);
  EXPECT_EQ(MainRows("SELECT FileName, Items, RunBy FROM ArchiveRuns"),
            QStringList{archives[0] + "|" + QString::number(toArchive) + "|" + kAdministrator});
  EXPECT_TRUE(ActivityLog().contains("Archiving purchase orders function was performed."));

  // Gone from the listing of closed items.
  Refresh();
  Choose(Main().cboReqStatus, "CLOSED");
  EXPECT_FALSE(Listed().contains(po)) << Listed().join(", ").toStdString();

  // --- The archive viewer and its search -----------------------------------------------
  const QString listed = po + " : NORTHFIELD BEARING CO";
  InAdministration([&](frmAdmin& admin) {
    InWindow<frmArchiveViewer>([&](frmArchiveViewer& v) {
      ui->ExpectFile(archive);
      Click(v.Command1);
      EXPECT_EQ(v.Text2->text(), archive);
      Click(v.Command4);
      EXPECT_EQ(v.Label51->text(), QString::number(toArchive));
      ASSERT_EQ(v.List1->count(), toArchive);

      // The supplier's filter narrows the listing to its items, the order
      // among them; "*" lists everything again.
      int ofSupplier = 0;
      for (const QString& row : Entries(v.List1)) ofSupplier += row.endsWith(" : NORTHFIELD BEARING CO") ? 1 : 0;
      ASSERT_LT(ofSupplier, toArchive) << "the sample's closed items come from other suppliers too";
      Choose(v.cb1, "NORTHFIELD BEARING CO");
      EXPECT_EQ(v.List1->count(), ofSupplier);
      EXPECT_TRUE(Entries(v.List1).contains(listed)) << Entries(v.List1).join(", ").toStdString();
      Choose(v.cb1, "*");
      EXPECT_EQ(v.List1->count(), toArchive);
      ClickEntry(v.List1, listed);

      const QMap<QString, QStringList> shown = Labelled(v.List2);
      EXPECT_EQ(shown.value("Purchase Order #"), QStringList{po});
      EXPECT_EQ(shown.value("Org. Req. #"), QStringList{req});
      EXPECT_EQ(shown.value("Status"), QStringList{"CLOSED"});
      EXPECT_EQ(shown.value("Approval Status"), QStringList{"COMPLETE"});
      EXPECT_EQ(shown.value("Closed On"), QStringList{today.toString("MM/dd/yyyy")});
      EXPECT_EQ(shown.value("M/V Part #"), (QStringList{"BRG-6205-2RS-V1001", "REWIND-10HP", "HOSE-CUT-050"}));
      EXPECT_EQ(shown.value("Item (PN)").value(0), "BRG-6205-2RS");
      EXPECT_EQ(shown.value("Ordered Qty."), (QStringList{"4.0", "1.0", "12.5"}));
      EXPECT_EQ(shown.value("Received Qty."), (QStringList{"4.0", "1.0", "12.5"}));
      QStringList costs;
      for (const QString& cost : shown.value("Cost per Unit")) costs << cost.section(' ', 0, 0);
      EXPECT_EQ(costs, (QStringList{"18.40", "875.00", "3.20"}));
      // 4 x 18.40 + 1 x 875.00 + 12.5 x 3.20.
      const double subTotal = 988.60;
      const double tax = subTotal * (taxRate.trimmed().isEmpty() ? 0 : taxRate.toDouble() / 100);
      const double misc = shipping.trimmed().isEmpty() ? 0 : shipping.toDouble();
      EXPECT_EQ(shown.value("Sub-Total"), QStringList{"988.60"});
      EXPECT_EQ(shown.value("Tax"), QStringList{FormatNumber(tax, "0.00")});
      EXPECT_EQ(shown.value("Total"), QStringList{FormatNumber(subTotal + tax + misc, "0.00")});
      EXPECT_TRUE(v.Command13->property("hasAttachments").toBool()) << "the scope of work went with it";
      InWindow<frmAttach>([](frmAttach& a) {
        // The scope of work, and the supplier's default attachment of the
        // site's set-up.
        QStringList titles;
        for (const AttachmentRow& link : AttachmentNodes(*a.TV1)) titles << link.title;
        titles.sort();
        EXPECT_EQ(titles, (QStringList{kSupplierAttachmentTitle, "SCOPE OF WORK"}));
        EXPECT_TRUE(a.Command5->isHidden()) << "archived links are only looked at";
        Click(a.Command25);
      });
      Click(v.Command13);
      // The item's text onto the clipboard, as the viewer shows it.
      ExpectOk("Information has been copied to your clipboard.", "Success");
      Click(v.Command20);
      const QString copied = QGuiApplication::clipboard()->text();
      EXPECT_TRUE(copied.contains(po) && copied.contains("988.60")) << copied.toStdString();

      // The search, from another item: the order's number finds it alone,
      // and choosing the match shows it in the viewer.
      for (int i = 0; i < v.List1->count(); ++i) {
        if (v.List1->item(i)->text() != listed) {
          ClickEntry(v.List1, v.List1->item(i)->text());
          break;
        }
      }
      ASSERT_NE(CurrentEntry(v.List1), listed);
      InWindow<frmSearchClosed>([&](frmSearchClosed& s) {
        Type(s.Text1, po);
        Click(s.Command1);
        EXPECT_EQ(s.Label4->text(), "1 Match.");
        ClickEntry(s.List1, po + " : PURCHASE ORDER - NORTHFIELD BEARING CO");
        Click(s.Command15);
      });
      Click(v.Command19);
      EXPECT_EQ(CurrentEntry(v.List1), listed);
      EXPECT_EQ(Labelled(v.List2).value("Purchase Order #"), QStringList{po});
      Click(v.Command2);
    });
    Click(admin.Command18);
  });
  EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString() << "\n" << Prompts().toStdString();

  // --- Backup, a change, restore ---------------------------------------------------------
  InAdministration([&](frmAdmin& admin) {
    InWindow<frmBackup>([&](frmBackup& w) {
      EXPECT_TRUE(w.Option1->isChecked());
      ExpectOk("Backup has been completed.", "Success");
      Click(w.Command1);
    });
    Click(admin.Command7);
  });
  const QStringList countersAtBackup = Numbering();
  const QString headersAtBackup = MainValue("SELECT COUNT(*) FROM Header");

  const QString later = CreateRequisitionOf({{"GENERAL ITEM", {}, "FILTER-20X25", "AIR FILTER 20 X 25", "6", "7.50"}});
  ASSERT_TRUE(later.startsWith(kSiteRequisitionPrefix)) << Prompts().toStdString();
  ASSERT_NE(Numbering(), countersAtBackup);

  ASSERT_EQ(EndProgramCalls(), 0);
  InAdministration(
      [&](frmAdmin& admin) {
        InWindow<frmBackup>([&](frmBackup& w) {
          Click(w.Option2);
          Answer(MsgResult::Yes, "everything saved after that moment is lost", "Restore Database?");
          ExpectOk("Restoration has been completed.\r\nYou will need to restart this application.", "Success");
          Click(w.Command1);
        });
        Click(admin.Command7);
      },
      /*close=*/false);
  EXPECT_EQ(EndProgramCalls(), 1) << "the restore ends the program\n" << Prompts().toStdString();

  // The host starts the program again: it works on the restored data.
  StartAs(Account::Approver);
  EXPECT_FALSE(Listed().contains(later));
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {later}), 0);
  EXPECT_EQ(MainValue("SELECT COUNT(*) FROM Header"), headersAtBackup);
  EXPECT_EQ(Numbering(), countersAtBackup) << "the numbering as it was";
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {po}), 0) << "archived before the backup";
  EXPECT_EQ(MainRows("SELECT FileName, Items FROM ArchiveRuns"),
            QStringList{archives[0] + "|" + QString::number(toArchive)});
  Choose(Main().cboReqStatus, "CLOSED");
  EXPECT_FALSE(Listed().contains(po));
  EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
}

}  // namespace
}  // namespace veltrane::test
