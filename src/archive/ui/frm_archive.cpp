/*
 * Builds the dialog that asks for a cut-off date and then runs the purchase order archive. The
 * date is held twice: as the user reads it in a visible box and in stored form in a hidden one,
 * and the date picker writes both together. The run parses the hidden text, counts what would be
 * archived, stops on none or too many, asks for confirmation, and hands the parsed date and the
 * shown text to RunArchive. An exception from the count or from the run ends in the same failure
 * report.
 */
#include "archive/ui/frm_archive.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <exception>

#include "archive/archive_run.h"
#include "common/activity_log.h"
#include "common/database.h"
#include "common/failure_codes.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/header_band.h"
#include "platform/host_calendar.h"
#include "platform/ui/controls.h"

namespace veltrane {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QLabel* NavyLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(8.25);
  f.setBold(true);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
  label->setWordWrap(true);
  return label;
}

// repaint() draws at once, where update() would wait for the event loop. Command4_Click does not
// return to that loop until the run is over, so a queued update could come too late to show the
// busy text.
void Paint(QWidget* widget) { widget->repaint(); }
}  // namespace

// The widgets belong to their Qt parents, so the raw pointers in the class need no delete. The
// signals are connected last, when the widgets that the handlers use exist.
frmArchive::frmArchive(frmMain* main, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Archive Purchase Orders"));
  // CustomizeWindowHint with the title hint alone gives a title bar without a close button, which
  // leaves the Close button and Esc as the ways out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("ARCHIVE"));
  Picture2 = band.logo;
  Picture5 = band.title;
  Picture9 = band.fade;
  CopyMainFade(main, Picture9);

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(frame);
  grid->setVerticalSpacing(4);
  Label2 =
      NavyLabel(QStringLiteral("Archive all purchase orders that have been closed BEFORE the following date:"), frame);
  Text1 = new QLineEdit(frame);
  // Only the calendar fills it, and a long preferred date format must
  // reach the archive's name whole: no length limit, which would cut it.
  Text1->setReadOnly(true);
  Text1->setToolTip(QStringLiteral("Archive date."));
  Text1->setFixedWidth(TwipsToPx(1515));
  Command29 = Button(frame, QStringLiteral("..."), QStringLiteral("Click to select a date."));
  Label1 =
      NavyLabel(QStringLiteral("Archived filename: PO_ARCHIVE_{BEFORE DATE}_{DATE/TIME}.MDB will be created in this "
                               "location:"),
                frame);
  Text2 = new QLineEdit(frame);
  Text2->setReadOnly(true);
  Text2->setFont(QFont(QStringLiteral("Courier New"), 8));
  Label3 =
      new QLabel(QStringLiteral("WARNING - This feature should be used during low usage times and/or when all users "
                                "are out of the system. Once a purchase order has been archived, it can no longer "
                                "be edited or returned back into the item listing. Archived purchase orders can "
                                "still be viewed for reference purposes. "),
                 frame);
  Label3->setWordWrap(true);
  QFont small(QStringLiteral("Arial"));
  small.setPointSizeF(6.75);
  small.setBold(true);
  Label3->setFont(small);
  Label3->setStyleSheet(
      QStringLiteral("color: rgb(255, 255, 0); background: rgb(192, 0, 0); border-radius: 8px; padding: 6px;"));
  Command4 = Button(frame, QStringLiteral("CLICK TO ARCHIVE PURCHASE ORDERS"),
                    QStringLiteral("Click to archive work orders."));
  lblGo = new QLabel(QStringLiteral("ARCHIVING IN PROCESS..."), frame);
  QFont go(QStringLiteral("Arial"));
  go.setPointSize(12);
  go.setBold(true);
  lblGo->setFont(go);
  lblGo->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
  lblGo->hide();
  auto* dateRow = new QHBoxLayout();
  dateRow->addWidget(Text1);
  dateRow->addWidget(Command29);
  dateRow->addStretch(1);
  grid->addWidget(Label2, 0, 0);
  grid->addLayout(dateRow, 1, 0);
  grid->addWidget(Label1, 2, 0);
  grid->addWidget(Text2, 3, 0);
  grid->addWidget(Label3, 4, 0);
  grid->addWidget(Command4, 5, 0, Qt::AlignLeft);
  grid->addWidget(lblGo, 6, 0, Qt::AlignLeft);
  lblGo->setMinimumHeight(lblGo->sizeHint().height());
  auto* body = new QVBoxLayout();
  body->setContentsMargins(8, 0, 8, 0);
  body->addWidget(frame);
  outer->addLayout(body);

  // Belongs to no layout and stays hidden: it serves as storage for the date in the form that
  // ParseStoredDate reads.
  Text3 = new QLineEdit(this);
  Text3->hide();
  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 6);
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Close archive menu."));
  bottom->addStretch(1);
  bottom->addWidget(Command2);
  outer->addLayout(bottom);
  // Takes the larger of the designed size and the layout's own need, separately for width and
  // height, so larger fonts widen the dialog instead of clipping it. At 15 twips to the pixel the
  // designed size is 593 by 376.
  setFixedSize(QSize(TwipsToPx(8895), TwipsToPx(5640)).expandedTo(sizeHint()));

  Text2->setText(State().ActivePath);
  connect(Command29, &QPushButton::clicked, this, [this] { Command29_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmArchive::Command2_Click() { done(QDialog::Rejected); }

// Both current texts go to the picker. When it returns nothing, the two boxes keep the date they
// had.
void frmArchive::Command29_Click() {
  const auto picked = platform::PickDateForBoxes(Text1->text(), Text3->text(), failure::RM416);
  if (!picked) return;
  // The two boxes must change as a pair. If one were set alone, the messages would name a
  // different date from the one the run uses.
  Text1->setText(picked->shown);
  Text3->setText(picked->stored);
}

// Runs count, limit check, question and archive in that order, so nothing is archived before the
// user has seen the number and answered Yes.
void frmArchive::Command4_Click() {
  const QString shown = Text1->text().trimmed();
  // The cut-off comes from the hidden text because the shown text follows a display format. If
  // either is unusable, the focus moves to the date box and no message appears.
  const auto cutOff = ParseStoredDate(Text3->text().trimmed());
  if (shown.isEmpty() || !cutOff) {
    Text1->setFocus();
    return;
  }
  ProcessState& s = State();
  // Shared by both catch blocks below. Hiding lblGo does no harm when the count fails, since it
  // has not been shown by then.
  auto failed = [&](const std::exception& e) {
    s.LastDbError = FailureText(e);
    lblGo->hide();
    Paint(lblGo);
    ReportFailure(failure::RM236, QStringLiteral("Archive processing has failed."));
  };
  int count = 0;
  try {
    // The scope object lives inside the try block, so it has ended before failed() or a message
    // box opens. The same holds for the run below.
    dbwait::Scope wait;
    count = CountArchivableItems(*cutOff);
  } catch (const std::exception& e) {
    failed(e);
    return;
  }
  if (count == 0) {
    MsgBox("There are no purchase orders that were closed before the " + shown + " date.", MsgIcon::Information,
           QStringLiteral("Cannot Archive"));
    return;
  }
  // The limit itself is still allowed: a count equal to kArchiveItemLimit goes on to the question,
  // and one more is refused.
  if (count > kArchiveItemLimit) {
    MsgBox(QStringLiteral("Please select an earlier date. The number of purchase orders that would be archived would "
                          "exceed the limitations for an archive file."),
           MsgIcon::Critical, QStringLiteral("Limit Reached"));
    return;
  }
  // Any answer other than Yes leaves without a change. The number shown was counted before the
  // question, while the run receives the date and not this number.
  if (MsgBox("There are " + QString::number(count) + " purchase orders that will be archived." + kCrLf +
                 "Are you sure you want to continue?",
             MsgIcon::Question, QStringLiteral("Ready to Archive"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }
  // Must be shown and painted before RunArchive, which keeps this handler busy until it returns or
  // throws.
  lblGo->show();
  Paint(lblGo);
  try {
    dbwait::Scope wait;
    RunArchive(*cutOff, shown);
  } catch (const std::exception& e) {
    failed(e);
    return;
  }
  lblGo->hide();
  Paint(lblGo);
  // Reached only when RunArchive returned without an exception, so a failed run leaves no entry
  // that it was performed.
  LogActivity(QStringLiteral("Archiving purchase orders function was performed."));
  MsgBox(QStringLiteral("Archiving process has completed successfully."), MsgIcon::Information,
         QStringLiteral("Success"));
}

}  // namespace veltrane
