// The summary's six counts, the connectivity window's texts and the About
// window.

#include "admin/about_info.h"
#include "admin/addin_links.h"
#include "admin/ui/frm_about.h"
#include "admin/ui/frm_addin_effects.h"
#include "admin/ui/frm_summary.h"
#include "admin_fixture.h"
#include "platform/ui/desktop_open.h"

namespace veltrane::test {
namespace {

// Checks three read-only windows by filling each from the database or the shared State and
// comparing its labels with exact texts. The summary counts stored items, the connectivity window
// reports which data paths are set, and the About window shows the current user and version. State
// and rows have to be set before the matching load or fill call. Message boxes are announced to
// the scripted ui before the call that raises them, and the desktop opener is replaced so that
// link clicks can be observed.
class InfoWindows : public AdminTest {};

TEST_F(InfoWindows, TheSummaryCountsAsItsQueriesDefine) {
  frmSummary w;
  w.show();
  // N/A is the text before any reading; a successful load replaces it even when the count is 0.
  for (QLabel* l : {w.Label8, w.Label9, w.Label10, w.Label11, w.Label6, w.Label7}) EXPECT_EQ(l->text(), "N/A");
  LoadDatabaseSummary(w);
  for (QLabel* l : {w.Label8, w.Label9, w.Label10, w.Label11, w.Label6, w.Label7}) EXPECT_EQ(l->text(), "0");

  AddItem("PURCHASE ORDER", "PO1");
  AddItem("PURCHASE ORDER", "PO2");
  AddItem("REQUISITION", "RQ1");
  AddItem("REQUISITION", "RQ2", {{"Status", "CLOSED"}});
  // Closed and cancelled at once, this order counts in both Label10 and Label11, so the totals
  // overlap.
  AddItem("PURCHASE ORDER", "PO3", {{"Status", "CLOSED"}, {"ApprovalStatus", "CANCELLED"}});
  // The open quote and the closed invoice must not raise the order and requisition counts.
  AddItem("QUOTE", "QT1");
  AddItem("INVOICE", "IN1", {{"Status", "CLOSED"}});
  // Three attachments on one item give 3: the rows are counted, not the items that have them.
  for (int i = 0; i < 3; ++i) AddAttachment("PO1", "T" + QString::number(i), "/x/f" + QString::number(i), 1);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO1', 'DAM')");
  // A second load on the same window must replace the earlier zeros.
  LoadDatabaseSummary(w);
  EXPECT_EQ(w.Label8->text(), "2");   // open purchase orders
  EXPECT_EQ(w.Label9->text(), "1");   // open requisitions
  EXPECT_EQ(w.Label10->text(), "1");  // closed purchase orders
  EXPECT_EQ(w.Label11->text(), "1");  // cancelled items
  EXPECT_EQ(w.Label6->text(), "3");   // attachments
  EXPECT_EQ(w.Label7->text(), "1");   // associations
}

// A failing fourth count: one RM164, the first three counts shown and
// "N/A" where the reading stopped.
TEST_F(InfoWindows, AFailingCountShowsRm164AndLeavesNaWhereItStopped) {
  // One cancelled item makes the third count 1, which tells a count really read from a mere zero.
  AddItem("PURCHASE ORDER", "PO1", {{"ApprovalStatus", "CANCELLED"}});
  State().RetryLimit = 1;
  frmSummary w;
  w.show();
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM164 : Retrieval Error");
  // Set after AddItem, so that only the summary's own statements are numbered. The counts run in
  // the order Label7, Label6, Label11, Label10, Label9, Label8, so the fourth statement belongs to
  // Label10.
  faults::FailAt(4, faults::Kind::Statement);
  LoadDatabaseSummary(w);
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(w.Label7->text(), "0");
  EXPECT_EQ(w.Label6->text(), "0");
  EXPECT_EQ(w.Label11->text(), "1");
  EXPECT_EQ(w.Label10->text(), "N/A");
  EXPECT_EQ(w.Label9->text(), "N/A");
  EXPECT_EQ(w.Label8->text(), "N/A");
  EXPECT_TRUE(Log().contains("ERROR: RM164 : Retrieval Error"));
}

TEST_F(InfoWindows, ConnectivityReportsWhatTheStartUpFound) {
  ProcessState& s = State();
  s.ContactsDataPath = "/siblings/contacts";
  // A path of blanks only must count as missing, just like the empty one below.
  s.EquipmentDataPath = "  ";
  s.MaintenanceDataPath = "/siblings/maint";
  s.InventoryDataPath = "";
  s.MailerDataPath = "/siblings/mail";
  frmAddinEffects w;
  FillAddinEffects(w);
  w.show();
  struct Expected {
    QCheckBox* check;
    QLabel* status;
    QLabel* explanation;
    bool found;
    const char* text;
  };
  // The rows follow the order of the five paths above. Contacts, maintenance and mailer are found;
  // equipment and inventory are not.
  const Expected expected[] = {
      {w.Check8, w.Label4, w.Label1, true,
       "The Lindqar Add-In has been detected and provides information to this add-in."},
      {w.Check1, w.Label3, w.Label2, false,
       "The Brosswin Add-In was not detected. Some information will not be available."},
      {w.Check2, w.Label6, w.Label5, true,
       "The Dravelle Add-In has been detected and provides information to this add-in."},
      {w.Check3, w.Label7, w.Label8, false,
       "The Holtspar Add-In was not detected. Some information will not be available."},
      {w.Check4, w.Label9, w.Label10, true,
       "The Sarvik Add-In has been detected. E-Mail functionality has been enabled."},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(e.check->isChecked(), e.found) << e.text;
    EXPECT_EQ(e.status->text(), e.found ? "S U C C E S S F U L   L I N K !" : "N O  L I N K  A V A I L A B L E");
    EXPECT_EQ(e.explanation->text(), e.text);
    // The boxes only report a state, so the user must not be able to tick them.
    EXPECT_FALSE(e.check->isEnabled());
  }
  // AddinLinks works from the current State on each call, so clearing the path changes its answer
  // without refilling the window. Index 4 is the mailer, the fifth link.
  s.MailerDataPath.clear();
  EXPECT_EQ(AddinLinks()[4].explanation, "The Sarvik Add-In was not detected. E-Mail functionality has been disabled.");
}

TEST_F(InfoWindows, AboutShowsTheAccountTheLevelAndTheVersion) {
  EXPECT_EQ(VersionLine(6, 2, 0), "Version 6.2 - B0");
  const struct {
    const char* level;
    const char* words;
  } levels[] = {{"2", "SYSTEM ADMINISTRATOR"}, {"1", "REGULAR"}, {"0", "READ-ONLY"}, {"7", "UNKNOWN"}};
  // A level outside 0 to 2, such as "7", falls back to UNKNOWN instead of passing for one of the
  // real levels.
  for (const auto& l : levels) EXPECT_EQ(AccessLevelWords(l.level), l.words) << l.level;

  // Entered in small letters, because the window must show name, account and title in capitals.
  State().UserName = "dana reyes";
  State().UserAccount = "dreyes";
  State().UserTitle = "planner";
  State().UserAccessLevel = "1";
  frmAbout w;
  FillAbout(w);
  w.show();
  EXPECT_EQ(w.Label9->text(), "DANA REYES");
  EXPECT_EQ(w.Label13->text(), "DREYES");
  EXPECT_EQ(w.Label14->text(), "PLANNER");
  EXPECT_EQ(w.Label10->text(), "REGULAR");
  EXPECT_EQ(w.Label2->text(), QString::fromUtf8("Tovu\u2122 Veltrane"));
  // Only the start is compared, so a new version number does not break the test.
  EXPECT_TRUE(w.Label4->text().startsWith("Version "));
}

TEST_F(InfoWindows, TheLinkOpensTheSiteOrSaysRm103) {
  frmAbout w;
  w.show();
  QStringList opened;
  SetDesktopOpener([&](const QString& address) {
    opened << address;
    return true;
  });
  w.Label15_Click();
  EXPECT_EQ(opened, QStringList({VendorSite()}));

  // A false from the opener is the failure case: the click must then show the critical RM103
  // message and log it.
  SetDesktopOpener([](const QString&) { return false; });
  ui->ExpectMsgBox(MsgResult::OK, "Your TOVULIB.DLL file needs to be updated.", "RM103 : DLL Call Failure");
  w.Label15_Click();
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical);
  EXPECT_TRUE(Log().contains("ERROR: RM103 : DLL Call Failure"));
}

}  // namespace
}  // namespace veltrane::test
