#pragma once
// Driving a window's controls as a user does: clicks, typed keys, list
// picks and grid clicks, each checked to be possible for a user (a hidden
// or disabled control fails the test instead of taking the action).

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include "platform/ui/flex_grid.h"

namespace veltrane::test {

// A click on a button as the user gives it: the button must be visible and
// enabled (a disabled button ignores the click, and so does this, failing
// the test).
void Click(QAbstractButton* button);
// Ticks or clears a check box by clicking it when it is not as wanted.
void SetTicked(QCheckBox* box, bool ticked);
// Types text key by key into a box (an editable list's text part), after
// clearing what it holds; the window's key handling sees every key.
void Type(QWidget* box, const QString& text);
// Presses one key (Return, F2...) in a control.
void PressKey(QWidget* control, int key);
// Chooses the list entry equal to `text` (or, with startsWith, the first
// that begins with it) as a user's pick from the drop-down does.
void Choose(QComboBox* box, const QString& text, bool startsWith = false);
// The entries of a list box.
QStringList Entries(const QComboBox* box);
QStringList Entries(const QListWidget* list);
// Ticks an entry of a list of check boxes by clicking its box.
void TickEntry(QListWidget* list, const QString& text);
// Clicks an entry of a list.
void ClickEntry(QListWidget* list, const QString& text);
// A mouse click on a grid cell (the row scrolled into view first).
void ClickCell(FlexGrid* grid, int row, int col);
// Chooses an entry of a popup menu (the main window's menus hold the
// ordered mark, urgency and the like): it must be visible and enabled.
void ChooseMenu(QAction* action);

}  // namespace veltrane::test
