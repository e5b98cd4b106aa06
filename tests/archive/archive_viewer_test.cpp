// The archive viewer: its door in the administrator's window, Connect with
// its refusals, the filters, Browse, the attachments looked at read-only and
// the clipboard copy. The archive is only ever read.

#include <QClipboard>
#include <QGuiApplication>

#include "admin/ui/frm_admin.h"
#include "archive/archive_view.h"
#include "archive_view_fixture.h"
#include "attachments/ui/frm_attach.h"
#include "host/ui/settings_ui.h"

namespace veltrane::test {
namespace {

class ArchiveViewer : public ArchiveViewTest {
 protected:
  void SetUp() override {
    ArchiveViewTest::SetUp();
    State().LineNumberFormat = "00#";
    MakeArchive(ArchivePath(),
                {{Header("PO0000001", "PURCHASE ORDER", "ACME",
                         {{"OrgReqNum", "RQ0000001"}, {"ClosedBy", "DANA REYES"}, {"ApprovalStatus", "APPROVED"}}),
                  {{{"Desc1", "GASKET"}, {"Qty", "2"}, {"CPU", "100.00"}}},
                  {"DAM"},
                  {{"DRAWING", "/plans/Dam Drawing.pdf", 6}, {"PHOTO", "/plans/gate.png", 2}}},
                 {Header("PO0000002", "PURCHASE ORDER", "O'NEIL",
                         {{"OrgReqNum", ""}, {"ClosedBy", "SAM"}, {"ApprovalStatus", "COMPLETE"}})},
                 {Header("PO0000003", "PURCHASE ORDER", " acme ",
                         {{"OrgReqNum", "RQ0000009"}, {"ClosedBy", "dana reyes"}, {"ApprovalStatus", "COMPLETE"}})},
                 {Header("QT0000004", "QUOTE", "", {{"OrgReqNum", "RQ0000001"}, {"ClosedBy", "SAM"}})}});
  }

  // Shown and connected to the fixture's archive.
  void Open(frmArchiveViewer& w) {
    w.show();
    Connect(w, ArchivePath());
  }
};

TEST_F(ArchiveViewer, TheAdministratorsDoorOpensTheViewerEmpty) {
  InstallAdminForm();
  frmAdmin& admin = AdminForm();
  LoadSettings();
  admin.show();
  ASSERT_TRUE(admin.Command18->isEnabled());
  QPixmap logo(20, 10);
  logo.fill(Qt::red);
  admin.Picture1->setPixmap(logo);
  ui->ExpectModalOf<frmArchiveViewer>([&](frmArchiveViewer& w) {
    w.show();
    EXPECT_EQ(w.parentWidget(), &admin);
    EXPECT_EQ(w.windowTitle(), "Archive Viewer");
    EXPECT_EQ(w.Picture2->pixmap().toImage(), logo.toImage());
    EXPECT_EQ(w.Text2->text(), "");
    EXPECT_EQ(w.Label51->text(), "0");
    EXPECT_EQ(w.lblFilter->text(), "Filter");
    for (QComboBox* box : w.FilterBoxes()) EXPECT_EQ(box->count(), 0);
    // Nothing to look at yet: the attachments and the copy do nothing.
    w.Command13_Click();
    w.Command20_Click();
    return 0;
  });
  admin.Command18->click();
  EXPECT_TRUE(ui->Asked().size() == 1u);
}

TEST_F(ArchiveViewer, ConnectListsEveryItemAndReadsTheFileWithoutChangingIt) {
  const QString before = FileHash(ArchivePath());
  frmArchiveViewer w;
  Open(w);
  EXPECT_EQ(w.Text2->text(), ArchivePath());
  EXPECT_EQ(Rows(w.List1), QStringList({"PO0000001 : ACME", "PO0000002 : O'NEIL", "PO0000003 : acme", "QT0000004 : "}));
  EXPECT_EQ(w.Label51->text(), "4");
  EXPECT_EQ(w.lblFilter->text(), "");
  // The boxes offer each value once, trimmed and in capitals, then "*".
  EXPECT_EQ(Entries(w.cb1), QStringList({"ACME", "O'NEIL", "", "*"}));
  EXPECT_EQ(Entries(w.cb2), QStringList({"RQ0000001", "", "RQ0000009", "*"}));
  EXPECT_EQ(Entries(w.cb3), QStringList({"APPROVED", "COMPLETE", "*"}));
  EXPECT_EQ(Entries(w.cb4), QStringList({"DANA REYES", "SAM", "*"}));
  for (QComboBox* box : w.FilterBoxes()) EXPECT_EQ(box->currentText(), "*");
  EXPECT_FALSE(w.FillingFilters);
  // The first item is selected and shown.
  EXPECT_EQ(w.List1->currentRow(), 0);
  ASSERT_GT(w.List2->count(), 0);
  EXPECT_EQ(w.List2->item(0)->text(), "Purchase Order # : PO0000001");
  EXPECT_TRUE(w.Command13->property("hasAttachments").toBool());
  w.List1->setCurrentRow(1);
  EXPECT_EQ(w.List2->item(0)->text(), "Purchase Order # : PO0000002");
  EXPECT_FALSE(w.Command13->property("hasAttachments").toBool());
  // Read only: not a byte changed, no journal of another mode beside it.
  EXPECT_EQ(FileHash(ArchivePath()), before);
  EXPECT_FALSE(QFileInfo::exists(ArchivePath() + "-wal"));
  EXPECT_FALSE(QFileInfo::exists(ArchivePath() + "-shm"));
}

// The working databases are refused whatever the letter case of their
// names, and under another name through a link; nothing is opened, the
// boxes and the listing keep what they showed.
TEST_F(ArchiveViewer, TheWorkingDatabasesAreRefusedWhateverTheirSpelling) {
  const QString other = tmp_.File("elsewhere");
  QDir().mkpath(other);
  // Files that would read as archives, but carry the working names.
  MakeArchive(QDir(other).filePath("twxmain.mdb"), {{Header("PO0000009", "PURCHASE ORDER", "X")}});
  MakeArchive(QDir(other).filePath("Wxblm.Mdb"), {{Header("PO0000009", "PURCHASE ORDER", "X")}});
  QStringList refused = {MainDbPath(), QDir(DataFolder()).filePath(kSettingsDb), QDir(other).filePath("twxmain.mdb"),
                         QDir(other).filePath("Wxblm.Mdb")};
  if (!OnServer()) {
    const QString link = QDir(other).filePath("LINKED.MDB");
    ASSERT_TRUE(QFile::link(MainDbPath(), link));
    refused << link;
  }
  const QString mainBefore = OnServer() ? QString() : FileHash(MainDbPath());
  frmArchiveViewer w;
  Open(w);
  for (const QString& path : refused) {
    const QString fileBefore = FileHash(path);
    ui->ExpectFile(path);
    w.Command1_Click();
    ui->ExpectMsgBox(MsgResult::OK,
                     "This does not appear to be an ARCHIVE database. Please select an archive database.",
                     "RM237 : Incompatible Format");
    w.Command4_Click();
    EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical) << path.toStdString();
    EXPECT_EQ(Entries(w.cb1), QStringList({"ACME", "O'NEIL", "", "*"})) << path.toStdString();
    EXPECT_EQ(w.Label51->text(), "4") << path.toStdString();
    EXPECT_EQ(FileHash(path), fileBefore) << path.toStdString();
    // Nor is a row read from it: the text shown stays.
    ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM238 : Retrieval Error");
    w.List1->setCurrentRow(w.List1->currentRow() == 2 ? 1 : 2);
    EXPECT_EQ(w.List2->item(0)->text(), "Purchase Order # : PO0000001") << path.toStdString();
    EXPECT_EQ(FileHash(path), fileBefore) << path.toStdString();
  }
  EXPECT_TRUE(Log().contains("ERROR: RM237 : Incompatible Format"));
  if (!OnServer()) { EXPECT_EQ(FileHash(MainDbPath()), mainBefore); }
  EXPECT_TRUE(IsLiveDatabase(QDir(DataFolder()).filePath("TwXmAiN.mDb")));
  EXPECT_FALSE(IsLiveDatabase(ArchivePath()));
}

TEST_F(ArchiveViewer, WhatIsNoArchiveEndsInRm237) {
  const QString text = QDir(DataFolder()).filePath("NOTES.MDB");
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all, just some words that fill a page of text\n");
  }
  const QString noHeader = QDir(DataFolder()).filePath("OTHER.MDB");
  {
    // A database, but of other tables.
    Database db = Database::Open(noHeader, true);
    db.Execute("CREATE TABLE Items (ItemNumber TEXT)");
  }
  Database::CloseConnections();
  frmArchiveViewer w;
  w.show();
  // An empty path box.
  ui->ExpectMsgBox(MsgResult::OK, "This does not appear to be an ARCHIVE database.", "RM237 : Incompatible Format");
  w.Command4_Click();
  for (const QString& path : {text, noHeader, QDir(DataFolder()).filePath("GONE.MDB")}) {
    ui->ExpectFile(path);
    w.Command1_Click();
    ui->ExpectMsgBox(MsgResult::OK, "This does not appear to be an ARCHIVE database.", "RM237 : Incompatible Format");
    w.Command4_Click();
    EXPECT_EQ(w.List1->count(), 0) << path.toStdString();
    EXPECT_EQ(w.Label51->text(), "0") << path.toStdString();
  }
  // A failed Connect leaves the boxes doing nothing until one succeeds.
  EXPECT_TRUE(w.FillingFilters);
  Connect(w, ArchivePath());
  EXPECT_FALSE(w.FillingFilters);
  EXPECT_EQ(w.Label51->text(), "4");
}

TEST_F(ArchiveViewer, TheFiltersNarrowTheListing) {
  frmArchiveViewer w;
  Open(w);
  const struct {
    int box;
    const char* entry;
    QStringList rows;
    const char* clause;
  } steps[] = {
      // A value matches its stored text trimmed, whatever its letter case.
      {0, "ACME", {"PO0000001 : ACME", "PO0000003 : acme"}, "where Supplier = 'ACME'"},
      {2, "COMPLETE", {"PO0000003 : acme"}, "where Supplier = 'ACME' and ApprovalStatus = 'COMPLETE'"},
      {2, "*", {"PO0000001 : ACME", "PO0000003 : acme"}, "where Supplier = 'ACME'"},
      // An apostrophe is part of the value.
      {0, "O'NEIL", {"PO0000002 : O'NEIL"}, "where Supplier = 'O''NEIL'"},
      // The empty entry lists the items without a value.
      {0, "", {"QT0000004 : "}, "where Supplier = ''"},
      {0, "*", {"PO0000001 : ACME", "PO0000002 : O'NEIL", "PO0000003 : acme", "QT0000004 : "}, ""},
      {1, "RQ0000001", {"PO0000001 : ACME", "QT0000004 : "}, "where OrgReqNum = 'RQ0000001'"},
      {3, "DANA REYES", {"PO0000001 : ACME"}, "where OrgReqNum = 'RQ0000001' and ClosedBy = 'DANA REYES'"},
  };
  for (const auto& s : steps) {
    Choose(w.FilterBoxes()[s.box], s.entry);
    EXPECT_EQ(Rows(w.List1), s.rows) << s.clause;
    EXPECT_EQ(w.Label51->text(), QString::number(s.rows.size())) << s.clause;
    EXPECT_EQ(w.lblFilter->text(), s.clause);
    EXPECT_EQ(w.List1->currentRow(), 0) << s.clause;
    EXPECT_EQ(w.List2->item(0)->text().mid(19), ListedItemNumber(s.rows[0])) << s.clause;
  }
  // While the boxes are being filled a choice does nothing.
  w.FillingFilters = true;
  Choose(w.cb4, "SAM");
  EXPECT_EQ(Rows(w.List1), QStringList({"PO0000001 : ACME"}));
}

TEST_F(ArchiveViewer, BrowseTakesOnlyDatabaseFilesAndKeepsTheirSpelling) {
  frmArchiveViewer w;
  Open(w);
  ui->ExpectFile(std::nullopt);
  w.Command1_Click();
  EXPECT_EQ(w.Text2->text(), ArchivePath());
  ui->ExpectFile(QString("/srv/archives/notes.txt"));
  ui->ExpectMsgBox(MsgResult::OK, "Invalid archive file selected.", "Invalid Selection");
  w.Command1_Click();
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical);
  EXPECT_EQ(w.Text2->text(), ArchivePath());
  // Letter case tells files apart here: the path stays as chosen.
  ui->ExpectFile(QString("/srv/archives/Po_Archive_Old.mdb"));
  w.Command1_Click();
  EXPECT_EQ(w.Text2->text(), "/srv/archives/Po_Archive_Old.mdb");
  // The listing stays until Connect.
  EXPECT_EQ(w.Label51->text(), "4");
  // The dialog opens in the data folder, where archives are made.
  bool askedForFile = false;
  for (const AskedPrompt& p : ui->Asked()) {
    if (p.kind != PromptKind::File) continue;
    askedForFile = true;
    EXPECT_EQ(p.title, "Select Archive:");
    EXPECT_TRUE(p.text.startsWith(DataFolder())) << p.text.toStdString();
  }
  EXPECT_TRUE(askedForFile);
}

TEST_F(ArchiveViewer, AttachmentsAreShownReadOnly) {
  frmArchiveViewer w;
  Open(w);
  ui->ExpectModalOf<frmAttach>([](frmAttach& a) {
    a.show();
    EXPECT_TRUE(a.ReadOnly());
    for (QPushButton* b : {a.Command3, a.Command5, a.Command26}) EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(a.TV1->Count(), 2);
    EXPECT_EQ(a.TV1->Node(1)->Text(), AttachmentNodeText({"DRAWING", "/plans/Dam Drawing.pdf", 6}));
    EXPECT_EQ(a.TV1->Node(2)->Text(), AttachmentNodeText({"PHOTO", "/plans/gate.png", 2}));
    // Neither the Delete key nor the handlers behind the hidden buttons
    // change anything.
    a.TV1->SetSelectedItem(a.TV1->Node(1));
    a.TV1_KeyDown(46);
    a.Command3_Click();
    a.Command26_Click();
    EXPECT_EQ(a.TV1->Count(), 2);
    return 0;
  });
  w.Command13_Click();
  // An item without links shows an empty tree.
  w.List1->setCurrentRow(1);
  ui->ExpectModalOf<frmAttach>([](frmAttach& a) {
    a.show();
    EXPECT_EQ(a.TV1->Count(), 0);
    return 0;
  });
  w.Command13_Click();
}

TEST_F(ArchiveViewer, CopyPutsTheShownLinesOnTheClipboard) {
  frmArchiveViewer w;
  Open(w);
  QStringList lines;
  for (int i = 0; i < w.List2->count(); ++i) lines << w.List2->item(i)->text();
  ASSERT_GT(lines.size(), 3);
  ui->ExpectMsgBox(MsgResult::OK, "Information has been copied to your clipboard.", "Success");
  w.Command20_Click();
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Information);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), lines.join("\r\n") + "\r\n");
}

}  // namespace
}  // namespace veltrane::test
