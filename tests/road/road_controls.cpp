// What the road tests and the second workstation do to a window's controls:
// the events a user's mouse and keyboard give, so that the windows' own
// handlers run exactly as they do for a user.

#include "road_controls.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace veltrane::test {
namespace {

// For printable ASCII, Qt's key codes equal the upper-case character's code, so 'a' gives 0x41,
// which is Qt::Key_A. Characters from 0x7f up go out as Key_unknown; the event's text still
// carries them.
int KeyOf(QChar c) {
  const QChar upper = c.toUpper();
  return upper.unicode() < 0x7f ? int(upper.unicode()) : int(Qt::Key_unknown);
}

// sendEvent delivers at once instead of queueing, so the control's handlers have run by the time
// this returns, and the events can live on the stack.
void SendKey(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

void SendClick(QWidget* target, const QPoint& at) {
  const QPoint global = target->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  // The buttons state of a release describes what is still held afterwards, hence NoButton here
  // while the press says LeftButton.
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

QString Described(const QStringList& entries) { return "[" + entries.join("] [") + "]"; }

}  // namespace

void Click(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  // Visibility is asked relative to the window, so a button in a window not yet on the screen
  // passes as long as neither it nor a parent is hidden. A failed ASSERT leaves only this
  // function; the caller's next step still runs.
  ASSERT_TRUE(button->isVisibleTo(button->window())) << "button \"" << button->text().toStdString() << "\" is hidden";
  ASSERT_TRUE(button->isEnabled()) << "button \"" << button->text().toStdString() << "\" is disabled";
  button->click();
}

void SetTicked(QCheckBox* box, bool ticked) {
  ASSERT_NE(box, nullptr);
  if (box->isChecked() == ticked) return;
  Click(box);
  // Catches both a click refused above and a handler that put the tick back.
  EXPECT_EQ(box->isChecked(), ticked) << box->text().toStdString();
}

void Type(QWidget* box, const QString& text) {
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isEnabled()) << box->objectName().toStdString() << " is disabled";
  if (auto* edit = qobject_cast<QLineEdit*>(box)) {
    edit->clear();
  } else if (auto* list = qobject_cast<QComboBox*>(box)) {
    ASSERT_TRUE(list->isEditable()) << "typing into a list that takes no typing";
    list->setEditText(QString());
  }
  // "12.5" becomes four press and release pairs, so handlers that filter or reformat on each key
  // see the text grow as they would for a user.
  for (QChar c : text) SendKey(box, KeyOf(c), QString(c));
}

void PressKey(QWidget* control, int key) {
  ASSERT_NE(control, nullptr);
  // A keyboard's Return carries "\r" as its text; keys such as F2 carry none.
  const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r") : QString();
  SendKey(control, key, text);
}

void Choose(QComboBox* box, const QString& text, bool startsWith) {
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isEnabled()) << "the list holding " << text.toStdString() << " is disabled";
  int at = -1;
  for (int i = 0; i < box->count() && at < 0; ++i) {
    const QString entry = box->itemText(i);
    if (startsWith ? entry.startsWith(text) : entry == text) at = i;
  }
  ASSERT_GE(at, 0) << "no entry " << text.toStdString() << " in " << Described(Entries(box)).toStdString();
  box->setCurrentIndex(at);
  // setCurrentIndex does not emit the activated signals, which Qt keeps for a user's own pick.
  // They are emitted here by hand, also when the entry was already the current one.
  emit box->activated(at);
  emit box->textActivated(box->itemText(at));
}

QStringList Entries(const QComboBox* box) {
  QStringList entries;
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  return entries;
}

QStringList Entries(const QListWidget* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
  return entries;
}

void TickEntry(QListWidget* list, const QString& text) {
  ASSERT_NE(list, nullptr);
  const auto found = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << "no entry " << text.toStdString() << " in "
                                << Described(Entries(list)).toStdString();
  QListWidgetItem* item = found.first();
  ASSERT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
  list->setCurrentItem(item);
  // This toggles: an entry already ticked is cleared, so a second call undoes the first.
  item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  emit list->itemClicked(item);
}

void ClickEntry(QListWidget* list, const QString& text) {
  ASSERT_NE(list, nullptr);
  const auto found = list->findItems(text, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty()) << "no entry " << text.toStdString() << " in "
                                << Described(Entries(list)).toStdString();
  list->setCurrentItem(found.first());
  // Making an item current in code does not emit itemClicked, so handlers waiting for a click need
  // it sent.
  emit list->itemClicked(found.first());
}

void ClickCell(FlexGrid* grid, int row, int col) {
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(row >= 0 && row < grid->Rows()) << "no row " << row;
  // Scrolling must come first: visualRect gives the cell's place for the current scroll position.
  grid->EnsureRowVisible(row);
  const QRect cell = grid->visualRect(grid->model()->index(row, col));
  ASSERT_TRUE(cell.isValid() && grid->viewport()->rect().contains(cell.center())) << "row " << row << " is not in view";
  // The rectangle is in the viewport's coordinates, and the viewport is the widget that receives a
  // view's mouse events.
  SendClick(grid->viewport(), cell.center());
}

void ChooseMenu(QAction* action) {
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isVisible()) << "menu entry \"" << action->text().toStdString() << "\" is hidden";
  ASSERT_TRUE(action->isEnabled()) << "menu entry \"" << action->text().toStdString() << "\" is disabled";
  // The popup itself is not opened; handlers run inside this call, so windows they open must be
  // scripted beforehand.
  action->trigger();
}

}  // namespace veltrane::test
