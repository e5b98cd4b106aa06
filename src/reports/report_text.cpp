/*
 * Lays out the fixed-width text of reports. The left formatter cuts a long text to its column
 * while the right one lets it run over, and both share one limit on padding.
 */
#include "reports/report_text.h"

#include <algorithm>

#include "common/clock.h"
#include "common/formats.h"
#include "common/process_state.h"

namespace veltrane {
namespace {
constexpr int kMostBlanks = 116;
// The clamp also turns a negative count into no blanks.
QString Blanks(int n) { return QString(std::clamp(n, 0, kMostBlanks), QLatin1Char(' ')); }
}  // namespace

QString RuleLine() { return QString(120, QLatin1Char('-')); }

void AppendLeftAligned(QString& line, QStringView text, int width) {
  if (width <= 0) return;
  const QStringView cut = text.left(width);
  line += cut;
  // "ABC" in width 10 gains 7 blanks. An empty text in width 120 gains only 116, so a column can
  // come out short of its width.
  line.resize(line.size() + std::clamp(width - int(cut.size()), 0, kMostBlanks), QLatin1Char(' '));
}

QString LeftAlignText(const QString& text, int width) {
  QString padded;
  AppendLeftAligned(padded, text, width);
  return padded;
}

QString RightAlignText(const QString& text, int width) {
  const QString t = text.trimmed();
  // A text that fills or exceeds the column returns here uncut: "12345" in width 3 stays "12345"
  // and pushes what follows to the right.
  if (t.size() >= width) return t;
  return Blanks(width - int(t.size())) + t;
}

QString ReportDate(const QString& stored) { return StoredToDisplay(stored); }

QStringList ReportTitleLines(const QString& menuText) {
  const QDateTime now = Now();
  return {menuText.trimmed().toUpper(),
          FormatDate(now, State().PreferredDateFormat) + ' ' + FormatDate(now, QStringLiteral("hh:nn:ss AM/PM")),
          QStringLiteral(" ")};
}

// 5 gives " 5" and -3 gives "-3", so the digits line up; zero takes the blank too.
QString SignedCount(qint64 count) { return (count >= 0 ? QStringLiteral(" ") : QString()) + QString::number(count); }

}  // namespace veltrane
