/*
 * Asks the user for the value or the dates a report needs and returns them, or nothing when the
 * user backs out. ShowReportPrompt picks the window by kind; the procedures below it prepare the
 * window, show it modally and return its Answer. Each window sets Answer only when its confirm
 * button finds usable input, and its reject clears it, so a caller need not look at the dialog's
 * result code. In the date window the visible boxes hold the user's format, while two hidden
 * labels hold the same dates in a fixed format that the answer is built from.
 */
#include "reports/ui/report_prompts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "common/clock.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/text_compare.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "platform/host_calendar.h"
#include "platform/ui/combo_drop_width.h"
#include "platform/ui/controls.h"
#include "reports/selection_lists.h"

namespace veltrane {
namespace {

// The prompts have no control box: their two buttons are the only ways out.
void PromptWindow(QDialog* w, const QString& caption, int widthTwips, int heightTwips) {
  w->setWindowTitle(caption);
  w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  w->setFixedSize(TwipsToPx(widthTwips), TwipsToPx(heightTwips));
}

QLabel* FadeStrip(QWidget* parent) {
  auto* fade = new QLabel(parent);
  fade->setPixmap(QPixmap(QStringLiteral(":/icons/fade.svg")));
  fade->setScaledContents(true);
  fade->setFixedHeight(TwipsToPx(120));
  return fade;
}

// Confirmed text as the prompts hand it back; nothing when it is blank.
PromptAnswer Confirmed(const QString& typed) {
  // Tests the trimmed text, so spaces alone count as no answer. Input such as " o'ring " comes
  // back as "O`RING".
  if (typed.trimmed().isEmpty()) return std::nullopt;
  ReportAnswers answer;
  answer.value = PromptedValue(typed);
  return answer;
}

}  // namespace

// --- Selection ---------------------------------------------------------------

frmSelItem::frmSelItem(QWidget* owner) : QDialog(owner) {
  PromptWindow(this, QStringLiteral("Variable Selection:"), 5640, 2790);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FadeStrip(this));
  Label2 = NavyCaption(this, QStringLiteral("Please make a selection:"));
  Label1 = NavyCaption(this, QStringLiteral("Item Type:"));
  Combo1 = new QComboBox(this);
  Combo1->setEditable(true);
  // An editable combo box would by default add typed text to its list on Enter; this keeps the
  // list to the entries that were read, while typed text is still accepted as an answer.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setToolTip(QStringLiteral("Selection."));
  Combo1->setMaxVisibleItems(20);
  SetComboDropWidth(Combo1, 300);
  outer->addWidget(Label2);
  outer->addWidget(Label1);
  outer->addWidget(Combo1);
  outer->addStretch(1);
  auto* row = new QHBoxLayout();
  Command3 = Button(this, QStringLiteral("Continue"), QStringLiteral("Continue after making a selection."));
  Command15 = Button(this, QStringLiteral("Exit"), QStringLiteral("Exit selection."));
  // As the default button it is also pressed by Enter, so typing a value and pressing Enter
  // confirms it.
  Command3->setDefault(true);
  row->addWidget(Command3);
  row->addStretch(1);
  row->addWidget(Command15);
  outer->addLayout(row);
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
}

// Sorts a copy without regard to case. The sort is stable, so entries that differ only in case
// keep the order they were read in: "bolt", "Anchor", "BOLT" becomes "Anchor", "bolt", "BOLT".
void frmSelItem::SetEntries(const QStringList& entries) {
  QStringList sorted = entries;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const QString& a, const QString& b) { return CompareNoCase(a, b) < 0; });
  Combo1->clear();
  Combo1->addItems(sorted);
  // Exactly one entry is offered ready to take; otherwise the box starts empty.
  if (sorted.size() == 1) {
    Combo1->setCurrentIndex(0);
  } else {
    // Filling an empty combo box makes Qt select the first entry. Without these two lines that
    // entry would stand in the box and Enter would confirm a value nobody chose.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
  }
}

// Blank input keeps the window open with the focus back in the box. Typed text need not match an
// entry.
void frmSelItem::Command3_Click() {
  Answer = Confirmed(Combo1->currentText());
  if (!Answer) {
    Combo1->setFocus();
    return;
  }
  done(QDialog::Accepted);
}

void frmSelItem::Command15_Click() { reject(); }

// The Exit button and Esc both arrive here. Clearing Answer makes sure that a rejected window
// returns nothing.
void frmSelItem::reject() {
  Answer.reset();
  QDialog::reject();
}

// --- Free text -----------------------------------------------------------------

frmSelAnything::frmSelAnything(QWidget* owner) : QDialog(owner) {
  PromptWindow(this, QStringLiteral("Variable Input:"), 5640, 2790);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FadeStrip(this));
  Label2 = NavyCaption(this, QStringLiteral("Please provide input:"));
  Label1 = NavyCaption(this, QStringLiteral("Enter a part number:"));
  txtInput = new QLineEdit(this);
  // The limit also cuts a preset text that ShowSelectionPrompt puts in the box, not only what is
  // typed.
  txtInput->setMaxLength(80);
  txtInput->installEventFilter(this);
  outer->addWidget(Label2);
  outer->addWidget(Label1);
  outer->addWidget(txtInput);
  outer->addStretch(1);
  auto* row = new QHBoxLayout();
  Command3 = Button(this, QStringLiteral("Accept"), QStringLiteral("Accept input."));
  Command15 = Button(this, QStringLiteral("Cancel"), QStringLiteral("Cancel input."));
  Command3->setDefault(true);
  row->addWidget(Command3);
  row->addStretch(1);
  row->addWidget(Command15);
  outer->addLayout(row);
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
}

// The event still goes on to the base class after the selection, so the box takes the focus in the
// normal way.
bool frmSelAnything::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtInput && event->type() == QEvent::FocusIn) txtInput_GotFocus();
  return QDialog::eventFilter(watched, event);
}

// With "AB" followed by two spaces, only the first two characters are selected and the trailing
// spaces stay outside.
void frmSelAnything::txtInput_GotFocus() {
  // The trimmed text is selected from the start, as long as it is.
  txtInput->setSelection(0, int(txtInput->text().trimmed().size()));
}

void frmSelAnything::Command3_Click() {
  Answer = Confirmed(txtInput->text());
  if (!Answer) {
    txtInput->setFocus();
    return;
  }
  done(QDialog::Accepted);
}

void frmSelAnything::Command15_Click() { reject(); }

void frmSelAnything::reject() {
  Answer.reset();
  QDialog::reject();
}

// --- Date range -----------------------------------------------------------------

frmDateRange::frmDateRange(QWidget* owner) : QDialog(owner) {
  PromptWindow(this, QStringLiteral("Select a Date Range"), 4800, 2790);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FadeStrip(this));
  auto* grid = new QGridLayout();
  // Builds either date box, so that both get the same width, limit and event filter; the filter is
  // what makes F2 work in them.
  auto dateBox = [this](const QString& tip) {
    auto* box = new QLineEdit(this);
    // Only the calendar sets a date: the box is drawn read-only, wide enough
    // for a date, with the calendar's button right beside it.
    ShowReadOnly(box);
    // The width follows the font: room for twelve digits plus a margin, against the ten characters
    // a box may hold.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('0'))) + TwipsToPx(180));
    box->setMaxLength(10);
    box->setToolTip(tip);
    box->installEventFilter(this);
    return box;
  };
  auto calendarButton = [this](const QString& tip) {
    QPushButton* b = Button(this, QString(), tip);
    b->setIcon(QIcon(QStringLiteral(":/icons/cmd/calendar.svg")));
    return b;
  };
  Text2 = dateBox(QStringLiteral("Starting date."));
  Command29 = calendarButton(QStringLiteral("Click to select a different starting date."));
  Text1 = dateBox(QStringLiteral("Ending date."));
  Command1 = calendarButton(QStringLiteral("Click to select a different ending date."));
  auto boxWithButton = [](QLineEdit* box, QPushButton* button) {
    auto* row = new QHBoxLayout();
    row->setSpacing(TwipsToPx(45));
    row->addWidget(box);
    row->addWidget(button);
    row->addStretch(1);
    return row;
  };
  grid->addWidget(NavyCaption(this, QStringLiteral("Starting Date:")), 0, 0);
  grid->addLayout(boxWithButton(Text2, Command29), 0, 1);
  grid->addWidget(NavyCaption(this, QStringLiteral("Ending Date:")), 1, 0);
  grid->addLayout(boxWithButton(Text1, Command1), 1, 1);
  outer->addLayout(grid);
  // The dates as stored text; never shown.
  Label2 = new QLabel(this);
  // Label2 belongs to the start in Text2, and Label3 to the end in Text1. Each pair must change
  // together, because the order check and the answer read only the labels, while the user sees
  // only the boxes.
  Label3 = new QLabel(this);
  Label2->hide();
  Label3->hide();
  outer->addStretch(1);
  auto* row = new QHBoxLayout();
  Command3 = Button(this, QStringLiteral("Continue"), QStringLiteral("Continue after selecting date range."));
  Command2 = Button(this, QStringLiteral("Cancel"), QStringLiteral("Cancel."));
  Command3->setDefault(true);
  row->addWidget(Command3);
  row->addStretch(1);
  row->addWidget(Command2);
  outer->addLayout(row);
  connect(Command29, &QPushButton::clicked, this, [this] { Command29_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// F2 opens the calendar of the box that has the focus, which gives the keyboard the same way in as
// the button beside it.
bool frmDateRange::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    if (watched == Text2) Command29_Click();
    if (watched == Text1) Command1_Click();
  }
  return QDialog::eventFilter(watched, event);
}

// Without a picked date both the box and its label stay as they were, so the pair cannot drift
// apart. The ending date below works the same way with Text1 and Label3.
void frmDateRange::Command29_Click() {
  const auto picked = platform::PickDateForBoxes(Text2->text(), Label2->text(), failure::RM403);
  if (!picked) return;
  Text2->setText(picked->shown);
  Label2->setText(picked->stored);
}

void frmDateRange::Command1_Click() {
  const auto picked = platform::PickDateForBoxes(Text1->text(), Label3->text(), failure::RM402);
  if (!picked) return;
  Text1->setText(picked->shown);
  Label3->setText(picked->stored);
}

// Both boxes must be filled before the dates are compared; an empty one gets the focus, the ending
// date first.
void frmDateRange::Command3_Click() {
  if (Text1->text().trimmed().isEmpty()) {
    Text1->setFocus();
    return;
  }
  if (Text2->text().trimmed().isEmpty()) {
    Text2->setFocus();
    return;
  }
  // The kept texts are month first whatever the user's format.
  const std::optional<QDate> start = ParseStoredDate(Label2->text());
  const std::optional<QDate> end = ParseStoredDate(Label3->text());
  // The order is compared only when both stored texts could be read as dates. Equal dates pass, so
  // a range may be a single day.
  if (start && end && *end < *start) {
    MsgBox(QStringLiteral("Ending date must exceed Starting date."), MsgIcon::Critical,
           QStringLiteral("Invalid Range"));
    // The window stays open with both dates kept, so the user can correct either one.
    return;
  }
  // Only the two dates are filled in, taken from the stored texts, so the answer does not depend
  // on the user's date format.
  ReportAnswers answer;
  answer.dateEnd = Label3->text().trimmed();
  answer.dateStart = Label2->text().trimmed();
  Answer = answer;
  done(QDialog::Accepted);
}

void frmDateRange::Command2_Click() { reject(); }

void frmDateRange::reject() {
  Answer.reset();
  QDialog::reject();
}

// --- The procedures -----------------------------------------------------------

PromptAnswer ShowSelectionPrompt(ReportPrompt kind, QWidget* owner, const FreeTextSetup& freeText) {
  QStringList entries;
  // Each try assigns the whole list, so a repeated read replaces earlier entries and never adds to
  // them.
  const bool read = RetryRead(failure::RM189, [&] { entries = ReadSelectionEntries(kind); });
  if (!read) return std::nullopt;
  if (kind == ReportPrompt::FreeText) {
    frmSelAnything window(owner);
    // An empty label keeps the window's own "Enter a part number:".
    if (!freeText.label.isEmpty()) window.Label1->setText(freeText.label);
    // Set before the window is shown, so the preset text is already there to be selected when the
    // box gets the focus, and typing replaces it.
    window.txtInput->setText(freeText.text);
    Ui().ShowModal(&window);
    return window.Answer;
  }
  frmSelItem window(owner);
  window.Label1->setText(SelectionLabel(kind));
  window.SetEntries(entries);
  Ui().ShowModal(&window);
  return window.Answer;
}

// Offers the thirty days up to today: opened on 31 March, it starts with 1 March to 31 March.
PromptAnswer ShowDateRangePrompt(QWidget* owner) {
  frmDateRange window(owner);
  const QDateTime today(Today(), QTime(0, 0));
  const QDateTime start = today.addDays(-30);
  // Each date is written twice, in the user's format for the box and month first for the hidden
  // label. Without the label texts, confirming the offered range unchanged would return empty
  // dates.
  window.Text1->setText(FormatDate(today, State().PreferredDateFormat));
  window.Label3->setText(FormatDate(today, QStringLiteral("MM/DD/YYYY")));
  window.Text2->setText(FormatDate(start, State().PreferredDateFormat));
  window.Label2->setText(FormatDate(start, QStringLiteral("MM/DD/YYYY")));
  Ui().ShowModal(&window);
  return window.Answer;
}

// The kind None opens no window and gives an empty answer, just as a cancelled prompt does. Kinds
// other than None and DateRange go to the selection procedure, which separates free text from the
// lists.
PromptAnswer ShowReportPrompt(ReportPrompt prompt, QWidget* owner, const FreeTextSetup& freeText) {
  if (prompt == ReportPrompt::None) return std::nullopt;
  if (prompt == ReportPrompt::DateRange) return ShowDateRangePrompt(owner);
  return ShowSelectionPrompt(prompt, owner, freeText);
}

}  // namespace veltrane
