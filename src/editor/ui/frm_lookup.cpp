/*
 * Shows one pick list in a grid and lets the user pick, add or delete a value. OpenLookup is the
 * entry point: it points Data1 at the list's database and saved query, fills the grid, records the
 * list's code in the process state and then runs the window modally. The handlers work out the
 * list from that code through Kind() and leave the database work to AddLookupValue and
 * DeleteLookupValue, which refresh the grid themselves. A pick also travels back through the
 * process state, where OpenLookup reads it after the window closes and selects it in the caller's
 * box.
 */
#include "editor/ui/frm_lookup.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/database.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "editor/ui/pick_list_ui.h"
#include "records/pick_lists.h"

namespace veltrane {

// Rebuilds the whole grid from the query, with the column names in fixed row 0 and the values from
// row 1. Twelve values therefore give 13 rows. When nothing could be read, the grid still gets one
// column and the header row, so ShowCount shows 0.
void LookupData::Refresh() {
  FlexGrid* grid = owner_->MSFlexGrid1;
  QStringList columns;
  std::vector<QStringList> rows;
  // A source that cannot be read leaves an empty list, without a message.
  TryOnce([&] { rows = ReadSavedQuery(DatabaseName, RecordSource, &columns); });
  // Redrawing stays off while the grid is cleared and refilled, so the half-built list is not
  // painted; it must be switched on again at the end.
  grid->SetRedraw(false);
  grid->Clear();
  grid->SetCols(qMax<int>(1, columns.size()));
  grid->SetRows(1 + static_cast<int>(rows.size()));
  grid->SetFixedRows(1);
  grid->SetFixedCols(0);
  for (int c = 0; c < columns.size(); ++c) grid->SetTextMatrix(0, c, columns[c]);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < rows[r].size(); ++c) grid->SetTextMatrix(static_cast<int>(r) + 1, c, rows[r][c]);
  }
  grid->SetRedraw(true);
}

frmLookup::frmLookup(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Lookup Table"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(6495), TwipsToPx(6705));
  Data1 = new LookupData(this);
  auto* outer = new QVBoxLayout(this);
  MSFlexGrid1 = new FlexGrid(this);
  MSFlexGrid1->setToolTip(QStringLiteral("This matrix lists all entries found within the current lookup table."));
  MSFlexGrid1->SetFixedCols(0);
  outer->addWidget(MSFlexGrid1, 1);
  Label20 = new QLabel(QStringLiteral("0"), this);
  Label20->setToolTip(QStringLiteral("Displays the number of lookup values."));

  Picture2 = new QWidget(this);
  auto* panel = new QVBoxLayout(Picture2);
  panel->addWidget(new QLabel(QStringLiteral("Add Lookup Value"), Picture2));
  Label2 = new QLabel(QStringLiteral("Enter New Value:"), Picture2);
  Text1 = new QLineEdit(Picture2);
  Text1->setToolTip(QStringLiteral("Enter new lookup value."));
  Text1->setMaxLength(50);
  Command16 = new QPushButton(QStringLiteral("Save"), Picture2);
  Command16->setToolTip(QStringLiteral("Click to SAVE entry to the lookup table."));
  Command5 = new QPushButton(QStringLiteral("Close"), Picture2);
  Command5->setToolTip(QStringLiteral("Click to close the lookup addition window."));
  panel->addWidget(Label2);
  panel->addWidget(Text1);
  auto* panelButtons = new QHBoxLayout();
  panelButtons->addWidget(Command16);
  panelButtons->addWidget(Command5);
  panel->addLayout(panelButtons);
  Picture2->hide();
  outer->addWidget(Picture2);

  auto* buttons = new QHBoxLayout();
  Command14 = new QPushButton(QStringLiteral("Add"), this);
  Command14->setToolTip(QStringLiteral("Click to ADD a new entry to the lookup table."));
  Command13 = new QPushButton(QStringLiteral("Delete"), this);
  Command13->setToolTip(QStringLiteral("Click to DELETE a new entry to the lookup table."));
  Command1 = new QPushButton(QStringLiteral("Close"), this);
  Command1->setToolTip(QStringLiteral("Click to close the lookup table."));
  buttons->addWidget(Label20);
  buttons->addStretch(1);
  buttons->addWidget(Command14);
  buttons->addWidget(Command13);
  buttons->addWidget(Command1);
  outer->addLayout(buttons);
  // In a QDialog, Enter presses an auto-default button. Turning that off leaves Enter to the event
  // filter, which gives it a different meaning in the box and in the grid.
  for (QPushButton* b : {Command14, Command13, Command1, Command16, Command5}) b->setAutoDefault(false);

  // Adding and deleting are offered only to users who may change the lists.
  const bool mayEdit = MayEditLookups();
  Command14->setEnabled(mayEdit);
  Command13->setEnabled(mayEdit);

  Text1->installEventFilter(this);
  MSFlexGrid1->installEventFilter(this);
  connect(MSFlexGrid1, &FlexGrid::DblClick, this, [this] { MSFlexGrid1_Pick(); });
  connect(Text1, &QLineEdit::textChanged, this, [this] { CleanText(); });
  connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
  connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// Data1 is no QObject, so Qt's parent ownership does not cover it and it is deleted here; the
// widgets go with their parent.
frmLookup::~frmLookup() { delete Data1; }

// The code is looked up afresh on each call, so LookupCode must be set before a button of the
// window can be used and must stay unchanged while it is open.
int frmLookup::Kind() const { return LookupKindOfCode(State().LookupCode); }

// Returning true swallows the key, so neither the watched widget nor the dialog sees it. That is
// why Esc in the text box closes just the add panel, and why a typed apostrophe or bar does not
// reach the text.
bool frmLookup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Command16_Click();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      Command5_Click();
      return true;
    }
    const QString text = key->text();
    if (text == QLatin1String("'") || text == QLatin1String("|")) return true;
  }
  if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      MSFlexGrid1_Pick();
      return true;
    }
    if (key->key() == Qt::Key_Delete) {
      // The Delete key does not pass through the button, so the button's enabled state is tested
      // here; it carries both the user's right and the list mode. The key is consumed either way.
      if (Command13->isEnabled()) Command13_Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmLookup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowCount();
}

// QDialog calls this for Esc. While the add panel is open, the first Esc closes the panel and a
// second one closes the window.
void frmLookup::reject() {
  if (panelIsCancel_) {
    Command5_Click();
    return;
  }
  QDialog::reject();
}

// Row 0 is the header and cannot be picked. The column is set to 0 first because Text() reads the
// current cell, and a double-click may have landed in another column.
void frmLookup::MSFlexGrid1_Pick() {
  if (MSFlexGrid1->Row() < 1) return;
  MSFlexGrid1->SetCol(0);
  State().LookupPickedValue = MSFlexGrid1->Text();
  accept();
}

void frmLookup::CleanText() {
  // Typed letters become upper case; "|" never stays, also when pasted.
  const QString current = Text1->text();
  // setText fires textChanged and so runs this method again; the second pass finds nothing to
  // change and returns, which ends the recursion. The cursor moves back by the number of
  // characters removed: "ab|c" with the cursor at 3 becomes "ABC" with the cursor at 2, still in
  // front of the C.
  QString clean = current.toUpper();
  clean.remove('|');
  if (clean == current) return;
  const int cursor = Text1->cursorPosition() - (current.size() - clean.size());
  Text1->setText(clean);
  Text1->setCursorPosition(qMax(0, cursor));
}

// Switches between using the list and using the add panel. The right to edit is asked again when
// the list comes back, so a user without it does not gain the Add and Delete buttons.
void frmLookup::ListMode(bool on) {
  MSFlexGrid1->setEnabled(on);
  Command1->setEnabled(on);
  const bool mayEdit = on && MayEditLookups();
  Command13->setEnabled(mayEdit);
  Command14->setEnabled(mayEdit);
}

void frmLookup::ShowCount() { Label20->setText(QString::number(qMax(0, MSFlexGrid1->Rows() - 1))); }

// The grid and its buttons are locked before the panel appears, so the list cannot be picked from
// or closed by button during an entry. A kind without a list falls back to 50 characters.
void frmLookup::Command14_Click() {
  Text1->clear();
  // Project names are shorter than the other lists' values (Assoc.Project).
  const LookupList* list = LookupListOf(Kind());
  Text1->setMaxLength(list ? list->maxLength : 50);
  ListMode(false);
  panelIsCancel_ = true;
  Picture2->show();
  Text1->setFocus();
}

void frmLookup::Command16_Click() {
  if (Text1->text().trimmed().isEmpty()) {
    Text1->setFocus();
    return;
  }
  // The converted text has to be back in the box before the call, because AddLookupValue reads the
  // value from Text1 and takes no text argument.
  Text1->setText(TypedToStored(Text1->text()));
  AddLookupValue(Kind(), *this);
  ListMode(true);
  panelIsCancel_ = false;
  ShowCount();
}

void frmLookup::Command5_Click() {
  ListMode(true);
  panelIsCancel_ = false;
  Picture2->hide();
}

// The prompt shows the cell's text in upper case, while the value to delete is trimmed as well: "
// net 30 " is deleted as "NET 30". The header row and blank cells are ignored.
void frmLookup::Command13_Click() {
  const QString cell = MSFlexGrid1->Text();
  if (MSFlexGrid1->Row() < 1 || cell.trimmed().isEmpty()) return;
  const QString value = cell.trimmed().toUpper();
  if (MsgBox("Are you sure you want to delete " + cell.toUpper() + " from the lookup?", MsgIcon::Information,
             QStringLiteral("Confirm"), MsgButtons::YesNo, 2) == MsgResult::Yes) {
    DeleteLookupValue(Kind(), value, *this);
  }
  ShowCount();
}

// Calls the base class directly, so the add panel test in the override is skipped and the window
// closes.
void frmLookup::Command1_Click() { QDialog::reject(); }

void OpenLookup(const QString& code, QComboBox* box, frmAdd* editor, frmAssociations* associations) {
  const int kind = LookupKindOfCode(code);
  const LookupList* list = LookupListOf(kind);
  // An unknown code or a missing box opens nothing and leaves the process state untouched.
  if (!list || !box) return;
  frmLookup window(box->window());
  window.Editor = editor;
  window.Associations = associations;
  window.Data1->DatabaseName = LookupDbPath(kind);
  window.Data1->RecordSource = QString::fromLatin1(list->query);
  window.Data1->Refresh();
  window.Label2->setText("Enter new " + QString::fromLatin1(list->name) + ":");
  window.Text1->setMaxLength(list->maxLength);
  // Wide enough for the longest value the list takes.
  window.MSFlexGrid1->SetColWidth(0, 8500);
  // These three must be set before the window is shown. Kind() needs the code, an old pick left in
  // place would look like a new one after a plain close, and the box's text has to be saved
  // because an add or delete reloads the box.
  State().LookupCode = QString::fromLatin1(list->code);
  State().LookupPickedValue.clear();
  State().LookupPreviousText = box->currentText();
  window.ShowCount();
  Ui().ShowModal(&window);
  const QString picked = State().LookupPickedValue;
  // Picking "Net 60" gives "NET 60", in the upper case the box's entries have. Closing without a
  // pick looks for the earlier text again, and if that was empty the box is left alone.
  const QString wanted = !picked.isEmpty() ? picked.toUpper() : State().LookupPreviousText;
  if (wanted.isEmpty()) return;
  // A value that is no entry of the box (added by another user since the
  // box was filled) leaves the box as it was.
  const int index = box->findText(wanted, Qt::MatchExactly);
  if (index >= 0) box->setCurrentIndex(index);
}

}  // namespace veltrane
