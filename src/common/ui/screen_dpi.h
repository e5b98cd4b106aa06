#pragma once

namespace veltrane {

// Takes the logical DPI of the primary screen into the twips conversion
// (common/twips.h). Call once after the QApplication exists.
void InitScreenDpiFromScreen();

}  // namespace veltrane
