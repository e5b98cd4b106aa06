#include "platform/ui/controls.h"

#include <QLabel>
#include <QPushButton>

namespace veltrane {

ShapeFrame::ShapeFrame(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("shape"));
  Restyle();
}

void ShapeFrame::SetBorderColor(const QColor& color) {
  border_ = color;
  Restyle();
}

void ShapeFrame::SetBackColor(const QColor& color) {
  back_ = color;
  Restyle();
}

void ShapeFrame::Restyle() {
  QString css = QStringLiteral("QFrame#shape { border: 2px solid %1;").arg(border_.name());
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

}  // namespace veltrane
