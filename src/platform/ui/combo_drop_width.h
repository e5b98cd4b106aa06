#pragma once

class QComboBox;

namespace veltrane {

// Makes the dropped list of a combo box at least `widthPx` pixels wide (it
// never gets narrower than the box itself). A missing box is ignored.
void SetComboDropWidth(QComboBox* combo, int widthPx);

}  // namespace veltrane
