/*
 * Puts a key rule between the keyboard and an entry box. AttachKeyRule creates the filter and
 * records it on the box, where KeyFilterOf finds it again. Real key presses arrive in eventFilter,
 * text fed in by code arrives through TypeText and Type, and both ask ApplyKeyRule whether to drop
 * the key, run the Enter action or insert a character.
 */
#include "lineitems/ui/key_filter.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace veltrane {
namespace {

QLineEdit* LineEditOf(QWidget* box) {
  if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->isEditable() ? combo->lineEdit() : nullptr;
  return nullptr;
}

}  // namespace

// The box is the filter's QObject parent, so the filter is deleted along with it.
KeyFilter::KeyFilter(QWidget* box, KeyRule rule, std::function<void()> onEnter, bool selectOnFocus)
    : QObject(box), box_(box), rule_(rule), onEnter_(std::move(onEnter)), selectOnFocus_(selectOnFocus) {}

QString KeyFilter::BoxText() const {
  if (auto* combo = qobject_cast<QComboBox*>(box_)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(box_)) return edit->text();
  if (auto* text = qobject_cast<QPlainTextEdit*>(box_)) return text->toPlainText();
  return QString();
}

// True means the key is dealt with, even if a read-only or full box took nothing; false leaves it
// to Qt.
bool KeyFilter::Insert(QChar key, bool fromEvent) {
  QLineEdit* edit = LineEditOf(box_);
  auto* plain = qobject_cast<QPlainTextEdit*>(box_);
  if (key.unicode() == 8) {
    if (fromEvent) return false;
    if (edit && !edit->isReadOnly()) edit->backspace();
    if (plain && !plain->isReadOnly()) plain->textCursor().deletePreviousChar();
    return true;
  }
  if (edit) {
    if (edit->isReadOnly()) return true;
    // A full box still takes a key while text is selected, because the insertion replaces the
    // selection.
    if (edit->maxLength() <= edit->text().size() && !edit->hasSelectedText()) return true;
    edit->insert(QString(key == QChar(13) ? QChar('\n') : key));
    return true;
  }
  if (plain) {
    if (plain->isReadOnly()) return true;
    plain->insertPlainText(QString(key == QChar(13) ? QChar('\n') : key));
    return true;
  }
  // A list-only combo box: its own handling searches the list.
  return false;
}

// False means the rule dropped the key. True does not promise that the text changed, as Insert's
// result is ignored.
bool KeyFilter::Type(QChar key) {
  const KeyOutcome outcome = ApplyKeyRule(rule_, key, BoxText());
  switch (outcome.action) {
    case KeyAction::Drop: return false;
    case KeyAction::Next:
      if (onEnter_) onEnter_();
      return true;
    case KeyAction::Insert: Insert(outcome.key, false); return true;
  }
  return false;
}

// Each character is judged against the text the earlier ones left behind.
void KeyFilter::TypeText(const QString& text) {
  for (QChar c : text) Type(c);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && selectOnFocus_) {
    if (QLineEdit* edit = LineEditOf(box_)) {
      // After Qt's own focus handling, which would otherwise move the cursor.
      QTimer::singleShot(0, edit, [edit] { edit->setSelection(0, edit->text().trimmed().size()); });
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  QChar typed;
  if (key->key() == Qt::Key_Backspace) {
    typed = QChar(8);
  } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    typed = QChar(13);
  } else if (!key->text().isEmpty()) {
    typed = key->text().at(0);
  } else {
    return false;  // arrows, function keys: no character
  }
  const KeyOutcome outcome = ApplyKeyRule(rule_, typed, BoxText());
  switch (outcome.action) {
    case KeyAction::Drop: return true;
    // Consuming Enter here keeps it from also pressing the dialog's default button.
    case KeyAction::Next:
      if (onEnter_) onEnter_();
      return true;
    case KeyAction::Insert:
      // An unchanged key goes on to Qt's own handling. A key the rule replaced must be inserted
      // here and the original event swallowed.
      if (outcome.key == typed && !(typed == QChar(13))) return false;
      return Insert(outcome.key, true);
  }
  return false;
}

KeyFilter* AttachKeyRule(QWidget* box, KeyRule rule, std::function<void()> onEnter, bool selectOnFocus) {
  auto* filter = new KeyFilter(box, rule, std::move(onEnter), selectOnFocus);
  box->installEventFilter(filter);
  // An editable combo box is watched together with its inner line edit, so it must already be
  // editable when the rule is attached.
  if (QLineEdit* edit = LineEditOf(box); edit && edit != box) edit->installEventFilter(filter);
  box->setProperty("veltraneKeyFilter", QVariant::fromValue(static_cast<QObject*>(filter)));
  return filter;
}

// Gives null for a box that has no rule attached.
KeyFilter* KeyFilterOf(QWidget* box) {
  return static_cast<KeyFilter*>(box->property("veltraneKeyFilter").value<QObject*>());
}

}  // namespace veltrane
