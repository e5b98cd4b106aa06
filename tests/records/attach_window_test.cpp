/*
 * Drives the attachment windows for an item, the global list and supplier defaults through their
 * click and key handlers, then compares the tree with the stored rows. Answers to file choosers,
 * title prompts and message boxes are queued on ui before the click that needs them, in the order
 * the handler asks. The item and global windows gather edits in the tree and write them on
 * Command26_Click, while the supplier window writes as soon as an attachment is added or removed.
 * Switches in State() have to be set before the handler that depends on them runs.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>

#include "attachments/attachment_links.h"
#include "attachments/ui/attach_links_ui.h"
#include "attachments/ui/frm_attach.h"
#include "attachments/ui/frm_attach_assoc.h"
#include "attachments/ui/frm_attach_global.h"
#include "attachments/ui/frm_attach_name.h"
#include "editor/ui/attachment_ui.h"
#include "platform/platform_databases.h"
#include "records_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class AttachWindow : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    // A QApplication has to exist before the first widget is built, and the tests build their
    // windows directly.
    EnsureQtApp();
  }
  // The prompt answered with `typed`; accepted unless the prompt refuses it,
  // in which case it is cancelled (the refusal's message must be expected).
  void AnswerTitle(const QString& typed) {
    // `typed` is captured by value because the lambda runs later, inside Command5_Click, when the
    // caller's string may already be gone.
    ui->ExpectModalOf<frmAttachName>([typed](frmAttachName& w) {
      w.Text2->setText(typed);
      w.Command26_Click();
      if (w.result() != QDialog::Accepted) w.Command2_Click();
      return w.result();
    });
  }
  // Nodes count from 1, so the loop includes Count(). A node comes out as its text followed by the
  // picture name, such as "[PDF]".
  QStringList Nodes(const TreeView& tree) {
    QStringList out;
    for (int i = 1; i <= tree.Count(); ++i) out << tree.Node(i)->Text() + " [" + tree.Node(i)->Image() + "]";
    return out;
  }
  // Renders a row as title=path#picture, for example "QUOTE=/q.pdf#6". Rowid order makes the
  // comparison cover the order of writing too. `where` is pasted into the SQL, so values go
  // through `params`.
  QString Links(const QString& table, const QString& where = QString(), const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(MainDb());
    Recordset rs = db.Query(
        "SELECT * FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where) + " ORDER BY rowid", params);
    QStringList out;
    while (rs.Next()) out << rs.Field("AttachTitle") + "=" + rs.Field("AttachPath") + "#" + rs.Field("AttachPic");
    return out.join(" | ");
  }
};

// Stands between title and path in a node's text. The title prompt refuses a title that holds this
// dot character.
const QString kSep = QStringLiteral(" \u00B7 \u00B7 ");

}  // namespace

TEST_F(AttachWindow, AddRemoveAndSaveRoundTrip) {
  AddItem("PURCHASE ORDER", "PO0000001");
  AddAttachment("PO0000001", "QUOTE", "/srv/Quotes/Q1.pdf", 6);
  AddAttachment("PO0000001", "OLD", "/old.txt", 4);
  frmAttach w;
  // The blanks around the number are deliberate: the stored rows carry it without them and must
  // still be found.
  LoadAttachmentTree(w, " PO0000001 ");

  // Command5_Click asks for the file first and the title second, so the answers are queued in that
  // order.
  ui->ExpectFile(QString("/home/Dana/Plans/Bob's Plan.docx"));
  AnswerTitle("bob's plan");
  w.Command5_Click();
  ASSERT_EQ(w.TV1->Count(), 3);
  // The title is upper-cased and its apostrophe becomes a back-quote, while the path keeps both
  // its case and its apostrophe.
  EXPECT_EQ(w.TV1->Node(3)->Text(), "BOB`S PLAN" + kSep + "/home/Dana/Plans/Bob's Plan.docx");
  EXPECT_EQ(w.TV1->Node(3)->Image(), "Word");

  // The same title again, in any case, is refused; the prompt is cancelled.
  ui->ExpectFile(QString("/tmp/other.pdf"));
  ui->ExpectModalOf<frmAttachName>([this](frmAttachName& p) {
    p.Text2->setText("Bob's Plan");
    // Queued inside the prompt's handler because the refusal is raised while the prompt is still
    // open.
    ui->ExpectMsgBox(MsgResult::OK, "This item already exists!", "Duplicate Found");
    p.Command26_Click();
    EXPECT_NE(p.result(), QDialog::Accepted);
    p.Command2_Click();
    return 0;
  });
  w.Command5_Click();
  EXPECT_EQ(w.TV1->Count(), 3);

  // Node 2 is OLD, so QUOTE and the new plan stay in the tree.
  w.TV1->SetSelectedItem(w.TV1->Node(2));
  w.TV1_KeyDown(46);  // Delete key
  ASSERT_EQ(w.TV1->Count(), 2);
  // These two rows are still QUOTE and OLD; the count equals the tree's only because one link was
  // added and one removed.
  EXPECT_EQ(Count("Attach"), 2);  // nothing written before the save

  std::vector<bool> saved;
  // Saved reports whether links remain. Collecting the values also shows how often it fired, so a
  // repeated signal fails the size check.
  QObject::connect(&w, &frmAttach::Saved, [&](bool has) { saved.push_back(has); });
  ui->ExpectMsgBox(MsgResult::OK, "Attachments have been successfully updated.", "Success");
  w.Command26_Click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0]);
  // OLD is gone from the table and the new link follows QUOTE; the .docx ending gave it picture 8.
  EXPECT_EQ(Links("Attach", "ItemNumber = ?", {"PO0000001"}),
            "QUOTE=/srv/Quotes/Q1.pdf#6 | BOB`S PLAN=/home/Dana/Plans/Bob's Plan.docx#8");

  frmAttach again;
  LoadAttachmentTree(again, "PO0000001");
  // A second window loaded from the stored rows must show the same texts, pictures and order as
  // the one that saved them.
  EXPECT_EQ(Nodes(*again.TV1), Nodes(*w.TV1));
}

TEST_F(AttachWindow, SavingAnEmptyTreeDeletesTheItemsLinks) {
  AddItem("PURCHASE ORDER", "PO0000001");
  AddAttachment("PO0000001", "QUOTE", "/q.pdf", 6);
  // Suppresses the success message that Command26_Click otherwise shows, which is why none is
  // queued here.
  State().BypassConfirmations = true;
  frmAttach w;
  LoadAttachmentTree(w, "PO0000001");
  w.TV1->SetSelectedItem(w.TV1->Node(1));
  w.Command3_Click();
  std::vector<bool> saved;
  QObject::connect(&w, &frmAttach::Saved, [&](bool has) { saved.push_back(has); });
  w.Command26_Click();
  ASSERT_EQ(saved.size(), 1u);
  // Saved still fires when the last link is deleted, but carries false.
  EXPECT_FALSE(saved[0]);
  EXPECT_EQ(Count("Attach"), 0);
  EXPECT_TRUE(ui->Asked().empty());  // quiet mode: no confirmation
}

TEST_F(AttachWindow, CancellingOrABlankOrInvalidTitleAddsNothing) {
  frmAttach w;
  // No value means the chooser was cancelled. A returned "*.*" is the proposed pattern and counts
  // as a cancel too, so no title prompt is queued for either.
  ui->ExpectFile(std::nullopt);
  w.Command5_Click();
  ui->ExpectFile(QString("*.*"));
  w.Command5_Click();
  ui->ExpectFile(QString("/a.pdf"));
  ui->ExpectModalOf<frmAttachName>([this](frmAttachName& p) {
    p.Text2->setText("   ");
    p.Command26_Click();  // stays open, no message
    EXPECT_NE(p.result(), QDialog::Accepted);
    // The title would be acceptable but for the middle dot, and unlike a blank title it is refused
    // with a message.
    p.Text2->setText(QString("A") + QChar(0x00B7) + "B");
    ui->ExpectMsgBox(MsgResult::OK, "Invalid character has been used.", "Invalid Character");
    p.Command26_Click();
    EXPECT_NE(p.result(), QDialog::Accepted);
    p.Command2_Click();
    return 0;
  });
  w.Command5_Click();
  EXPECT_EQ(w.TV1->Count(), 0);
  // The text typed into the cancelled prompt must not remain as the new title.
  EXPECT_TRUE(NewAttachmentTitle().isEmpty());
}

TEST_F(AttachWindow, DeleteKeyWorksOnlyWhereRemovingIsOffered) {
  AddAttachment("PO0000001", "A", "/a.pdf", 6);
  const struct {
    const char* mode;
    bool hidden, enabled;
    int left;
  } cases[] = {{"editing", false, true, 0}, {"closed item", false, false, 1}, {"viewing", true, true, 1}};
  // The window is never saved, so the stored row is there again for the next mode.
  for (const auto& c : cases) {
    frmAttach w;
    LoadAttachmentTree(w, "PO0000001");
    // The window is not shown, so Qt reports isVisible() as false even for the button in the first
    // case. The key handler therefore has to go by the button's own hidden flag. The third case
    // shows that being enabled is not enough.
    w.Command3->setHidden(c.hidden);
    w.Command3->setEnabled(c.enabled);
    w.TV1->SetSelectedItem(w.TV1->Node(1));
    w.TV1_KeyDown(46);
    EXPECT_EQ(w.TV1->Count(), c.left) << c.mode;
    w.TV1_KeyDown(8);  // any other key does nothing
    EXPECT_EQ(w.TV1->Count(), c.left) << c.mode;
  }
}

TEST_F(AttachWindow, OpeningHandsTheFileItselfToTheDesktop) {
  // Blanks, an apostrophe and a semicolon would each mean something to a command line; the opener
  // must receive the path as one unchanged string.
  const QString path = tmp_.Path() + "/Bob's Plan; rm -rf.PDF";
  {
    QFile f(path);
    // The file has to exist, because a missing one is reported without the opener being called, as
    // GONE shows below.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QStringList opened;
  SetAttachmentFileOpener([&](const QString& p) {
    opened << p;
    return true;
  });
  AddAttachment("PO0000001", "PLAN", path, 6);
  AddAttachment("PO0000001", "GONE", tmp_.Path() + "/gone.pdf", 6);
  frmAttach w;
  LoadAttachmentTree(w, "PO0000001");
  w.Command3->hide();  // viewing mode opens files too
  w.TV1_DblClick();    // no selection: nothing
  w.TV1->SetSelectedItem(w.TV1->Node(1));
  w.TV1_DblClick();
  EXPECT_EQ(opened, QStringList({path}));
  w.TV1->SetSelectedItem(w.TV1->Node(2));
  ui->ExpectMsgBox(MsgResult::OK, "No associated application found for this type of file.", "Failed Execution");
  w.TV1_DblClick();
  // Still one entry: the missing file never reached the opener.
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical);
}

TEST_F(AttachWindow, GlobalListIsLoadedEditedAndSaved) {
  Exec("INSERT INTO DefGlobal (AttachTitle, AttachPath, AttachPic) VALUES ('TERMS', '/Terms.pdf', 6)");
  // The window fills its tree while it is built, so the row has to be inserted first.
  frmAttachGlobal w;
  EXPECT_EQ(w.windowTitle(), "Global Attachments");
  EXPECT_EQ(Nodes(*w.TV1), QStringList({"TERMS" + kSep + "/Terms.pdf [PDF]"}));
  // The proposed kinds coming back mean the dialog was cancelled.
  ui->ExpectFile(QString("*.DOC;*.DOCX;*.XLS;*.XLSX;*.PDF;*.VSD"));
  w.Command5_Click();
  ui->ExpectFile(QString("/site/Map.vsd"));
  AnswerTitle("site map");
  w.Command5_Click();
  ui->ExpectFile(QString("/other.pdf"));
  ui->ExpectModalOf<frmAttachName>([this](frmAttachName& p) {
    p.Text2->setText("terms");
    ui->ExpectMsgBox(MsgResult::OK, "This item already exists!");
    p.Command26_Click();
    p.Command2_Click();
    return 0;
  });
  w.Command5_Click();
  ui->ExpectMsgBox(MsgResult::OK, "Attachments have been successfully updated.", "Success");
  w.Command26_Click();
  // Titles are stored in upper case and paths as chosen; the .vsd ending gives picture 5.
  EXPECT_EQ(Links("DefGlobal"), "TERMS=/Terms.pdf#6 | SITE MAP=/site/Map.vsd#5");
  EXPECT_EQ(Count("Attach"), 0);
}

TEST_F(AttachWindow, SupplierDefaultsWindow) {
  AddItem("PURCHASE ORDER", "PO0000001", {{"Supplier", "ZETA"}});
  // The item holds the supplier as typed, while the defaults table below holds the upper-case,
  // back-quoted form; the list has to bring both together.
  AddItem("PURCHASE ORDER", "PO0000002", {{"Supplier", "o'neil supply"}});
  Exec(
      "INSERT INTO DefAttach (Supplier, AttachTitle, AttachPath, AttachPic) VALUES ('O`NEIL SUPPLY', 'TERMS', "
      "'/Terms.pdf', 6)");
  // The contacts add-in's active companies join the list once each.
  const QString contacts = tmp_.Path() + "/contacts";
  QDir().mkpath(contacts);
  platform::CreateContactsDataDatabase(QDir(contacts).filePath("tMatrix.mdb"));
  {
    Database db = Database::OpenSeparate(QDir(contacts).filePath("tMatrix.mdb"));
    // Zeta repeats an item's supplier in another case, Acme's Pumps is known only here, and Gone
    // Ltd is inactive. With the two item suppliers that leaves three names.
    for (const char* company : {"Zeta", "Acme's Pumps", "Gone Ltd"}) {
      db.Execute("INSERT INTO Listing (Company_Name, Category) VALUES (?, ?)",
                 {company, QString(company) == "Gone Ltd" ? "INACTIVE" : "SUPPLIER"});
    }
  }
  State().ContactsDataPath = contacts;
  frmAttachAssoc w;
  w.show();
  ASSERT_EQ(w.List1->count(), 3);
  EXPECT_EQ(w.List1->item(0)->text(), "ACME`S PUMPS");
  // Selecting a row loads that supplier's defaults into the tree.
  w.List1->setCurrentRow(1);
  EXPECT_EQ(w.List1->item(1)->text(), "O`NEIL SUPPLY");
  EXPECT_EQ(w.SelectedSupplier(), "O`NEIL SUPPLY");
  EXPECT_EQ(Nodes(*w.TV1), QStringList({"TERMS" + kSep + "/Terms.pdf [PDF]"}));
  EXPECT_TRUE(w.SupplierListed("ZETA"));
  // The lookup is exact about case, so callers have to pass the name as the list shows it.
  EXPECT_FALSE(w.SupplierListed("zeta"));

  // A title the supplier already has (typed into another tree) is refused
  // and the prompt asks again for the same file.
  w.TV1->Clear();
  ui->ExpectFile(QString("/Docs/Price List.xlsx"));
  AnswerTitle("terms");
  ui->ExpectMsgBox(MsgResult::OK, "This attachment name already exists for this supplier.", "Invalid Name");
  AnswerTitle("prices");
  w.Command5_Click();
  EXPECT_EQ(Links("DefAttach", "Supplier = ?", {"O`NEIL SUPPLY"}),
            "TERMS=/Terms.pdf#6 | PRICES=/Docs/Price List.xlsx#7");

  // To all: asked first (No adds nothing), refused while any supplier has it.
  w.List1->setCurrentRow(2);
  // Row 2 is ZETA, which has no defaults yet, so the previous supplier's nodes must disappear.
  EXPECT_EQ(w.TV1->Count(), 0);
  ui->ExpectMsgBox(MsgResult::No, "add an attachment to ALL suppliers?", "Confirmation");
  w.Command1_Click();
  ui->ExpectMsgBox(MsgResult::Yes, "ALL suppliers?");
  ui->ExpectFile(QString("/Safety.doc"));
  // Only O`NEIL SUPPLY has PRICES, and that is enough to refuse the title for the whole list.
  AnswerTitle("prices");
  ui->ExpectMsgBox(MsgResult::OK, "This attachment name already exists for a supplier.", "Invalid Name");
  AnswerTitle("safety");
  ui->ExpectMsgBox(MsgResult::OK, "Attachment has been successfully added to all suppliers.", "Success");
  w.Command1_Click();
  // One row per listed supplier, including ACME`S PUMPS, which has no item.
  EXPECT_EQ(Count("DefAttach", "AttachTitle = 'SAFETY'"), 3);

  // Removing from all suppliers, then from one.
  EXPECT_EQ(Nodes(*w.TV1), QStringList({"SAFETY" + kSep + "/Safety.doc [Word]"}));
  w.TV1->SetSelectedItem(w.TV1->Node(1));
  ui->ExpectMsgBox(MsgResult::Yes, "delete this attachment from ALL suppliers?", "Delete Attachment?");
  ui->ExpectMsgBox(MsgResult::OK, "Attachment successfully deleted from all suppliers.", "Confirmation");
  w.Command2_Click();
  EXPECT_EQ(Count("DefAttach", "AttachTitle = 'SAFETY'"), 0);
  w.List1->setCurrentRow(1);
  // O`NEIL SUPPLY's first node is TERMS, so PRICES is what remains in both the table and the tree.
  w.TV1->SetSelectedItem(w.TV1->Node(1));
  State().BypassConfirmations = true;  // quiet: no question, no confirmation
  w.Command3_Click();
  EXPECT_EQ(Links("DefAttach"), "PRICES=/Docs/Price List.xlsx#7");
  EXPECT_EQ(w.TV1->Count(), 1);
}

TEST_F(AttachWindow, TheSwitchIsStoredOnlyByTheUsersClick) {
  State().BypassAttachAssociations = true;
  frmAttachAssoc w;
  w.Check1->setChecked(State().BypassAttachAssociations.On());
  w.Check1_Click();  // not shown yet: nothing stored
  EXPECT_TRUE(State().BypassAttachAssociations.On());
  w.show();
  // click() toggles the box and emits clicked, as a user would; setChecked() above does not emit
  // it. A ticked box means the bypass is on.
  w.Check1->click();  // unticks
  EXPECT_FALSE(State().BypassAttachAssociations.On());
  // The switch is kept in the settings database, apart from the attachment tables.
  Database settings = Database::OpenSeparate(QDir(DataFolder()).filePath("WXBLM.MDB"));
  EXPECT_EQ(settings.Scalar("SELECT Value FROM eKeys WHERE Variable = 'ATTACHASSOC'").toString(), "0");
  w.Check1->click();
  EXPECT_TRUE(State().BypassAttachAssociations.On());
  EXPECT_EQ(settings.Scalar("SELECT Value FROM eKeys WHERE Variable = 'ATTACHASSOC'").toString(), "1");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(AttachWindow, AFailedSaveIsReportedAndKeepsTheWindowOpen) {
  AddAttachment("PO0000001", "QUOTE", "/q.pdf", 6);
  frmAttach w;
  LoadAttachmentTree(w, "PO0000001");
  std::vector<bool> saved;
  QObject::connect(&w, &frmAttach::Saved, [&](bool has) { saved.push_back(has); });
  faults::FailAt(2, faults::Kind::Statement);  // the first insert, after the delete
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.", "RM112 : Update Failed");
  w.Command26_Click();
  // Confirms that the fault really struck, since otherwise the checks below would prove little.
  EXPECT_TRUE(faults::Fired());
  EXPECT_TRUE(saved.empty());
  EXPECT_NE(w.result(), QDialog::Accepted);
  EXPECT_EQ(w.TV1->Count(), 1);
  // The delete had already run when the insert failed, so the old link is here only because both
  // were undone together.
  EXPECT_EQ(Links("Attach"), "QUOTE=/q.pdf#6");
}

TEST_F(AttachWindow, TheDeleteKeyRemovesInTheItemWindowOnly) {
  AddItem("PURCHASE ORDER", "PO0000001", {{"Supplier", "ACME"}});
  Exec("INSERT INTO DefAttach (Supplier, AttachTitle, AttachPath, AttachPic) VALUES ('ACME', 'TERMS', '/t.pdf', 6)");
  AddAttachment("PO0000001", "QUOTE", "/q.pdf", 6);
  // Sends a real key event instead of calling TV1_KeyDown, so the route from the widget to the
  // handler is tested too. sendEvent delivers before it returns, so the event can live on the
  // stack.
  auto pressDelete = [](TreeView* tree) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(tree, &press);
  };
  frmAttach item;
  LoadAttachmentTree(item, "PO0000001");
  item.TV1->SetSelectedItem(item.TV1->Node(1));
  pressDelete(item.TV1);
  EXPECT_EQ(item.TV1->Count(), 0);

  frmAttachAssoc defaults;
  // The first supplier's defaults are loaded without show(); the assertion makes sure there is
  // something to delete.
  ASSERT_EQ(defaults.TV1->Count(), 1);
  defaults.TV1->SetSelectedItem(defaults.TV1->Node(1));
  pressDelete(defaults.TV1);
  EXPECT_EQ(defaults.TV1->Count(), 1);
  // In this window a removal goes straight to the table, so an accidental key press would cost
  // stored data.
  EXPECT_EQ(Count("DefAttach"), 1);
  EXPECT_TRUE(ui->Asked().empty());
}
