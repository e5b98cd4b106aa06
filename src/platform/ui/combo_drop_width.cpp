/*
 * Sets a minimum width on the combo box's list view; negative widths change nothing.
 */
#include "platform/ui/combo_drop_width.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace veltrane {

void SetComboDropWidth(QComboBox* combo, int widthPx) {
  if (!combo || !combo->view() || widthPx < 0) return;
  combo->view()->setMinimumWidth(widthPx);
}

}  // namespace veltrane
