#include "lineitems/part_entry.h"

#include "common/formats.h"

namespace veltrane {

QString LinkLetter(const QString& type) {
  const QString t = type.trimmed();
  if (t.isEmpty()) return QStringLiteral("?");
  const double v = Val(t);
  if (v == 1) return QStringLiteral("M");
  if (v == 2) return QStringLiteral("V");
  return QStringLiteral("?");
}

QString SupplierPartEntry(const QString& item, const QString& desc, const QString& type, const QString& cpu) {
  QString entry = (item.trimmed() + " : " + desc.trimmed()).toUpper();
  entry += QStringLiteral(" ") + kMiddleDot + " [" + LinkLetter(type);
  const QString cost = cpu.trimmed();
  if (cost.isEmpty()) return entry + " @ UNDEFINED COST]";
  return entry + " @ " + (IsNumeric(cost) ? FormatNumber(Val(cost), QStringLiteral("0.00#")) : cpu) + "]";
}

QString PartNumberOfEntry(const QString& entry) {
  const int colon = entry.indexOf(QLatin1Char(':'));
  return (colon < 0 ? entry : entry.left(colon)).trimmed();
}

QString LinkLetterOfEntry(const QString& entry) {
  const QString marker = QString(kMiddleDot) + " [";
  const int at = entry.indexOf(marker);
  if (at < 0) return QString();
  return entry.mid(at + marker.size(), 1);
}

QString TypeCodeOfEntry(const QString& entry) {
  const int dot = entry.indexOf(kMiddleDot);
  const QString rest = (dot < 0 ? entry.mid(2) : entry.mid(dot + 3)).trimmed();
  if (rest.startsWith(QLatin1Char('M'))) return QStringLiteral("1");
  if (rest.startsWith(QLatin1Char('V'))) return QStringLiteral("2");
  return QStringLiteral("0");
}

}  // namespace veltrane
