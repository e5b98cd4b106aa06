#pragma once
// Small controls and builder helpers that every window uses alike.

#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veltrane {

// Colours the windows share.
inline const QColor kCaptionNavy{0, 0, 128};    // captions, titles and the navy band
inline const QColor kGreyBody{224, 224, 224};   // body of the dialogs
inline const QColor kWhiteBand{255, 255, 255};  // back of the white header band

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

// A caption of a window's body: bold Arial 8.25 in navy.
QLabel* NavyCaption(QWidget* parent, const QString& text);

// A label in the window's own font, bold.
QLabel* BoldLabel(QWidget* parent, const QString& text = QString());

// A label that only holds a value for the window's code and is never shown.
QLabel* HiddenLabel(QWidget* parent, const QString& text = QString());

// A widget painted in its own back colour, not the window's.
void FillBackground(QWidget* widget, const QColor& color);

// The colour behind a text box's or a list's text (not the window's
// background around it).
void SetBoxColor(QWidget* box, const QColor& color);

// Refills a combo box with the entries in alphabetical order regardless of
// letter case, nothing chosen.
void FillSorted(QComboBox* box, QStringList entries);

// Lets a busy notice just shown paint before a long reading starts; the
// user's input waits until the reading is done.
void PaintPendingNow();

// A box that only its picker fills (a date from the calendar beside it):
// read-only, and drawn in the window's colour so it does not invite typing.
void ShowReadOnly(QLineEdit* box);

// A box that shows an amount, made wide enough for the longest value it
// holds (its maximum length of digits), so that no digit of a large amount
// scrolls out of view.
void ShowWholeAmounts(QLineEdit* box);

// Shows every text box of a window just filled from stored values from its
// first character: setting a text leaves the cursor at its end, so a long
// value would show only its end. The box that has the focus is left alone.
void ShowTextBeginnings(QWidget* window);

// Labels show the text put into them as it is: a stored value such as
// "<B>ACME</B>" reads as typed, never as bold markup. Installed once on the
// application, it turns every label plain before it is first drawn, in every
// window, whenever its text was set. Tool tips are left alone.
void InstallPlainTextLabels();

// A window whose design captions are written as markup keeps them: called at
// the end of its construction, while its labels hold only those captions.
void KeepMarkupCaptions(QWidget* window);

}  // namespace veltrane
