// The send-by-e-mail window: its lists and defaults, its refusals, and the
// messages it hands to the add-in, read back from the outbox.

#include <QDir>
#include <QFile>

#include "email/send_lists.h"
#include "email/ui/frm_email.h"
#include "email_fixture.h"
#include "platform/mailer_addin.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Fills and operates the send window through its widgets and handlers, with no mail relay set, so
// a sent message ends in the outbox, where Sent() reads it back. The fixture supplies accounts,
// suppliers, contacts and one item, and a test adds attachment files as needed. Defaults are taken
// from State() when the window is built, so a test sets them before Open(). The page to be mailed
// comes from a renderer that the test registers, or from an existing file when the window is
// opened from the print preview. Boxes are queued in the order the send shows them: the
// confirmation, then the outcome.
const QString kDot = QString(QChar(0x00B7));

// The contacts cover the cases the lists must tell apart: V1 has an address of its own and a
// contact, V2 has only a contact, and one contact has no address at all.
class SendWindow : public EmailTest {
 protected:
  void SetUp() override {
    EmailTest::SetUp();
    // Qt takes its cache location from this variable on Unix systems, so cached files land in the
    // test's own folder.
    qputenv("XDG_CACHE_HOME", folder.File("cache").toUtf8());
    AddAccount(1, "ZED ROE", "zed@plant.example");
    // The blanks and capitals are deliberate: the list has to show this address trimmed but in its
    // own letter case.
    AddAccount(2, "anna lee", " Anna@Plant.Example ");
    AddAccount(3, "BO KIM", "");
    Database c = Database::Open(ContactsDbPath());
    c.Execute(
        "INSERT INTO Listing (Company_Name, EMail, Vendor_Number) VALUES ('ACME SUPPLY', 'Sales@Acme.Example', 'V1')");
    c.Execute("INSERT INTO Listing (Company_Name, EMail, Vendor_Number) VALUES ('BOLT & NUT', '', 'V2')");
    c.Execute(
        "INSERT INTO matrix_t (vnum, \"E-Mail\", Name, Title) VALUES ('V1', 'Jo.Ray@Acme.Example', 'Jo Ray', 'Buyer')");
    c.Execute("INSERT INTO matrix_t (vnum, \"E-Mail\", Name, Title) VALUES ('V2', 'pat@bolt.example', 'Pat', NULL)");
    c.Execute("INSERT INTO matrix_t (vnum, \"E-Mail\", Name, Title) VALUES ('V2', '', 'Nobody', 'x')");
    AddItem("RQ0000007", "ACME SUPPLY", "03/15/2024", "CARL ODE");
  }
  void TearDown() override {
    // The environment belongs to the whole process, so the setting would otherwise carry over into
    // later tests.
    qunsetenv("XDG_CACHE_HOME");
    EmailTest::TearDown();
  }

  // A file of its own content, so an attachment shows which path it came from.
  QString MakeFile(const QString& name) {
    const QString path = folder.File("files/" + name);
    QDir().mkpath(folder.File("files"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("content of " + name).toUtf8());
    return path;
  }
  // Paths are stored with a blank on either side, so an attachment is found only if the path is
  // trimmed. Files are numbered from 1, as global1.txt and so on.
  void AddGlobals(int n) {
    Database db = Database::Open(MainDb());
    for (int i = 1; i <= n; ++i) {
      db.Execute("INSERT INTO DefGlobal (AttachTitle, AttachPath, AttachPic) VALUES (?, ?, 0)",
                 {"G" + QString::number(i), " " + MakeFile(QString("global%1.txt").arg(i)) + " "});
    }
  }
  void AddItemFiles(int n) {
    Database db = Database::Open(MainDb());
    for (int i = 1; i <= n; ++i) {
      db.Execute("INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) VALUES ('RQ0000007', ?, ?, 0)",
                 {"I" + QString::number(i), MakeFile(QString("item%1.txt").arg(i))});
    }
  }
  std::unique_ptr<frmEMail> Open() {
    // The number is passed in lower case with a trailing blank, so each test that opens the window
    // this way also relies on it being tidied to RQ0000007.
    auto w = std::make_unique<frmEMail>(nullptr, "rq0000007 ", "ACME SUPPLY");
    // This label becomes both the subject and the reference of the message.
    w->lblMsg->setText("Requisition Number: RQ0000007");
    return w;
  }
  static QStringList Entries(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    return entries;
  }
  // Queues both boxes and then sends. It suits only a send that is expected to succeed without a
  // relay, since a queued box that never comes would be left over.
  void SendConfirmed(frmEMail& w) {
    ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to send this item via e-mail?", "Confirm");
    // No mail relay is named: the message reaches the outbox, and says so.
    ui->ExpectMsgBox(MsgResult::OK,
                     "E-Mail has been placed in the outbox (" +
                         QDir::toNativeSeparators(platform::MailOutboxFolder(State().HostMailPath)) +
                         ").\r\nNo mail relay is set up on this workstation, so it has not been sent.",
                     "Success");
    w.cmdSend_Click();
  }
};

TEST_F(SendWindow, ListsHoldAccountsSuppliersAndContactsWithAddressesAndTheSupplierIsPreselected) {
  auto w = Open();
  // Sorted without regard to case, so "anna lee" stands before "ZED ROE". The gap is 183 blanks
  // whatever the length of the name, and BO KIM is missing because the account has no address.
  EXPECT_EQ(Entries(w->Combo2), QStringList({"anna lee" + QString(183, ' ') + kDot + "Anna@Plant.Example",
                                             "ZED ROE" + QString(183, ' ') + kDot + "zed@plant.example"}));
  // A supplier's own address is marked (*) and a contact's entry ends in name and title. BOLT &
  // NUT has no address and so no (*) entry, and a NULL title leaves "Pat - ".
  EXPECT_EQ(Entries(w->Combo1), QStringList({"ACME SUPPLY " + kDot + " Jo.Ray@Acme.Example (Jo Ray - Buyer)",
                                             "ACME SUPPLY " + kDot + " Sales@Acme.Example (*)",
                                             "BOLT & NUT " + kDot + " pat@bolt.example (Pat - )"}));
  // The preselected entry is the supplier's own address, not the first entry that bears its name.
  EXPECT_EQ(w->Combo1->currentText(), "ACME SUPPLY " + kDot + " Sales@Acme.Example (*)");
  // The flag says which kind of entry is taken apart. For a supplier entry the part in brackets is
  // cut off and the address is lowered, while an account's address keeps its capitals.
  EXPECT_EQ(EntryAddress(w->Combo1->currentText(), true), "sales@acme.example");
  EXPECT_EQ(EntryAddress(w->Combo2->itemText(0), false), "Anna@Plant.Example");

  State().ContactsDataPath.clear();
  auto without = Open();
  EXPECT_EQ(without->Combo1->count(), 0);
  EXPECT_EQ(without->Combo1->currentIndex(), -1);
}

// Account 2 alone passes: account 1 has -1 as its last site value, and account 3 belongs to the
// site but has no address.
TEST_F(SendWindow, WithASiteOnlyTheSitesAccountsWithAddressesAreListed) {
  State().SiteDataPath = "/S";
  State().HostSiteId = 7;
  AddSite(1, 7, -1);
  AddSite(2, 7, 2);
  AddSite(3, 7, 1);
  auto w = Open();
  EXPECT_EQ(w->Combo2->count(), 1);
  EXPECT_TRUE(w->Combo2->itemText(0).startsWith("anna lee "));
}

TEST_F(SendWindow, DefaultsComeFromTheMailSettings) {
  struct Case {
    int16_t toAccount, toFree, supplierOff, accountOff, freeOff, html, attach;
    // A pointer to member names the button without a window, because each case builds a new one.
    QRadioButton* frmEMail::*selected;  // nullptr: no kind selected
  };
  // In the second row both defaults are set and the account wins. In the fourth the default kind
  // is disabled and nothing is selected in its place, so the user has to choose.
  const std::vector<Case> cases = {
      {0, 0, 0, 0, 0, 0, 0, &frmEMail::Option3},  {-1, -1, 0, 0, 0, -1, -1, &frmEMail::Option4},
      {0, -1, 0, 0, 0, 0, 0, &frmEMail::Option5}, {-1, 0, 0, -1, 0, 0, 0, nullptr},  // the default kind is disabled
      {0, 0, -1, -1, -1, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    ProcessState& s = State();
    s.MailDefaultToAccount = c.toAccount != 0;
    s.MailDefaultToFreeAddress = c.toFree != 0;
    s.MailToSupplierDisabled = c.supplierOff != 0;
    s.MailToAccountDisabled = c.accountOff != 0;
    s.MailToFreeAddressDisabled = c.freeOff != 0;
    s.MailDefaultHtml = c.html != 0;
    s.MailDefaultAttach = c.attach != 0;
    auto w = Open();
    for (auto option : {&frmEMail::Option3, &frmEMail::Option4, &frmEMail::Option5}) {
      EXPECT_EQ(((*w).*option)->isChecked(), option == c.selected);
    }
    EXPECT_EQ(w->Option1->isChecked(), c.html != 0);
    // The HTML form uses the page as its text, so the notes can be typed only in the plain form.
    EXPECT_EQ(w->txtNotes->isEnabled(), c.html == 0);
    EXPECT_EQ(w->chkAttach->isChecked(), c.attach != 0);
    EXPECT_EQ(w->Option3->isEnabled(), c.supplierOff == 0);
    EXPECT_EQ(w->Combo2->isEnabled(), c.selected == &frmEMail::Option4);
    EXPECT_EQ(w->Text1->isEnabled(), c.selected == &frmEMail::Option5);
  }
}

// Goes through the refusals on the way to a send: no kind allowed, none selected, no account
// chosen, a bad address, and finally a No to the question. The outbox has to be empty after all of
// them.
TEST_F(SendWindow, RefusalsKeepTheWindowOpenAndSendNothing) {
  State().MailToSupplierDisabled = true;
  State().MailToAccountDisabled = true;
  State().MailToFreeAddressDisabled = true;
  auto none = Open();
  ui->ExpectMsgBox(MsgResult::OK, "No available selections for sending e-mail(s). Please contact your administrator.",
                   "Invalid Configuration");
  none->cmdSend_Click();

  State().MailToAccountDisabled = false;
  State().MailToFreeAddressDisabled = false;
  auto w = Open();  // the default kind (supplier) is disabled
  ui->ExpectMsgBox(MsgResult::OK, "Please select a sender option.", "Invalid Selection");
  w->cmdSend_Click();

  w->Option4->setChecked(true);
  w->Option4_Click();
  w->cmdSend_Click();  // no account chosen: no message

  w->Option5->setChecked(true);
  w->Option5_Click();
  w->Text1->setText("someone.example");
  ui->ExpectMsgBox(MsgResult::OK, "doesn't appear a valid e-mail address has been entered.", "Invalid Address");
  w->cmdSend_Click();
  // The rejected text is left selected, so that typing replaces it.
  EXPECT_EQ(w->Text1->selectedText(), "someone.example");

  // A lone "@" gets past the address check and reaches the question, which shows how little that
  // check asks for. Here the answer No stops the send.
  w->Text1->setText("@");
  ui->ExpectMsgBox(MsgResult::No, "Are you sure you want to send this item via e-mail?", "Confirm");
  w->cmdSend_Click();
  // The second button, No, is the default, so pressing Enter by habit does not send.
  EXPECT_EQ(ui->Asked().back().defaultButton, 2);
  EXPECT_EQ(w->result(), 0);
  EXPECT_TRUE(Sent().empty());
  for (const AskedPrompt& p : ui->Asked()) {
    EXPECT_EQ(p.icon, p.title == "Confirm" ? MsgIcon::Question : MsgIcon::Critical);
  }
}

// Globals come first, then the item's files, five at most; the plain form
// carries the typed comments, and without a printout page only the files.
TEST_F(SendWindow, APlainMailToAContactCarriesTheCommentsAndTheFilesGlobalsFirst) {
  State().IncludeGlobalAttachments = true;
  // 3 global files and 4 item files make 7 for five places, so item3.txt and item4.txt are left
  // out.
  AddGlobals(3);
  AddItemFiles(4);
  auto w = Open();
  w->Combo1->setCurrentIndex(0);  // Jo Ray's entry
  w->Option2->setChecked(true);
  w->Option2_Click();
  w->txtNotes->setPlainText("Please quote by Friday.\nThanks & regards");
  w->chkAttach->setChecked(true);
  SendConfirmed(*w);
  EXPECT_EQ(w->result(), QDialog::Accepted);

  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].toAddress, "jo.ray@acme.example");
  EXPECT_EQ(sent[0].toName, "");  // the name only repeated the address
  EXPECT_EQ(sent[0].subject, "Requisition Number: RQ0000007");
  EXPECT_EQ(sent[0].reference, "Requisition Number: RQ0000007");
  EXPECT_EQ(sent[0].textType, "text/plain");
  EXPECT_EQ(sent[0].text.trimmed(), "Please quote by Friday.\nThanks & regards");
  EXPECT_EQ(sent[0].attachmentNames,
            QStringList({"global1.txt", "global2.txt", "global3.txt", "item1.txt", "item2.txt"}));
  // Index 3 is the first place after the three global files. The content proves that the file came
  // from the item's path.
  EXPECT_EQ(sent[0].attachmentData[3], QByteArray("content of item1.txt"));
  EXPECT_EQ(sent[0].defects, 0);
}

// CollectAttachmentSlots gives back five places whatever it finds. Six global files fill them all,
// so the sixth and both item files are left out.
TEST_F(SendWindow, GlobalsGoAlongUntickedAndFillTheSlotsBeforeItemFiles) {
  State().IncludeGlobalAttachments = true;
  AddGlobals(6);
  AddItemFiles(2);
  const std::optional<std::vector<QString>> paths = CollectAttachmentSlots("rq0000007", true);
  ASSERT_TRUE(paths);
  ASSERT_EQ(paths->size(), 5u);
  EXPECT_TRUE(paths->at(4).endsWith("global5.txt"));

  State().IncludeGlobalAttachments = false;
  const auto itemOnly = CollectAttachmentSlots("RQ0000007", true);
  // Unused places stay as empty strings at the end, so callers can count on the size but have to
  // skip the empty ones.
  EXPECT_EQ(*itemOnly,
            std::vector<QString>({folder.File("files/item1.txt"), folder.File("files/item2.txt"), "", "", ""}));
  // With the item's files not asked for and global ones switched off, all five places are empty.
  EXPECT_EQ(*CollectAttachmentSlots("RQ0000007", false), std::vector<QString>(5));
}

TEST_F(SendWindow, AnHtmlMailHasTheRenderedPageAsBody) {
  AddItemFiles(1);
  QString renderedFor;
  bool renderOnlyDuring = false;
  SetItemPageRenderer([&](const QString& number, const QString& page) {
    renderedFor = number;
    // RenderOnly has to be on just while the page is made. It is noted here because the send turns
    // it off again before the test can look.
    renderOnlyDuring = State().RenderOnly.On();
    QFile file(page);
    file.open(QIODevice::WriteOnly);
    file.write("<html><body><h1>RQ0000007</h1><p>\xc3\xa9t\xc3\xa9</p></body></html>");
    return true;
  });
  State().MailDefaultHtml = true;
  State().MailDefaultToAccount = true;
  auto w = Open();
  // Row 1 is ZED ROE, since the list is sorted and accounts without an address are left out.
  w->Combo2->setCurrentIndex(1);
  w->chkAttach->setChecked(true);
  SendConfirmed(*w);
  EXPECT_EQ(renderedFor, "RQ0000007");
  EXPECT_TRUE(renderOnlyDuring);
  EXPECT_FALSE(State().RenderOnly.On());
  EXPECT_TRUE(State().PrintAttachmentsNow.On());
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].toAddress, "zed@plant.example");
  EXPECT_EQ(sent[0].toName, "");
  EXPECT_EQ(sent[0].textType, "text/html");
  EXPECT_EQ(sent[0].text.trimmed(), QString::fromUtf8("<html><body><h1>RQ0000007</h1><p>été</p></body></html>"));
  // The HTML mail also carries a plain text made from the page: the heading, an empty line, then
  // the paragraph.
  EXPECT_EQ(sent[0].plainText.trimmed(), QString::fromUtf8("RQ0000007\n\nété"));
  EXPECT_EQ(sent[0].attachmentNames, QStringList({"item1.txt"}));
}

// A printout that could not be made (the renderer told the user why) sends
// nothing: the page file still holds an earlier printout, of another item.
TEST_F(SendWindow, AFailedRenderSendsNothingInEitherForm) {
  {
    // Leaves another item's page where the window would look for its own. If the renderer's
    // failure were ignored, this page would be mailed.
    QFile page(MailPagePath());
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>PO0000001, another item</body></html>");
  }
  int renders = 0;
  SetItemPageRenderer([&](const QString&, const QString&) {
    ++renders;
    return false;
  });
  State().MailDefaultToFreeAddress = true;
  for (const bool html : {true, false}) {
    SCOPED_TRACE(html ? "html" : "plain");
    auto w = Open();
    w->show();
    w->Text1->setText("buyer@else.example");
    (html ? w->Option1 : w->Option2)->click();
    ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to send this item via e-mail?", "Confirm");
    // Clicks the real button, so the connection from the button to its handler is tested as well.
    w->cmdSend->click();
    EXPECT_TRUE(w->isVisible());  // nothing was sent: the window stays
    EXPECT_NE(w->result(), QDialog::Accepted);
  }
  EXPECT_EQ(renders, 2);
  // Counts calls to the add-in, which shows that the send stopped before it and was not merely
  // refused there.
  EXPECT_EQ(platform::SendMailCallsForTests(), 0);
  EXPECT_TRUE(Sent().empty());
  // An empty list means that each queued confirmation was asked for.
  EXPECT_EQ(ui->Unused(), QStringList());
}

TEST_F(SendWindow, APlainMailFromThePreviewAttachesThePageFirstAndDropsTheFifthPath) {
  State().IncludeGlobalAttachments = true;
  // The page takes the first place, so of the five global files only four still fit and
  // global5.txt is dropped.
  AddGlobals(5);
  State().MailWindowOpen = true;  // the preview's page is already written
  {
    QFile page(MailPagePath());
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html>report</html>");
  }
  bool rendered = false;
  // Sets the flag and returns true in one step. The flag has to stay false, because the preview
  // has already written the page.
  SetItemPageRenderer([&](const QString&, const QString&) { return rendered = true; });
  auto w = Open();
  w->Option5->setChecked(true);
  w->Option5_Click();
  w->Text1->setText("  buyer@else.example ");
  w->Option2->setChecked(true);
  w->Option2_Click();
  SendConfirmed(*w);
  EXPECT_FALSE(rendered);
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].toAddress, "buyer@else.example");
  EXPECT_EQ(sent[0].attachmentNames,
            QStringList({"RQ0000007.htm", "global1.txt", "global2.txt", "global3.txt", "global4.txt"}));
  EXPECT_EQ(sent[0].attachmentData[0], QByteArray("<html>report</html>"));
}

// The order's page leaves as a page of its own: named after the item, a
// page by its type, the shipped logo inside it. In the HTML form the logo is
// a part of the message that the page names by its content id.
TEST_F(SendWindow, ThePageGoesNamedAfterTheItemWithItsLogoInsideIt) {
  const QString templates = QDir(State().ProgramPath).filePath("templates");
  QDir().mkpath(templates);
  ASSERT_TRUE(QFile::copy(VELTRANE_SOURCE_DIR "/resources/templates/CMP.JPG", templates + "/CMP.JPG"));
  QFile logoFile(templates + "/CMP.JPG");
  ASSERT_TRUE(logoFile.open(QIODevice::ReadOnly));
  // Kept as bytes to compare with both forms: encoded inside the attached page, and as a separate
  // part of the HTML mail.
  const QByteArray logo = logoFile.readAll();
  SetItemPageRenderer([&](const QString&, const QString& page) {
    QFile file(page);
    file.open(QIODevice::WriteOnly);
    // Three pictures for three outcomes: the logo in the templates folder is taken in, while the
    // missing file and the web address are left as written. The capitals in IMG and SRC check that
    // tags are found in any letter case.
    file.write(
        "<html><body><IMG border=0 SRC=\"CMP.JPG\"><img src='gone.png'>"
        "<img src=\"https://example.org/x.png\"><p>RQ0000007</p></body></html>");
    return true;
  });
  State().MailDefaultToFreeAddress = true;
  // The plain form is sent first, so it is sent[0] below and the HTML form is sent[1].
  for (const bool html : {false, true}) {
    auto w = Open();
    w->Text1->setText("buyer@else.example");
    (html ? w->Option1 : w->Option2)->setChecked(true);
    SendConfirmed(*w);
  }
  const QString embedded = "data:image/jpeg;base64," + QString::fromLatin1(logo.toBase64());
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);

  ASSERT_EQ(sent[0].attachmentNames, QStringList({"RQ0000007.htm"}));
  EXPECT_EQ(sent[0].attachmentTypes, QStringList({"text/html"}));
  const QString attached = QString::fromUtf8(sent[0].attachmentData[0]);
  EXPECT_TRUE(attached.contains("<IMG border=0 SRC=\"" + embedded + "\">")) << attached.left(200).toStdString();
  EXPECT_FALSE(attached.contains("CMP.JPG"));
  // A picture that is nowhere, and one on the web, stay as they were named.
  EXPECT_TRUE(attached.contains("<img src='gone.png'><img src=\"https://example.org/x.png\">"));

  EXPECT_EQ(sent[1].textType, "text/html");
  EXPECT_TRUE(sent[1].attachmentNames.isEmpty());
  ASSERT_EQ(sent[1].related.size(), 1u);
  EXPECT_EQ(sent[1].related[0].type, "image/jpeg");
  EXPECT_EQ(sent[1].related[0].data, logo);
  // The page and the part have to agree on the content id, or a mail program could not show the
  // logo.
  EXPECT_TRUE(sent[1].text.contains("<IMG border=0 SRC=\"cid:" + sent[1].related[0].id + "\">"))
      << sent[1].text.left(300).toStdString();
  EXPECT_FALSE(sent[1].text.contains("data:"));
  EXPECT_EQ(sent[1].defects, 0);
}

// A page sent from the preview is named after the item it prints, and a
// report's page after what it is.
TEST_F(SendWindow, APreviewsPageIsNamedAfterItsItemOrAsAReport) {
  const QString page = folder.File("files/page.htm");
  QDir().mkpath(folder.File("files"));
  {
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>page</body></html>");
  }
  State().MailDefaultToFreeAddress = true;
  // Letters of every script stay in the name, which the message encodes so
  // that the supplier's mail program reads it back as it was.
  const struct {
    // The item's number is put in upper case and given the ending .htm, and no item gives
    // "Report". Characters that do not suit a file name become "_", as in "a/b c" to "A_B_C", and
    // a name that starts with a dot gets "_" in front.
    QString item;
    QString name;
  } cases[] = {{"po0000036", "PO0000036.htm"}, {"", "Report.htm"},     {"ÉCOLE1", "ÉCOLE1.htm"},
               {"東京", "東京.htm"},           {"a/b c", "A_B_C.htm"}, {"..x", "_..X.htm"}};
  for (const auto& c : cases) {
    // Queued anew for each case, since each call below opens one window.
    ui->ExpectModalOf<frmEMail>([&](frmEMail& w) {
      w.Text1->setText("boss@plant.example");
      w.Option2->setChecked(true);
      SendConfirmed(w);
      return 1;
    });
    ShowSendWindowFromPreview(nullptr, "Purchase Order Number: PO0000036", "PO0000036", "ACME SUPPLY", page, c.item);
  }
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), std::size(cases));
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].attachmentNames, QStringList({cases[i].name})) << cases[i].item.toStdString();
    EXPECT_EQ(sent[i].defects, 0) << cases[i].item.toStdString();
  }
  EXPECT_EQ(sent[1].attachmentData[0], QByteArray("<html><body>page</body></html>"));
}

TEST_F(SendWindow, ARefusedSendIsReportedUnlessQuietAndTheWindowStaysWithWhatWasTyped) {
  State().MailDefaultToFreeAddress = true;
  auto w = Open();
  w->show();
  w->Option2->setChecked(true);
  w->Option2_Click();
  w->Text1->setText("a@b.example");
  w->txtNotes->setPlainText("Please quote by Friday.");
  // The next send is refused with this reason, and only that one: the second try from the same
  // window goes through. Without a reason, as further down, the add-in raises an error instead.
  platform::FailSendMailForTests(1, "Server busy");
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure");
  ui->ExpectMsgBox(MsgResult::OK, "E-Mail was not sent successfully.\r\n(Server busy)", "Error");
  w->cmdSend_Click();
  EXPECT_TRUE(w->isVisible());
  EXPECT_NE(w->result(), QDialog::Accepted);
  EXPECT_EQ(w->Text1->text(), "a@b.example");
  EXPECT_EQ(w->txtNotes->toPlainText(), "Please quote by Friday.");
  EXPECT_TRUE(Sent().empty());
  // Sent again from the same window, as typed.
  SendConfirmed(*w);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].toAddress, "a@b.example");

  State().BypassConfirmations = true;
  auto quiet = Open();
  quiet->show();
  quiet->Text1->setText("a@b.example");
  platform::FailSendMailForTests(1);  // the add-in raises
  quiet->cmdSend_Click();
  EXPECT_TRUE(quiet->isVisible());
  // Two boxes from the refused send and two from the repeated one. The quiet window failed without
  // adding any, and only its staying open tells the user.
  EXPECT_EQ(ui->Asked().size(), 4u);
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(SendWindow, AMissingAttachmentFileIsTheAddInsReason) {
  AddItemFiles(1);
  {
    Database db = Database::Open(MainDb());
    // Points to a file that was never made, so the failure comes when the attachment is read.
    db.Execute("INSERT INTO Attach (ItemNumber, AttachPath) VALUES ('RQ0000007', ?)", {folder.File("gone.pdf")});
  }
  State().BypassConfirmations = true;
  State().MailDefaultToFreeAddress = true;
  State().MailDefaultAttach = true;
  auto w = Open();
  w->Text1->setText("a@b.example");
  // Quiet mode is on only while the window opens. It is switched off before the send, so that the
  // question and the reason are shown.
  State().BypassConfirmations = false;
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure");
  ui->ExpectMsgBox(MsgResult::OK, "Cannot read the attachment " + folder.File("gone.pdf"), "Error");
  w->cmdSend_Click();
  EXPECT_TRUE(Sent().empty());
}

// From the print preview the page it shows goes as it is, never rendered
// again; the item's own files are not offered, the global ones still go.
TEST_F(SendWindow, FromThePreviewThePreviewsPageIsSentAsItStands) {
  State().IncludeGlobalAttachments = true;
  AddGlobals(1);
  AddItemFiles(1);
  // The page lies outside the usual place for mail pages, so the window has to use the path it is
  // given.
  const QString page = folder.File("files/report.htm");
  {
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Cost report</body></html>");
  }
  bool rendered = false;
  SetItemPageRenderer([&](const QString&, const QString&) { return rendered = true; });
  State().MailDefaultHtml = true;
  State().MailDefaultAttach = true;
  State().MailDefaultToFreeAddress = true;
  ui->ExpectModalOf<frmEMail>([&](frmEMail& w) {
    // The flag tells the send that the page is already there. It has to be on while the window is
    // open and off again afterwards, or a later send from elsewhere would skip its rendering.
    EXPECT_TRUE(State().MailWindowOpen.On());
    // The default asks for attachments, yet the box is off and locked, because the preview does
    // not offer the item's own files.
    EXPECT_FALSE(w.chkAttach->isChecked());
    EXPECT_FALSE(w.chkAttach->isEnabled());
    w.Text1->setText("boss@plant.example");
    SendConfirmed(w);
    return 1;
  });
  ShowSendWindowFromPreview(nullptr, "Veltrane Report", "RQ0000007", "ACME SUPPLY", page);
  EXPECT_FALSE(State().MailWindowOpen.On());
  EXPECT_FALSE(rendered);
  const std::vector<SentMail> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].subject, "Veltrane Report");
  EXPECT_EQ(sent[0].textType, "text/html");
  EXPECT_EQ(sent[0].text.trimmed(), "<html><body>Cost report</body></html>");
  EXPECT_EQ(sent[0].attachmentNames, QStringList({"global1.txt"}));
}

TEST_F(SendWindow, ThePreviewRefusesWithoutTheAddInOrWhileMailIsDisabled) {
  State().MailDisabled = true;
  ui->ExpectMsgBox(MsgResult::OK,
                   "Your administrator has disabled e-mail capabilities. Please contact your administrator for "
                   "assistance.",
                   "Disabled Feature");
  ShowSendWindowFromPreview(nullptr, "x", "RQ0000007", "", MailPagePath());
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Information);
  // A path of blanks counts as no add-in. MailDisabled is still on at this point, so the different
  // box also shows that the add-in is checked first.
  State().MailerProgramPath = " ";
  ui->ExpectMsgBox(MsgResult::OK, "Cannot send e-mail. The Sarvik add-in needs to be installed.", "Missing Add-in");
  ShowSendWindowFromPreview(nullptr, "x", "RQ0000007", "", MailPagePath());
  EXPECT_EQ(ui->Asked()[1].icon, MsgIcon::Critical);
}

}  // namespace
