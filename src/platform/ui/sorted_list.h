#pragma once
// Sorted list boxes keep their lines in the program's text order (letter case
// and accents beside their plain letters, as common/text_compare.h orders),
// not in character-code order, where every capital comes before "a" and
// "É" after "z".

#include <QString>

class QListWidget;
class QListWidgetItem;

namespace veltrane {

// Adds a line to a list whose sorting is on; it takes its place in text order.
QListWidgetItem* AddSortedLine(QListWidget* list, const QString& text);

}  // namespace veltrane
