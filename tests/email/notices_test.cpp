// The workflow notices and the waiting-for-parts notice, read back from the
// e-mail add-in's outbox.

#include <QRegularExpression>

#include "common/activity_log.h"
#include "email/mail_handoff.h"
#include "email/waiting_parts.h"
#include "email/workflow_notices.h"
#include "email_fixture.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Closes the approval, submitter and waiting-for-parts bodies. The apology for an item without a
// row is expected without it.
const QString kFooter =
    "<font size=1 face=arial>This is an automated notification sent from your Tovu CMMS.</font><br>";

// Fixes the accounts and one submitted requisition. The odd case and padding in these rows is
// deliberate test data: the expected messages show "ACME SUPPLY" and "CARL ODE" trimmed, and the
// account stored as "carl ode" must still be found.
class WorkflowNotices : public EmailTest {
 protected:
  void SetUp() override {
    EmailTest::SetUp();
    AddAccount(1, "ANNA LEE", "anna@plant.example");
    AddAccount(2, "BO KIM", "  ");                       // no address
    AddAccount(3, "Dana Reyes", "DANA@Plant.Example ");  // the user's own, another case
    AddAccount(4, "carl ode", "carl@plant.example");
    AddItem("RQ0000007", "ACME SUPPLY ", "03/15/2024", " CARL ODE");
  }
};

TEST_F(WorkflowNotices, SubmissionSendsOneMessagePerRuleAccountSkippingOwnAndMissingAddresses) {
  // Five accounts have the approval rule but only two get mail. BO KIM's address is blank, DANA
  // REYES has the sender's own address in another case, and NOBODY has no account row.
  for (const QString& account : {"ANNA LEE", "BO KIM", "DANA REYES", "NOBODY", "CARL ODE"}) AddRule(account);
  // A rule of another kind must not bring ANNA LEE a second message.
  AddRule("ANNA LEE", "SOMETHINGELSE");

  NotifyApprovers("RQ0000007");

  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  const QString body =
      "Requisition <b>#RQ0000007</b> requires your approval.<br><br>Supplier:<b> <br>ACME SUPPLY</b><br><br>"
      "Date Needed:<b> <br>03/15/2024</b><br><br>Submitted By:<b> <br>CARL ODE</b><br><br><br>" +
      kFooter;
  EXPECT_EQ(sent[0].toAddress, "anna@plant.example");
  EXPECT_EQ(sent[0].toName, "ANNA LEE");
  EXPECT_EQ(sent[1].toAddress, "carl@plant.example");
  for (const SentMail& m : sent) {
    EXPECT_EQ(m.subject, "Approval Required for Requisition #RQ0000007.");
    EXPECT_EQ(m.text, body);
    // The notice is HTML: a mail program shows it as such, or its text.
    EXPECT_EQ(m.textType, "text/html");
    EXPECT_EQ(m.contentType, "multipart/alternative");
    // The text alternative is derived from the same body: tags are dropped and each <br> becomes a
    // line break. It is trimmed here so that trailing breaks do not matter.
    EXPECT_EQ(m.plainText.trimmed(),
              "Requisition #RQ0000007 requires your approval.\n\nSupplier:\nACME SUPPLY\n\nDate Needed:\n03/15/2024\n\n"
              "Submitted By:\nCARL ODE\n\nThis is an automated notification sent from your Tovu CMMS.");
    EXPECT_EQ(m.reference, "RQ0000007");
    EXPECT_EQ(m.from, "Dana Reyes <dana@plant.example>");
    EXPECT_EQ(m.replyTo, "Dana Reyes <dana@plant.example>");
    EXPECT_EQ(m.defects, 0);
  }
  // Skipped accounts are passed over silently, without a message box.
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(WorkflowNotices, TheDateNeededReadsInTheUsersFormat) {
  AddRule("ANNA LEE");
  State().MonthFirstDates = false;
  State().PreferredDateFormat = "DD/MM/YYYY";
  NotifyApprovers("RQ0000007");
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].text.contains("Date Needed:<b> <br>15/03/2024</b>")) << sent[0].text.toStdString();
}

// The two halves separate the conditions: first an item without any rule, then a rule without any
// item. A missing item does not stop the mail, since the subject can still be built from the
// number alone.
TEST_F(WorkflowNotices, AnItemWithoutRowStillSendsTheApologyAndNoRulesSendNothing) {
  NotifyApprovers("RQ0000007");
  EXPECT_TRUE(Sent().empty());

  AddRule("ANNA LEE");
  NotifyApprovers("RQ9999999");
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].subject, "Approval Required for Requisition #RQ9999999.");
  EXPECT_EQ(sent[0].text, "<b>Sorry, but I could not obtain details for this requisition.</b>");
}

// Stored values are text inside the HTML notice, and the sender's own
// fields travel in encoded headers, whatever letters they hold.
TEST_F(WorkflowNotices, StoredValuesStayTextAndHeadersKeepTheirLetters) {
  AddItem("RQ0000009", "<B>A&B</B> Zoë", "03/15/2024", "CARL ODE");
  AddRule("ANNA LEE");
  State().HostSiteName = QString::fromUtf8("Nørdhavn Plänt");
  State().UserAccount = QString::fromUtf8("DRÉYES");
  NotifyApprovers("RQ0000009");
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  const SentMail& m = sent[0];
  EXPECT_EQ(m.defects, 0);
  EXPECT_EQ(m.textType, "text/html");
  // The markup characters are escaped in the HTML part, while the plain part must hold the
  // supplier as stored. Checking both catches missing escaping as well as escaping that leaks into
  // the text.
  EXPECT_TRUE(m.text.contains(QString::fromUtf8("&lt;B&gt;A&amp;B&lt;/B&gt; Zoë"))) << m.text.toStdString();
  EXPECT_TRUE(m.plainText.contains(QString::fromUtf8("\n<B>A&B</B> Zoë\n"))) << m.plainText.toStdString();
  // at() throws when the header is absent, so a dropped header fails the test rather than
  // comparing as empty.
  EXPECT_EQ(m.xHeaders.at("X-Sender-Site"), QString::fromUtf8("Nørdhavn Plänt"));
  EXPECT_EQ(m.xHeaders.at("X-Sender-Account"), QString::fromUtf8("DRÉYES"));
  EXPECT_EQ(m.xHeaders.at("X-Reference"), "RQ0000009");
}

// A supplier, an account, a part and a work order named like markup reach
// the reader of every notice as the names they are, and the plain-text
// alternative reads them as typed, without character references.
TEST_F(WorkflowNotices, NamesShapedLikeMarkupStayTextInEveryNotice) {
  AddItem("RQ0000009", "<img src=x> & Sons", "03/15/2024", "CARL ODE");
  AddRule("ANNA LEE");
  {
    Database inv = Database::Open(InventoryDb());
    inv.Execute("INSERT INTO tItems (Item, \"Desc\") VALUES ('PUMP<1>', '<script>x</script>')");
  }
  NotifyApprovers("RQ0000009");
  // Changed only after the approval notice has gone out, so the marked-up user name affects the
  // rejection notice and not the first message's sender.
  State().UserName = "Dana <i>R</i>";
  NotifySubmitter(3, "RQ0000009", "");
  // Called directly with its part, work order and account, so this test needs no rows in the
  // maintenance database.
  SendWorkOrderNotice("PUMP<1>", "WO-<2>", "ANNA LEE");

  const std::vector<SentMail> sent = Sent();
  // The loop below pairs each message with the case at the same index, so the count has to be
  // right before it runs. The cases follow the order of the three calls above.
  ASSERT_EQ(sent.size(), 3u);
  struct Case {
    const char* notice;
    QStringList html;   // as the HTML part holds them
    QStringList plain;  // as the text part reads
  };
  const Case cases[] = {
      {"approval", {"Supplier:<b> <br>&lt;img src=x&gt; &amp; Sons</b>"}, {"\n<img src=x> & Sons\n"}},
      {"rejection", {"rejected by <b>Dana &lt;i&gt;R&lt;/i&gt;.</b>"}, {"rejected by Dana <i>R</i>."}},
      {"waiting parts",
       {"<b>PUMP&lt;1&gt;  - &lt;script&gt;x&lt;/script&gt;</b>", "work order <b>#WO-&lt;2&gt;</b>"},
       {"PUMP<1> - <script>x</script>", "work order #WO-<2> that"}},
  };
  // Matches a character reference such as &lt; or &#39;. One found in the plain part would mean
  // the text was taken from the HTML without being decoded.
  const QRegularExpression reference("&(lt|gt|amp|quot|#[0-9]+);");
  for (size_t i = 0; i < sent.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.notice);
    EXPECT_EQ(sent[i].textType, "text/html");
    for (const QString& part : c.html) EXPECT_TRUE(sent[i].text.contains(part)) << sent[i].text.toStdString();
    for (const QString& part : c.plain) {
      EXPECT_TRUE(sent[i].plainText.contains(part)) << sent[i].plainText.toStdString();
    }
    EXPECT_FALSE(sent[i].plainText.contains(reference)) << sent[i].plainText.toStdString();
  }
}

TEST_F(WorkflowNotices, WithoutTheMailerNothingIsReadOrSent) {
  AddRule("ANNA LEE");
  // A path of only spaces counts as no mailer.
  State().MailerProgramPath = "  ";
  faults::FailAt(1);  // any read would fail and report
  NotifyApprovers("RQ0000007");
  NotifySubmitter(1, "RQ0000007", "PO0000008");
  // The fault was armed for the first database access. That it never fired shows the mailer check
  // comes before any read, which an empty outbox alone would not prove.
  EXPECT_FALSE(faults::Fired());
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(ui->Asked().empty());
}

// A refusal with a message text is an answer from the add-in, not an exception: it is reported for
// that account and the loop moves on. It does not start a retry.
TEST_F(WorkflowNotices, ARefusedHandOffIsReportedUnlessQuietAndTheRunGoesOn) {
  AddRule("ANNA LEE");
  AddRule("CARL ODE");
  platform::FailSendMailForTests(1, "Outbox full");
  ui->ExpectMsgBox(MsgResult::OK, "E-Mail was not sent successfully.\r\n(Outbox full)", "Error");
  NotifyApprovers("RQ0000007");
  // ANNA LEE's hand-off was refused, so the one message is CARL ODE's.
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);

  State().BypassConfirmations = true;
  // The second hand-off is refused this time, so the run adds one message and the total becomes 2.
  // With confirmations bypassed the refusal shows no box, and the count of boxes stays at 1.
  platform::FailSendMailForTests(2, "Outbox full");
  NotifyApprovers("RQ0000007");
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_EQ(ui->Asked().size(), 1u);
}

// A failure part-way (the add-in raising on the second account) retries
// the run, and the retry reaches the accounts not yet handed their notice
// only: nobody gets the notice twice.
TEST_F(WorkflowNotices, ARetryAfterAFailurePartWayNeverSendsTwice) {
  AddRule("ANNA LEE");
  AddRule("CARL ODE");
  // Without a message text the add-in raises instead of refusing. The first run serves ANNA LEE
  // and fails on CARL ODE; the retry skips her and serves him, giving exactly two messages.
  // Starting over from the beginning would give three.
  platform::FailSendMailForTests(2);
  NotifyApprovers("RQ0000007");
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].toAddress, "anna@plant.example");
  EXPECT_EQ(sent[1].toAddress, "carl@plant.example");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(WorkflowNotices, ARunThatKeepsFailingReportsItsCode) {
  AddRule("ANNA LEE");
  // One attempt only, so the failure is reported straight away. Unlike a refusal, it ends the
  // whole run under the code RM230.
  State().RetryLimit = 1;
  platform::UninstallAllAddIns();  // the instance cannot be created
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM230 : Retrieval Error");
  NotifyApprovers("RQ0000007");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(WorkflowNotices, SubmitterNoticesByKind) {
  // Kind 1 looks up the submitter under the new purchase order number, so that row needs its own
  // submitter.
  AddItem("PO0000008", "ACME", "", "carl ode");
  struct Case {
    uint8_t kind;
    QString subject, body;
  };
  const QString by = "Requisition <b>#RQ0000007</b> has been %1 by <b>Dana Reyes.</b><br><br>";
  // Kind 1 is approved, 2 is rejected with a reason to look up, and 3 is rejected without one.
  // Kinds 2 and 3 share a subject and differ only in the body.
  const std::vector<Case> cases = {
      {1, "Requisition #RQ0000007 has been APPROVED.",
       by.arg("approved") + "The requisition has been converted into PO #<b>PO0000008.</b><br><br>" + kFooter},
      {2, "Requisition #RQ0000007 has been REJECTED.",
       by.arg("rejected") +
           "Please check your REMINDERS from your Tovu Console to review the reason for the rejection.<br><br>" +
           kFooter},
      {3, "Requisition #RQ0000007 has been REJECTED.",
       by.arg("rejected") + "No reason for rejection was given. Please contact this individual for details.<br><br>" +
           kFooter},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    NotifySubmitter(cases[i].kind, "RQ0000007", cases[i].kind == 1 ? "PO0000008" : "");
    const std::vector<SentMail> sent = Sent();
    // The outbox is not emptied between cases, so after case i it holds i + 1 messages and the
    // newest one is at index i.
    ASSERT_EQ(sent.size(), i + 1) << int(cases[i].kind);
    EXPECT_EQ(sent[i].subject, cases[i].subject);
    EXPECT_EQ(sent[i].text, cases[i].body);
    EXPECT_EQ(sent[i].toName, "CARL ODE");
    EXPECT_EQ(sent[i].toAddress, "carl@plant.example");
    EXPECT_EQ(sent[i].reference, "RQ0000007");
  }
  // A kind outside 1 to 3 sends nothing and raises no message box.
  NotifySubmitter(4, "RQ0000007", "");
  EXPECT_EQ(Sent().size(), cases.size());
}

TEST_F(WorkflowNotices, NobodyIsToldOfTheirOwnActionOrWithoutASubmitter) {
  AddItem("RQ0000020", "ACME", "", " dana reyes ");
  AddItem("RQ0000021", "ACME", "", QVariant());
  // RQ0000019 has no row; the submitter comes from RQ0000020, who is the user despite the other
  // case and padding. The next three calls send nothing either: the user's own item, a NULL
  // submitter and a number without a row.
  NotifySubmitter(1, "RQ0000019", "RQ0000020");  // approved: read under the new number
  NotifySubmitter(3, "RQ0000020", "");
  NotifySubmitter(2, "RQ0000021", "");
  NotifySubmitter(2, "RQ0000404", "");
  // Approved: the submitter is read under the new number, not the old one.
  NotifySubmitter(1, "RQ0000020", "RQ0000007");
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].toAddress, "carl@plant.example");
  EXPECT_EQ(sent[0].subject, "Requisition #RQ0000020 has been APPROVED.");
}

// The look-up ignores case. A blank address and an unknown account both give an empty string
// without a message box.
TEST_F(WorkflowNotices, AccountAddressLookUp) {
  EXPECT_EQ(GetAccountEMail("anna lee"), "anna@plant.example");
  EXPECT_EQ(GetAccountEMail("BO KIM"), "");
  EXPECT_EQ(GetAccountEMail("NOBODY"), "");
  State().RetryLimit = 2;
  // A folder without a database makes each attempt fail. After the second the error is reported as
  // RM231, and the caller still gets an empty string, so the result alone cannot tell a failure
  // from a missing address.
  State().HostUserDataPath = folder.File("missing");
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM231 : Retrieval Error");
  EXPECT_EQ(GetAccountEMail("ANNA LEE"), "");
}

TEST(MailHandOff, ArgumentsComeFromTheProcessState) {
  // No databases are needed, because the hand-off arguments are built from the state and the
  // message alone.
  TestScope scope;
  State().HostMailPath = "/h/mail";
  State().HostLogPath = "/h/log/";
  State().UserAccount = "ACC";
  State().UserName = "Name";
  State().UserEMail = "me@x.example";
  State().HostSiteName = "Site";
  platform::SetHostLibraryToken("ABCDE");
  const platform::MailArguments a = MailArgumentsFor({"ref", "to", "to@x.example", "subj", "body", 0, std::nullopt});
  EXPECT_EQ(a.accessToken, "ABCDE");
  // A folder gets a closing slash when it lacks one: "/h/mail" gains it, while "/h/log/" below
  // keeps its single slash.
  EXPECT_EQ(a.mailFolder, "/h/mail/");
  EXPECT_EQ(a.logFolder, "/h/log/");
  EXPECT_EQ(a.program, "KORVANTE");
  EXPECT_EQ(a.priority, "NORMAL");
  EXPECT_EQ(a.account, "ACC");
  EXPECT_EQ(a.site, "Site");
  EXPECT_EQ(a.machine, GetMachineName());
  EXPECT_EQ(a.replyTo, "me@x.example");
  EXPECT_EQ(a.returnPath, "me@x.example");
  // A message without attachments passes on no value at all, which is different from an empty one.
  EXPECT_FALSE(a.attachments.has_value());
}

// --- Waiting-for-parts --------------------------------------------------------------

class WaitingParts : public EmailTest {
 protected:
  void SetUp() override {
    EmailTest::SetUp();
    AddAccount(1, "ANNA LEE", "anna@plant.example");
    AddAccount(2, "CARL ODE", "carl@plant.example");
    AddAccount(3, "BO KIM", "");
    Database m = Database::Open(MaintenanceDb());
    const std::vector<std::tuple<QString, QString, QString>> orders = {
        {"WO-1", "ANNA LEE", "W"}, {"WO-2", " CARL ODE ", "W"}, {"WO-3", "ANNA LEE", "O"}, {"WO-4", "BO KIM", "W"}};
    for (const auto& [wo, user, stat] : orders) {
      m.Execute("INSERT INTO OPENWO (WONum, wUser, wSTAT) VALUES (?, ?, ?)", {wo, user, stat});
    }
    const std::vector<std::pair<QString, QString>> parts = {{"WO-1", "BRG-6204"}, {"WO-1", "BRG-6204"},
                                                            {"WO-2", "BRG-6204"}, {"WO-3", "BRG-6204"},
                                                            {"WO-4", "BRG-6204"}, {"WO-2", "O'RING-9"}};
    for (const auto& [wo, part] : parts) {
      m.Execute("INSERT INTO WOParts (WONum, PART, Qty) VALUES (?, ?, '1')", {wo, part});
    }
    Database inv = Database::Open(InventoryDb());
    inv.Execute("INSERT INTO tItems (Item, \"Desc\") VALUES ('BRG-6204', 'Ball bearing 6204')");
  }
  // Escapes nothing itself: callers pass the part text as it should stand in the HTML, including
  // the blanks around the dash.
  static QString Body(const QString& partAndDesc, const QString& wo) {
    return "This is a notification to inform you that the following item has been received:<br><br><b>" + partAndDesc +
           "</b><br><br>This item is associated to work order <b>#" + wo +
           "</b> that is currently marked as 'Waiting for Parts'.<br><br>Please review the work order to determine "
           "if this receipt fulfills the missing item(s).</b><br><br>" +
           kFooter;
  }
};

TEST_F(WaitingParts, OneMessagePerRowOfAWaitingWorkOrder) {
  NotifyWaitingWorkOrders("BRG-6204");
  const std::vector<SentMail> sent = Sent();
  // WO-1 lists the part twice; WO-3 is not waiting; BO KIM has no address.
  ASSERT_EQ(sent.size(), 3u);
  const QStringList expectedTo = {"anna@plant.example", "anna@plant.example", "carl@plant.example"};
  const QStringList expectedWo = {"WO-1", "WO-1", "WO-2"};
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].toAddress, expectedTo[int(i)]);
    EXPECT_EQ(sent[i].subject, "Work Order Alert - Material received!");
    EXPECT_EQ(sent[i].text, Body("BRG-6204  - Ball bearing 6204", expectedWo[int(i)]));
    // The reference is the part number, whereas the workflow notices use the requisition number.
    EXPECT_EQ(sent[i].reference, "BRG-6204");
  }
  EXPECT_EQ(sent[2].toName, "CARL ODE");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(WaitingParts, APartTheInventoryDoesNotListHasNoDashAndApostrophesAreSafe) {
  NotifyWaitingWorkOrders("O'RING-9");
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // Without an inventory row the dash and description are left out, but the blank after the part
  // number stays. The apostrophe also has to pass through the database look-up, since WO-2 is
  // found by it.
  EXPECT_EQ(sent[0].text, Body("O&#39;RING-9 ", "WO-2"));
  EXPECT_TRUE(sent[0].plainText.contains("O'RING-9"));
}

TEST_F(WaitingParts, NothingIsReadWithoutMailerPartOrMaintenanceAndFailuresPassQuietly) {
  // Each of the three conditions is broken in turn while the others hold: no maintenance path, a
  // blank part number, then no mailer path. The outbox is checked once for all of them.
  State().MaintenanceDataPath.clear();
  NotifyWaitingWorkOrders("BRG-6204");
  State().MaintenanceDataPath = folder.File("maint");
  NotifyWaitingWorkOrders("  ");
  State().MailerProgramPath.clear();
  NotifyWaitingWorkOrders("BRG-6204");
  EXPECT_TRUE(Sent().empty());

  State().MailerProgramPath = folder.File("mailer");
  // A folder that does not exist makes the read fail, yet no message box appears. This notice
  // stays silent where NotifyApprovers would report.
  State().MaintenanceDataPath = folder.File("nowhere");
  NotifyWaitingWorkOrders("BRG-6204");
  State().MaintenanceDataPath = folder.File("maint");
  platform::FailSendMailForTests(1);  // the add-in raises: passed over
  NotifyWaitingWorkOrders("BRG-6204");
  // Of the three messages a full run sends, the first is lost and the other two still go out. A
  // retry would have made it three, so an add-in failure here costs one message and is not
  // repeated.
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_TRUE(ui->Asked().empty());
}

}  // namespace
