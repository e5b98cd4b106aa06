#pragma once

#include <cstdint>

class QWidget;

namespace veltrane {

// -1 keeps the window above all other windows; any other value takes it out
// of that layer. Position and size stay; a missing window is ignored.
void SetWindowTopmost(QWidget* window, int16_t flag);

}  // namespace veltrane
