// The main window's commands that open the receiving and mark-ordered
// windows. They live here because those windows read the main window's
// controls; the main window's folder does not include this one.

#include "common/clock.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/text_compare.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "receiving/ui/frm_ordered.h"
#include "receiving/ui/frm_receive.h"

namespace veltrane {

void frmMain::cmdReceive_Click() {
  const int row = MF1->Row();
  if (row == 0 || MF1->TextMatrix(row, 4).trimmed().isEmpty()) return;
  MF1->SetCol(0);
  frmReceive window(*this);
  if (!window.Form_Load()) return;
  window.lblSupplier->setText(txtSupp1->text().trimmed().toUpper());
  Ui().ShowModal(&window);
}

void frmMain::menOrdered_Click() {
  if (lblNumber->text().trimmed().isEmpty()) return;
  frmOrdered window(*this);
  if (!Picture14->isHidden()) {
    window.Text1->setText(txtDateOrdered->text());
    window.Text3->setText(txtDateOrderedUS->text());
  } else {
    const QDateTime today(Today(), QTime(0, 0));
    window.Text1->setText(FormatDate(today, State().PreferredDateFormat));
    window.Text3->setText(FormatDate(today, QStringLiteral("MM/DD/YYYY")));
  }
  if (const QPixmap logo = Picture3->pixmap(); !logo.isNull()) window.Picture2->setPixmap(logo);
  if (const QPixmap fade = picFade->pixmap(); !fade.isNull()) window.Picture3->setPixmap(fade);
  LoadOrderingAccounts(window);
  const QString user = State().UserName;
  window.cboAccounts->setCurrentIndex(window.cboAccounts->findText(user, Qt::MatchFixedString));
  if (window.cboAccounts->currentIndex() < 0) {
    // The list is sorted; the user's own name takes its place in it.
    int at = 0;
    while (at < window.cboAccounts->count() && CompareNoCase(window.cboAccounts->itemText(at), user) <= 0) ++at;
    window.cboAccounts->insertItem(at, user);
    window.cboAccounts->setCurrentIndex(at);
  }
  Ui().ShowModal(&window);
}

void frmMain::menOrdered2_Click() { menOrdered_Click(); }

}  // namespace veltrane
