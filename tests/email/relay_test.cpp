// Delivery through a mail relay: what a local relay receives from the send
// window and the notices, and what the sender sees, keeps and logs when the
// relay is down, refuses, stays silent or cannot be trusted.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "email/mail_handoff.h"
#include "email/ui/frm_email.h"
#include "email/waiting_parts.h"
#include "email/workflow_notices.h"
#include "email_fixture.h"
#include "platform/host_secrets.h"
#include "support/scripted_ui.h"
#include "test_relay.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Sends mail through the send window and the notice functions to a TestRelay on the loopback
// address, then compares what the relay recorded with what the sender's folders hold. A delivered
// message has to turn up as an envelope at the relay and as a copy in the sent folder, with
// nothing left in the outbox. A failed one stays in the outbox, and its reason shows in a message
// box. The relay, its password and the trusted certificate file are set in the platform layer and
// not in State(), so a test sets them before the send that should use them. Expected boxes are
// queued before the call that raises them.
const QString kPassword = QString::fromUtf8("s3cret-P\xc3\xa4sswort");
// Three letters lie outside ASCII, two UTF-8 bytes each, so this name would fail the header check
// in the notices test if it travelled raw. A hex escape swallows any hex digits that follow it, so
// the character after each escape must not be 0-9 or a-f.
const QString kZoe = QString::fromUtf8("ZO\xc3\x8b \xc3\x85STR\xc3\x96M");

// Checks MailRelayProblems on its own, with no relay running. Four empty fields mean no relay and
// no problem, but as soon as the port or the user is filled in, the host is required. An empty
// port or security is accepted even with a user, while "none" with a user is refused.
TEST(MailRelaySetting, EachProblemIsNamedAndASignInNeverGoesInClear) {
  // These four texts are compared whole with what MailRelayProblems returns, so a change of
  // wording there has to be made here too.
  const QString host = "[Mail] host (the mail relay's name or address)";
  const QString security = "[Mail] security (starttls, tls or none)";
  const QString clear = "[Mail] security (starttls or tls when a user signs in: a password never travels unencrypted)";
  const QString port = "[Mail] port (a number from 1 to 65535)";
  const struct {
    // Filled in the order host, port, security, user: {"relay.example", "25x", "", ""} is a bad
    // port and nothing else.
    platform::MailRelay relay;
    // The order counts: missing settings come first, then the invalid ones with security before
    // port, as in the row with "ssl" and 65536.
    QStringList problems;
  } cases[] = {
      {{"", "", "", ""}, {}},  // no relay
      {{"", "25", "", ""}, {host}},
      {{"", "", "", "purchasing"}, {host}},
      {{"relay.example", "", "", "purchasing"}, {}},
      {{"relay.example", "", "tls", "purchasing"}, {}},
      {{"relay.example", "", "none", ""}, {}},
      {{"relay.example", "", "none", "purchasing"}, {clear}},
      {{"relay.example", "", "ssl", ""}, {security}},
      {{"relay.example", "1", "", ""}, {}},
      {{"relay.example", "65535", "", ""}, {}},
      {{"relay.example", "0", "", ""}, {port}},
      {{"relay.example", "65536", "", ""}, {port}},
      {{"relay.example", "25x", "", ""}, {port}},
      {{"relay.example", "65536", "ssl", ""}, {security, port}},
  };
  for (const auto& c : cases) {
    // A setting that is not there is missing; one that is there but wrong is not valid.
    const platform::SettingProblems found = platform::MailRelayProblems(c.relay);
    // Of the expected problems only the absent host belongs in missing. The other three texts have
    // to arrive in invalid, which the next check shows by joining the two lists.
    EXPECT_EQ(found.missing, c.problems.contains(host) ? QStringList{host} : QStringList());
    EXPECT_EQ(found.missing + found.invalid, c.problems)
        << c.relay.host.toStdString() << " " << c.relay.port.toStdString() << " " << c.relay.security.toStdString()
        << " " << c.relay.user.toStdString();
  }
}

class RelayDelivery : public EmailTest {
 protected:
  void SetUp() override {
    EmailTest::SetUp();
    AddAccount(1, "ANNA LEE", "anna@plant.example");
    AddAccount(2, kZoe, "zoe@plant.example");
    AddItem("RQ0000007", "ACME SUPPLY", "03/15/2024", "CARL ODE");
  }

  // Reads HostMailPath on each call, so it follows a test that moves the mail folder between
  // cases.
  QString SentFolder() const { return platform::MailSentFolder(State().HostMailPath); }
  // A folder that does not exist yet lists no files and counts as 0, so this can be asked before a
  // first delivery.
  static int Count(const QString& folder) { return QDir(folder).entryList({"*.eml"}, QDir::Files).size(); }
  // Every line the host's log folder holds.
  QString LogText() const {
    QString text;
    const QDir log(State().HostLogPath);
    for (const QString& name : log.entryList(QDir::Files)) {
      QFile file(log.filePath(name));
      if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
    }
    return text;
  }
  // The relay got the message exactly as the sent folder keeps it.
  static void ExpectSame(const SentMail& received, const SentMail& kept) {
    // The two messages are compared field by field after parsing, so a difference in raw line
    // endings or header folding does not fail the test while a changed name, text or attachment
    // does.
    EXPECT_EQ(received.subject, kept.subject);
    EXPECT_EQ(received.toName, kept.toName);
    EXPECT_EQ(received.toAddress, kept.toAddress);
    EXPECT_EQ(received.from, kept.from);
    EXPECT_EQ(received.replyTo, kept.replyTo);
    EXPECT_EQ(received.reference, kept.reference);
    EXPECT_EQ(received.textType, kept.textType);
    // SMTP ends the data with a line break of its own.
    EXPECT_EQ(received.text.trimmed(), kept.text.trimmed());
    EXPECT_EQ(received.attachmentNames, kept.attachmentNames);
    EXPECT_EQ(received.attachmentData, kept.attachmentData);
    EXPECT_EQ(received.defects, 0);
  }
};

// Follows one order from the window to the relay. In the plain form the typed notes become the
// text and the rendered page goes along as an attachment, so both have to come out at the far end
// unchanged.
TEST_F(RelayDelivery, TheSendWindowsOrderReachesTheRelayWithItsPrintoutAttached) {
  // No options means no certificate and no sign-in, which is why the setting below asks for "none"
  // as its security.
  TestRelay relay(folder.File("relay"), {});
  ASSERT_GT(relay.Port(), 0);
  platform::SetMailRelay(relay.Setting("none"));
  // The page holds UTF-8 letters on purpose: it is compared byte for byte at the end, so a
  // recoding on the way would show.
  const QByteArray page = "<html><body><h1>Order RQ0000007</h1><p>\xc3\x96lfilter f\xc3\xbcr Pumpe</p></body></html>";
  // The renderer holds page by reference, so page has to outlive the send. It reports success only
  // if the file opened and all the bytes were written.
  SetItemPageRenderer([&](const QString&, const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(page) == page.size();
  });
  // The window takes its default recipient kind when it is built, so this has to come before the
  // constructor. It makes the typed address in Text1 the selected kind.
  State().MailDefaultToFreeAddress = true;
  frmEMail w(nullptr, "RQ0000007", "ACME SUPPLY");
  w.lblMsg->setText("Requisition Number: RQ0000007");
  w.show();
  w.Text1->setText("jo.ray@acme.example");
  w.Option2->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand to let the window react to
  // the choice.
  w.Option2_Click();
  w.txtNotes->setPlainText(QString::fromUtf8("Bitte best\xc3\xa4tigen."));
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to send this item via e-mail?", "Confirm");
  // With a relay set the success text says the mail was sent. Without one the window says it was
  // placed in the outbox, as the send window tests expect.
  ui->ExpectMsgBox(MsgResult::OK, "E-Mail has been sent successfully.", "Success");
  w.cmdSend_Click();

  const std::vector<RelayEnvelope> envelopes = relay.Envelopes();
  ASSERT_EQ(envelopes.size(), 1u);
  // The envelope carries the bare address, without the display name that the From header has.
  EXPECT_EQ(envelopes[0].mailFrom, "dana@plant.example");
  EXPECT_EQ(envelopes[0].recipients, QStringList({"jo.ray@acme.example"}));
  const std::vector<SentMail> received = MailsIn(relay.Received());
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].subject, "Requisition Number: RQ0000007");
  EXPECT_EQ(received[0].text.trimmed(), QString::fromUtf8("Bitte best\xc3\xa4tigen."));
  ASSERT_EQ(received[0].attachmentNames, QStringList({"RQ0000007.htm"}));
  EXPECT_EQ(received[0].attachmentData[0], page);

  // Delivered: the copy moved from the outbox to the sent folder.
  EXPECT_EQ(Count(Outbox()), 0);
  const std::vector<SentMail> kept = MailsIn(SentFolder());
  ASSERT_EQ(kept.size(), 1u);
  ExpectSame(received[0], kept[0]);
}

// Two approver rules give two notices and the work order gives a third, so three envelopes are
// expected in that order. A successful notice shows no box at all.
TEST_F(RelayDelivery, NoticesReachTheirRecipientsWithNonAsciiNamesEncoded) {
  TestRelay relay(folder.File("relay"), {});
  ASSERT_GT(relay.Port(), 0);
  platform::SetMailRelay(relay.Setting("none"));
  // The sender's name is outside ASCII as well, so the From header needs encoding and not only the
  // recipient's.
  State().UserName = QString::fromUtf8("D\xc3\xa1na Reyes");
  AddRule("ANNA LEE");
  AddRule(kZoe);

  NotifyApprovers("RQ0000007");
  SendWorkOrderNotice("PUMP-1", "WO0000042", kZoe);
  EXPECT_TRUE(ui->Asked().empty());

  const std::vector<RelayEnvelope> envelopes = relay.Envelopes();
  ASSERT_EQ(envelopes.size(), 3u);
  EXPECT_EQ(envelopes[0].recipients, QStringList({"anna@plant.example"}));
  EXPECT_EQ(envelopes[1].recipients, QStringList({"zoe@plant.example"}));
  EXPECT_EQ(envelopes[2].recipients, QStringList({"zoe@plant.example"}));
  const std::vector<SentMail> received = MailsIn(relay.Received());
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0].subject, "Approval Required for Requisition #RQ0000007.");
  EXPECT_EQ(received[1].subject, "Approval Required for Requisition #RQ0000007.");
  EXPECT_TRUE(received[1].text.contains("RQ0000007"));
  EXPECT_EQ(received[2].subject, "Work Order Alert - Material received!");
  EXPECT_TRUE(received[2].text.contains("WO0000042"));
  EXPECT_EQ(received[0].toName, "ANNA LEE");
  // The parsed name equals the original, which shows that the encoding can be read back and did
  // not merely strip the letters.
  EXPECT_EQ(received[1].toName, kZoe);
  EXPECT_EQ(received[2].toName, kZoe);
  for (const SentMail& m : received) EXPECT_EQ(m.from, QString::fromUtf8("D\xc3\xa1na Reyes <dana@plant.example>"));
  // The names travel encoded: every header line the relay got is ASCII.
  for (const QByteArray& raw : relay.RawMessages()) {
    const QByteArray header = raw.left(raw.indexOf("\r\n\r\n"));
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there, count as
    // less than 128 and pass.
    EXPECT_TRUE(std::all_of(header.begin(), header.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }))
        << header.toStdString();
  }

  EXPECT_EQ(Count(Outbox()), 0);
  const std::vector<SentMail> kept = MailsIn(SentFolder());
  ASSERT_EQ(kept.size(), 3u);
  // Pairs the copies by position, so the relay's messages and the sent folder also have to list in
  // the same order.
  for (size_t i = 0; i < kept.size(); ++i) ExpectSame(received[i], kept[i]);
}

// The run retried after a failure part-way reaches only the approvers not
// yet handed their notice: the relay sees each approver once.
TEST_F(RelayDelivery, ARetriedSubmissionNoticeReachesEachApproverOnce) {
  TestRelay relay(folder.File("relay"), {});
  ASSERT_GT(relay.Port(), 0);
  platform::SetMailRelay(relay.Setting("none"));
  AddRule("ANNA LEE");
  AddRule(kZoe);
  // The number picks the call that fails: the first approver's notice goes out and the second one
  // raises.
  platform::FailSendMailForTests(2);  // the add-in raises on the second approver
  // This one call holds both the failed run and its retry. ANNA LEE is served in the first run and
  // skipped in the second, so two envelopes arrive and not three.
  NotifyApprovers("RQ0000007");
  const std::vector<RelayEnvelope> envelopes = relay.Envelopes();
  ASSERT_EQ(envelopes.size(), 2u);
  EXPECT_EQ(envelopes[0].recipients, QStringList({"anna@plant.example"}));
  EXPECT_EQ(envelopes[1].recipients, QStringList({"zoe@plant.example"}));
}

// Each failure reaches the sender as the caller's own failure message
// within the relay's time limit; the message stays in the outbox, nothing
// is in the sent folder, and the password shows in no message and no log.
TEST_F(RelayDelivery, ARelayThatFailsLeavesTheMessageInTheOutboxAndTheSenderIsTold) {
  // The expected text "did not answer within 3 seconds" repeats this value, so the two have to
  // change together.
  const std::chrono::seconds limit(3);
  platform::SetMailRelayTimeoutForTests(limit);
  platform::SetMailRelayPassword(kPassword);
  struct Case {
    const char* name;
    QStringList relayOptions;  // empty: no relay runs
    QString reason;            // %1: the relay's port; ending in "(": its beginning
  };
  // Makes the relay ask for this very sign-in. The case "sign-in refused" gives the relay another
  // password instead, while the sender keeps using kPassword.
  const QStringList signIn = {"--user", "purchasing", "--password", kPassword};
  const std::vector<Case> cases = {
      {"relay down", {}, "Cannot reach the mail relay 127.0.0.1:%1: no connection could be made."},
      {"recipient refused", QStringList{"--refuse", "anna@plant.example"} + signIn,
       "The mail relay 127.0.0.1:%1 refused the message (RCPT TO:<anna@plant.example>: 550 5.1.1 "
       "<anna@plant.example>: Recipient address rejected: User unknown)."},
      {"sign-in refused",
       {"--user", "purchasing", "--password", "another"},
       "The mail relay 127.0.0.1:%1 refused the sign-in of purchasing."},
      {"relay never answers", {"--silent"}, "The mail relay 127.0.0.1:%1 did not answer within 3 seconds."},
      // It was reached: the message went and no answer came.
      {"relay drops the connection after the message", QStringList{"--drop-after-data"} + signIn,
       "The mail relay 127.0.0.1:%1 closed the connection before it confirmed the message ("},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a mail folder of its own, so the counts of 1 and 0 below are not spoilt by
    // messages left over from earlier cases. The same n names the relay's and the certificate's
    // folders.
    State().HostMailPath = folder.File(QString("mail%1").arg(++n));
    std::optional<TestRelay> relay;
    // Used as it is when no relay runs, so that connecting fails. It is replaced by the relay's
    // own port otherwise.
    int port = UnusedLoopbackPort();
    if (!c.relayOptions.isEmpty()) {
      // The silent relay never gets as far as STARTTLS and needs no certificate. The others do,
      // since the setting below asks for starttls in each case.
      const QStringList tls = c.relayOptions.contains("--silent")
                                  ? QStringList()
                                  : QStringList{"--make-cert", folder.File(QString("cert%1").arg(n))};
      relay.emplace(folder.File(QString("relay%1").arg(n)), c.relayOptions + tls);
      ASSERT_GT(relay->Port(), 0);
      port = relay->Port();
      // Each certificate is new, so trust has to be set again in each round. Otherwise the send
      // would stop at the certificate and never reach the refusal under test.
      platform::SetMailTrustFileForTests(relay->CertFile());
    }
    platform::SetMailRelay({"127.0.0.1", QString::number(port), "starttls", "purchasing"});
    const QString reason = c.reason.arg(port);
    // A complete reason is closed with ")" as the box shows it. One that ends in "(" stands for
    // the start of a longer text, so nothing is added and the box is matched on that part alone.
    const QString closing = reason.endsWith('(') ? QString() : QStringLiteral(")");
    ui->ExpectMsgBox(MsgResult::OK, "E-Mail was not sent successfully.\r\n(" + reason + closing, "Error");
    QElapsedTimer clock;
    clock.start();
    SendWorkOrderNotice("PUMP-1", "WO0000042", "ANNA LEE");
    // The upper bound is 3000 + 5000 = 8000 ms. For the silent relay the next line also asks for
    // at least 2900 ms, which shows that the limit was waited for and no earlier error ended the
    // send.
    EXPECT_LT(clock.elapsed(), std::chrono::milliseconds(limit).count() + 5000);
    if (c.relayOptions.contains("--silent")) EXPECT_GE(clock.elapsed(), 2900);

    EXPECT_EQ(Count(Outbox()), 1);
    EXPECT_EQ(Count(SentFolder()), 0);
    // Holds for the dropped connection too: the data went over, but without a confirmation
    // TestRelay reports no envelope and the sender treats the message as unsent.
    if (relay) EXPECT_TRUE(relay->Envelopes().empty());
    const QString log = LogText();
    // Finding the reason first shows that the log was really read, so the absence of the password
    // below means something.
    EXPECT_TRUE(log.contains("E-Mail was not sent: " + reason)) << log.toStdString();
    // The sign-in data of SASL PLAIN: NUL, user, NUL, password. The length 12 is 1 + 10 + 1 and
    // has to be given, because the constructor would otherwise stop at the leading NUL.
    const QByteArray signInData = QByteArray("\0purchasing\0", 12) + kPassword.toUtf8();
    // The password is looked for as typed, in Base64 by itself, and inside the Base64 of the whole
    // sign-in data, since SMTP sends sign-ins encoded and a logged protocol line would show it in
    // that form.
    for (const QString& secret :
         {kPassword, QString::fromLatin1(kPassword.toUtf8().toBase64()), QString::fromLatin1(signInData.toBase64())}) {
      EXPECT_FALSE(log.contains(secret)) << log.toStdString();
      for (const AskedPrompt& p : ui->Asked()) EXPECT_FALSE(p.text.contains(secret));
    }
  }
}

TEST_F(RelayDelivery, ARelayThatOffersNoStartTlsIsRefusedBeforeAnythingIsSent) {
  // Without a certificate the relay offers no STARTTLS, and it would take
  // the message in clear.
  TestRelay relay(folder.File("relay"), {});
  ASSERT_GT(relay.Port(), 0);
  platform::SetMailRelayPassword(kPassword);
  // Run without and with a user: starttls has to be insisted on even when there is no password to
  // protect.
  for (const QString& user : {QString(), QString("purchasing")}) {
    SCOPED_TRACE(user.toStdString());
    platform::SetMailRelay(relay.Setting("starttls", user));
    ui->ExpectMsgBox(MsgResult::OK,
                     QString("E-Mail was not sent successfully.\r\n(The mail relay 127.0.0.1:%1 refused the message "
                             "(STARTTLS: 454 TLS not available).)")
                         .arg(relay.Port()),
                     "Error");
    SendWorkOrderNotice("PUMP-1", "WO0000042", "ANNA LEE");
    EXPECT_TRUE(relay.Envelopes().empty());
    EXPECT_EQ(Count(SentFolder()), 0);
  }
  // Both rounds share one mail folder, so each refused message adds one.
  EXPECT_EQ(Count(Outbox()), 2);
  EXPECT_FALSE(LogText().contains(kPassword));
}

// Four relays in turn, each with its own certificate: an untrusted one, which is then trusted, one
// with a sign-in, one with implicit TLS, and one whose certificate names another host. The first
// send has to come before the trust file is set, or there would be nothing to refuse.
TEST_F(RelayDelivery, ARelaysCertificateIsRefusedUnlessTrustedAndMadeForTheRelaysHost) {
  TestRelay relay(folder.File("relay"), {"--make-cert", folder.File("cert")});
  ASSERT_GT(relay.Port(), 0);
  platform::SetMailRelay(relay.Setting("starttls"));
  ui->ExpectMsgBox(MsgResult::OK,
                   QString("E-Mail was not sent successfully.\r\n(The mail relay 127.0.0.1:%1 was refused: its "
                           "certificate cannot be trusted")
                       .arg(relay.Port()),
                   "Error");
  SendWorkOrderNotice("PUMP-1", "WO0000042", "ANNA LEE");
  EXPECT_TRUE(relay.Envelopes().empty());
  EXPECT_EQ(Count(Outbox()), 1);
  EXPECT_EQ(Count(SentFolder()), 0);

  // Trusted, it takes the message over STARTTLS, a sign-in included.
  platform::SetMailTrustFileForTests(relay.CertFile());
  SendWorkOrderNotice("PUMP-1", "WO0000042", "ANNA LEE");
  // One envelope and not two: the new notice went out, and the message refused before was not sent
  // along with it.
  ASSERT_EQ(relay.Envelopes().size(), 1u);
  EXPECT_EQ(Count(SentFolder()), 1);
  EXPECT_EQ(Count(Outbox()), 1);  // the refused one stays

  TestRelay signingIn(folder.File("relay2"),
                      {"--make-cert", folder.File("cert2"), "--user", "purchasing", "--password", kPassword});
  ASSERT_GT(signingIn.Port(), 0);
  // The trust file now names this relay's certificate, and it has to be set again for each relay
  // that follows.
  platform::SetMailTrustFileForTests(signingIn.CertFile());
  platform::SetMailRelay(signingIn.Setting("starttls", "purchasing"));
  platform::SetMailRelayPassword(kPassword);
  SendWorkOrderNotice("PUMP-1", "WO0000042", "ANNA LEE");
  ASSERT_EQ(signingIn.Envelopes().size(), 1u);
  EXPECT_EQ(signingIn.Envelopes()[0].login, "purchasing");

  // Implicit TLS is checked alike.
  TestRelay implicit(folder.File("relay3"), {"--make-cert", folder.File("cert3"), "--tls"});
  ASSERT_GT(implicit.Port(), 0);
  platform::SetMailTrustFileForTests(implicit.CertFile());
  platform::SetMailRelay(implicit.Setting("tls"));
  SendWorkOrderNotice("PUMP-1", "WO0000042", "ANNA LEE");
  EXPECT_EQ(implicit.Envelopes().size(), 1u);

  // A trusted certificate made for another host is refused.
  TestRelay elsewhere(folder.File("relay4"),
                      {"--make-cert", folder.File("cert4"), "--cert-name", "relay.elsewhere.example"});
  ASSERT_GT(elsewhere.Port(), 0);
  platform::SetMailTrustFileForTests(elsewhere.CertFile());
  platform::SetMailRelay(elsewhere.Setting("starttls"));
  ui->ExpectMsgBox(MsgResult::OK, "its certificate cannot be trusted", "Error");
  SendWorkOrderNotice("PUMP-1", "WO0000042", "ANNA LEE");
  EXPECT_TRUE(elsewhere.Envelopes().empty());
  // One box for the untrusted certificate and one for the wrong host. The three deliveries in
  // between showed none.
  EXPECT_EQ(ui->Asked().size(), 2u);
}

}  // namespace
