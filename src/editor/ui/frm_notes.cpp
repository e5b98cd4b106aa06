/*
 * Edits an item's four note lines and shows ordering details of its inventoried parts above them.
 * The window works on copies: OpenNotesForLine fills the boxes from the editor's note labels, and
 * only Save writes them back, so closing drops the changes. The details come from the inventory
 * add-in, either for one part through OpenNotesForLine or for the parts in the editor's grid
 * through Form_Load. Boxes and labels are matched purely by position, so Lines() and the editor's
 * NoteLabels() must keep the same order.
 */
#include "editor/ui/frm_notes.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/ui_service.h"
#include "editor/ui/frm_add.h"
#include "lineitems/key_rules.h"
#include "platform/ui/controls.h"
#include "platform/ui/frm_data_zoom.h"
#include "platform/ui/key_filter.h"
#include "siblings/inventory_handback.h"

namespace veltrane {

namespace {
constexpr int kNoteLength = 80;
}

// Without a parent the window belongs to the editor. The constructor only builds the controls; the
// details and the note lines are filled in by the caller afterwards.
frmNotes::frmNotes(frmAdd* editor, QWidget* parent) : QDialog(parent ? parent : editor), editor_(editor) {
  setWindowTitle(QStringLiteral("Notes"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  Label5 = new QLabel(QStringLiteral("Ordering Details from Associated Inventoried Items:"), this);
  txtNotes = new QPlainTextEdit(this);
  txtNotes->setReadOnly(true);
  txtNotes->setToolTip(QStringLiteral("Ordering details from inventoried items."));
  txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetBoxColor(txtNotes, QColor(224, 224, 224));
  outer->addWidget(Label5);
  outer->addWidget(txtNotes, 1);

  auto* lines = new QGridLayout();
  QLabel** labels[4] = {&Label4, &Label1, &Label2, &Label3};
  QLineEdit** boxes[4] = {&txtNotes1, &txtNotes2, &txtNotes3, &txtNotes4};
  for (int i = 0; i < 4; ++i) {
    *labels[i] = new QLabel(QStringLiteral("Notes (Line %1):").arg(i + 1), this);
    *boxes[i] = new QLineEdit(this);
    (*boxes[i])->setMaxLength(kNoteLength);
    (*boxes[i])->setToolTip(QStringLiteral("Notes (%1)").arg(i + 1));
    (*boxes[i])->setMinimumWidth((*boxes[i])->fontMetrics().horizontalAdvance(QString(60, 'M')) / 2);
    lines->addWidget(*labels[i], i, 0);
    lines->addWidget(*boxes[i], i, 1);
  }
  outer->addLayout(lines);

  auto* buttons = new QHBoxLayout();
  cmdSave = new QPushButton(QStringLiteral("Save"), this);
  cmdSave->setToolTip(QStringLiteral("Save notes."));
  cmdExit = new QPushButton(QStringLiteral("Close"), this);
  cmdExit->setToolTip(QStringLiteral("Close form."));
  for (QPushButton* b : {cmdSave, cmdExit}) b->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdExit);
  outer->addLayout(buttons);
  // Letters keep their case; only "|" is refused. Enter walks the lines and
  // lands on Save.
  KeyRule noBar;
  noBar.dropBar = true;
  for (int i = 0; i < 4; ++i) {
    QWidget* next = i < 3 ? static_cast<QWidget*>(*boxes[i + 1]) : cmdSave;
    AttachKeyRule(*boxes[i], noBar, [next] { next->setFocus(); });
  }
  txtNotes->installEventFilter(this);
  // A QLabel has no clicked signal, so the click on the heading is caught as a mouse release in
  // the event filter.
  Label5->installEventFilter(this);
  cmdSave->installEventFilter(this);
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

void frmNotes::Form_Load() {
  if (editor_) LoadInventoryOrderNotes(*this, *editor_);
}

// Line i goes to label i, uncut and untrimmed. Without an editor the window just closes as
// accepted.
void frmNotes::cmdSave_Click() {
  if (editor_) {
    const auto labels = editor_->NoteLabels();
    const auto lines = Lines();
    for (int i = 0; i < 4; ++i) labels[i]->setText(lines[i]->text());
  }
  accept();
}

void frmNotes::cmdExit_Click() { reject(); }

// The zoom window gets a copy of the text, and nothing is read back from it.
void frmNotes::Label5_Click() {
  frmDataZoom zoom(this);
  zoom.Text1->setPlainText(txtNotes->toPlainText());
  Ui().ShowModal(&zoom);
}

bool frmNotes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label5 && event->type() == QEvent::MouseButtonRelease) {
    Label5_Click();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* press = static_cast<QKeyEvent*>(event);
  const bool enter = press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter;
  // Other keys are passed on, so Space still presses the button. Enter is consumed even when Save
  // is disabled, as it is for a closed item.
  if (watched == cmdSave) {
    if (!enter) return false;
    if (cmdSave->isEnabled()) cmdSave_Click();
    return true;
  }
  if (watched == txtNotes) {
    if (!enter) return false;
    txtNotes1->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void OpenNotesForLine(frmAdd& editor, const QString& lineType, const QString& part) {
  // The parent is the modal window now in front, so the notes open above it; with none active, the
  // constructor falls back to the editor.
  frmNotes window(&editor, QApplication::activeModalWidget());
  if (lineType.trimmed().toUpper() == QLatin1String("INVENTORIED ITEM")) {
    const QString shownPart = part.trimmed().toUpper();
    // With no details to show, the box stays empty, but the heading below is still set for the
    // part.
    if (std::optional<QString> text = InventoryOrderNotes({shownPart})) {
      window.txtNotes->setPlainText(text->replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
    window.Label5->setText(OrderNotesCaptionFor(shownPart));
  }
  const auto labels = editor.NoteLabels();
  const auto lines = window.Lines();
  for (int i = 0; i < 4; ++i) lines[i]->setText(labels[i]->text());
  // Read-only boxes, unlike disabled ones, still let the user select and copy the notes of a
  // closed item.
  if (editor.lblStatus->text().trimmed().toUpper() == QLatin1String("CLOSED")) {
    window.cmdSave->setEnabled(false);
    for (QLineEdit* line : lines) line->setReadOnly(true);
  }
  Ui().ShowModal(&window);
}

void LoadInventoryOrderNotes(frmNotes& window, const frmAdd& editor) {
  QStringList parts;
  const FlexGrid* grid = editor.Flx1;
  // Row 0 is skipped. Column 1 decides by line type, ignoring case and outer blanks, and column 2
  // gives the part: "Inventoried Item " counts, "Freight" does not. A part on two rows is passed
  // on twice.
  for (int r = 1; r < grid->Rows(); ++r) {
    if (grid->TextMatrix(r, 1).trimmed().toUpper() == QLatin1String("INVENTORIED ITEM")) {
      parts << grid->TextMatrix(r, 2).trimmed();
    }
  }
  if (std::optional<QString> text = InventoryOrderNotes(parts))
    window.txtNotes->setPlainText(text->replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

}  // namespace veltrane
