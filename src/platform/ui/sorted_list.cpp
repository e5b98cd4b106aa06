/*
 * Adds lines as items that compare by CompareNoCase, the comparison a sorting QListWidget uses to
 * place a new line and to sort the list again.
 */
#include "platform/ui/sorted_list.h"

#include <QListWidget>

#include "common/text_compare.h"

namespace veltrane {
namespace {

class TextOrderItem : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;
  bool operator<(const QListWidgetItem& other) const override { return CompareNoCase(text(), other.text()) < 0; }
};

}  // namespace

QListWidgetItem* AddSortedLine(QListWidget* list, const QString& text) {
  auto* item = new TextOrderItem(text);
  list->addItem(item);
  return item;
}

}  // namespace veltrane
