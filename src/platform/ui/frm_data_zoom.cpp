/*
 * Builds the zoom dialog and places its widgets by hand in twips, without a Qt layout, so
 * Form_Resize has to run after each size change and once at the end of construction. The length
 * label is refreshed when the window is shown or activated, not while the text is edited. The
 * overwrite button passes the text to a callback set by the opener, then closes the dialog as
 * accepted, while Close rejects it.
 */
#include "platform/ui/frm_data_zoom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <algorithm>

#include "common/twips.h"
#include "common/ui_service.h"

namespace veltrane {

frmDataZoom::frmDataZoom(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Data Zoom"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  resize(TwipsToPx(8655), TwipsToPx(6120));
  picFade = new QLabel(this);
  picFade->setPixmap(QPixmap(QStringLiteral(":/icons/fade.svg")));
  picFade->setScaledContents(true);
  picFade->setGeometry(0, 0, width(), TwipsToPx(300));
  Text1 = new QPlainTextEdit(this);
  Text1->setReadOnly(true);
  Text1->setFont(QFont(QStringLiteral("Arial"), 9));
  Text1->setToolTip(QStringLiteral("Data contents."));
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Label1 = new QLabel(QStringLiteral("Data Length:"), this);
  Label1->adjustSize();
  Label2 = new QLabel(QStringLiteral("0 characters."), this);
  Command17 = new QPushButton(QStringLiteral("Save"), this);
  Command17->setToolTip(QStringLiteral("Overwrite existing SQL command."));
  Command17->hide();
  Command1 = new QPushButton(QStringLiteral("Copy"), this);
  Command1->setToolTip(QStringLiteral("Copy zoom window contents to your clipboard."));
  cmdCancel = new QPushButton(QStringLiteral("Close"), this);
  cmdCancel->setToolTip(QStringLiteral("Close the zoom window."));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // Has to stay last: Form_Resize uses the widgets created above without checking for null.
  Form_Resize();
}

void frmDataZoom::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

bool frmDataZoom::event(QEvent* event) {
  // Showing the window can run the count twice, which does no harm because it starts afresh each
  // time. The event still goes on to QDialog.
  if (event->type() == QEvent::WindowActivate) Form_Activate();
  return QDialog::event(event);
}

void frmDataZoom::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

// For "ab", a line break and "cd" the size is 5 and one break is added, so the label says 6.
void frmDataZoom::Form_Activate() {
  const QString text = Text1->toPlainText();
  // A line break counts as two characters, carriage return and line feed.
  Label2->setText(QString::number(text.size() + text.count(QLatin1Char('\n'))) + " characters.");
  Label2->adjustSize();
}

void frmDataZoom::Form_Resize() {
  // The rules are given for the outer size; the frame is left out here, so
  // the controls sit a little inside the places they name.
  const int w = PxToTwips(width());
  const int h = PxToTwips(height());
  // Stops a very small window from producing negative positions or sizes.
  auto px = [](int twips) { return std::max(0, TwipsToPx(twips)); };
  picFade->resize(px(w + 200), picFade->height());
  const int buttonW = TwipsToPx(600), buttonH = TwipsToPx(480);
  // At the opening width of 8655 twips Close starts at 7865 and is 600 wide, leaving 190 to the
  // right edge. Each further button starts 660 to the left, a gap of 60.
  cmdCancel->setGeometry(px(w - 790), px(h - 1100), buttonW, buttonH);
  Command1->setGeometry(cmdCancel->x() - TwipsToPx(660), cmdCancel->y(), buttonW, buttonH);
  Command17->setGeometry(Command1->x() - TwipsToPx(660), cmdCancel->y(), buttonW, buttonH);
  Text1->setGeometry(TwipsToPx(120), TwipsToPx(420), px(w - 340), px(h - 1360));
  Label1->move(TwipsToPx(120), px(h - 1150));
  Label2->move(TwipsToPx(1300), Label1->y());
}

void frmDataZoom::Command1_Click() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(Text1->toPlainText());
  MsgBox(QStringLiteral("Information has been copied to your clipboard."), MsgIcon::Information,
         QStringLiteral("Copy to Clipboard\""));
}

void frmDataZoom::Command17_Click() {
  // Calling an empty std::function would throw, so without a target the dialog just closes as
  // accepted.
  if (overwriteTarget) overwriteTarget(Text1->toPlainText());
  done(QDialog::Accepted);
}

void frmDataZoom::cmdCancel_Click() { done(QDialog::Rejected); }

}  // namespace veltrane
