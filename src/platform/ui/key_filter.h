#pragma once
// Applies a typing rule (lineitems/key_rules.h) to a line edit, combo box or
// multi-line box: drops, capitalises or passes each typed character, and on
// Enter swallows the key and runs the box's "next" action. Text pasted or
// dropped into the box (keys, context menu, middle button, drag and drop)
// goes in as typing it would. A key or paste the rule refuses with a word
// (a comma in a number) shows the refusal and changes nothing. Text boxes
// can also select their trimmed text when they receive the focus.

#include <QObject>
#include <functional>

#include "lineitems/key_rules.h"

class QPlainTextEdit;
class QWidget;

namespace veltrane {

class KeyFilter : public QObject {
 public:
  KeyFilter(QWidget* box, KeyRule rule, std::function<void()> onEnter, bool selectOnFocus);

  // Types one character into the box as a key press would (code 8 is
  // backspace, 13 Enter); true when the rule let something happen.
  bool Type(QChar key);
  // Types each character of a text in turn.
  void TypeText(const QString& text);
  // Pastes a text at the cursor, over the selection, as the rule takes it;
  // false when the rule refused it (the user was told).
  bool Paste(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString BoxText() const;
  // The box's text without its selection: what a paste goes into.
  QString TextAroundSelection() const;
  bool Insert(QChar key, bool fromEvent);
  bool ContextMenu(QEvent* event);

  QWidget* box_;
  KeyRule rule_;
  std::function<void()> onEnter_;
  bool selectOnFocus_;
};

// Installs a filter on the box (on its line edit for an editable combo box)
// and returns it; the box owns it.
KeyFilter* AttachKeyRule(QWidget* box, KeyRule rule, std::function<void()> onEnter = {}, bool selectOnFocus = false);
// The filter attached to a box, or null.
KeyFilter* KeyFilterOf(QWidget* box);

// A multi-line box that holds no more than maxLength characters, as a line
// box with that maximum length does: typing stops at the limit and a paste
// or drop goes in as far as it fits. Text set from code is held to it too.
void LimitLength(QPlainTextEdit* box, int maxLength);

}  // namespace veltrane
