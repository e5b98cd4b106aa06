/*
 * Drives the record editor and the windows it opens as a user would, by key presses, clicks and
 * pastes, then checks both the widgets and the stored rows. A test seeds rows and the shared
 * State(), builds an editor, queues what should appear with the ui object, and only then triggers
 * the action. The queued handler runs while the modal window is up, works that window, and returns
 * the dialog result that the editor goes on with. Expectations must therefore be queued before the
 * click that needs them, and settings that Form_Load reads must be in State() before the editor is
 * opened.
 */
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>

#include "attachments/ui/frm_attach.h"
#include "attachments/ui/frm_attach_name.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/twips.h"
#include "editor/ui/frm_add.h"
#include "editor/ui/frm_add_copy_to_clip.h"
#include "editor/ui/frm_address.h"
#include "editor/ui/frm_associations.h"
#include "editor/ui/frm_cust_number.h"
#include "editor/ui/frm_lookup.h"
#include "editor/ui/frm_notes.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/host_calendar.h"
#include "platform/platform_databases.h"
#include "platform/ui/frm_data_zoom.h"
#include "records/item_numbering.h"
#include "records_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Fixture for the editor's child windows. On top of the records database it keeps a maintenance
// database in the test's temporary folder, which is where the project list comes from.
class EditorWindows : public RecordsTest {
 protected:
  // The base set-up goes first because the temporary path and State() are used right after it, and
  // the Qt application must exist before a test builds its first widget. The two counters fix the
  // numbers the tests expect: a new purchase order is proposed as PO0000020 and a requisition as
  // RQ0000010.
  void SetUp() override {
    RecordsTest::SetUp();
    EnsureQtApp();
    State().UserAccessLevel = "2";
    maintenance = tmp_.Path() + "/maint";
    platform::CreateMaintenanceDatabase(QDir(maintenance).filePath(kMaintenanceDb));
    State().MaintenanceDataPath = maintenance;
    SetCounter("ReqCounter", "10");
    SetCounter("POCounter", "20");
  }
  // Opens an editor the way the program does: the mode goes into State() first, because the form
  // reads it from there, and Form_Load is called by hand since nothing is shown here. Mode 0 is a
  // new item; mode 3 copies the item whose number stands in the main window, so it needs a main
  // window passed in. The caller owns the editor.
  std::unique_ptr<frmAdd> Open(int mode, frmMain* main = nullptr) {
    State().EditorMode = mode;
    auto editor = std::make_unique<frmAdd>(main);
    editor->Form_Load();
    return editor;
  }
  // Writes through a connection of its own, which closes when the function returns, so the rows
  // are in place before an editor or association window reads the list. Call it before opening
  // that window.
  void AddProjects(const QStringList& names) {
    Database db = Database::OpenSeparate(QDir(maintenance).filePath(kMaintenanceDb));
    for (const QString& n : names) db.Execute("INSERT INTO Projects (PrjName) VALUES (?)", {n});
  }
  // Delivers a key press straight to the widget and returns once it has been handled, so the next
  // line can check the effect. The target needs no focus for this. Pass the text as well when the
  // key should type something; no release event is sent.
  static void Press(QWidget* target, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
  }
  // Finds a grid row by the exact, case-sensitive text of its first column. The search starts at 1
  // because row 0 holds the heading; -1 means the value is not listed.
  static int RowOf(const FlexGrid* grid, const QString& value) {
    for (int r = 1; r < grid->Rows(); ++r) {
      if (grid->TextMatrix(r, 0) == value) return r;
    }
    return -1;
  }
  QString maintenance;
};

}  // namespace

// --- The look-up window ------------------------------------------------------------

TEST_F(EditorWindows, TheLookUpWindowOpensCountedWithAWideColumnAndAPickFillsTheBox) {
  // One term is stored in lower case on purpose: the grid shows it as stored, while the editor's
  // box shows it in capitals.
  Exec("INSERT INTO LPmtTerms (LPmtTerms) VALUES ('net 30'), ('COD'), ('NET 10'), ('PREPAID'), ('2/10 NET 30')");
  auto e = Open(0);
  e->cboPaymentTerms->setCurrentIndex(e->cboPaymentTerms->findText("COD"));
  // The handler runs inside Command10_Click below, while the look-up window is open, so the checks
  // on State() see what the editor handed over for this list.
  ui->ExpectModalOf<frmLookup>([&](frmLookup& w) {
    EXPECT_EQ(w.windowTitle(), "Lookup Table");
    EXPECT_EQ(w.size(), QSize(TwipsToPx(6495), TwipsToPx(6705)));
    EXPECT_EQ(w.Label20->text(), "5");  // read "0" when the window opened
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 0), "LPmtTerms");
    // The width is held in pixels, so it does not come back exactly. At 15 twips a pixel, 8500
    // twips is 566.67 pixels, which reads back as 8490 or 8505, both within the tolerance.
    EXPECT_NEAR(w.MSFlexGrid1->ColWidth(0), 8500, 15);  // whole pixels
    EXPECT_EQ(w.Label2->text(), "Enter new Payment Terms:");
    EXPECT_EQ(w.Text1->maxLength(), 50);
    EXPECT_EQ(State().LookupCode, "PT");
    EXPECT_EQ(State().LookupPreviousText, "COD");
    // The row is found by its value, so the test does not depend on how the grid sorts mixed case.
    w.MSFlexGrid1->SetRow(RowOf(w.MSFlexGrid1, "net 30"));
    w.MSFlexGrid1->SetCol(0);
    Press(w.MSFlexGrid1, Qt::Key_Return, "\r");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    return w.result();
  });
  e->Command10_Click();
  // The picked value keeps the stored spelling, and the box still has to find its own entry for
  // it: "net 30" selects "NET 30".
  EXPECT_EQ(State().LookupPickedValue, "net 30");
  EXPECT_EQ(e->cboPaymentTerms->currentText(), "NET 30");

  // Closed without a pick: the box keeps what it showed.
  ui->ExpectModalOf<frmLookup>([&](frmLookup& w) {
    w.Command1->click();
    return 0;
  });
  e->Command10_Click();
  EXPECT_EQ(e->cboPaymentTerms->currentText(), "NET 30");
}

// Covers the add panel from both ends: a new value raises the count from 2 to 3 and reaches the
// editor's list, while a duplicate leaves the count at 3. The editor's own choice, AIR, must
// survive the list being filled again.
TEST_F(EditorWindows, AddingStoresCapitalsKeepsTheBoxsEntryAndRefusesADuplicate) {
  Exec("INSERT INTO LShipMethod (ShipMthd) VALUES ('GROUND'), ('AIR')");
  auto e = Open(0);
  e->cboShippingMethods->setCurrentIndex(e->cboShippingMethods->findText("AIR"));
  ui->ExpectModalOf<frmLookup>([&](frmLookup& w) {
    EXPECT_EQ(w.Label20->text(), "2");
    w.Command14->click();
    EXPECT_TRUE(w.Picture2->isVisibleTo(&w));
    EXPECT_FALSE(w.Command1->isEnabled());
    w.Text1->setText("next day");
    // Queued before Command16 is clicked, because the message box comes up during that click.
    ui->ExpectMsgBox(MsgResult::OK, "Shipping Method has been added successfully.", "Success");
    w.Command16->click();
    EXPECT_FALSE(w.Picture2->isVisibleTo(&w));
    EXPECT_EQ(w.Label20->text(), "3");

    // A duplicate in any case: refused, the panel stays with the text.
    w.Command14->click();
    // The stored value is GROUND. The typed text is turned into capitals before it is compared,
    // which is why the box reads "GROUND" after the refusal.
    w.Text1->setText("ground");
    ui->ExpectMsgBox(MsgResult::OK, "Shipping Method already exists!", "Duplicate Field");
    w.Command16->click();
    EXPECT_TRUE(w.Picture2->isVisibleTo(&w));
    EXPECT_EQ(w.Text1->text(), "GROUND");
    EXPECT_EQ(w.Label20->text(), "3");
    EXPECT_TRUE(w.Command1->isEnabled());
    // The list-mode controls are back: Esc now closes the whole window.
    w.reject();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    return 0;
  });
  // The handler above has only been queued so far; it runs in the click below. Turning the bypass
  // off here is therefore early enough for the success message to appear.
  State().BypassConfirmations = false;
  e->Command11_Click();
  EXPECT_EQ(Count("LShipMethod", "ShipMthd = 'NEXT DAY'"), 1);
  EXPECT_EQ(Count("LShipMethod"), 3);
  EXPECT_EQ(e->cboShippingMethods->currentText(), "AIR");
  EXPECT_GE(e->cboShippingMethods->findText("NEXT DAY", Qt::MatchExactly), 0);
}

TEST_F(EditorWindows, EscClosesOnlyThePanelInAddMode) {
  auto e = Open(0);
  ui->ExpectModalOf<frmLookup>([&](frmLookup& w) {
    int closed = 0;
    // Counts the finished signal instead of reading result(), since a dialog's result is already
    // Rejected before it has been closed. The count tells a closed panel (0) from a closed window
    // (1).
    QObject::connect(&w, &QDialog::finished, [&] { ++closed; });
    w.Command14->click();
    w.reject();  // Esc
    EXPECT_FALSE(w.Picture2->isVisibleTo(&w));
    EXPECT_TRUE(w.MSFlexGrid1->isEnabled());
    EXPECT_EQ(closed, 0);
    w.reject();
    EXPECT_EQ(closed, 1);
    return 0;
  });
  e->Command13_Click();
}

// Deleting a value that the editor is showing must not leave it selected or move the box to a
// neighbouring entry: with B2 gone and A1 still listed, the index has to be -1.
TEST_F(EditorWindows, DeletingTheShownValueLeavesTheBoxOnNoEntry) {
  Exec("INSERT INTO LCode (Code) VALUES ('A1'), ('B2')");
  auto e = Open(0);
  e->cboCode->setCurrentIndex(e->cboCode->findText("B2"));
  ui->ExpectModalOf<frmLookup>([&](frmLookup& w) {
    // Delete works on the grid's current cell, so the cell is set first; the confirmation then
    // names B2.
    w.MSFlexGrid1->SetRow(RowOf(w.MSFlexGrid1, "B2"));
    w.MSFlexGrid1->SetCol(0);
    ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to delete B2 from the lookup?", "Confirm");
    ui->ExpectMsgBox(MsgResult::OK, "Code has been deleted successfully.", "Success");
    Press(w.MSFlexGrid1, Qt::Key_Delete);
    EXPECT_EQ(w.Label20->text(), "1");
    w.Command1->click();
    return 0;
  });
  e->Command13_Click();
  EXPECT_EQ(Count("LCode"), 1);
  EXPECT_EQ(e->cboCode->currentIndex(), -1);
}

TEST_F(EditorWindows, WithoutRightsTheDeleteKeyDoesNothing) {
  Exec("INSERT INTO LCode (Code) VALUES ('A1')");
  // The access level is lowered before the windows are built, because the add and delete buttons
  // are already expected to be disabled when the look-up opens. The key is pressed anyway, to
  // prove that it follows the same rule as the button.
  State().UserAccessLevel = "0";
  auto e = Open(0);
  ui->ExpectModalOf<frmLookup>([&](frmLookup& w) {
    EXPECT_FALSE(w.Command13->isEnabled());
    EXPECT_FALSE(w.Command14->isEnabled());
    w.MSFlexGrid1->SetRow(1);
    Press(w.MSFlexGrid1, Qt::Key_Delete);
    return 0;
  });
  e->Command13_Click();
  EXPECT_EQ(Count("LCode"), 1);
}

TEST_F(EditorWindows, F2OpensTheListsLookUpAndEnterWalksTheTermsToTheDateNeeded) {
  auto e = Open(0);
  // F2 has to open the look-up with Shift held as well as without it, so one window is expected
  // for each pass.
  for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    ui->ExpectModalOf<frmLookup>([&](frmLookup& w) {
      EXPECT_EQ(State().LookupCode, "CD");
      EXPECT_EQ(w.Label2->text(), "Enter new Code:");
      return 0;
    });
    Press(e->cboCode, Qt::Key_F2, {}, mods);
  }
  const std::pair<QWidget*, QWidget*> order[] = {{e->cboPaymentTerms, e->cboShippingMethods},
                                                 {e->cboShippingMethods, e->cboFOB},
                                                 {e->cboFOB, e->cboCode},
                                                 {e->cboCode, e->txtDateNeeded}};
  for (const auto& [from, to] : order) {
    Press(from, Qt::Key_Return, "\r");
    // focusWidget() names the child that would have the focus even though the editor is not shown
    // here; hasFocus() would need an active window.
    EXPECT_EQ(e->focusWidget(), to);
  }
  // Nothing left unused proves that both F2 presses really opened their window; otherwise the
  // checks inside the handlers could be skipped unnoticed.
  EXPECT_TRUE(ui->Unused().isEmpty());
}

// --- The association window ------------------------------------------------------------

TEST_F(EditorWindows, AnOpenItemChoosesAndStoresItsProject) {
  AddProjects({"PUMPS", "boilers"});
  // The first row names a project missing from the maintenance list. The second belongs to another
  // item and must still be there at the end, which shows that saving touches only the item being
  // edited.
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000020', 'retired'), ('PO0000099', 'PUMPS')");
  auto e = Open(0);
  ASSERT_EQ(e->lblNumber->text(), "PO0000020");
  ui->ExpectModalOf<frmAssociations>([&](frmAssociations& w) {
    EXPECT_TRUE(w.cboProject->isVisibleTo(&w));
    EXPECT_FALSE(w.Label2->isVisibleTo(&w));
    // A project no longer listed is added and stays chosen.
    QStringList entries;
    for (int i = 0; i < w.cboProject->count(); ++i) entries << w.cboProject->itemText(i);
    // The list starts with the blank entry, then the projects in capitals and in order, with the
    // item's unlisted one merged in.
    EXPECT_EQ(entries, (QStringList{" ", "BOILERS", "PUMPS", "RETIRED"}));
    EXPECT_EQ(w.cboProject->currentText(), "RETIRED");
    EXPECT_TRUE(w.cboProject_KeyPress('|'));
    EXPECT_FALSE(w.cboProject_KeyPress('p'));
    w.cboProject->setCurrentIndex(w.cboProject->findText("PUMPS"));
    ui->ExpectMsgBox(MsgResult::OK, "Association(s) successfully updated.", "Success");
    w.cmdSave->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    return w.result();
  });
  State().BypassConfirmations = false;
  e->cmdAssociate_Click();
  // The first count proves that the old row was replaced and not joined by a second one; the next
  // count proves which project it now holds.
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'PO0000020'"), 1);
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'PO0000020' AND Project = 'PUMPS'"), 1);

  // The blank entry removes the association; quiet mode shows nothing.
  State().BypassConfirmations = true;
  ui->ExpectModalOf<frmAssociations>([&](frmAssociations& w) {
    EXPECT_EQ(w.cboProject->currentText(), "PUMPS");
    w.cboProject->setCurrentIndex(0);
    w.cmdSave_Click();
    return 1;
  });
  e->cmdAssociate_Click();
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'PO0000020'"), 0);
  // The row left over is the one for PO0000099.
  EXPECT_EQ(Count("Assoc"), 1);
}

// An item that is not open gets a label in place of the list, and saving is disabled. The stored
// text is trimmed and put in capitals, so " pumps " shows as "PUMPS". The two empty cases differ
// in spelling: "(none)" when there is no row, "(None)" when the row has an empty project.
TEST_F(EditorWindows, AnItemThatIsNotOpenOnlyShowsItsProject) {
  struct Case {
    const char* name;
    const char* row;  // null: no Assoc row
    const char* shown;
  };
  for (const Case& c :
       {Case{"project", " pumps ", "PUMPS"}, Case{"no row", nullptr, "(none)"}, Case{"empty project", "", "(None)"}}) {
    SCOPED_TRACE(c.name);
    // Clears the row of the previous pass, so that each case sees only its own.
    Exec("DELETE FROM Assoc");
    if (c.row) Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ1', ?)", {QString(c.row)});
    State().EditorMode = 1;
    // Form_Load is not called on this editor, so its number and status are set by hand before the
    // association window reads them.
    frmAdd e(nullptr);
    e.lblNumber->setText("RQ1");
    e.lblStatus->setText("CLOSED");
    frmAssociations w(&e);
    w.Form_Load();
    EXPECT_FALSE(w.cboProject->isVisibleTo(&w));
    EXPECT_FALSE(w.Command10->isVisibleTo(&w));
    EXPECT_TRUE(w.Label2->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.Label2->text(), c.shown);
  }
}

// With no maintenance path there is no project list to read. The window must still open, offer
// just the blank entry, and do so without a message.
TEST_F(EditorWindows, WithoutTheMaintenanceAddInOnlyTheBlankIsOffered) {
  State().MaintenanceDataPath.clear();
  auto e = Open(0);
  frmAssociations w(e.get());
  w.Form_Load();
  EXPECT_EQ(w.cboProject->count(), 1);
  EXPECT_EQ(w.cboProject->itemText(0), " ");
  EXPECT_TRUE(ui->Asked().empty());
}

// --- The notes window ---------------------------------------------------------------

TEST_F(EditorWindows, NotesAreKeptInTheEditorOnlyBySaveAndShowOrderingDetails) {
  const QString inventory = tmp_.Path() + "/inv";
  platform::CreateInventoryDatabase(QDir(inventory).filePath(kInventoryDb));
  {
    Database db = Database::OpenSeparate(QDir(inventory).filePath(kInventoryDb));
    db.Execute("INSERT INTO tItems (Item, OrderDetails) VALUES ('P-1', 'order by phone'), ('P-2', 'min 10')");
  }
  State().InventoryDataPath = inventory;
  auto e = Open(0);
  // Three rows are the heading and two lines. Both parts have ordering details in the inventory,
  // but only the line typed INVENTORIED ITEM counts, so P-2's "min 10" is shown and P-1's text is
  // not.
  e->Flx1->SetRows(3);
  for (int c = 0; c < 3; ++c) e->Flx1->SetTextMatrix(1, c, QStringList{"1", "INVENTORIED ITEM", "P-2"}[c]);
  for (int c = 0; c < 3; ++c) e->Flx1->SetTextMatrix(2, c, QStringList{"2", "GENERAL ITEM", "P-1"}[c]);
  e->lblNotes1->setText("keep");
  ui->ExpectModalOf<frmNotes>([&](frmNotes& w) {
    EXPECT_EQ(w.txtNotes1->text(), "keep");
    EXPECT_EQ(w.txtNotes->toPlainText(), "min 10\n\n");
    EXPECT_EQ(w.txtNotes1->maxLength(), 80);
    // Typed and then left through cmdExit: the editor's second note must still be empty
    // afterwards.
    w.txtNotes2->setText("lower case stays");
    w.cmdExit->click();
    return 0;
  });
  e->Command14_Click();
  EXPECT_EQ(e->lblNotes2->text(), "");

  ui->ExpectModalOf<frmNotes>([&](frmNotes& w) {
    w.txtNotes1->setFocus();
    // The bar is dropped, so the first note comes back as "keep". The spaces around "four" below
    // are kept, because notes are not trimmed.
    Press(w.txtNotes1, Qt::Key_Bar, "|");
    Press(w.txtNotes1, Qt::Key_Return, "\r");
    EXPECT_EQ(w.focusWidget(), w.txtNotes2);
    w.txtNotes4->setText(" four ");
    Press(w.txtNotes4, Qt::Key_Return, "\r");
    EXPECT_EQ(w.focusWidget(), w.cmdSave);
    Press(w.cmdSave, Qt::Key_Return, "\r");  // presses save
    EXPECT_EQ(w.result(), QDialog::Accepted);
    return w.result();
  });
  e->Command14_Click();
  EXPECT_EQ(e->lblNotes1->text(), "keep");
  EXPECT_EQ(e->lblNotes4->text(), " four ");

  // A closed item's lines can be typed into, but not kept.
  e->lblStatus->setText("CLOSED");
  ui->ExpectModalOf<frmNotes>([&](frmNotes& w) {
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.txtNotes1->isReadOnly());
    return 0;
  });
  e->Command14_Click();
}

// Opened from a line, the window uses the type and part passed in, not the grid, which this test
// leaves unfilled. It also differs from the editor's notes button for a closed item: here the
// lines are read-only, while there they accept typing and only the save is disabled.
TEST_F(EditorWindows, FromALineTheNotesShowThatPartsDetailsAndAClosedItemsLinesAreLocked) {
  const QString inventory = tmp_.Path() + "/inv";
  platform::CreateInventoryDatabase(QDir(inventory).filePath(kInventoryDb));
  {
    Database db = Database::OpenSeparate(QDir(inventory).filePath(kInventoryDb));
    db.Execute("INSERT INTO tItems (Item, OrderDetails) VALUES ('P-1', 'order by phone'), ('P-2', 'min 10')");
  }
  State().InventoryDataPath = inventory;
  auto e = Open(0);
  e->lblNotes3->setText("three");
  ui->ExpectModalOf<frmNotes>([&](frmNotes& w) {
    EXPECT_EQ(w.txtNotes->toPlainText(), "min 10\n\n");
    EXPECT_EQ(w.Label5->text(), "Notes from Inventoried Item P-2:");
    EXPECT_EQ(w.txtNotes3->text(), "three");
    EXPECT_TRUE(w.cmdSave->isEnabled());
    return 0;
  });
  OpenNotesForLine(*e, "INVENTORIED ITEM", "P-2");
  ui->ExpectModalOf<frmNotes>([&](frmNotes& w) {
    // P-1 has details in the inventory, but a GENERAL ITEM line does not look them up, so the text
    // is empty and the heading stays the general one.
    EXPECT_EQ(w.txtNotes->toPlainText(), "");
    EXPECT_EQ(w.Label5->text(), "Ordering Details from Associated Inventoried Items:");
    return 0;
  });
  OpenNotesForLine(*e, "GENERAL ITEM", "P-1");
  e->lblStatus->setText("CLOSED");
  ui->ExpectModalOf<frmNotes>([&](frmNotes& w) {
    EXPECT_FALSE(w.cmdSave->isEnabled());
    for (QLineEdit* line : w.Lines()) EXPECT_TRUE(line->isReadOnly());
    return 0;
  });
  OpenNotesForLine(*e, "INVENTORIED ITEM", "P-1");
}

namespace {
// Sends a whole click, press then release, just inside the widget's top left corner. The release
// lists no button as held, since the left one is up by then. The events go directly to the widget,
// so it does not have to be shown.
void ClickOn(QWidget* w) {
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}
}  // namespace

TEST_F(EditorWindows, AClickOnTheShownProjectOrTheOrderingDetailsZoomsThem) {
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ1', 'PUMP HOUSE REBUILD')");
  State().EditorMode = 1;
  frmAdd e(nullptr);
  e.lblNumber->setText("RQ1");
  e.lblStatus->setText("CLOSED");
  frmAssociations projects(&e);
  projects.Form_Load();
  ui->ExpectModalOf<frmDataZoom>([](frmDataZoom& zoom) {
    EXPECT_EQ(zoom.Text1->toPlainText(), "PUMP HOUSE REBUILD");
    return 0;
  });
  ClickOn(projects.Label2);

  // Form_Load is skipped, so the text set on the next line is what the zoom has to show. The click
  // goes to the heading, yet it is the details box that is zoomed.
  frmNotes notes(&e);
  notes.txtNotes->setPlainText("order by phone\n\n");
  ui->ExpectModalOf<frmDataZoom>([](frmDataZoom& zoom) {
    EXPECT_EQ(zoom.Text1->toPlainText(), "order by phone\n\n");
    return 0;
  });
  ClickOn(notes.Label5);
  EXPECT_EQ(ui->Unused(), QStringList());
}

// --- The copy window ----------------------------------------------------------------

TEST_F(EditorWindows, TheCopyWindowCopiesTheEditorsValuesAndRestoresTheGridCell) {
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000020', 'PUMPS')");
  auto e = Open(0);
  e->cboSupplier->setEditText("O'HARA");
  e->Flx1->SetRows(3);
  const QString dot = QString(QChar(0x00B7));
  // The description holds four parts split by the middle dot: "it's", "KIT" and two empty ones.
  // The copy lists the filled parts as Description (1) and (2). The apostrophe becomes a backtick
  // in the description only; the supplier O'HARA and the part number M'1 keep theirs.
  const QStringList row1{"1",   "GENERAL ITEM", "P-1",  "M'1", "it's" + dot + "KIT" + dot + dot,
                         "2.0", "EA",           "1.00", "NONE"};
  for (int c = 0; c < 9; ++c) e->Flx1->SetTextMatrix(1, c, row1[c]);
  // The second line has nothing but its number. Its other fields are still listed with empty
  // values, and its description appears as the single title Description (4).
  e->Flx1->SetTextMatrix(2, 0, "2");
  e->Flx1->SetRow(2);
  e->Flx1->SetCol(5);
  frmAddCopytoClip w(e.get());
  // The first 19 boxes start checked and the rest do not. Indexes count from 0 while the failure
  // text counts from 1, so index 18 is box 19, the last one checked.
  for (int i = 0; i < kClipGroups; ++i) EXPECT_EQ(w.Check[i]->isChecked(), i < 19) << "box " << i + 1;
  w.cmdNoSel_Click();
  w.Check[3]->setChecked(true);   // supplier
  w.Check[18]->setChecked(true);  // lines
  w.Check[20]->setChecked(true);  // project
  ui->ExpectMsgBox(MsgResult::Yes, "Do you want field titles to accompany the data?", "Copy to Clipboard");
  w.cmdGo_Click();
  const QString text = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(text.startsWith("Supplier: O'HARA\r\nLine Item #: 1\r\nItem Type: GENERAL ITEM\r\n"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("Mfg. Part Number: M'1\r\nDescription (1): it`s\r\nDescription (2): KIT\r\n"));
  EXPECT_TRUE(
      text.endsWith("Line Item #: 2\r\nItem Type: \r\nItem (PN): \r\nMfg. Part Number: \r\n"
                    "Description (4): \r\nQuantity: \r\nUnit of Measurement: \r\nCost per Unit: \r\n"
                    "Cost Center: \r\nProject: PUMPS\r\n"))
      << text.toStdString();
  // Copying walks the grid, so the current row has to be put back to 2. The column is expected at
  // 0, not at the 5 set above.
  EXPECT_EQ(e->Flx1->Row(), 2);
  EXPECT_EQ(e->Flx1->Col(), 0);
  // The item number's box was left unchecked, so the number must not slip into the text.
  EXPECT_FALSE(text.contains("PO0000020"));

  // With no box checked the clipboard is emptied; the text of the previous copy must not stay
  // behind.
  w.cmdNoSel_Click();
  ui->ExpectMsgBox(MsgResult::No, "Do you want field titles");
  w.cmdGo_Click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

// --- Links of a copied item --------------------------------------------------------------

TEST_F(EditorWindows, ACopysLinksStandUnderItsNumberGoWithACancelAndFollowABump) {
  frmMain main;
  main.lblNumber->setText("PO0000003");
  AddItem("PURCHASE ORDER", "PO0000003", {{"Supplier", "ACME"}});
  // Three attachments and one project make the four link rows that the sums below look for under
  // each number.
  for (const char* t : {"A", "B", "C"}) AddAttachment("PO0000003", t, QString("/f/") + t, 1);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000003', 'PUMPS')");
  {
    auto e = Open(3, &main);
    ASSERT_EQ(e->lblNumber->text(), "PO0000020");
    // The links are already stored under the proposed number before any save, which is why a
    // cancel has to delete them again, and only them: the source item keeps its four.
    EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000020'") + Count("Assoc", "ItemNumber = 'PO0000020'"), 4);
    e->Command2->click();
    EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000020'") + Count("Assoc", "ItemNumber = 'PO0000020'"), 0);
    EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000003'") + Count("Assoc", "ItemNumber = 'PO0000003'"), 4);
  }
  auto e = Open(3, &main);
  // The cancelled copy did not use up its number, so the second copy is offered the same one.
  ASSERT_EQ(e->lblNumber->text(), "PO0000020");
  // Another user draws the proposal before this save.
  ASSERT_EQ(DrawNumber(kTypePurchaseOrder), "PO0000020");
  State().BypassConfirmations = true;
  ui->ExpectMsgBox(MsgResult::OK, "had to be bumped", "Notice");
  e->cmdSave_Click();
  ASSERT_EQ(e->lblNumber->text(), "PO0000021");
  EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000021'") + Count("Assoc", "ItemNumber = 'PO0000021'"), 4);
  EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000020'") + Count("Assoc", "ItemNumber = 'PO0000020'"), 0);
}

// --- Date needed -------------------------------------------------------------------------

// The date needed is the calendar's: the box takes no typing, F2 and the
// button open the calendar on the shown date, a pick on a day-first system
// is stored month first and shown in the preferred format, and the save
// stores the date the box shows.
TEST_F(EditorWindows, TheDateNeededIsPickedOnTheCalendarAndSavedAsShown) {
  // The date settings come before Open, because loading the form already fills in a date needed.
  State().MonthFirstDates = false;
  State().PreferredDateFormat = "DD/MM/YYYY";
  State().RetryLimit = 3;
  auto e = Open(0);
  e->show();
  const QString opened = e->lblRealDate->text();
  ASSERT_FALSE(opened.isEmpty());
  e->txtDateNeeded->setFocus();
  Press(e->txtDateNeeded, Qt::Key_1, "1");
  // The typed "1" must leave the box at the date it opened with.
  EXPECT_EQ(e->txtDateNeeded->text(), StoredToDisplay(opened));

  // A day and month that are both 12 or less would hide a swap from the parser, so the two texts
  // are checked: 3 February is stored as 02/03/2027 and shown as 03/02/2027.
  ui->ExpectDate(QDate(2027, 2, 3));
  Press(e->txtDateNeeded, Qt::Key_F2);
  EXPECT_EQ(e->lblRealDate->text(), "02/03/2027");
  EXPECT_EQ(e->txtDateNeeded->text(), "03/02/2027");
  // An empty answer stands for a calendar closed without a pick, and the stored date must stay.
  ui->ExpectDate(std::nullopt);
  e->Command5->click();
  EXPECT_EQ(e->lblRealDate->text(), "02/03/2027");

  // Every attempt failing: one message, both dates as they were.
  platform::FailHostCalendarForTests(3);
  ui->ExpectMsgBox(MsgResult::OK, "Could not invoke calendar. ", "RM401 : DLL Call Failure");
  e->Command5->click();
  EXPECT_EQ(e->txtDateNeeded->text(), "03/02/2027");
  EXPECT_TRUE(Log().contains("ERROR: RM401 : DLL Call Failure"));

  e->cboSupplier->setEditText("ACME");
  State().BypassConfirmations = true;
  e->cmdSave_Click();
  EXPECT_EQ(Scalar("SELECT DateNeeded FROM Header WHERE ItemNumber = 'PO0000020'").toString(), "02/03/2027");
}

// --- Attachments of a new item ------------------------------------------------------------

// Attachments saved for a new item stay with it: the attachment window's
// save shows them on the editor's button and closes the type list, and a
// number change (another type, a custom number) takes them along, so the
// saved item has them and the number it left has none.
TEST_F(EditorWindows, ANewItemsAttachmentsFollowItsNumberToTheSave) {
  frmMain main;
  State().RequisitionsForRegular = true;
  auto e = Open(0, &main);
  e->show();
  ASSERT_EQ(e->lblNumber->text(), "PO0000020");
  ASSERT_TRUE(e->cboType->isEnabled());
  // Runs the attachment window once, adding a file or removing the first entry, and saves. The
  // file and name prompts are queued inside the outer handler because they belong to the click
  // that follows them there.
  const auto attach = [&](bool add) {
    ui->ExpectModalOf<frmAttach>([&](frmAttach& w) {
      w.show();
      if (add) {
        ui->ExpectFile(QString("/plans/pump.pdf"));
        ui->ExpectModalOf<frmAttachName>([](frmAttachName& p) {
          p.Text2->setText("pump plan");
          p.Command26_Click();
          return p.result();
        });
        w.Command5_Click();
      } else {
        w.TV1->SetSelectedItem(w.TV1->Node(1));
        w.Command3_Click();
      }
      ui->ExpectMsgBox(MsgResult::OK, "Attachments have been successfully updated.", "Success");
      w.Command26_Click();
      return w.result();
    });
    e->Command6->click();
  };
  attach(true);
  EXPECT_FALSE(e->cboType->isEnabled());
  // Copies of one icon share a cache key, so the keys show which of the main window's two button
  // pictures the editor has taken over: Command50's with attachments, Command45's without.
  EXPECT_EQ(e->Command6->icon().cacheKey(), main.Command50->icon().cacheKey());
  attach(false);
  EXPECT_TRUE(e->cboType->isEnabled());
  EXPECT_EQ(e->Command6->icon().cacheKey(), main.Command45->icon().cacheKey());

  // A project chosen before a change of type goes along.
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000020', 'PUMPS')");
  e->cboType->setCurrentIndex(e->cboType->findText("REQUISITION"));
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
  // signal is raised by hand to make the editor change the number.
  emit e->cboType->activated(e->cboType->currentIndex());
  ASSERT_EQ(e->lblNumber->text(), "RQ0000010");
  attach(true);
  EXPECT_FALSE(e->cboType->isEnabled());

  // So do the attachments and the project when a custom number replaces it.
  ui->ExpectModalOf<frmCustNumber>([](frmCustNumber& w) {
    w.Text1->setText("RQ-77");
    w.cmdSave_Click();
    return w.result();
  });
  e->Command1->click();
  ASSERT_EQ(e->lblNumber->text(), "RQ-77");

  e->cboSupplier->setEditText("ACME");
  State().BypassConfirmations = true;
  e->cmdSave_Click();
  EXPECT_EQ(Count("Attach", "ItemNumber = 'RQ-77'"), 1);
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'RQ-77'"), 1);
  // One attachment and one project in all: nothing was left behind under PO0000020 or RQ0000010.
  EXPECT_EQ(Count("Attach") + Count("Assoc"), 2);
}

// A paste goes into the editor's own boxes as typing would: in capitals
// (every letter, whatever its script) and without "|", which separates the
// stored values.
TEST_F(EditorWindows, APasteIntoTheEditorsBoxesGoesThroughTheirRules) {
  // The clipboard is filled first because the paste reads it while the key is being handled.
  // Ctrl+V carries the control character 0x16 as its text, as a real keyboard sends it, so filters
  // that look at the typed text are met too.
  auto paste = [](QWidget* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(box, &key);
  };
  auto e = Open(0);
  e->show();
  e->cboSupplier->setEditText("");
  e->cboSupplier->setFocus();
  // The bar vanishes without a space in its place, and the accented letters are raised too:
  // "Zoë|Müller" becomes "ZOËMÜLLER".
  paste(e->cboSupplier, QString::fromUtf8("Zo\u00eb|M\u00fcller GmbH"));
  EXPECT_EQ(e->cboSupplier->currentText(), QString::fromUtf8("ZO\u00cbM\u00dcLLER GMBH"));
  e->txtTelephone->clear();
  paste(e->txtTelephone, "ext|12a");
  EXPECT_EQ(e->txtTelephone->text(), "EXT12A");

  ui->ExpectModalOf<frmAddress>([&](frmAddress& w) {
    w.show();
    w.txtCity->clear();
    paste(w.txtCity, QString::fromUtf8("k\u00f6ln|"));
    EXPECT_EQ(w.txtCity->text(), QString::fromUtf8("K\u00d6LN"));
    w.cboState->setEditText("");
    paste(w.cboState, "n|rw");
    EXPECT_EQ(w.cboState->currentText(), "NRW");
    return 0;
  });
  // The key goes to the combo's inner line edit, where typing lands, and on the supplier F2 opens
  // the address window, not a look-up.
  Press(e->cboSupplier->lineEdit(), Qt::Key_F2);

  ui->ExpectModalOf<frmNotes>([&](frmNotes& w) {
    w.txtNotes1->clear();
    paste(w.txtNotes1, "a|b");
    EXPECT_EQ(w.txtNotes1->text(), "ab");  // letters keep their case
    w.cmdExit->click();
    return 0;
  });
  e->Command14_Click();
}

// The editor shows each party's address; it changes through the address
// window only, whose rules (capitals, no "|", the lengths) typing straight
// into the editor would escape.
TEST_F(EditorWindows, AnAddressChangesOnlyThroughTheAddressWindow) {
  auto e = Open(0);
  e->show();
  e->txtCitySup->setFocus();
  // A letter and the bar are both tried; neither may reach the box, which stays empty until the
  // address window is saved.
  Press(e->txtCitySup, Qt::Key_A, "a");
  Press(e->txtCitySup, Qt::Key_Bar, "|");
  EXPECT_EQ(e->txtCitySup->text(), "");
  ui->ExpectModalOf<frmAddress>([](frmAddress& w) {
    w.show();
    w.txtCity->setText("DAYTON");
    w.cmdSave_Click();
    return 1;
  });
  Press(e->cboSupplier->lineEdit(), Qt::Key_F2);
  EXPECT_EQ(e->txtCitySup->text(), "DAYTON");
}
