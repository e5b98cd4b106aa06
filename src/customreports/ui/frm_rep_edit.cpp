/*
 * Lets the user pick a stored report, edit its statement and access level, and save, delete, run
 * or create reports. A row change in the list goes through List1_RowChanged, which asks about
 * unsaved edits before List1_Click loads the definition. The enabled state of the Save button is
 * the record of unsaved changes, and Run is switched the opposite way by MarkChanged and
 * MarkStored. shownTitle_ names the definition in the text box, which can differ for a moment from
 * the selected row, and loading_ keeps text set by the code from counting as an edit.
 */
#include "customreports/ui/frm_rep_edit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "customreports/report_editor_store.h"
#include "customreports/ui/custom_report_runner.h"
#include "customreports/ui/frm_input_box.h"
#include "customreports/ui/frm_rep_var.h"
#include "customreports/ui/frm_schema.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"
#include "platform/ui/frm_data_zoom.h"

namespace veltrane {
namespace {}  // namespace

// Defined outside the unnamed namespace, so other sources can link to it. The fixed size keeps the
// box steady as the number in it changes.
QLabel* CountLabel(QWidget* parent, const QString& text, const QString& tip) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setToolTip(tip);
  label->setAutoFillBackground(true);
  label->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 128); color: white;"));
  label->setFixedSize(TwipsToPx(735), TwipsToPx(255));
  return label;
}

frmRepEdit::frmRepEdit(frmMain* main, QWidget* parent) : QDialog(parent), main_(main) {
  setWindowTitle(QStringLiteral("Report Editor"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("REPORT EDITOR"));
  Picture1 = band.logo;
  Picture4 = band.title;
  Picture5 = band.fade;
  CopyMainFade(main, Picture5);

  QFont heading = font();
  heading.setBold(true);
  auto* body = new QGridLayout();
  body->setContentsMargins(8, 4, 8, 0);
  body->setHorizontalSpacing(8);
  Label1 = new QLabel(QStringLiteral("Available Reports:"), this);
  Label1->setFont(heading);
  List1 = new QListWidget(this);
  List1->setToolTip(QStringLiteral("Report listing."));
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(8.25);
  List1->setFont(arial);
  List1->setMinimumWidth(TwipsToPx(6975));
  // This filter catches the Delete key. Mouse presses arrive at the list's viewport, which gets a
  // filter of its own further down.
  List1->installEventFilter(this);
  Label4 = CountLabel(this, QStringLiteral("0"), QStringLiteral("Displays the number of available reports."));
  Label2 = new QLabel(QStringLiteral("SQL Command:"), this);
  Label2->setFont(heading);
  Label2->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter turns the mouse release into Label2_Click.
  Label2->installEventFilter(this);
  Text1 = new QPlainTextEdit(this);
  QFont courier(QStringLiteral("Courier New"));
  courier.setPointSize(9);
  Text1->setFont(courier);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setMinimumSize(TwipsToPx(5990), TwipsToPx(5655));
  Label3 = new QLabel(QStringLiteral("Minimum Access Level:"), this);
  Label3->setFont(heading);
  QFont optionFont(QStringLiteral("Arial"));
  optionFont.setPointSizeF(6.75);
  optionFont.setBold(true);
  // The three options share this dialog as parent, which makes them exclude one another without a
  // button group.
  Option1 = new QRadioButton(QStringLiteral("Read-Only"), this);
  Option1->setToolTip(QStringLiteral("All users can run report."));
  Option2 = new QRadioButton(QStringLiteral("Regular"), this);
  Option2->setToolTip(QStringLiteral("Regular and SysAdmin accounts can run report."));
  Option3 = new QRadioButton(QStringLiteral("System Administrator"), this);
  Option3->setToolTip(QStringLiteral("Only SysAdmin's can run report."));
  for (QRadioButton* o : {Option1, Option2, Option3}) o->setFont(optionFont);
  // Chosen before the toggled signals are connected, so this default does not count as an edit.
  Option2->setChecked(true);

  body->addWidget(Label1, 0, 0);
  body->addWidget(List1, 1, 0, 2, 1);
  auto* countRow = new QHBoxLayout();
  countRow->addStretch(1);
  countRow->addWidget(Label4);
  body->addLayout(countRow, 3, 0);
  body->addWidget(Label2, 0, 1);
  body->addWidget(Text1, 1, 1);
  auto* access = new QVBoxLayout();
  access->setSpacing(1);
  access->addWidget(Label3);
  auto* options = new QHBoxLayout();
  options->addWidget(Option1);
  options->addWidget(Option2);
  options->addWidget(Option3);
  options->addStretch(1);
  access->addLayout(options);
  body->addLayout(access, 2, 1, 2, 1);
  body->setRowStretch(1, 1);
  body->setColumnStretch(1, 1);
  outer->addLayout(body, 1);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(8, 4, 8, 6);
  Command14 = Button(this, QStringLiteral("New"), QStringLiteral("Click here to create a new report."));
  Command13 = Button(this, QStringLiteral("Delete"), QStringLiteral("Click to delete the selected report."));
  Command17 = Button(this, QStringLiteral("Save"), QStringLiteral("Click to save report information."));
  Command1 = Button(this, QStringLiteral("Fields"), QStringLiteral("View field mapping."));
  Command2 = Button(this, QStringLiteral("Variables"), QStringLiteral("View available SQL variables."));
  Command4 = Button(this, QStringLiteral("Run"), QStringLiteral("Click to run selected report."));
  Command5 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close the report editor."));
  for (QPushButton* b : {Command14, Command13, Command17, Command1, Command2}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(Command4);
  buttons->addWidget(Command5);
  outer->addLayout(buttons);
  // Disabled means "nothing unsaved"; HasUnsavedChanges reads this state.
  Command17->setEnabled(false);

  resize(QSize(TwipsToPx(13305), TwipsToPx(8235)).expandedTo(sizeHint()));

  // A click on another title changes the current row, which loads it; a
  // click on the title already shown loads it again. One click, one load.
  List1->viewport()->installEventFilter(this);
  // With row 2 shown, a press on row 5 records 2 and changes the row, which loads it; the click
  // that follows finds 5 is not 2 and does nothing. A second click on row 5 records 5, changes no
  // row, and so loads through itemClicked.
  connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_RowChanged(); });
  connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (List1->row(item) == rowBeforePress_) List1_RowChanged();
  });
  connect(Text1, &QPlainTextEdit::textChanged, this, [this] { MarkChanged(); });
  for (QRadioButton* o : {Option1, Option2, Option3}) {
    // A change of option toggles two buttons, one off and one on; only the one switched on marks
    // the change.
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (on) MarkChanged();
    });
  }
  connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
  connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
  connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

bool frmRepEdit::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees the press before the list acts on it, so currentRow() is still the old row.
  // The event is not consumed here, and the list goes on to handle it.
  if (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress) rowBeforePress_ = List1->currentRow();
  if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
    Label2_Click();
    return true;
  }
  // The key follows the Delete button: while that is disabled, the key press passes on to the
  // list.
  if (watched == List1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && Command13->isEnabled()) {
    Command13_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// An empty result means that no row is selected; the callers test for it before they touch the
// store.
QString frmRepEdit::SelectedTitle() const {
  const QListWidgetItem* item = List1->currentItem();
  return item ? item->text().trimmed() : QString();
}

// Gives the same codes that List1_Click maps back to the options.
QString frmRepEdit::SelectedAccess() const {
  if (Option1->isChecked()) return QStringLiteral("0");
  if (Option2->isChecked()) return QStringLiteral("1");
  return QStringLiteral("2");
}

// Run is blocked while there are edits because a run is given just the title, not the text in the
// box, and so would not use them.
void frmRepEdit::MarkChanged() {
  if (loading_) return;
  Command17->setEnabled(true);
  Command4->setEnabled(false);
}

void frmRepEdit::MarkStored() {
  Command17->setEnabled(false);
  Command4->setEnabled(true);
}

bool frmRepEdit::HasUnsavedChanges() const { return Command17->isEnabled(); }

// True means the caller may go on. "No" returns true but leaves the text and the Save button as
// they are. Cancel and a failed save both return false, so the edits stay in front of the user.
bool frmRepEdit::MayLeaveShownDefinition() {
  if (!HasUnsavedChanges() || shownTitle_.isEmpty()) return true;
  const MsgResult answer =
      MsgBox("The report " + shownTitle_ + " has changes that are not saved.\r\nSave them before going on?",
             MsgIcon::Question, QStringLiteral("Unsaved Changes"), MsgButtons::YesNoCancel, 1);
  if (answer == MsgResult::No) return true;
  if (answer != MsgResult::Yes) return false;
  // Saves under shownTitle_ and not under the selected title: after a click on another report the
  // list already stands on the new row, and the text would overwrite the wrong definition.
  if (!SaveReportDefinition(shownTitle_, Text1->toPlainText(), SelectedAccess())) return false;
  MarkStored();
  return true;
}

void frmRepEdit::SelectShownTitle() {
  // Without the blocker, moving the selection back would fire currentRowChanged and enter
  // List1_RowChanged again.
  const QSignalBlocker quiet(List1);
  const auto found = List1->findItems(shownTitle_, Qt::MatchExactly);
  if (!found.isEmpty()) List1->setCurrentItem(found.first());
}

void frmRepEdit::List1_RowChanged() {
  // The list emptied for a refill: there is nothing to load yet.
  if (SelectedTitle().isEmpty()) return;
  // The list has already moved by now. With "SALES" being edited, a click on "STOCK" asks about
  // "SALES"; Cancel selects "SALES" again and leaves its text alone.
  if (SelectedTitle() != shownTitle_ && !MayLeaveShownDefinition()) {
    // Stay on the definition being edited.
    SelectShownTitle();
    return;
  }
  // Loading the same title again would replace the edited text, so this asks too; there is no
  // selection to put back.
  if (SelectedTitle() == shownTitle_ && !MayLeaveShownDefinition()) return;
  List1_Click();
}

void frmRepEdit::List1_Click() {
  const QString title = SelectedTitle();
  if (title.isEmpty()) return;
  shownTitle_ = title;
  // Clearing the box fires textChanged, and MarkChanged would take it for the user's edit if
  // loading_ were not set.
  loading_ = true;
  Text1->clear();
  loading_ = false;
  const std::optional<ReportDefinition> def = ReadReportDefinition(title);
  if (!def) return;
  // The text and the option are both set under loading_, since either would otherwise enable Save
  // for a definition that has just been read.
  loading_ = true;
  Text1->setPlainText(def->statement);
  if (def->minAccess == QLatin1String("0")) Option1->setChecked(true);
  if (def->minAccess == QLatin1String("1")) Option2->setChecked(true);
  if (def->minAccess == QLatin1String("2")) Option3->setChecked(true);
  loading_ = false;
  MarkStored();
}

void frmRepEdit::Command17_Click() {
  const QString title = SelectedTitle();
  // Nothing is selected: there is no definition to store the text under.
  if (title.isEmpty()) return;
  if (!SaveReportDefinition(title, Text1->toPlainText(), SelectedAccess())) return;
  MarkStored();
  // Reads the definition back, so the window shows what the store now holds.
  List1_Click();
}

void frmRepEdit::Command13_Click() {
  const QString title = SelectedTitle();
  if (title.isEmpty()) return;
  if (MsgBox("Are you sure you want to delete report: \r\n" + title + "?", MsgIcon::Information,
             QStringLiteral("Delete Report"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }
  if (!DeleteReportDefinition(title)) return;
  loading_ = true;
  Text1->clear();
  loading_ = false;
  // The deleted definition's changes went with it.
  MarkStored();
  // With no shown title, the row that the refill selects counts as a different report and is
  // loaded without a question.
  shownTitle_.clear();
  LoadReportEditorList(*this);
  MsgBox(QStringLiteral("Report successfully deleted."), MsgIcon::Information, QStringLiteral("Success"));
}

void frmRepEdit::Command14_Click() {
  // The new definition is shown once it is stored.
  if (!MayLeaveShownDefinition()) return;
  // The box works on this editor directly: once the definition is stored it refills List1 and
  // selects the new title, so nothing is left to do here after it closes.
  frmInputBox window(*this);
  Ui().ShowModal(&window);
}

void frmRepEdit::Label2_Click() {
  frmDataZoom zoom(this);
  zoom.Text1->setPlainText(Text1->toPlainText());
  QFont courier(QStringLiteral("COURIER NEW"));
  courier.setPointSize(9);
  zoom.Text1->setFont(courier);
  zoom.Text1->setReadOnly(false);
  zoom.Command17->show();
  // Text coming back from the zoom window fires textChanged like typing does, so it counts as an
  // unsaved change. The callback holds this editor, which outlives the zoom window on the stack.
  zoom.overwriteTarget = [this](const QString& text) { Text1->setPlainText(text); };
  Ui().ShowModal(&zoom);
}

void frmRepEdit::Command1_Click() {
  frmSchema window(main_, this);
  // main_ may be null; the schema window then opens without this picture.
  if (main_) window.Picture3->setPixmap(main_->Picture3->pixmap());
  Ui().ShowModal(&window);
}

void frmRepEdit::Command2_Click() {
  frmRepVar window(main_, this);
  window.Picture1->setPixmap(Picture1->pixmap());
  window.Text1->setPlainText(ReportVariableLines().join(QStringLiteral("\r\n")));
  Ui().ShowModal(&window);
}

void frmRepEdit::Command4_Click() {
  const QString title = SelectedTitle();
  // MarkStored enables Run even when a deletion has left the list empty, so the click has to check
  // for a title itself.
  if (title.isEmpty()) return;
  std::unique_ptr<frmOutput> output = RunCustomReport(title, CustomReportEntry::Editor, this);
  if (!output) return;
  OutputPresentation how;
  how.logo = Picture1->pixmap();
  how.mainWindow = main_;
  // Together with maximise left at false, this keeps the output window at the size its constructor
  // gave it. output owns the window and destroys it after the modal call returns.
  how.sizeFromMain = false;
  PresentCustomReportOutput(*output, title, how);
}

void frmRepEdit::Command5_Click() {
  if (!MayLeaveShownDefinition()) return;
  // The qualified call matters: a plain reject() would reach the override below, which calls this
  // method again.
  QDialog::reject();
}

// Esc and the close box arrive here, so they ask about unsaved edits just as the Close button
// does.
void frmRepEdit::reject() { Command5_Click(); }

// Clearing the list leaves no title selected, which List1_RowChanged ignores; selecting row 0 at
// the end loads the first definition. If the titles cannot be read, the list stays empty and the
// count shows 0.
void LoadReportEditorList(frmRepEdit& editor) {
  editor.List1->clear();
  const std::optional<QStringList> titles = ReadReportEditorTitles();
  if (titles) editor.List1->addItems(*titles);
  editor.Label4->setText(QString::number(editor.List1->count()));
  if (editor.List1->count() > 0) editor.List1->setCurrentRow(0);
}

void OpenReportEditor(frmMain* main, QWidget* owner, const QPixmap& logo) {
  frmRepEdit editor(main, owner);
  // The constructor has connected the list's signals by now, so this also loads the first
  // definition before the window appears.
  LoadReportEditorList(editor);
  editor.Picture1->setPixmap(logo);
  if (State().AutoSizeForms.On() && main) {
    editor.resize(main->width() - TwipsToPx(600), main->height() - TwipsToPx(600));
  }
  Ui().ShowModal(&editor);
}

}  // namespace veltrane
