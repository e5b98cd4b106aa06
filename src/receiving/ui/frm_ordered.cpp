/*
 * Builds the dialog that marks the main window's current order as ordered or takes the mark away,
 * then repeats the stored result in the main window's fields and list. The date travels as a pair:
 * Text1 holds the form people read and the hidden Text3 the form that is stored, and one calendar
 * pick sets both. The constructor leaves the accounts and dates empty, so they must be filled
 * before the dialog is shown. Saving stores first and touches the main window after that
 * succeeded, so a failed save leaves both the dialog and the main window as they were.
 */
#include "receiving/ui/frm_ordered.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/text_compare.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "platform/host_calendar.h"
#include "platform/ui/controls.h"
#include "receiving/order_mark.h"

namespace veltrane {

frmOrdered::frmOrdered(frmMain& main) : QDialog(&main), main_(main) {
  setWindowTitle(QStringLiteral("Mark Ordered"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(6630), TwipsToPx(3720));
  FillBackground(this, kGreyBody);
  auto* outer = new QVBoxLayout(this);

  const HeaderBand header = AddHeaderBand(this, outer, QStringLiteral("MARK ORDERED"), BandStyle::Navy);
  Picture2 = header.logo;
  Picture3 = header.fade;

  auto* fields = new QGridLayout();
  Label4 = NavyCaption(this, QStringLiteral("Ordered By:"));
  cboAccounts = new QComboBox(this);
  cboAccounts->setEditable(false);
  cboAccounts->setToolTip(QStringLiteral("Ordered by."));
  cboAccounts->setMinimumWidth(TwipsToPx(5160) / 2);
  Label1 = NavyCaption(this, QStringLiteral("Ordered On:"));
  Text1 = new QLineEdit(this);
  // Only the calendar sets the date: the box is shown as read-only, wide
  // enough for a date, with the calendar's button right beside it.
  ShowReadOnly(Text1);
  // Twelve digits measured in the box's own font, plus a margin, so the width follows the font
  // instead of a fixed pixel count.
  Text1->setFixedWidth(Text1->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('0'))) + TwipsToPx(180));
  Text1->setToolTip(QStringLiteral("Date ordered."));
  Text1->installEventFilter(this);
  Command29 = Button(this, QString(), QStringLiteral("Click to select a date."));
  Command29->setIcon(QIcon(QStringLiteral(":/icons/cmd/calendar.svg")));
  Text3 = new QLineEdit(this);
  Text3->setReadOnly(true);
  Text3->hide();
  Check1 = new QCheckBox(QStringLiteral("Remove Date Ordered Information"), this);
  Check1->setToolTip(QStringLiteral("Removes order status."));
  fields->addWidget(Label4, 0, 0);
  fields->addWidget(cboAccounts, 0, 1, 1, 2);
  fields->addWidget(Label1, 1, 0);
  auto* dateRow = new QHBoxLayout();
  dateRow->setSpacing(TwipsToPx(45));
  dateRow->addWidget(Text1);
  dateRow->addWidget(Command29);
  dateRow->addStretch(1);
  fields->addLayout(dateRow, 1, 1, 1, 2);
  fields->addWidget(Check1, 2, 1, 1, 2);
  outer->addLayout(fields);

  auto* commands = new QHBoxLayout();
  cmdSave = Button(this, QStringLiteral("Save"), QStringLiteral("Save changes."));
  cmdClose = Button(this, QStringLiteral("Cancel"), QStringLiteral("Cancel changes."));
  commands->addWidget(cmdSave);
  commands->addStretch(1);
  commands->addWidget(cmdClose);
  outer->addLayout(commands);

  connect(Command29, &QPushButton::clicked, this, [this] { Command29_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// F2 in the date box is acted on here, but the event is still passed on, so normal key handling is
// not cut off.
bool frmOrdered::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text1 && event->type() == QEvent::KeyPress) { Text1_KeyDown(static_cast<QKeyEvent*>(event)->key()); }
  return QDialog::eventFilter(watched, event);
}

// Refilling drops the current selection and Qt then selects the first entry, so a caller that
// wants another account chosen must select it after this call.
void LoadOrderingAccounts(frmOrdered& window) {
  if (State().HostUserDataPath.trimmed().isEmpty()) return;
  window.cboAccounts->clear();
  window.cboAccounts->addItems(SortedDistinctNoCase(LoadOrderingAccountNames()));
}

void frmOrdered::Text1_KeyDown(int keyCode) {
  if (keyCode == Qt::Key_F2) Command29_Click();
}

// An empty result leaves both boxes alone. Setting just one of them would show one date and save
// another, because cmdSave_Click stores Text3.
void frmOrdered::Command29_Click() {
  const auto picked = platform::PickDateForBoxes(Text1->text(), Text3->text(), failure::RM417);
  if (!picked) return;
  Text1->setText(picked->shown);
  Text3->setText(picked->stored);
}

void frmOrdered::cmdSave_Click() {
  frmMain& m = main_;
  const QString number = m.lblNumber->text().trimmed();
  const int row = m.MF1->Row();
  // SetCellPicture works on the grid's current cell, so the cursor moves to column 0 of the
  // order's row and is put back afterwards. Row 0 is the heading; a row outside the list is
  // skipped.
  const auto setStatusPicture = [&](const QLabel* holder) {
    if (row < 1 || row >= m.MF1->Rows()) return;
    const int keepRow = m.MF1->Row(), keepCol = m.MF1->Col();
    m.MF1->SetRow(row);
    m.MF1->SetCol(0);
    m.MF1->SetCellPicture(QIcon(holder->pixmap()));
    m.MF1->SetRow(keepRow);
    m.MF1->SetCol(keepCol);
  };
  if (Check1->isChecked()) {
    if (!RemoveOrderMark(number)) return;
    // The widgets are hidden with their texts kept; the saving branch below writes the date texts
    // again before it shows them.
    for (QWidget* w : std::initializer_list<QWidget*>{m.txtDateOrdered, m.Text3, m.Shape4, m.Picture14}) w->hide();
    setStatusPicture(m.picStatApproved);
  } else {
    // The upper-cased name is what gets stored and also what the main window's tooltip shows.
    const QString account = cboAccounts->currentText().trimmed().toUpper();
    if (!SaveOrderMark(number, account, Text3->text())) return;
    m.txtDateOrdered->setText(Text1->text());
    m.txtDateOrdered->setToolTip(QStringLiteral("Ordered by: ") + account);
    m.txtDateOrderedUS->setText(Text3->text().trimmed());
    for (QWidget* w : std::initializer_list<QWidget*>{m.txtDateOrdered, m.Text3, m.Shape4, m.Picture14}) w->show();
    setStatusPicture(m.picStatOrdered);
  }
  done(QDialog::Accepted);
}

void frmOrdered::cmdClose_Click() { done(QDialog::Rejected); }

}  // namespace veltrane
