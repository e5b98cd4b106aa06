#pragma once
// Widget tests need one QApplication per test program. EnsureQtApp creates it
// on first use (offscreen unless QT_QPA_PLATFORM says otherwise) and keeps it
// for the rest of the program.

class QLabel;

namespace veltrane::test {

void EnsureQtApp();

// Whether the label draws its text as markup: "<B>ACME</B>" shown as a bold
// "ACME" takes less room than the text as typed.
bool DrawsMarkup(const QLabel& label);

}  // namespace veltrane::test
