#include "common/ui/stored_color.h"

#include <QLabel>

#include "common/database.h"
#include "common/formats.h"
#include "common/ui_service.h"

namespace veltrane {

QColor ColorFromNumber(int number) {
  const auto v = static_cast<quint32>(number);
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int StoredColorNumber(const QColor& color) { return color.red() + 256 * color.green() + 65536 * color.blue(); }

QColor ColorSetting(const QString& stored) {
  if (!IsNumeric(stored)) throw DbError("Veltrane.Display", 13, QStringLiteral("Type mismatch"));
  return ColorFromNumber(static_cast<int>(static_cast<quint32>(NumberFromDisplay(stored))));
}

}  // namespace veltrane

namespace veltrane {

namespace {
const char* const kSwatchColor = "storedColor";
constexpr int kNoChoiceMarker = 20 + 256 * 10 + 65536 * 30;
}  // namespace

void SetSwatchColor(QLabel* swatch, int number) {
  swatch->setProperty(kSwatchColor, number);
  swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(ColorFromNumber(number).name()));
}

int SwatchColor(const QLabel* swatch) { return swatch->property(kSwatchColor).toInt(); }

std::optional<int> ChooseColor(const QString& title) {
  const std::optional<int> chosen = Ui().PickColor(ColorRequest{title});
  if (!chosen || *chosen == kNoChoiceMarker) return std::nullopt;
  return chosen;
}

}  // namespace veltrane
