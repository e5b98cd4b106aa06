/*
 * Builds the bulk printing dialog and runs its print job. The constructor lays out the widgets and
 * fills the list from the two filters; the show-all button refills it without conditions, and both
 * paths go through Fill. The check boxes are the only record of what is chosen: TickAll writes
 * them and Selection turns them back into item numbers. The print button takes that selection
 * once, switches the shared ProcessState to direct printing, renders the items in turn while
 * collecting failures, then puts the preview switch and the attachment mode back before it reports
 * the outcome.
 */
#include "printing/ui/frm_bulk_print.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "printing/bulk_print.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/item_printout_ui.h"

namespace veltrane {
namespace {

QPushButton* Button(QWidget* parent, const QString& icon, const QString& text, const QString& tip) {
  auto* button = new QPushButton(QIcon(icon), text, parent);
  button->setToolTip(tip);
  return button;
}

// Lets pending paint events run, so that label and list changes show before a long call blocks the
// thread. Waiting user input is handled here as well.
void Yield() { QCoreApplication::processEvents(); }

}  // namespace

frmBulkPrint::frmBulkPrint(const QString& requestStatus, const QString& approvalStatus, QWidget* owner)
    : QDialog(owner) {
  setWindowTitle(QStringLiteral("Bulk Print"));
  // CustomizeWindowHint drops the default title bar buttons and only the title is added back, so
  // the window is left by its Close button or Esc.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);

  auto* band = new QWidget(this);
  // A plain child widget does not paint its own palette colour without this, and the white title
  // would lose its dark background.
  band->setAutoFillBackground(true);
  QPalette bandColours = band->palette();
  bandColours.setColor(QPalette::Window, QColor(0, 0, 128));
  band->setPalette(bandColours);
  auto* bandLayout = new QHBoxLayout(band);
  Picture2 = new QLabel(band);
  auto* title = new QLabel(QStringLiteral("<font color='white' size='5'><b>Bulk Print</b></font>"), band);
  title->setTextFormat(Qt::RichText);
  bandLayout->addWidget(Picture2);
  bandLayout->addStretch();
  bandLayout->addWidget(title);
  layout->addWidget(band);

  Label12 = new QLabel(QStringLiteral("Select Items to Print:"), this);
  layout->addWidget(Label12);
  List1 = new QListWidget(this);
  List1->setToolTip(QStringLiteral("Item listing."));
  layout->addWidget(List1, 1);
  Label4 = new QLabel(QStringLiteral("Loading... Please wait."), this);
  Label4->hide();
  layout->addWidget(Label4);

  Picture1 = new QWidget(this);
  auto* panel = new QVBoxLayout(Picture1);
  Label3 = new QLabel(QStringLiteral("Now Printing..."), Picture1);
  QFont bold = Label3->font();
  bold.setBold(true);
  Label3->setFont(bold);
  Label1 = new QLabel(QStringLiteral(" "), Picture1);
  panel->addWidget(Label3);
  panel->addWidget(Label1);
  Picture1->hide();
  layout->addWidget(Picture1);

  Label2 = new QLabel(QStringLiteral("0"), this);
  Label2->setToolTip(QStringLiteral("Displays number of available items to print."));
  Label2->setStyleSheet(QStringLiteral("color: white; background: #000080; padding: 2px;"));
  layout->addWidget(Label2, 0, Qt::AlignLeft);

  auto* buttons = new QHBoxLayout();
  Command10 = Button(this, QStringLiteral(":/icons/print.svg"), QStringLiteral("Print"),
                     QStringLiteral("Start bulk printing."));
  Command4 = Button(this, QString(), QStringLiteral("Select All"), QStringLiteral("Click to select all items."));
  Command3 = Button(this, QString(), QStringLiteral("Deselect All"), QStringLiteral("Click to deselect all items."));
  Command1 = Button(this, QStringLiteral(":/icons/cmd/show_all.svg"), QStringLiteral("Show All"),
                    QStringLiteral("Click to show all items."));
  Command5 = Button(this, QStringLiteral(":/icons/close.svg"), QStringLiteral("Close"),
                    QStringLiteral("Click here to close the bulk printing screen."));
  buttons->addWidget(Command10);
  buttons->addWidget(Command4);
  buttons->addWidget(Command3);
  buttons->addWidget(Command1);
  buttons->addStretch();
  buttons->addWidget(Command5);
  layout->addLayout(buttons);

  connect(Command10, &QPushButton::clicked, this, &frmBulkPrint::Command10_Click);
  connect(Command4, &QPushButton::clicked, this, &frmBulkPrint::Command4_Click);
  connect(Command3, &QPushButton::clicked, this, &frmBulkPrint::Command3_Click);
  connect(Command1, &QPushButton::clicked, this, &frmBulkPrint::Command1_Click);
  connect(Command5, &QPushButton::clicked, this, &frmBulkPrint::Command5_Click);

  resize(TwipsToPx(8430), TwipsToPx(6960));
  Fill(BulkPrintLines(requestStatus, approvalStatus));
  Label2->setText(QString::number(List1->count()));
}

// Replaces the whole list. Clearing deletes the old items and their ticks, and each new item is
// owned by the list it is constructed with.
void frmBulkPrint::Fill(const QStringList& lines) {
  List1->clear();
  for (const QString& line : lines) {
    auto* item = new QListWidgetItem(line, List1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The check box is drawn only once an item has a check state, so the unticked state is set
    // explicitly.
    item->setCheckState(Qt::Unchecked);
  }
}

// Goes by the check boxes, not the highlighted row. The number is parsed back out of the visible
// text, so the line format and BulkLineNumber have to stay in step.
QStringList frmBulkPrint::Selection() const {
  QStringList numbers;
  for (int i = 0; i < List1->count(); ++i) {
    if (List1->item(i)->checkState() == Qt::Checked) numbers << BulkLineNumber(List1->item(i)->text());
  }
  return numbers;
}

void frmBulkPrint::Command1_Click() {
  Label4->show();
  List1->hide();
  // The list is loaded on this same thread, so the loading label has to be painted before the call
  // below.
  Yield();
  Fill(BulkPrintLines(QStringLiteral("ALL"), QStringLiteral("ALL")));
  Label2->setText(AvailableItemsText(List1->count()));
  Label4->hide();
  List1->show();
  Yield();
}

void frmBulkPrint::TickAll(bool ticked) {
  // Holds -1 when no row is current; passing that back afterwards leaves the list without a
  // current row.
  const int current = List1->currentRow();
  List1->hide();
  for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  List1->show();
  List1->setCurrentRow(current);
}

void frmBulkPrint::Command4_Click() { TickAll(true); }
void frmBulkPrint::Command3_Click() { TickAll(false); }
void frmBulkPrint::Command5_Click() { close(); }

void frmBulkPrint::Command10_Click() {
  ProcessState& s = State();
  const QStringList selection = Selection();
  // Leaves before any shared state is touched.
  if (selection.isEmpty()) return;
  const int keptMode = s.AttachmentPrintMode;
  const Switch keptBypass = s.BypassPrintPreview;
  // Mode 0 stays 0 without a question. Any other mode becomes 1 on Yes and 0 otherwise for this
  // run: a kept mode of 2 answered with Yes runs as 1 and returns to 2 afterwards.
  if (keptMode != 0) {
    const MsgResult answer = MsgBox(QStringLiteral("Would you like to print the attachments?"), MsgIcon::Question,
                                    QStringLiteral("Print Attachments?"), MsgButtons::YesNo, 2);
    s.AttachmentPrintMode = answer == MsgResult::Yes ? 1 : 0;
  }
  s.BypassPrintPreview = true;
  s.PrintAttachmentsNow = true;
  Picture1->show();
  // An item that cannot be made reports its own failure and the run goes on
  // with the next, so a failure never prints the items before it a second
  // time. Pages that did not print are told once, at the end: without a
  // printer every item would fail alike.
  QStringList notPrinted;
  QStringList reasons;
  // Has to be a named local: the queues already told are forgotten when the last such object is
  // destroyed, so a temporary would end its effect before the loop.
  const StoppedQueueToldOnce toldOnce;
  const int n = int(selection.size());
  for (int k = 1; k <= n; ++k) {
    Label1->setText(BulkProgressText(k, n));
    // Paints at once, because the loop does not go back to the event loop between items.
    Label1->repaint();
    const QString number = selection.at(k - 1).trimmed().toUpper();
    QString failure;
    if (!RenderItemPrintout(number, false, parentWidget(), &failure)) {
      notPrinted << number;
      // Equal reasons are kept once: five items failing with the same message give five numbers
      // but one reason.
      if (!failure.isEmpty() && !reasons.contains(failure)) reasons << failure;
    }
  }
  Picture1->hide();
  // Put back ahead of the early return below. If a No left the mode at 0, the next run would skip
  // the attachments question.
  s.BypassPrintPreview = keptBypass;
  s.AttachmentPrintMode = keptMode;
  if (notPrinted.isEmpty()) {
    ConfirmSuccess(QStringLiteral("All selections have been printed."));
    return;
  }
  // Every item failing (most often: no printer) is said without the list.
  QString text = notPrinted.size() == n ? QStringLiteral("None of the selections have been printed.")
                                        : QStringLiteral("These selections were not printed: ") +
                                              notPrinted.join(QStringLiteral(", ")) + QStringLiteral(".");
  // The distinct reasons follow on a new line in brackets, parted by semicolons; without any
  // reason text the brackets are left out.
  if (!reasons.isEmpty()) text += QStringLiteral("\r\n(") + reasons.join(QStringLiteral("; ")) + QStringLiteral(")");
  MsgBox(text, MsgIcon::Critical, QStringLiteral("Printing Failed"));
}

}  // namespace veltrane
