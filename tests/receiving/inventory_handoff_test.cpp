// The inventory add-in's part of a receipt: one check before anything is
// written, then each inventoried line booked once.

#include "receiving/inventory_handoff.h"

#include <QDirIterator>
#include <QRegularExpression>

#include "platform/host_library.h"
#include "platform/host_secrets.h"
#include "platform/mailer_addin.h"
#include "receiving_fixture.h"

namespace veltrane::test {
namespace {

class InventoryHandOff : public ReceivingTest {
 protected:
  // Joins the quantities of all stock rows of the item, so an expected "9.5" also proves that
  // there is just one row. Two rows would read like "7,2.5".
  QString Stock(const QString& item) {
    return InventoryScalar("SELECT group_concat(Quantity, ',') FROM Inventory WHERE Item = ?", {item}).toString();
  }
  // Counts the receipts booked for all items together, so a zero rules out a booking under a wrong
  // part as well.
  qint64 Booked() { return InventoryScalar("SELECT count(*) FROM tRecv").toLongLong(); }
};

TEST_F(InventoryHandOff, QuantityTextUsesAPointAndThreeDecimalsAtMost) {
  // A default-constructed QLocale copies the current default, so it has to be taken before
  // setDefault replaces it.
  const QLocale before;
  // German writes a decimal comma. The points expected below therefore show that the text does not
  // follow the default locale.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(StockQuantityText("3"), "3.0");
  EXPECT_EQ(StockQuantityText("2.5"), "2.5");
  // The fourth decimal is rounded away, while a whole number such as "3" still gets one decimal
  // and becomes "3.0".
  EXPECT_EQ(StockQuantityText("1.2345"), "1.235");
  EXPECT_EQ(StockQuantityText(" 0.0"), "0.0");
  QLocale::setDefault(before);
}

TEST_F(InventoryHandOff, TheFirstObjectionStopsTheCheckAndIsShown) {
  const std::vector<StockRow> rows = {
      {"001", "2", "P-100", "1.00", "INVENTORIED ITEM"},
      {"002", "1", "P-300", "1.00", "INVENTORIED ITEM"},  // inactive: refused
      {"003", "1", "P-999", "1.00", "INVENTORIED ITEM"},  // would be refused too, never asked
  };
  ui->ExpectMsgBox(MsgResult::OK, "because of the following reason:\r\n\r\nPart P-300 is inactive.",
                   "Cannot Add Inventory");
  EXPECT_FALSE(ValidateStockRows(rows));
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(Booked(), 0);
}

TEST_F(InventoryHandOff, RowsWithoutCostQuantityOrPartAreNotAsked) {
  // P-999 is unknown to the add-in and would be refused if asked about. The check can only pass
  // here if the first two rows are skipped before the add-in sees them.
  const std::vector<StockRow> rows = {
      {"001", "0.0", "P-999", "1.00", "INVENTORIED ITEM"},  // nothing received
      {"002", "1", "P-999", "", "INVENTORIED ITEM"},        // no cost
      {"003", "1", "", "1.00", "INVENTORIED ITEM"},         // no part
      {"004", "1", "P-100", "0.00", "GENERAL ITEM"},        // asked although general: passes
  };
  EXPECT_TRUE(ValidateStockRows(rows));
  // A path of blanks counts as no inventory at all, so even a complete row for the unknown P-999
  // raises no objection.
  State().InventoryDataPath = " ";
  EXPECT_TRUE(ValidateStockRows({{"001", "1", "P-999", "1.00", "INVENTORIED ITEM"}}));
}

TEST_F(InventoryHandOff, AnAddInThatCannotBeCreatedRaisesNoObjection) {
  platform::UninstallAllAddIns();
  // With the add-in present this row would be refused, so passing shows that a missing add-in does
  // not block the receipt at this stage. Booking is stricter and reports the line as failed.
  EXPECT_TRUE(ValidateStockRows({{"001", "1", "P-999", "1.00", "INVENTORIED ITEM"}}));
}

TEST_F(InventoryHandOff, BooksEachInventoriedLineOnce) {
  const std::vector<StockRow> rows = {
      {"001", "2.5", "P-100", "12.50", "INVENTORIED ITEM"},
      {"002", "4", "P-100", "0.00", "GENERAL ITEM"},       // general: not handed over
      {"003", "1", "P-200", "", "INVENTORIED ITEM"},       // no cost: not handed over
      {"004", "4", "P-200", "4.00", "inventoried item "},  // no stock place yet
  };
  EXPECT_TRUE(PushStockRows(rows, " po0000042 ").isEmpty());
  EXPECT_EQ(Stock("P-100"), "9.5");
  EXPECT_EQ(Stock("P-200"), "4.0");
  // One text per booking checks every stored column at once, and a third booking would show up as
  // a further part after the bar. Quantities are stored in the add-in's form, "4" as "4.0", while
  // the cost keeps its text.
  EXPECT_EQ(InventoryScalar("SELECT group_concat(Item || ' ' || Qty || ' ' || UnitCost || ' ' || UserName || ' ' || "
                            "DocNumber || ' ' || DateReceived, '|') FROM tRecv")
                .toString(),
            "P-100 2.5 12.50 STOREMAN PO0000042 12/15/2026|P-200 4.0 4.00 STOREMAN PO0000042 12/15/2026");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(InventoryHandOff, LinesNotBookedAreReportedTogetherAndTheRestGoOn) {
  const std::vector<StockRow> rows = {
      {"001", "1", "P-999", "1.00", "INVENTORIED ITEM"},  // unknown part: refused
      {"002", "2", "P-100", "1.00", "INVENTORIED ITEM"},
      {"003", "1", "", "1.00", "INVENTORIED ITEM"},  // no part at all
  };
  ui->ExpectMsgBox(MsgResult::OK, "Could not update inventory.", "RM156 : Update Failed");
  const QStringList failed = PushStockRows(rows, kOrder);
  ASSERT_EQ(failed.size(), 2);
  // The report shows the quantity as it would have been booked, so the "1" of the row appears as
  // "1.0".
  EXPECT_TRUE(failed[0].startsWith("Line 001: P-999 QTY. 1.0")) << failed[0].toStdString();
  EXPECT_TRUE(failed[1].startsWith("Line 003: ")) << failed[1].toStdString();
  // Both failed lines stand in the same message, separated by CR LF, instead of one prompt for
  // each.
  EXPECT_TRUE(ui->Asked()[0].text.contains(failed.join("\r\n")));
  // 7 + 2 gives 9.0: the line after the refused one was still booked.
  EXPECT_EQ(Stock("P-100"), "9.0");
  EXPECT_EQ(Booked(), 1);
  EXPECT_TRUE(Log().contains("ERROR: RM156 : Update Failed"));
}

TEST_F(InventoryHandOff, AnAddInThatCannotBeCreatedBooksNothingAndIsNotRetried) {
  // A limit above zero makes the test meaningful: if creating the add-in were retried, there would
  // be room for further prompts, and the count below would exceed one.
  State().RetryLimit = 5;
  platform::UninstallAllAddIns();
  ui->ExpectMsgBox(MsgResult::OK, "Line 001: P-100 QTY. 2.0", "RM156 : Update Failed");
  EXPECT_EQ(PushStockRows({{"001", "2", "P-100", "1.00", "INVENTORIED ITEM"}}, kOrder).size(), 1);
  EXPECT_EQ(ui->Asked().size(), 1u);
}

// Work orders of the maintenance add-in wait for P-100 and for P-999; their
// owner has an address, and the e-mail add-in writes what it is handed to
// the outbox. Each booked part tells its waiting work orders; a part the
// add-in refused is not in stock and tells nobody.
TEST_F(InventoryHandOff, ABookedPartTellsTheWorkOrdersWaitingForItARefusedOneNobody) {
  ProcessState& s = State();
  s.MaintenanceDataPath = tmp_.File("maint");
  s.HostUserDataPath = tmp_.File("host");
  s.HostMailPath = tmp_.File("mail");
  s.MailerProgramPath = tmp_.File("mailer");
  // The databases created below need their folders to exist first.
  for (const QString& folder : {s.MaintenanceDataPath, s.HostUserDataPath, s.HostMailPath}) QDir().mkpath(folder);
  platform::SetHostLibraryToken("T0k3n");
  platform::InstallAddIn({platform::kMailerProgId, s.MailerProgramPath, tmp_.File("mailerdata")});
  platform::CreateHostUserDatabase(QDir(s.HostUserDataPath).filePath(kHostUserDb));
  platform::CreateMaintenanceDatabase(QDir(s.MaintenanceDataPath).filePath(kMaintenanceDb));
  {
    Database host = Database::Open(QDir(s.HostUserDataPath).filePath(kHostUserDb));
    host.Execute("INSERT INTO EMPS (empno, EmpName, EMail) VALUES (1, 'ANNA LEE', 'anna@plant.example')");
    Database maint = Database::Open(QDir(s.MaintenanceDataPath).filePath(kMaintenanceDb));
    // Both work orders belong to the same person, whose address is in the host's user table. Which
    // of them caused a message can therefore be told only by the part it names.
    for (const char* wo : {"WO-1", "WO-2"}) {
      maint.Execute("INSERT INTO OPENWO (WONum, wUser, wSTAT) VALUES (?, 'ANNA LEE', 'W')", {wo});
    }
    maint.Execute("INSERT INTO WOParts (WONum, PART, Qty) VALUES ('WO-1', 'P-100', '1')");
    maint.Execute("INSERT INTO WOParts (WONum, PART, Qty) VALUES ('WO-2', 'P-999', '1')");
  }
  // The part each message in the outbox is about.
  const auto toldAbout = [&] {
    QStringList parts;
    QDirIterator it(platform::MailOutboxFolder(s.HostMailPath), {"*.eml"}, QDir::Files);
    // The multiline option lets the anchors match at each line of the message, not just at its
    // start and end. A carriage return caught before the line feed is removed by trimmed().
    static const QRegularExpression reference("^X-Reference: (.*)$", QRegularExpression::MultilineOption);
    while (it.hasNext()) {
      QFile mail(it.next());
      if (!mail.open(QIODevice::ReadOnly)) continue;
      parts << reference.match(QString::fromUtf8(mail.readAll())).captured(1).trimmed();
    }
    return parts;
  };
  const std::vector<StockRow> rows = {
      {"001", "1", "P-999", "1.00", "INVENTORIED ITEM"},  // unknown part: refused
      {"002", "2", "P-100", "1.00", "INVENTORIED ITEM"},
  };

  // This run has to come first, because toldAbout reads the whole outbox and would also find
  // messages left by an earlier run.
  s.WaitingOnPartsNotice = false;  // switched off: nobody is told
  ui->ExpectMsgBox(MsgResult::OK, "Line 001: P-999", "RM156 : Update Failed");
  PushStockRows(rows, kOrder);
  EXPECT_EQ(toldAbout(), QStringList());

  s.WaitingOnPartsNotice = true;
  ui->ExpectMsgBox(MsgResult::OK, "Line 001: P-999", "RM156 : Update Failed");
  PushStockRows(rows, kOrder);
  // Only the booked P-100 is named. WO-2 waits for the refused P-999, so its owner gets no message
  // about that part.
  EXPECT_EQ(toldAbout(), QStringList({"P-100"}));
  // Two pushes of 2 on a stock of 7 give 11. Switching the notice off did not keep the first push
  // from booking.
  EXPECT_EQ(Stock("P-100"), "11.0");
}

TEST_F(InventoryHandOff, ASitePathPointsEveryInstanceAtTheSitesStock) {
  const QString site = tmp_.Path() + "/site";
  QDir().mkpath(site);
  platform::CreateInventoryDatabase(QDir(site).filePath(kInventoryDb));
  {
    Database db = Database::Open(QDir(site).filePath(kInventoryDb));
    // The item is known at the site but has no stock row there, so the 2.0 expected below comes
    // from this booking alone.
    db.Execute("INSERT INTO tItems (Item, ACTIVE) VALUES ('P-100', 'YES')");
  }
  platform::SetSiblingOverrideKey("$123456");
  State().SiteDataPath = site;
  EXPECT_TRUE(PushStockRows({{"001", "2", "P-100", "1.00", "INVENTORIED ITEM"}}, kOrder).isEmpty());
  // The site's database is opened directly, because the fixture's helpers read the add-in's own
  // folder.
  Database db = Database::Open(QDir(site).filePath(kInventoryDb));
  EXPECT_EQ(db.Scalar("SELECT Quantity FROM Inventory WHERE Item = 'P-100'").toString(), "2.0");
  EXPECT_EQ(Booked(), 0);  // the add-in's own folder is untouched
}

}  // namespace
}  // namespace veltrane::test
