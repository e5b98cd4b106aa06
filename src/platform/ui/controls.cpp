/*
 * Builds and restyles the small widgets that windows share: shape frames, captions, buttons and
 * text boxes. Colours go through each widget's own palette, except for ShapeFrame, which writes a
 * style sheet. An application-wide event filter turns labels with automatic text format into plain
 * text when they are polished; KeepMarkupCaptions() marks a window's markup labels as rich text,
 * and must run before that polish to have an effect.
 */
#include "platform/ui/controls.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>

namespace veltrane {

ShapeFrame::ShapeFrame(QWidget* parent) : QFrame(parent) { Restyle(); }

void ShapeFrame::SetBorderColor(const QColor& color) {
  border_ = color;
  Restyle();
}

void ShapeFrame::SetBackColor(const QColor& color) {
  back_ = color;
  Restyle();
}

void ShapeFrame::Restyle() {
  // Selected by its class, not its name: windows name their shapes (the
  // main window's layout does), and the controls inside a shape keep their
  // own look.
  QString css = QStringLiteral("veltrane--ShapeFrame { border: 2px solid %1;").arg(border_.name());
  // An unset back colour is left out of the style sheet, so that no fill of its own is asked for.
  if (back_.isValid()) css += QStringLiteral(" background-color: %1;").arg(back_.name());
  setStyleSheet(css + " }");
}

QColor ForeColorOf(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

void SetForeColor(QLabel* label, const QColor& color) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
}

QPushButton* Button(QWidget* parent, const QString& caption, const QString& tip) {
  auto* button = new QPushButton(caption, parent);
  if (!tip.isEmpty()) button->setToolTip(tip);
  button->setAutoDefault(false);
  return button;
}

QLabel* NavyCaption(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
  SetForeColor(label, kCaptionNavy);
  return label;
}

QLabel* BoldLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

QLabel* HiddenLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->hide();
  return label;
}

void FillBackground(QWidget* widget, const QColor& color) {
  widget->setAutoFillBackground(true);
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, color);
  widget->setPalette(p);
}

void SetBoxColor(QWidget* box, const QColor& color) {
  QPalette p = box->palette();
  p.setColor(QPalette::Base, color);
  box->setPalette(p);
}

void FillSorted(QComboBox* box, QStringList entries) {
  entries.sort(Qt::CaseInsensitive);
  box->clear();
  box->addItems(entries);
  // Qt selects the first entry when items are added to an empty box, so the choice is cleared
  // last.
  box->setCurrentIndex(-1);
}

void PaintPendingNow() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void ShowReadOnly(QLineEdit* box) {
  box->setReadOnly(true);
  SetBoxColor(box, box->palette().color(QPalette::Window));
}

// The width comes from the maximum length, so the caller sets that and the font first. Ten digits
// of 7 pixels need 70 + 4 pixels plus the text margins, and the style then adds its frame. With
// Qt's default maximum of 32767 characters the box would become enormous.
void ShowWholeAmounts(QLineEdit* box) {
  QStyleOptionFrame option;
  option.initFrom(box);
  option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
  const QMargins margins = box->textMargins();
  // The text's own side margins inside the frame are 2 pixels each.
  const int text = box->fontMetrics().horizontalAdvance(QString(box->maxLength(), QLatin1Char('0'))) + 4 +
                   margins.left() + margins.right();
  const QSize needed =
      box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, box->fontMetrics().height()), box);
  box->setMinimumWidth(needed.width());
}

void ShowTextBeginnings(QWidget* window) {
  for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
    if (!box->hasFocus()) box->setCursorPosition(0);
  }
}

namespace {

// Every widget is polished before it is first shown or drawn, so a label's
// format is settled before anyone sees what it holds.
class PlainTextLabels : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish) {
      auto* label = qobject_cast<QLabel*>(watched);
      // Only the automatic format is changed, so a label explicitly set to rich text keeps it.
      // Labels that are windows themselves, as Qt's tool tips are, are passed over.
      if (label && !label->isWindow() && label->textFormat() == Qt::AutoText) label->setTextFormat(Qt::PlainText);
    }
    // The event goes on to the widget, which still needs its polish.
    return false;
  }
};

}  // namespace

void InstallPlainTextLabels() {
  static QObject* installed = nullptr;
  // A call before the application object exists installs nothing and leaves a later call free to
  // do it; once installed, further calls add no second filter.
  if (installed || !qApp) return;
  installed = new PlainTextLabels(qApp);
  qApp->installEventFilter(installed);
}

void KeepMarkupCaptions(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())) label->setTextFormat(Qt::RichText);
  }
}

}  // namespace veltrane
