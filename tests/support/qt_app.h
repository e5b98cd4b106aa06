#pragma once
// Widget tests need one QApplication per test program. EnsureQtApp creates it
// on first use (offscreen unless QT_QPA_PLATFORM says otherwise) and keeps it
// for the rest of the program.

namespace veltrane::test {

void EnsureQtApp();

}  // namespace veltrane::test
