/*
 * Applies a key rule to a text box by filtering its events: a key press is dropped, left to the
 * box, replaced by another character or turned into a move onward. Text pasted by shortcut, or put
 * into a line edit by its menu, a drop or a middle click, goes through Paste, which submits it to
 * the rule in one piece. AttachKeyRule installs the filter and records it on the box for
 * KeyFilterOf, while Type and TypeText run the rule from code. LimitLength works separately,
 * trimming what was just added to a multi-line box.
 */
#include "platform/ui/key_filter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

#include "common/ui_service.h"

namespace veltrane {
namespace {

// An editable combo box yields its inner line edit; a list-only one and a multi-line box yield
// null, which callers must handle.
QLineEdit* LineEditOf(QWidget* box) {
  if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit;
  if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->isEditable() ? combo->lineEdit() : nullptr;
  return nullptr;
}

void TellRefused() { MsgBox(RefusedKeyText(), MsgIcon::Exclamation, RefusedKeyTitle()); }

}  // namespace

KeyFilter::KeyFilter(QWidget* box, KeyRule rule, std::function<void()> onEnter, bool selectOnFocus)
    : QObject(box), box_(box), rule_(rule), onEnter_(std::move(onEnter)), selectOnFocus_(selectOnFocus) {}

QString KeyFilter::BoxText() const {
  if (auto* combo = qobject_cast<QComboBox*>(box_)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(box_)) return edit->text();
  if (auto* text = qobject_cast<QPlainTextEdit*>(box_)) return text->toPlainText();
  return QString();
}

// Returns true when the key has been dealt with, even if nothing changed, and false when the box
// should handle it. Backspace (8) from a real event is left to the box; from code there is no
// event to pass on, so the deletion is done here.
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
    // A full box swallows the key unless a selection makes room: with a limit of 5, "abcde" takes
    // nothing more until part of it is selected.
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

// Gives the text that a paste would leave standing, since pasting replaces the selection: "12345"
// with "234" selected gives "15".
QString KeyFilter::TextAroundSelection() const {
  if (QLineEdit* edit = LineEditOf(box_)) {
    QString text = edit->text();
    if (edit->hasSelectedText()) text.remove(edit->selectionStart(), edit->selectedText().size());
    return text;
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box_)) {
    QString text = plain->toPlainText();
    const QTextCursor cursor = plain->textCursor();
    text.remove(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
    return text;
  }
  return BoxText();
}

// A refusal leaves the box untouched and tells the user. True means the rule did not refuse, not
// that text went in: a read-only box stays as it was.
bool KeyFilter::Paste(const QString& text) {
  const PasteOutcome outcome = ApplyKeyRuleToText(rule_, text, TextAroundSelection());
  if (outcome.refused) {
    TellRefused();
    return false;
  }
  if (QLineEdit* edit = LineEditOf(box_)) {
    if (!edit->isReadOnly()) edit->insert(outcome.kept);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box_)) {
    if (!plain->isReadOnly()) plain->insertPlainText(outcome.kept);
  }
  return true;
}

// The box's own menu, with its paste going through the rule.
bool KeyFilter::ContextMenu(QEvent* event) {
  QMenu* menu = LineEditOf(box_)->createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    if (action->objectName() != QLatin1String("edit-paste")) continue;
    // Without this the edit's own paste would also run and put the text in unfiltered.
    action->disconnect();
    connect(action, &QAction::triggered, this,
            [this] { Paste(QApplication::clipboard()->text(QClipboard::Clipboard)); });
  }
  // exec runs its own event loop, during which the menu can be destroyed along with its parent;
  // the guard is then null and the delete does nothing.
  QPointer<QMenu> guard(menu);
  menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
  delete guard.data();
  return true;
}

// False means the key was dropped. A Next outcome returns true even when no onEnter_ is set.
bool KeyFilter::Type(QChar key) {
  const KeyOutcome outcome = ApplyKeyRule(rule_, key, BoxText());
  switch (outcome.action) {
    case KeyAction::Drop:
      if (outcome.refused) TellRefused();
      return false;
    case KeyAction::Next:
      if (onEnter_) onEnter_();
      return true;
    case KeyAction::Insert: Insert(outcome.key, false); return true;
  }
  return false;
}

void KeyFilter::TypeText(const QString& text) {
  // Each character is judged against the text left by those before it, and a dropped one does not
  // stop the rest.
  for (QChar c : text) Type(c);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && selectOnFocus_) {
    // Trailing blanks stay outside the selection: "abc" followed by two spaces selects 3
    // characters. Passing edit as the timer's context cancels the call if the edit is destroyed
    // first.
    if (QLineEdit* edit = LineEditOf(box_)) {
      // After Qt's own focus handling, which would otherwise move the cursor.
      QTimer::singleShot(0, edit, [edit] { edit->setSelection(0, edit->text().trimmed().size()); });
    }
    return false;
  }
  // The mouse's ways of pasting reach the line edit itself.
  QLineEdit* const edit = LineEditOf(box_);
  const bool onEdit = edit && watched == edit;
  if (event->type() == QEvent::ContextMenu && onEdit) return ContextMenu(event);
  if (event->type() == QEvent::Drop && onEdit) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasText()) return false;
    // Moves the cursor to the drop point first, because Paste inserts at the cursor.
    edit->setCursorPosition(edit->cursorPositionAt(drop->position().toPoint()));
    Paste(drop->mimeData()->text());
    drop->acceptProposedAction();
    return true;
  }
  // Where the platform has a primary selection, as on X11, a line edit pastes it when the middle
  // button is released, so that release is taken over. Deselecting makes the text go in at the
  // click instead of replacing the selection.
  if (event->type() == QEvent::MouseButtonRelease && onEdit && QApplication::clipboard()->supportsSelection()) {
    auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() != Qt::MiddleButton) return false;
    edit->deselect();
    edit->setCursorPosition(edit->cursorPositionAt(click->position().toPoint()));
    Paste(QApplication::clipboard()->text(QClipboard::Selection));
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Must come before the control-key test below: Ctrl+V carries character 22, which is under 32,
  // and would be passed to the box without the rule.
  if (key->matches(QKeySequence::Paste)) {
    Paste(QApplication::clipboard()->text(QClipboard::Clipboard));
    return true;
  }
  // Copy, cut, undo, select all: the box's own shortcuts, whatever the rule.
  if (key->modifiers() & Qt::ControlModifier && !key->text().isEmpty() && key->text().at(0).unicode() < 32) {
    return false;
  }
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
    case KeyAction::Drop:
      if (outcome.refused) TellRefused();
      return true;
    case KeyAction::Next:
      // Nothing to move on to: Enter is the box's (and its window's) own.
      if (!onEnter_) return false;
      onEnter_();
      return true;
    case KeyAction::Insert:
      // An unchanged key is left to the box, keeping its native editing. If the rule turns a into
      // A, Insert writes the A and the original event is swallowed. Enter goes through Insert too,
      // which writes it as a line feed.
      if (outcome.key == typed && !(typed == QChar(13))) return false;
      return Insert(outcome.key, true);
  }
  return false;
}

// The filter is a child of the box and is destroyed with it. A second call adds another filter
// beside the first, and the property then names the newer one.
KeyFilter* AttachKeyRule(QWidget* box, KeyRule rule, std::function<void()> onEnter, bool selectOnFocus) {
  auto* filter = new KeyFilter(box, rule, std::move(onEnter), selectOnFocus);
  box->installEventFilter(filter);
  if (QLineEdit* edit = LineEditOf(box); edit && edit != box) edit->installEventFilter(filter);
  box->setProperty("veltraneKeyFilter", QVariant::fromValue(static_cast<QObject*>(filter)));
  return filter;
}

void LimitLength(QPlainTextEdit* box, int maxLength) {
  QTextDocument* document = box->document();
  QObject::connect(document, &QTextDocument::contentsChange, box, [document, maxLength](int at, int, int added) {
    // The text always ends in one paragraph mark that is not the user's.
    const int excess = document->characterCount() - 1 - maxLength;
    if (excess <= 0 || added <= 0) return;
    // What went in last is what does not fit: the end of the added text
    // (a new text counts the closing mark as added; it is not cut).
    const int end = std::min(at + added, document->characterCount() - 1);
    QTextCursor cut(document);
    // With a limit of 10 and 8 characters present, inserting 5 at position 3 makes 13, so excess
    // is 3 and end is 8. Positions 5 to 8 are cut, keeping the first two added characters and all
    // the older text.
    cut.setPosition(std::max(at, end - excess));
    cut.setPosition(end, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
  });
}

// Null when no rule was attached. The cast relies on the property holding a KeyFilter, as
// AttachKeyRule stores it.
KeyFilter* KeyFilterOf(QWidget* box) {
  return static_cast<KeyFilter*>(box->property("veltraneKeyFilter").value<QObject*>());
}

}  // namespace veltrane
