/*
 * Asks for an item number of the user's own and puts it in the editor's number label, provided no
 * item has that number yet. Text is checked twice on its way in: the event filter stops refused
 * characters as they are typed, and CleanText repairs whatever else changes the box, such as
 * pasted text. OK and Enter both run cmdSave_Click, which closes the dialog only for a number that
 * is neither blank nor in use.
 */
#include "editor/ui/frm_cust_number.h"

#include <QKeyEvent>

#include "common/twips.h"
#include "common/ui_service.h"
#include "editor/ui/frm_add.h"
#include "lineitems/key_rules.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/ui/controls.h"
#include "records/item_numbering.h"

namespace veltrane {
namespace {
// Shared by the key filter and CleanText, so typed and pasted text obey the same rule.
bool Refused(QChar c) { return c == '|' || c == '\'' || c == '&'; }
}  // namespace

frmCustNumber::frmCustNumber(frmAdd* editor, QWidget* parent) : QDialog(parent ? parent : editor), editor_(editor) {
  setWindowTitle(QStringLiteral("Custom Number"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(2280), TwipsToPx(1560));
  FillBackground(this, kGreyBody);

  picFade = new QLabel(this);
  // The strip starts left of the window and runs far past its 2280 twips; the window clips it, so
  // it covers the whole width.
  picFade->setGeometry(TwipsToPx(-240), 0, TwipsToPx(11235), TwipsToPx(180));
  Label4 = new QLabel(QStringLiteral("Enter new item number:"), this);
  Label4->setGeometry(TwipsToPx(120), TwipsToPx(240), TwipsToPx(2715), TwipsToPx(255));
  QFont bold(QStringLiteral("Arial"));
  bold.setPointSizeF(8.25);
  bold.setBold(true);
  Label4->setFont(bold);
  SetForeColor(Label4, QColor(0, 0, 128));
  Text1 = new QLineEdit(this);
  Text1->setGeometry(TwipsToPx(120), TwipsToPx(480), TwipsToPx(2000), TwipsToPx(315));
  Text1->setMaxLength(10);
  cmdSave = new QPushButton(QStringLiteral("OK"), this);
  cmdSave->setGeometry(TwipsToPx(120), TwipsToPx(960), TwipsToPx(580), TwipsToPx(480));
  cmdSave->setToolTip(QStringLiteral("Save new item number."));
  cmdSave->setAutoDefault(false);
  Command2 = new QPushButton(QStringLiteral("X"), this);
  Command2->setGeometry(TwipsToPx(1560), TwipsToPx(960), TwipsToPx(580), TwipsToPx(480));
  Command2->setToolTip(QStringLiteral("Close custom number entry form."));
  Command2->setAutoDefault(false);

  // The picture is borrowed from the main window. Each link may be missing, and then the strip
  // simply stays empty.
  if (editor && editor->MainWindow() && editor->MainWindow()->picFade) {
    picFade->setPixmap(editor->MainWindow()->picFade->pixmap());
  }

  Text1->installEventFilter(this);
  connect(Text1, &QLineEdit::textChanged, this, [this] { CleanText(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

bool frmCustNumber::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      cmdSave_Click();
      // Enter is used up here, so the dialog does not act on it as well.
      return true;
    }
    const QString text = key->text();
    if (text.size() == 1 && Refused(text[0])) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmCustNumber::CleanText() {
  const QString current = Text1->text();
  QString clean;
  for (QChar c : current) {
    if (Refused(c)) continue;
    clean += CapitalOf(c);
  }
  // setText below fires textChanged and so calls this method again; this comparison ends that
  // second pass, as the text is then already clean.
  if (clean == current) return;
  // The cursor moves back by the number of characters dropped, and is worked out first because
  // setText moves it to the end. Pasting "a|b" into an empty box leaves the cursor at 3; the text
  // becomes "AB" and the cursor goes to 2.
  const int cursor = Text1->cursorPosition() - (current.size() - clean.size());
  Text1->setText(clean);
  Text1->setCursorPosition(qMax(0, cursor));
}

bool frmCustNumber::NumberInUse(const QString& number) const {
  return ItemNumberExists(-1, number, NumberForm::Complete);
}

void frmCustNumber::cmdSave_Click() {
  // The test uses the trimmed capitals, so a box holding only spaces counts as empty and just gets
  // the focus back.
  const QString candidate = Text1->text().toUpper().trimmed();
  if (candidate.isEmpty()) {
    Text1->setFocus();
    return;
  }
  // A number already taken leaves the dialog open with the text still in the box, ready to be
  // changed.
  if (NumberInUse(candidate)) {
    MsgBox(QStringLiteral(
               "The item number you have entered has already been used.\r\nPlease enter in a different number."),
           MsgIcon::Critical, QStringLiteral("Invalid Number"));
    Text1->setFocus();
    return;
  }
  if (editor_) editor_->lblNumber->setText(Text1->text());
  accept();
}

void frmCustNumber::Command2_Click() { reject(); }

}  // namespace veltrane
