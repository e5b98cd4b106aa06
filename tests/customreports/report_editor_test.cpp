// The report editor: the administrators' list of definitions, their load,
// save, deletion and creation, the windows that belong to it, and its door
// in the administrator window.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSet>

#include "admin/admin_fixture.h"
#include "admin/ui/frm_admin.h"
#include "common/main_db.h"
#include "common/twips.h"
#include "customreports/report_editor_store.h"
#include "customreports/ui/frm_input_box.h"
#include "customreports/ui/frm_output.h"
#include "customreports/ui/frm_rep_edit.h"
#include "customreports/ui/frm_rep_var.h"
#include "customreports/ui/frm_schema.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/ui/frm_data_zoom.h"

namespace veltrane::test {
namespace {

// The one definition present before a test adds its own; its title sorts before the two that SetUp
// adds.
const QString kShipped = "CLOSED PURCHASE ORDERS BY MONTH";

// A key as the user presses it, with the text it types.
void Press(QWidget* w, int key, const QString& text = {}) {
  // sendEvent delivers the event directly and at once, so the widget needs no focus and the effect
  // is there on return.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& text) {
  // For letters and ASCII signs the Qt key code equals the upper-case character, so "i" is sent as
  // Key_I while its text stays "i". Line edits insert the text, not the key.
  for (const QChar ch : text) Press(w, ch.toUpper().unicode(), QString(ch));
}

// Holds the editor over three definitions: the shipped one, one stored in lower case, and one with
// level 7, for which the editor has no option.
class ReportEditor : public AdminTest {
 protected:
  void SetUp() override {
    AdminTest::SetUp();
    Exec("INSERT INTO Reports (RepTitle, RepSQL, MinAccess) VALUES (?, ?, ?)",
         {"open items", "SELECT * FROM Header WHERE Status = ~OPEN~", "1"});
    Exec("INSERT INTO Reports (RepTitle, RepSQL, MinAccess) VALUES (?, ?, ?)", {"ODD LEVEL", "SELECT 1", "7"});
  }
  void TearDown() override {
    // The editor must go before the base class takes down its state; left to the member's own
    // destruction, it would go after TearDown.
    editor.reset();
    AdminTest::TearDown();
  }
  // The reference is good until the next Open or an editor.reset().
  frmRepEdit& Open() {
    editor = std::make_unique<frmRepEdit>();
    editor->show();
    LoadReportEditorList(*editor);
    return *editor;
  }
  // Takes the title as listed, trimmed and in upper case. Changing the current item loads the
  // definition at once and may first ask about unsaved changes, so any message box must be queued
  // before this call. A failed ASSERT leaves just this helper, not the test.
  void Select(const QString& title) {
    const auto found = editor->List1->findItems(title, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << title.toStdString();
    editor->List1->setCurrentItem(found.first());
  }
  // Titles compare without regard to case, so "OPEN ITEMS" finds "open items", but blanks around a
  // stored title must be given. The column is pasted into the query and has to be a real column
  // name.
  QString Stored(const QString& column, const QString& title) {
    return Scalar("SELECT " + column + " FROM Reports WHERE RepTitle = ?", {title}).toString();
  }
  // A log that cannot be opened reads as empty text.
  QString Log() const {
    QFile f(QDir(State().HostLogPath).filePath(kActivityLogFile));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The save button is enabled exactly while there is something to save, so its state tells
  // whether the editor matches the table. Needs an open editor.
  bool Stored() const { return !editor->Command17->isEnabled(); }
  std::unique_ptr<frmRepEdit> editor;
};

TEST_F(ReportEditor, TheAdministratorsDoorOpensTheEditorOnTheFirstDefinition) {
  frmAdmin admin(nullptr);
  admin.show();
  ASSERT_TRUE(admin.Command13->isEnabled());
  // Set in the handler and checked at the end; without it, a window that did not open would skip
  // the checks inside.
  bool seen = false;
  ui->ExpectModalOf<frmRepEdit>([&](frmRepEdit& w) {
    seen = true;
    EXPECT_EQ(w.windowTitle(), "Report Editor");
    QStringList titles;
    for (int i = 0; i < w.List1->count(); ++i) titles << w.List1->item(i)->text();
    // Titles are listed in upper case and sorted, so the stored "open items" comes last.
    EXPECT_EQ(titles, (QStringList{kShipped, "ODD LEVEL", "OPEN ITEMS"}));
    EXPECT_EQ(w.Label4->text(), "3");
    EXPECT_EQ(w.SelectedTitle(), kShipped);
    EXPECT_FALSE(w.Text1->toPlainText().isEmpty());
    EXPECT_FALSE(w.Text1->toPlainText().contains('~'));
    // The options stand for the levels in order: Option1 is 0, Option2 is 1, Option3 is 2.
    EXPECT_TRUE(w.Option1->isChecked());
    EXPECT_FALSE(w.Command17->isEnabled());
    return 0;
  });
  admin.Command13->click();
  EXPECT_TRUE(seen);
}

TEST_F(ReportEditor, ALoadShowsApostrophesAndTheLevelAndDropsUnsavedEditsWhenTold) {
  frmRepEdit& w = Open();
  Select("OPEN ITEMS");
  EXPECT_EQ(w.Text1->toPlainText(), "SELECT * FROM Header WHERE Status = 'OPEN'");
  EXPECT_TRUE(w.Option2->isChecked());
  EXPECT_TRUE(Stored());

  w.Text1->setPlainText("changed");
  EXPECT_FALSE(Stored());
  // A level the editor does not know leaves the option shown before.
  ui->ExpectMsgBox(MsgResult::No, "OPEN ITEMS has changes that are not saved", "Unsaved Changes");
  Select("ODD LEVEL");
  EXPECT_EQ(w.Text1->toPlainText(), "SELECT 1");
  EXPECT_TRUE(w.Option2->isChecked());
  EXPECT_TRUE(Stored());
  // The text comes from the table again: the answer No has dropped "changed" for good and not kept
  // it aside.
  Select("OPEN ITEMS");
  EXPECT_EQ(w.Text1->toPlainText(), "SELECT * FROM Header WHERE Status = 'OPEN'");
}

TEST_F(ReportEditor, ASaveStoresStatementAndLevelTogether) {
  frmRepEdit& w = Open();
  Select("OPEN ITEMS");
  w.Text1->setPlainText("  \nSELECT 'A' & Supplier FROM Header\n  ");
  // The statement and the level are both changed before the one save, which must write the two of
  // them.
  w.Option3->click();
  EXPECT_TRUE(w.Command17->isEnabled());
  w.Command17->click();
  // Spaces go, line breaks stay; apostrophes are stored as "~".
  EXPECT_EQ(Stored("RepSQL", "OPEN ITEMS"), "\nSELECT ~A~ & Supplier FROM Header\n");
  EXPECT_EQ(Stored("MinAccess", "OPEN ITEMS"), "2");
  // After the save the editor shows the text as stored, without the outer spaces, so it again
  // matches the table.
  EXPECT_EQ(w.Text1->toPlainText(), "\nSELECT 'A' & Supplier FROM Header\n");
  EXPECT_TRUE(Stored());
  EXPECT_TRUE(Log().contains("Updated Report: OPEN ITEMS"));
}

// Another administrator deleted the definition while it was shown: the save
// stores nothing and says it failed.
TEST_F(ReportEditor, SavingADefinitionDeletedMeanwhileFails) {
  frmRepEdit& w = Open();
  Select("OPEN ITEMS");
  // Deleted behind the editor's back: its list still shows the title and its text is still loaded.
  Exec("DELETE FROM Reports WHERE RepTitle = ?", {"open items"});
  w.Text1->setPlainText("SELECT 2");
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.\r\n(", "RM129 : Update Failed");
  w.Command17_Click();
  // The save updates an existing row and must not insert one. The LIKE pattern would also find a
  // row put back under a padded title.
  EXPECT_EQ(Count("Reports", "RepTitle LIKE '%OPEN ITEMS%'"), 0);
  EXPECT_FALSE(Log().contains("Updated Report"));
  // The edit stays on screen and still counts as unsaved, so the user's text is not lost with the
  // failed save.
  EXPECT_TRUE(w.Command17->isEnabled());
  EXPECT_EQ(w.Text1->toPlainText(), "SELECT 2");
}

TEST_F(ReportEditor, AFailedSaveNewOrDeleteLeavesTheTableAsItWas) {
  // A picture of the whole main database, so a change in any table after a failure shows up, not
  // just one in Reports.
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  // Repeats the action with a fault at one point after another and calls the second function after
  // each failure. The last pass goes through, which is why the new values can be checked after the
  // loop.
  FaultLoop([&] { SaveReportDefinition("OPEN ITEMS", "SELECT 3", "0"); },
            [&](int n) { EXPECT_EQ(Snapshot(MainDb()), before) << n; });
  EXPECT_EQ(Stored("RepSQL", "OPEN ITEMS"), "SELECT 3");
  EXPECT_EQ(Stored("MinAccess", "OPEN ITEMS"), "0");

  // Each stage needs its own starting picture, because the stage before has changed the table.
  const QString saved = Snapshot(MainDb());
  // Duplicate would mean that a failed attempt had left its row behind for the next one to find.
  FaultLoop([&] { EXPECT_NE(CreateReportDefinition("new one"), NewReport::Duplicate); },
            [&](int n) { EXPECT_EQ(Snapshot(MainDb()), saved) << n; });
  // A new definition starts with a single space as its statement and with level 0.
  EXPECT_EQ(Count("Reports", "RepTitle = 'NEW ONE' AND RepSQL = ' ' AND MinAccess = '0'"), 1);

  const QString created = Snapshot(MainDb());
  FaultLoop([&] { DeleteReportDefinition("NEW ONE"); }, [&](int n) { EXPECT_EQ(Snapshot(MainDb()), created) << n; });
  EXPECT_EQ(Count("Reports", "RepTitle = 'NEW ONE'"), 0);
}

TEST_F(ReportEditor, ANewTitleIsStoredInUpperCaseOnceAndSelected) {
  frmRepEdit& w = Open();
  bool shown = false;
  ui->ExpectModalOf<frmInputBox>([&](frmInputBox& box) {
    shown = true;
    box.show();
    // A name of blanks does nothing; apostrophes and bars never get in.
    box.Text2->setText("   ");
    box.Command2_Click();
    EXPECT_TRUE(box.isVisible());
    box.Text2->clear();
    // Typed key by key, because the window filters what is typed: "it's|spend" loses the
    // apostrophe and the bar and becomes ITSSPEND.
    Type(box.Text2, "it's|spend");
    EXPECT_EQ(box.Text2->text(), "ITSSPEND");
    // Return accepts the window just as its button does; the result is passed on so that the
    // editor sees the acceptance.
    Press(box.Text2, Qt::Key_Return, "\r");
    EXPECT_EQ(box.result(), QDialog::Accepted);
    return box.result();
  });
  w.Command14_Click();
  ASSERT_TRUE(shown);
  EXPECT_EQ(Count("Reports", "RepTitle = 'ITSSPEND' AND RepSQL = ' ' AND MinAccess = '0'"), 1);
  EXPECT_EQ(w.SelectedTitle(), "ITSSPEND");
  EXPECT_EQ(w.Label4->text(), "4");
  // The stored single space is trimmed on loading, so the new definition opens with an empty text.
  EXPECT_EQ(w.Text1->toPlainText(), "");
  EXPECT_TRUE(w.Option1->isChecked());
  EXPECT_TRUE(Stored());
  EXPECT_TRUE(Log().contains("Created Report: ITSSPEND"));

  // The same name again, in mixed case with blanks, is refused.
  ui->ExpectModalOf<frmInputBox>([&](frmInputBox& box) {
    box.show();
    // Set directly, so the text stays in mixed case with its blanks. The duplicate check must trim
    // and upper-case it before comparing.
    box.Text2->setText("  ItsSpend ");
    ui->ExpectMsgBox(MsgResult::OK, "This report already exists. Please enter a different report name.",
                     "Duplicate Report");
    box.Command2_Click();
    // The window stays open with the text untouched so that the user can correct the name; the
    // handler then cancels.
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.Text2->text(), "  ItsSpend ");
    return 0;
  });
  w.Command14_Click();
  EXPECT_EQ(Count("Reports", "RepTitle = 'ITSSPEND'"), 1);
}

TEST_F(ReportEditor, TheDeleteAsksFirstAndTheLastDeletionEmptiesTheEditor) {
  frmRepEdit& w = Open();
  Select("OPEN ITEMS");
  ui->ExpectMsgBox(MsgResult::No, "Are you sure you want to delete report: \r\nOPEN ITEMS?", "Delete Report");
  // The Delete key in the list asks the same.
  Press(w.List1, Qt::Key_Delete);
  EXPECT_EQ(Count("Reports"), 3);

  // The order of the titles does not matter, but each must be selected first, since the deletion
  // acts on the current title. Two boxes follow in turn: the question, then the success.
  for (const QString& title : {QString("OPEN ITEMS"), QString("ODD LEVEL"), kShipped}) {
    Select(title);
    ui->ExpectMsgBox(MsgResult::Yes, title + "?", "Delete Report");
    ui->ExpectMsgBox(MsgResult::OK, "Report successfully deleted.", "Success");
    w.Command13_Click();
    EXPECT_TRUE(Log().contains("Deleted Report: " + title));
  }
  EXPECT_EQ(Count("Reports"), 0);
  // With no title left to select, the count and the text must be cleared too, or the last
  // definition would seem to be still there.
  EXPECT_EQ(w.List1->count(), 0);
  EXPECT_EQ(w.Label4->text(), "0");
  EXPECT_EQ(w.Text1->toPlainText(), "");
}

// Picking another title, making a new one or closing the window with
// changes not saved asks first: Yes saves them, No drops them, Cancel stays.
TEST_F(ReportEditor, UnsavedChangesAreNeverDroppedWithoutAQuestion) {
  frmRepEdit& w = Open();
  Select("OPEN ITEMS");
  w.Text1->setPlainText("SELECT 2");
  ui->ExpectMsgBox(MsgResult::Cancel, "The report OPEN ITEMS has changes that are not saved.", "Unsaved Changes");
  Select("ODD LEVEL");
  // Cancel undoes the move in the list as well: the selection returns to the title whose text is
  // being edited.
  EXPECT_EQ(w.SelectedTitle(), "OPEN ITEMS");
  EXPECT_EQ(w.Text1->toPlainText(), "SELECT 2");
  EXPECT_FALSE(Stored());

  // Yes saves under the old title first and then loads the new one, so both effects are checked:
  // the stored text of OPEN ITEMS and the text shown for ODD LEVEL.
  ui->ExpectMsgBox(MsgResult::Yes, "OPEN ITEMS", "Unsaved Changes");
  Select("ODD LEVEL");
  EXPECT_EQ(Stored("RepSQL", "open items"), "SELECT 2");
  EXPECT_EQ(w.SelectedTitle(), "ODD LEVEL");
  EXPECT_EQ(w.Text1->toPlainText(), "SELECT 1");
  EXPECT_TRUE(Stored());

  w.Text1->setPlainText("SELECT 3");
  ui->ExpectMsgBox(MsgResult::Cancel, "ODD LEVEL", "Unsaved Changes");
  w.Command14_Click();  // a cancelled question shows no new-report window
  ui->ExpectMsgBox(MsgResult::Cancel, "ODD LEVEL", "Unsaved Changes");
  // The close button, the Escape key and close() must all lead to the same question; Cancel keeps
  // the window open.
  w.Command5_Click();
  EXPECT_TRUE(w.isVisible());
  ui->ExpectMsgBox(MsgResult::Cancel, "ODD LEVEL", "Unsaved Changes");
  Press(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  ui->ExpectMsgBox(MsgResult::No, "ODD LEVEL", "Unsaved Changes");
  w.close();
  EXPECT_FALSE(w.isVisible());
  // The answer No closed the window and left the table as it was, without the "SELECT 3".
  EXPECT_EQ(Stored("RepSQL", "ODD LEVEL"), "SELECT 1");
}

// One click on a title loads it once: a definition that cannot be read is
// reported once.
TEST_F(ReportEditor, OneClickLoadsOnce) {
  frmRepEdit& w = Open();
  // Lets the list lay out its items, so that visualItemRect below gives the place where the title
  // is really shown.
  QCoreApplication::processEvents();
  // One attempt is enough here, as the row is gone and further reads would fail the same way.
  State().RetryLimit = 1;
  // The row goes but its title stays in the list, so a click on it must fail to load and show a
  // box that can be counted.
  Exec("DELETE FROM Reports WHERE RepTitle = 'ODD LEVEL'");
  const auto found = w.List1->findItems("ODD LEVEL", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  const QPoint at = w.List1->visualItemRect(found.first()).center();
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM131 : Retrieval Error");
  // An item view receives its mouse events on the viewport, not on the list widget itself.
  QWidget* view = w.List1->viewport();
  QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // The press changes the current item and the release completes the click. Loading on both would
  // report the failure twice.
  QApplication::sendEvent(view, &press);
  QApplication::sendEvent(view, &release);
  EXPECT_EQ(w.SelectedTitle(), "ODD LEVEL");
  // Exactly one box was shown for the whole click. The title is selected even though its
  // definition could not be read.
  EXPECT_EQ(ui->Asked().size(), 1u);
}

// A title stored with blanks around it is listed trimmed; under that title
// it loads, saves, counts as taken and is deleted.
TEST_F(ReportEditor, ATitleStoredWithBlanksAroundItIsLoadedSavedAndDeleted) {
  Exec("INSERT INTO Reports (RepTitle, RepSQL, MinAccess) VALUES (?, ?, ?)", {"  padded ", "SELECT ~x~", "2"});
  frmRepEdit& w = Open();
  Select("PADDED");
  EXPECT_EQ(w.Text1->toPlainText(), "SELECT 'x'");
  EXPECT_TRUE(w.Option3->isChecked());
  w.Text1->setPlainText("SELECT 'y'");
  w.Command17->click();
  // Looked up with its blanks: the save found the row by its trimmed title but left the stored
  // title as it was.
  EXPECT_EQ(Stored("RepSQL", "  padded "), "SELECT ~y~");
  EXPECT_TRUE(Stored());
  EXPECT_EQ(CreateReportDefinition("padded"), NewReport::Duplicate);
  ui->ExpectMsgBox(MsgResult::Yes, "PADDED?", "Delete Report");
  ui->ExpectMsgBox(MsgResult::OK, "Report successfully deleted.", "Success");
  w.Command13_Click();
  EXPECT_EQ(Count("Reports", "RepTitle LIKE '%PADDED%'"), 0);
}

// Another administrator deleted the definition first: the delete removes
// nothing, which is a failure, never "successfully deleted".
TEST_F(ReportEditor, ADeleteThatRemovesNothingIsAFailure) {
  frmRepEdit& w = Open();
  Select("OPEN ITEMS");
  Exec("DELETE FROM Reports WHERE RepTitle = ?", {"open items"});
  ui->ExpectMsgBox(MsgResult::Yes, "OPEN ITEMS?", "Delete Report");
  // The question still comes first, as the editor learns that the row is gone when the delete
  // removes nothing. Saving has its own code, RM129, and loading RM131.
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.\r\n(", "RM130 : Update Failed");
  w.Command13_Click();
  EXPECT_FALSE(Log().contains("Deleted Report"));
  EXPECT_TRUE(Log().contains("ERROR: RM130 : Update Failed"));
}

// The editor's run keeps the output window's own size; only the run list
// sizes it from the main window.
TEST_F(ReportEditor, TheEditorsRunDoesNotSizeTheOutputFromTheMainWindow) {
  State().AutoSizeForms = true;
  frmMain main;
  main.resize(1000, 740);
  // Opened with the main window as its parent, so that the run has a main window whose size it
  // could wrongly take.
  editor = std::make_unique<frmRepEdit>(&main);
  editor->show();
  LoadReportEditorList(*editor);
  Select("OPEN ITEMS");
  QSize shown;
  ui->ExpectModalOf<frmOutput>([&](frmOutput& o) {
    shown = o.size();
    return 0;
  });
  editor->Command4_Click();
  // 600 twips are 40 pixels, so a window sized from the main window would be 960 x 700.
  EXPECT_NE(shown, QSize(1000 - TwipsToPx(600), 740 - TwipsToPx(600)));
  // The main window is a local variable and its parent; it would delete the editor when the test
  // ends, and the unique_ptr would then delete it a second time. The editor must go first.
  editor.reset();
}

TEST_F(ReportEditor, TheRunTakesTheStoredDefinitionOnly) {
  frmRepEdit& w = Open();
  Select("OPEN ITEMS");
  EXPECT_TRUE(w.Command4->isEnabled());
  // An edit not yet saved is not what runs: the button waits for the save.
  w.Text1->setPlainText("SELECT ItemNumber FROM Header WHERE Status = ~OPEN~");
  EXPECT_FALSE(w.Command4->isEnabled());
  w.Command17->click();
  ASSERT_TRUE(w.Command4->isEnabled());
  QString caption, heading;
  ui->ExpectModalOf<frmOutput>([&](frmOutput& o) {
    o.show();
    caption = o.windowTitle();
    // Row 0 holds the headings and column 0 is fixed, so this is the heading of the first field,
    // the one the newly saved statement selects.
    heading = o.MFG1->TextMatrix(0, 1);
    return 0;
  });
  w.Command4->click();
  EXPECT_EQ(caption, "Report (Output) - OPEN ITEMS");
  EXPECT_EQ(heading, "ItemNumber");
}

TEST_F(ReportEditor, TheZoomWritesBackAndTheVariablesAndFieldsAreListed) {
  frmRepEdit& w = Open();
  Select("OPEN ITEMS");
  ui->ExpectModalOf<frmDataZoom>([&](frmDataZoom& zoom) {
    EXPECT_FALSE(zoom.Text1->isReadOnly());
    // The zoom window is not shown in this handler, so isVisible() would be false anyway;
    // isHidden() tells whether the button itself was hidden.
    EXPECT_FALSE(zoom.Command17->isHidden());
    EXPECT_EQ(zoom.Text1->toPlainText(), w.Text1->toPlainText());
    zoom.Text1->setPlainText("SELECT 9");
    zoom.Command17_Click();
    // Returning 1 accepts the zoom, and its text then replaces the editor's. It is an ordinary
    // edit that still has to be saved.
    return 1;
  });
  w.Label2_Click();
  EXPECT_EQ(w.Text1->toPlainText(), "SELECT 9");
  EXPECT_FALSE(Stored());

  ui->ExpectModalOf<frmRepVar>([&](frmRepVar& vars) {
    const QStringList lines = vars.Text1->toPlainText().split("\n");
    // One variable to a line, and the label must give the same count.
    EXPECT_EQ(lines.size(), 16);
    EXPECT_EQ(lines.first(), "_!DF_ = Current Date Format");
    EXPECT_EQ(lines.last(), "{INPUT} = Data Input");
    EXPECT_TRUE(vars.Text1->isReadOnly());
    EXPECT_EQ(vars.Label20->text(), "16");
    return 0;
  });
  w.Command2_Click();

  ui->ExpectModalOf<frmSchema>([&](frmSchema& schema) {
    schema.show();
    EXPECT_EQ(schema.windowTitle(), "Report Fields");
    EXPECT_EQ(schema.List1->count(), 87);
    // Stops here when the count is wrong, because item() returns null for a row that does not
    // exist and the checks below would crash.
    if (schema.List1->count() != 87) return 0;
    // Spot checks at fixed places in the list, from its first entry to its last. Adding or moving
    // a field shifts these numbers and the total of 87.
    EXPECT_EQ(schema.List1->item(0)->text(), "[assoc] - ItemNumber (T50)\tItem number");
    EXPECT_EQ(schema.List1->item(7)->text(), "[defglobal] - AttachPath (T255)\tGlobal Attachment path");
    EXPECT_EQ(schema.List1->item(18)->text(), "[details] - RQty (T50)\tReceived quantity");
    EXPECT_EQ(schema.List1->item(64)->text(), "[Header] - DateNeeded (T10)\tDate needed");
    EXPECT_EQ(schema.List1->item(86)->text(), "[Header] - PTY (T1)\tPriority");
    Press(&schema, Qt::Key_Escape);
    EXPECT_FALSE(schema.isVisible());
    return 0;
  });
  w.Command1_Click();
}

// Every field the dictionary lists is a column a query can name, listed
// once, under the name the query must write.
TEST_F(ReportEditor, TheFieldDictionaryNamesRealColumnsOnce) {
  // Captures the table and the column of an entry and requires a type and a description:
  // "[details] - RQty (T50)" followed by a tab and text gives details and RQty.
  static const QRegularExpression entry(R"(^\[(\w+)\] - (\S+) \((T\d+|I)\)\t\S)");
  Database db = OpenMainDb();
  QSet<QString> seen;
  for (const QString& line : ReportFieldEntries()) {
    const auto m = entry.match(line);
    // An ASSERT, as an entry that does not match has no table or column to look up.
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    // Upper-cased so that the same column written in two cases counts as listed twice: both give
    // DETAILS.RQTY.
    const QString key = (m.captured(1) + "." + m.captured(2)).toUpper();
    EXPECT_FALSE(seen.contains(key)) << "listed twice: " << line.toStdString();
    seen.insert(key);
    // Asks the database itself for the table's columns, so a column renamed in the schema but not
    // in the dictionary is found here.
    EXPECT_TRUE(db.ColumnNames(m.captured(1)).contains(m.captured(2), Qt::CaseInsensitive))
        << "no such column: " << line.toStdString();
  }
}

}  // namespace
}  // namespace veltrane::test
