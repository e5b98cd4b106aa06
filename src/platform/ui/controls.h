#pragma once
// Small controls and builder helpers that every window uses alike.

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

namespace veltrane {

// A rectangle drawn around or behind other controls, with a border colour
// and a back colour of its own.
class ShapeFrame : public QFrame {
  Q_OBJECT
 public:
  explicit ShapeFrame(QWidget* parent = nullptr);
  QColor BorderColor() const { return border_; }
  void SetBorderColor(const QColor& color);
  QColor BackColor() const { return back_; }
  void SetBackColor(const QColor& color);

 private:
  void Restyle();
  QColor border_{0, 0, 0};
  QColor back_;
};

// Colour of a label's text.
QColor ForeColorOf(const QLabel* label);
void SetForeColor(QLabel* label, const QColor& color);

// A command button with its caption and tooltip (none when empty). It is
// never a dialog's default button by itself: Enter in a box does not press it.
QPushButton* Button(QWidget* parent, const QString& caption, const QString& tip = QString());

}  // namespace veltrane
