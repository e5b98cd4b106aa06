#pragma once
// Colours as the settings store them: the decimal number
// red + 256 x green + 65536 x blue (red in the low byte).

#include <QColor>
#include <QString>
#include <optional>

namespace veltrane {

QColor ColorFromNumber(int number);
int StoredColorNumber(const QColor& color);
// A stored colour setting; a text that is no number fails like any bad
// stored value (DbError, type mismatch).
QColor ColorSetting(const QString& stored);

}  // namespace veltrane

class QLabel;

namespace veltrane {

// A colour swatch: a label showing a stored colour as its background.
void SetSwatchColor(QLabel* swatch, int number);
int SwatchColor(const QLabel* swatch);

// A colour button: asks for a colour (titled `title`) and returns it,
// unless the chooser was cancelled or answered with the marker colour
// RGB(20, 10, 30), which stands for "no choice".
std::optional<int> ChooseColor(const QString& title = QString());

}  // namespace veltrane
