#include "common/formats.h"

#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/process_state.h"

namespace veltrane {
namespace {

// ---------------------------------------------------------------------------
// Decimal digits of a double
// ---------------------------------------------------------------------------

// A non-negative number held as decimal digits: value = 0.<digits> x 10^point.
// Rounding works on these digits, so 1.005 rounds to 1.01 the way a person
// reading the number expects, not to 1.00 as its binary value would.
struct Decimal {
  std::string digits;  // no leading or trailing zeros; empty means zero
  int point = 0;

  bool IsZero() const { return digits.empty(); }

  void Trim() {
    size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) {
      digits.clear();
      point = 0;
      return;
    }
    digits.erase(0, lead);
    point -= static_cast<int>(lead);
    digits.erase(digits.find_last_not_of('0') + 1);
  }

  // Rounds half away from zero to `places` digits after the decimal point.
  void Round(int places) {
    if (IsZero()) return;
    const int keep = point + places;
    if (keep >= static_cast<int>(digits.size())) return;
    if (keep < 0) {
      digits.clear();
      point = 0;
      return;
    }
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
    Trim();
  }

  // The digits before the decimal point ("" for a value below 1).
  std::string IntegerDigits() const {
    if (point <= 0) return {};
    std::string s = digits.substr(0, std::min<size_t>(point, digits.size()));
    s.resize(point, '0');
    return s;
  }

  // Exactly `places` digits after the decimal point (no rounding).
  std::string FractionDigits(int places) const {
    std::string s;
    for (int i = 0; i < places; ++i) {
      const int idx = point + i;
      s += (idx >= 0 && idx < static_cast<int>(digits.size())) ? digits[idx] : '0';
    }
    return s;
  }
};

// The magnitude of a finite double to 15 significant digits, the precision
// at which the original runtime turns a double into text.
Decimal ToDecimal(double value) {
  Decimal d;
  value = std::fabs(value);
  if (value == 0 || !std::isfinite(value)) return d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  std::string s(buf, res.ptr);
  const size_t e = s.find('e');
  const std::string mantissa = s.substr(0, e);
  const int exponent = std::stoi(s.substr(e + 1));
  for (char c : mantissa)
    if (c != '.') d.digits += c;
  d.point = exponent + 1;
  d.Trim();
  return d;
}

// Plain text of a number: no grouping, no trailing zeros, "." as decimal
// point; exponent form only for very large or very small magnitudes.
QString PlainNumber(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
  Decimal d = ToDecimal(value);
  if (d.IsZero()) return QStringLiteral("0");
  QString out = value < 0 ? QStringLiteral("-") : QString();
  if (d.point > 15 || d.point < -9) {
    out += QChar(d.digits[0]);
    if (d.digits.size() > 1) out += '.' + QString::fromStdString(d.digits.substr(1));
    const int exp = d.point - 1;
    out += QStringLiteral("E%1%2").arg(exp < 0 ? '-' : '+').arg(std::abs(exp), 2, 10, QChar('0'));
    return out;
  }
  const std::string intPart = d.IntegerDigits();
  out += intPart.empty() ? QStringLiteral("0") : QString::fromStdString(intPart);
  const int fracLen = static_cast<int>(d.digits.size()) - d.point;
  if (fracLen > 0) out += '.' + QString::fromStdString(d.FractionDigits(fracLen));
  return out;
}

// ---------------------------------------------------------------------------
// Number patterns
// ---------------------------------------------------------------------------

// Splits a pattern at ";" outside quotes and backslash escapes.
QStringList SplitSections(const QString& pattern) {
  QStringList sections;
  QString cur;
  bool quoted = false;
  for (int i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '\\' && !quoted && i + 1 < pattern.size()) {
      cur += c;
      cur += pattern[++i];
      continue;
    } else if (c == ';' && !quoted) {
      sections << cur;
      cur.clear();
      continue;
    }
    cur += c;
  }
  sections << cur;
  return sections;
}

struct NumToken {
  enum Kind { Zero, Hash, Point, Comma, Literal } kind;
  QString text;  // for literals
};

struct NumSection {
  std::vector<NumToken> tokens;
  bool percent = false;
};

NumSection ParseNumberSection(const QString& s) {
  NumSection sec;
  bool seenPoint = false;
  auto literal = [&](const QString& text) {
    if (!sec.tokens.empty() && sec.tokens.back().kind == NumToken::Literal)
      sec.tokens.back().text += text;
    else
      sec.tokens.push_back({NumToken::Literal, text});
  };
  for (int i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == '0') {
      sec.tokens.push_back({NumToken::Zero, {}});
    } else if (c == '#') {
      sec.tokens.push_back({NumToken::Hash, {}});
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      sec.tokens.push_back({NumToken::Point, {}});
    } else if (c == ',' && !seenPoint) {
      sec.tokens.push_back({NumToken::Comma, {}});
    } else if (c == '%') {
      sec.percent = true;
      literal(QStringLiteral("%"));
    } else if (c == '\\' && i + 1 < s.size()) {
      literal(QString(s[++i]));
    } else if (c == '"') {
      const int end = s.indexOf('"', i + 1);
      const int stop = end < 0 ? s.size() : end;
      literal(s.mid(i + 1, stop - i - 1));
      i = stop;
    } else {
      literal(QString(c));
    }
  }
  return sec;
}

std::string Group(const std::string& digits) {
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Formats a magnitude with one section; `minus` asks for a leading "-" when
// the rounded result is not zero.
QString FormatSection(const NumSection& sec, Decimal d, bool minus) {
  const auto& t = sec.tokens;
  size_t pointAt = t.size();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].kind == NumToken::Point) pointAt = i;
  auto isDigit = [](const NumToken& k) { return k.kind == NumToken::Zero || k.kind == NumToken::Hash; };

  // Integer placeholders and what the commas among them mean: between two
  // placeholders they ask for grouping; right after the last one each divides
  // by 1000; before the first one they are plain text.
  std::vector<size_t> intSlots;
  for (size_t i = 0; i < pointAt; ++i)
    if (isDigit(t[i])) intSlots.push_back(i);
  bool grouping = false;
  int thousandsScale = 0;
  std::vector<bool> commaIsLiteral(t.size(), false);
  for (size_t i = 0; i < pointAt; ++i) {
    if (t[i].kind != NumToken::Comma) continue;
    if (intSlots.empty() || i < intSlots.front())
      commaIsLiteral[i] = true;
    else if (i > intSlots.back())
      ++thousandsScale;
    else
      grouping = true;
  }
  std::vector<size_t> fracSlots;
  for (size_t i = pointAt + 1; i < t.size(); ++i)
    if (isDigit(t[i])) fracSlots.push_back(i);

  if (sec.percent) d.point += 2;
  d.point -= 3 * thousandsScale;
  if (d.IsZero()) d.point = 0;
  d.Round(static_cast<int>(fracSlots.size()));

  // Integer digits, padded with zeros up to the leftmost "0" placeholder.
  std::string intDigits = d.IntegerDigits();
  size_t forced = 0;
  for (size_t k = 0; k < intSlots.size(); ++k) {
    if (t[intSlots[k]].kind == NumToken::Zero) {
      forced = intSlots.size() - k;
      break;
    }
  }
  if (intDigits.size() < forced) intDigits.insert(0, forced - intDigits.size(), '0');

  std::vector<QString> slotText(t.size());
  if (!intSlots.empty()) {
    if (grouping) {
      slotText[intSlots.front()] = QString::fromStdString(Group(intDigits));
    } else {
      // Right to left, one digit per placeholder; the leftmost placeholder
      // takes whatever digits remain.
      int pos = static_cast<int>(intDigits.size());
      for (size_t k = intSlots.size(); k-- > 0;) {
        if (k == 0) {
          slotText[intSlots[k]] = QString::fromStdString(intDigits.substr(0, std::max(pos, 0)));
        } else if (pos > 0) {
          slotText[intSlots[k]] = QChar(intDigits[--pos]);
        }
      }
    }
  }

  // Fraction digits; trailing zeros on "#" placeholders are dropped.
  const std::string frac = d.FractionDigits(static_cast<int>(fracSlots.size()));
  size_t shown = fracSlots.size();
  while (shown > 0 && t[fracSlots[shown - 1]].kind == NumToken::Hash && frac[shown - 1] == '0') --shown;
  for (size_t k = 0; k < shown; ++k) slotText[fracSlots[k]] = QChar(frac[k]);

  QString out;
  if (minus && !d.IsZero()) out += '-';
  for (size_t i = 0; i < t.size(); ++i) {
    switch (t[i].kind) {
      case NumToken::Zero:
      case NumToken::Hash: out += slotText[i]; break;
      case NumToken::Point:
        // Integer digits of a pattern without integer placeholders (".00")
        // still show, in front of the point.
        if (intSlots.empty()) out += QString::fromStdString(intDigits);
        out += '.';
        break;
      case NumToken::Comma:
        if (commaIsLiteral[i]) out += ',';
        break;
      case NumToken::Literal: out += t[i].text; break;
    }
  }
  return out;
}

// Named number formats, in their US form.
std::optional<QString> NamedNumberFormat(double value, const QString& pattern) {
  const QString p = pattern.trimmed().toLower();
  if (p == QLatin1String("general number")) return PlainNumber(value);
  if (p == QLatin1String("currency")) return FormatNumber(value, QStringLiteral("$#,##0.00;($#,##0.00)"));
  if (p == QLatin1String("fixed")) return FormatNumber(value, QStringLiteral("0.00"));
  if (p == QLatin1String("standard")) return FormatNumber(value, QStringLiteral("#,##0.00"));
  if (p == QLatin1String("percent")) return FormatNumber(value, QStringLiteral("0.00%"));
  if (p == QLatin1String("yes/no")) return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
  if (p == QLatin1String("true/false")) return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
  if (p == QLatin1String("on/off")) return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Dates
// ---------------------------------------------------------------------------

const std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
// Indexed by Qt's dayOfWeek() (1 = Monday ... 7 = Sunday).
const std::array<const char*, 8> kDayNames = {"",         "Monday", "Tuesday",  "Wednesday",
                                              "Thursday", "Friday", "Saturday", "Sunday"};

const QDate& SerialBase() {
  static const QDate base(1899, 12, 30);
  return base;
}

bool MonthFirst() { return State().MonthFirstDates.On(); }

bool IsNamedDateFormat(const QString& p) {
  static const QStringList names = {"general date", "long date",   "medium date", "short date",
                                    "long time",    "medium time", "short time"};
  return names.contains(p.trimmed().toLower());
}

QString ExpandNamedDateFormat(const QString& pattern) {
  const QString p = pattern.trimmed().toLower();
  if (p == QLatin1String("long date")) return QStringLiteral("dddd, mmmm d, yyyy");
  if (p == QLatin1String("medium date")) return QStringLiteral("dd-mmm-yy");
  if (p == QLatin1String("short date")) return ShortDatePattern();
  if (p == QLatin1String("long time")) return QStringLiteral("h:nn:ss AM/PM");
  if (p == QLatin1String("medium time")) return QStringLiteral("hh:nn AM/PM");
  if (p == QLatin1String("short time")) return QStringLiteral("hh:nn");
  if (p == QLatin1String("general date")) return QStringLiteral("c");
  return pattern;
}

// Whether a pattern formats dates rather than numbers.
bool IsDatePattern(const QString& pattern) {
  if (IsNamedDateFormat(pattern)) return true;
  if (NamedNumberFormat(0, pattern)) return false;
  bool dateToken = false;
  for (int i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == '"') {
      const int end = pattern.indexOf('"', i + 1);
      if (end < 0) break;
      i = end;
    } else if (c == '\\') {
      ++i;
    } else if (c == '0' || c == '#' || c == '%') {
      return false;
    } else if (QStringLiteral("dmyhnswqc").contains(c.toLower())) {
      dateToken = true;
    } else if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0 ||
               pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
      dateToken = true;
    }
  }
  return dateToken;
}

struct DateToken {
  enum Kind { Literal, Day, Month, Year, Hour, Minute, Second, Weekday, Quarter, GeneralDate, LongTime, AmPm } kind;
  int count = 0;
  QString text;
};

std::vector<DateToken> ParseDatePattern(const QString& p) {
  std::vector<DateToken> toks;
  auto literal = [&](const QString& text) {
    if (!toks.empty() && toks.back().kind == DateToken::Literal)
      toks.back().text += text;
    else
      toks.push_back({DateToken::Literal, 0, text});
  };
  for (int i = 0; i < p.size();) {
    const QChar c = p[i];
    if (c == '"') {
      const int end = p.indexOf('"', i + 1);
      const int stop = end < 0 ? p.size() : end;
      literal(p.mid(i + 1, stop - i - 1));
      i = stop + 1;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < p.size()) literal(QString(p[i + 1]));
      i += 2;
      continue;
    }
    for (const char* ampm : {"AM/PM", "AMPM", "A/P"}) {
      const int len = static_cast<int>(strlen(ampm));
      if (p.mid(i, len).compare(QLatin1String(ampm), Qt::CaseInsensitive) == 0) {
        toks.push_back({DateToken::AmPm, 0, p.mid(i, len)});
        i += len;
        goto next;
      }
    }
    {
      const QChar lc = c.toLower();
      int run = 1;
      while (i + run < p.size() && p[i + run].toLower() == lc) ++run;
      DateToken::Kind kind = DateToken::Literal;
      switch (lc.toLatin1()) {
        case 'd': kind = DateToken::Day; break;
        case 'm': kind = DateToken::Month; break;
        case 'y': kind = DateToken::Year; break;
        case 'h': kind = DateToken::Hour; break;
        case 'n': kind = DateToken::Minute; break;
        case 's': kind = DateToken::Second; break;
        case 'w': kind = DateToken::Weekday; break;
        case 'q': kind = DateToken::Quarter; break;
        case 'c': kind = DateToken::GeneralDate; break;
        case 't':
          if (run >= 5) {
            toks.push_back({DateToken::LongTime, run, {}});
            i += run;
            goto next;
          }
          break;
        default: break;
      }
      if (kind == DateToken::Literal) {
        literal(QString(c));
        ++i;
      } else if (kind == DateToken::GeneralDate) {
        for (int k = 0; k < run; ++k) toks.push_back({kind, 1, {}});
        i += run;
      } else {
        toks.push_back({kind, run, {}});
        i += run;
      }
    }
  next:;
  }
  // "m" and "mm" mean minutes right after an hour or right before seconds.
  for (size_t k = 0; k < toks.size(); ++k) {
    if (toks[k].kind != DateToken::Month || toks[k].count > 2) continue;
    int prev = static_cast<int>(k) - 1;
    while (prev >= 0 && toks[prev].kind == DateToken::Literal) --prev;
    size_t nxt = k + 1;
    while (nxt < toks.size() && toks[nxt].kind == DateToken::Literal) ++nxt;
    if ((prev >= 0 && toks[prev].kind == DateToken::Hour) || (nxt < toks.size() && toks[nxt].kind == DateToken::Second))
      toks[k].kind = DateToken::Minute;
  }
  return toks;
}

QString Pad(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QChar('0')); }

QString FormatDateTokens(const QDateTime& dt, const QString& pattern);

QString GeneralDate(const QDateTime& dt) {
  const bool hasTime = dt.time().msecsSinceStartOfDay() >= 1000;
  if (dt.date() == SerialBase() && hasTime) return FormatDateTokens(dt, QStringLiteral("h:nn:ss AM/PM"));
  QString out = FormatDateTokens(dt, ShortDatePattern());
  if (hasTime) out += ' ' + FormatDateTokens(dt, QStringLiteral("h:nn:ss AM/PM"));
  return out;
}

QString FormatDateTokens(const QDateTime& dt, const QString& pattern) {
  const auto toks = ParseDatePattern(pattern);
  bool twelveHour = false;
  for (const auto& t : toks)
    if (t.kind == DateToken::AmPm) twelveHour = true;
  const QDate date = dt.date();
  const QTime time = dt.time();
  QString out;
  for (const auto& t : toks) {
    switch (t.kind) {
      case DateToken::Literal: out += t.text; break;
      case DateToken::Day:
        if (t.count <= 2)
          out += Pad(date.day(), t.count);
        else if (t.count == 3)
          out += QString::fromLatin1(kDayNames[date.dayOfWeek()]).left(3);
        else if (t.count == 4)
          out += QString::fromLatin1(kDayNames[date.dayOfWeek()]);
        else if (t.count == 5)
          out += FormatDateTokens(dt, ShortDatePattern());
        else
          out += FormatDateTokens(dt, QStringLiteral("dddd, mmmm d, yyyy"));
        break;
      case DateToken::Month:
        if (t.count <= 2)
          out += Pad(date.month(), t.count);
        else if (t.count == 3)
          out += QString::fromLatin1(kMonthNames[date.month() - 1]).left(3);
        else
          out += QString::fromLatin1(kMonthNames[date.month() - 1]);
        break;
      case DateToken::Year:
        if (t.count == 1)
          out += QString::number(date.dayOfYear());
        else if (t.count == 2)
          out += Pad(date.year() % 100, 2);
        else
          out += Pad(date.year(), 4);
        break;
      case DateToken::Hour: {
        int h = time.hour();
        if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
        out += Pad(h, std::min(t.count, 2));
        break;
      }
      case DateToken::Minute: out += Pad(time.minute(), std::min(t.count, 2)); break;
      case DateToken::Second: out += Pad(time.second(), std::min(t.count, 2)); break;
      case DateToken::Weekday:
        if (t.count == 1) {
          out += QString::number(date.dayOfWeek() % 7 + 1);  // Sunday is 1
        } else {
          // Week 1 holds 1 January; weeks start on Sunday.
          const int jan1 = QDate(date.year(), 1, 1).dayOfWeek() % 7;
          out += QString::number((date.dayOfYear() - 1 + jan1) / 7 + 1);
        }
        break;
      case DateToken::Quarter: out += QString::number((date.month() - 1) / 3 + 1); break;
      case DateToken::GeneralDate: out += GeneralDate(dt); break;
      case DateToken::LongTime: out += FormatDateTokens(dt, QStringLiteral("h:nn:ss AM/PM")); break;
      case DateToken::AmPm: {
        const bool pm = time.hour() >= 12;
        const bool upper = t.text[0].isUpper();
        QString s;
        if (t.text.size() == 3)
          s = pm ? QStringLiteral("P") : QStringLiteral("A");
        else
          s = pm ? QStringLiteral("PM") : QStringLiteral("AM");
        out += upper ? s : s.toLower();
        break;
      }
    }
  }
  return out;
}

// Two-digit years: 00-29 are this century, 30-99 the last one.
std::optional<int> ResolveYear(const QString& digits) {
  bool ok = false;
  int y = digits.toInt(&ok);
  if (!ok) return std::nullopt;
  if (digits.size() <= 2) y += y < 30 ? 2000 : 1900;
  if (y < 100 || y > 9999) return std::nullopt;
  return y;
}

std::optional<QDate> MakeDate(int y, int m, int d) {
  const QDate date(y, m, d);
  if (!date.isValid()) return std::nullopt;
  return date;
}

// 1-12 for an English month name or a prefix of one (at least 3 letters).
int MonthFromName(const QString& word) {
  if (word.size() < 3) return 0;
  for (int m = 0; m < 12; ++m)
    if (QString::fromLatin1(kMonthNames[m]).startsWith(word, Qt::CaseInsensitive)) return m + 1;
  return 0;
}

bool IsDayName(const QString& word) {
  if (word.size() < 3) return false;
  for (int d = 1; d <= 7; ++d)
    if (QString::fromLatin1(kDayNames[d]).startsWith(word, Qt::CaseInsensitive)) return true;
  return false;
}

// The time of day in a text, removed from it; nullopt when a time-like part
// is out of range.
struct TimeSplit {
  QString rest;
  QTime time;
  bool found = false;
  bool bad = false;
};

TimeSplit SplitTime(const QString& text) {
  static const QRegularExpression clock(
      QStringLiteral(R"((\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3})\d*)?)?\s*(AM|PM|A|P)?(?![A-Z]))"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression bareHour(QStringLiteral(R"(\b(\d{1,2})\s*(AM|PM)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
  TimeSplit out;
  out.rest = text;
  QRegularExpressionMatch m = clock.match(text);
  if (!m.hasMatch()) m = bareHour.match(text);
  if (!m.hasMatch()) return out;
  out.found = true;
  const bool isClock = m.regularExpression() == clock;
  int h = m.captured(1).toInt();
  const int min = isClock ? m.captured(2).toInt() : 0;
  const int sec = isClock ? m.captured(3).toInt() : 0;
  QString ms = isClock ? m.captured(4) : QString();
  const QString ampm = m.captured(isClock ? 5 : 2).toUpper();
  if (!ampm.isEmpty()) {
    if (h > 12) {
      out.bad = true;
      return out;
    }
    if (ampm.startsWith('P') && h < 12) h += 12;
    if (ampm.startsWith('A') && h == 12) h = 0;
  }
  while (!ms.isEmpty() && ms.size() < 3) ms += '0';
  out.time = QTime(h, min, sec, ms.toInt());
  if (!out.time.isValid()) out.bad = true;
  out.rest = text.left(m.capturedStart()) + ' ' + text.mid(m.capturedEnd());
  return out;
}

std::optional<QDate> ParseLooseDate(const QString& text) {
  static const QRegularExpression allowed(QStringLiteral(R"(^[0-9A-Za-z\s,/.\-]*$)"));
  static const QRegularExpression part(QStringLiteral(R"(\d+|[A-Za-z]+)"));
  if (!allowed.match(text).hasMatch()) return std::nullopt;
  QStringList numbers;
  int month = 0;
  auto it = part.globalMatch(text);
  while (it.hasNext()) {
    const QString p = it.next().captured();
    if (p[0].isDigit()) {
      numbers << p;
    } else if (int m = MonthFromName(p); m && !month) {
      month = m;
    } else if (!IsDayName(p)) {
      return std::nullopt;
    }
  }
  const int thisYear = Today().year();
  auto num = [&](int i) { return numbers[i].toInt(); };

  if (month) {
    if (numbers.size() == 1) {
      if (numbers[0].size() <= 2 && num(0) <= 31) return MakeDate(thisYear, month, num(0));
      auto y = ResolveYear(numbers[0]);
      return y ? MakeDate(*y, month, 1) : std::nullopt;
    }
    if (numbers.size() == 2) {
      const bool yearFirst = numbers[0].size() >= 3 || num(0) > 31;
      auto y = ResolveYear(numbers[yearFirst ? 0 : 1]);
      return y ? MakeDate(*y, month, num(yearFirst ? 1 : 0)) : std::nullopt;
    }
    return std::nullopt;
  }

  // Without a month name the numbers are joined by one kind of separator:
  // "/" or "-", or "." between all three parts ("01.03.2024"), so a decimal
  // number such as "1.5" is no date.
  static const QRegularExpression numeric(QStringLiteral(R"(^\d+\s*([/\-.])\s*\d+(?:\s*\1\s*\d+)?$)"));
  const auto nm = numeric.match(text.trimmed());
  if (!nm.hasMatch() || (nm.captured(1) == QLatin1String(".") && numbers.size() != 3)) return std::nullopt;

  if (numbers.size() == 3) {
    if (numbers[0].size() >= 3) {
      auto y = ResolveYear(numbers[0]);
      return y ? MakeDate(*y, num(1), num(2)) : std::nullopt;
    }
    auto y = ResolveYear(numbers[2]);
    if (y) {
      // The regional order first; the other order when that is no date.
      const int first = MonthFirst() ? num(0) : num(1);
      const int second = MonthFirst() ? num(1) : num(0);
      if (auto d = MakeDate(*y, first, second)) return d;
      if (auto d = MakeDate(*y, second, first)) return d;
    }
    if (numbers[2].size() <= 2) {
      if (auto y2 = ResolveYear(numbers[0])) return MakeDate(*y2, num(1), num(2));
    }
    return std::nullopt;
  }
  if (numbers.size() == 2) {
    if (numbers[0].size() >= 3) {
      auto y = ResolveYear(numbers[0]);
      return y ? MakeDate(*y, num(1), 1) : std::nullopt;
    }
    if (numbers[1].size() >= 3 || num(1) > 31) {
      auto y = ResolveYear(numbers[1]);
      return y ? MakeDate(*y, num(0), 1) : std::nullopt;
    }
    const int first = MonthFirst() ? num(0) : num(1);
    const int second = MonthFirst() ? num(1) : num(0);
    if (auto d = MakeDate(thisYear, first, second)) return d;
    return MakeDate(thisYear, second, first);
  }
  return std::nullopt;
}

// The numeric value of text that IsNumeric accepts.
std::optional<double> NumericTextValue(const QString& text) {
  if (!IsNumeric(text)) return std::nullopt;
  QString s = text.trimmed();
  s.remove(',');
  return Val(s);
}

QDateTime AsDateTime(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(SerialBase(), value.toTime());
    default: return value.toDateTime();
  }
}

bool IsNumberType(int typeId) {
  switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------

QString FormatNumber(double value, const QString& pattern) {
  if (!std::isfinite(value)) return PlainNumber(value);
  if (pattern.isEmpty()) return PlainNumber(value);
  // A whole number in a pattern of zeros (counters, line numbers) is the
  // commonest use: its digits padded, as the general way gives them.
  if (value >= 0 && value < 1e15 && value == std::floor(value) &&
      std::all_of(pattern.begin(), pattern.end(), [](QChar c) { return c == u'0'; })) {
    return QString::number(qint64(value)).rightJustified(pattern.size(), u'0');
  }
  if (auto named = NamedNumberFormat(value, pattern)) return *named;
  // A date pattern reads the number as a date serial.
  if (IsDatePattern(pattern)) return FormatDate(FromDateSerial(value), pattern);

  // Sections: positive;negative;zero. The section is chosen by the value as
  // given, before rounding. An empty negative or zero section falls back on
  // the first one; a negative value in its own section shows no "-".
  const QStringList sections = SplitSections(pattern);
  QString section = sections[0];
  bool minus = value < 0;
  if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
    section = sections[1];
    minus = false;
  } else if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
    section = sections[2];
  }
  if (section.isEmpty()) return minus ? '-' + PlainNumber(-value) : PlainNumber(value);
  return FormatSection(ParseNumberSection(section), ToDecimal(value), minus);
}

QString FormatDate(const QDateTime& value, const QString& pattern) {
  if (!value.isValid()) return {};
  if (pattern.isEmpty()) return GeneralDate(value);
  // A number pattern shows the date serial.
  if (!IsDatePattern(pattern)) return FormatNumber(ToDateSerial(value), pattern);
  return FormatDateTokens(value, ExpandNamedDateFormat(pattern));
}

QString Format(const QVariant& value, const QString& pattern) {
  if (!value.isValid() || value.isNull()) return {};
  const int type = value.typeId();
  if (type == QMetaType::Bool) {
    if (pattern.isEmpty()) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return FormatNumber(value.toBool() ? -1 : 0, pattern);
  }
  if (IsNumberType(type)) return FormatNumber(value.toDouble(), pattern);
  if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime)
    return FormatDate(AsDateTime(value), pattern);

  const QString text = value.toString();
  if (pattern.isEmpty()) return text;
  if (auto number = NumericTextValue(text)) return FormatNumber(*number, pattern);
  if (auto dt = ParseLooseDateTime(text)) return FormatDate(*dt, pattern);
  return text;
}

double Val(const QString& text) {
  std::string s;
  for (QChar c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    s += c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?';
  }
  size_t i = 0;
  // &H hexadecimal and &O octal (also "&" followed by an octal digit).
  if (i < s.size() && s[i] == '&') {
    int base = 0;
    if (i + 1 < s.size() && (s[i + 1] == 'H' || s[i + 1] == 'h')) {
      base = 16;
      i += 2;
    } else if (i + 1 < s.size() && (s[i + 1] == 'O' || s[i + 1] == 'o')) {
      base = 8;
      i += 2;
    } else if (i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7') {
      base = 8;
      i += 1;
    }
    if (!base) return 0;
    unsigned long long v = 0;
    const auto res = std::from_chars(s.data() + i, s.data() + s.size(), v, base);
    return res.ec == std::errc() ? static_cast<double>(v) : 0;
  }
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string number;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) number += s[i++], ++digits;
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) number += s[i++], ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) exp += s[j++];
      number += exp;
    }
  }
  double v = 0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), v);
  if (res.ec != std::errc()) return 0;
  return negative ? -v : v;
}

std::optional<double> ValOfPlainDecimal(std::string_view text) {
  const auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  if (!digit(0)) return std::nullopt;
  size_t i = 0;
  while (digit(i)) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (digit(i)) ++i;
  }
  if (i != text.size()) return std::nullopt;
  double v = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  return res.ec == std::errc() ? v : 0;  // beyond a double's range: 0, as Val gives
}

bool IsNumeric(const QString& text) {
  static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(?=\.?\d)(\d[\d,]*)?(\.\d*)?([ED][+-]?\d+)?$)"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression radix(QStringLiteral(R"(^&(H[0-9A-F]+|O?[0-7]+)&?$)"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QString s = text.trimmed();
  if (s.isEmpty()) return false;
  return decimal.match(s).hasMatch() || radix.match(s).hasMatch();
}

double NumberFromDisplay(const QString& text) {
  QString s;
  for (QChar c : text) {
    if (c.isSpace() || c == ',' || c == '%' || c == '$' || c.category() == QChar::Symbol_Currency) continue;
    s += c;
  }
  bool negative = false;
  if (s.size() >= 2 && s.startsWith('(') && s.endsWith(')')) {
    negative = true;
    s = s.mid(1, s.size() - 2);
  } else if (s.size() >= 2 && s.endsWith('-') && s[0] != '-' && s[0] != '+') {
    negative = true;
    s.chop(1);
  }
  if (!IsNumeric(s)) return 0;
  const double v = Val(s);
  return negative ? -v : v;
}

std::optional<QDate> ParseStoredDate(const QString& stored) {
  return ParseDateInFormat(stored, QStringLiteral("MM/DD/YYYY"));
}

QString ToStoredDate(const QDate& date) {
  if (!date.isValid()) return {};
  return FormatDate(QDateTime(date, QTime(0, 0)), QStringLiteral("MM/DD/YYYY"));
}

QString TodayStored() {
  const QDateTime today(Today(), QTime(0, 0));
  if (MonthFirst()) return FormatDate(today, QStringLiteral("MM/DD/YYYY"));
  // Day-first regional order: written day first, read back in that order,
  // then stored month first.
  const QString dayFirst = FormatDate(today, QStringLiteral("DD/MM/YYYY"));
  const auto back = ParseDateInFormat(dayFirst, QStringLiteral("DD/MM/YYYY"));
  return back ? ToStoredDate(*back) : QString();
}

QString StoredToDisplay(const QString& stored) { return StoredToDisplay(stored, State().PreferredDateFormat); }

QString StoredToDisplay(const QString& stored, const QString& preferredFormat) {
  const QString text = stored.trimmed();
  if (text.isEmpty()) return {};
  const auto date = ParseStoredDate(text);
  if (!date) return text;
  const QString pattern = preferredFormat.trimmed().isEmpty() ? ShortDatePattern() : preferredFormat;
  // A date and time of no time zone: formatting reads only its fields, and
  // a local one would look the zone up for every date shown.
  return FormatDate(QDateTime(*date, QTime(0, 0), Qt::UTC), pattern);
}

QString ShortDatePattern() {
  return State().MonthFirstDates.On() ? QStringLiteral("MM/DD/YYYY") : QStringLiteral("DD/MM/YYYY");
}

QString QtDatePattern(const QString& pattern) {
  const QString vb = pattern.trimmed().isEmpty() ? ShortDatePattern() : ExpandNamedDateFormat(pattern.trimmed());
  QString qt;
  for (const QChar c : vb) {
    const QChar lower = c.toLower();
    if (lower == 'd' || lower == 'y') {
      qt += lower;
    } else if (lower == 'm') {
      qt += QLatin1Char('M');
    } else if (c.isLetter()) {
      qt += QLatin1Char('\'') + c + QLatin1Char('\'');
    } else {
      qt += c;
    }
  }
  return qt;
}

std::optional<QDate> ParseDateInFormat(const QString& text, const QString& format) {
  const QString fmt = format.trimmed().isEmpty() ? ShortDatePattern() : ExpandNamedDateFormat(format.trimmed());
  const QString s = text.trimmed();
  if (s.isEmpty()) return std::nullopt;

  // Fields of the format in order: runs of d, m or y; everything else
  // separates them.
  struct Field {
    QChar kind;
    int width;
  };
  std::vector<Field> fields;
  bool separated = true;
  for (int i = 0; i < fmt.size();) {
    const QChar lc = fmt[i].toLower();
    if (lc == 'd' || lc == 'm' || lc == 'y') {
      int run = 1;
      while (i + run < fmt.size() && fmt[i + run].toLower() == lc) ++run;
      if (!fields.empty() && i > 0 && QStringLiteral("dmy").contains(fmt[i - 1].toLower())) separated = false;
      fields.push_back({lc, run});
      i += run;
    } else {
      ++i;
    }
  }
  if (fields.empty()) return std::nullopt;

  QStringList parts;
  if (separated) {
    static const QRegularExpression part(QStringLiteral(R"(\d+|[A-Za-z]+)"));
    static const QRegularExpression allowed(QStringLiteral(R"(^[0-9A-Za-z\s,/.\-]*$)"));
    if (!allowed.match(s).hasMatch()) return std::nullopt;
    auto it = part.globalMatch(s);
    while (it.hasNext()) parts << it.next().captured();
  } else {
    // Fields written side by side ("YYYYMMDD"): fixed widths.
    int pos = 0;
    for (const auto& f : fields) {
      const int w = f.kind == 'y' ? (f.width >= 3 ? 4 : 2) : 2;
      parts << s.mid(pos, w);
      pos += w;
    }
    if (pos != s.size()) return std::nullopt;
    for (const auto& p : parts)
      for (QChar c : p)
        if (!c.isDigit()) return std::nullopt;
  }
  if (parts.size() != static_cast<qsizetype>(fields.size())) return std::nullopt;

  // The current year stands in only for a format without one: reading the
  // clock costs a look at the time zone, and stored dates are read by the
  // hundred thousand.
  int day = 1, month = 1;
  std::optional<int> year;
  for (size_t k = 0; k < fields.size(); ++k) {
    const QString& p = parts[static_cast<qsizetype>(k)];
    const bool digits = p[0].isDigit();
    switch (fields[k].kind.toLatin1()) {
      case 'd':
        if (fields[k].width >= 3) {
          if (digits || !IsDayName(p)) return std::nullopt;  // a day name, not used
        } else {
          if (!digits || p.size() > 2) return std::nullopt;
          day = p.toInt();
        }
        break;
      case 'm':
        if (digits) {
          if (p.size() > 2) return std::nullopt;
          month = p.toInt();
        } else {
          month = MonthFromName(p);
          if (!month) return std::nullopt;
        }
        break;
      case 'y': {
        if (!digits || p.size() > 4) return std::nullopt;
        auto y = ResolveYear(p);
        if (!y) return std::nullopt;
        year = *y;
        break;
      }
      default: break;
    }
  }
  return MakeDate(year ? *year : Today().year(), month, day);
}

std::optional<QDateTime> ParseLooseDateTime(const QString& text) {
  QString s = text.trimmed();
  if (s.isEmpty()) return std::nullopt;
  // ISO date and time joined by "T".
  static const QRegularExpression isoT(QStringLiteral(R"(^(\d{4}-\d{1,2}-\d{1,2})T)"),
                                       QRegularExpression::CaseInsensitiveOption);
  s.replace(isoT, QStringLiteral("\\1 "));

  const TimeSplit split = SplitTime(s);
  if (split.bad) return std::nullopt;
  const QString rest = split.rest.trimmed();
  if (rest.isEmpty()) {
    if (!split.found) return std::nullopt;
    return QDateTime(SerialBase(), split.time);
  }
  const auto date = ParseLooseDate(rest);
  if (!date) return std::nullopt;
  return QDateTime(*date, split.found ? split.time : QTime(0, 0));
}

double ToDateSerial(const QDateTime& dt) {
  if (!dt.isValid()) return 0;
  const double days = static_cast<double>(SerialBase().daysTo(dt.date()));
  const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
  // Before the base day the time still counts away from zero: -1.25 is
  // 29 Dec 1899 at 06:00.
  return days < 0 ? days - fraction : days + fraction;
}

double ToDateSerial(const QDate& d) {
  if (!d.isValid()) return 0;
  return static_cast<double>(SerialBase().daysTo(d));
}

QDateTime FromDateSerial(double serial) {
  if (!std::isfinite(serial) || std::fabs(serial) > 3e6) return {};
  const double whole = std::trunc(serial);
  qint64 days = static_cast<qint64>(whole);
  qint64 ms = std::llround(std::fabs(serial - whole) * 86400000.0);
  if (ms >= 86400000) {
    ms -= 86400000;
    days += serial < 0 ? -1 : 1;
  }
  const QDate date = SerialBase().addDays(days);
  if (!date.isValid() || date.year() < 100 || date.year() > 9999) return {};
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString TypedToStored(const QString& text) {
  QString out = text;
  out.replace('\'', '`');
  return out;
}

QString TrimmedToStored(const QString& text) { return TypedToStored(text.trimmed()); }

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  return value - std::remainder(value, 1.0);
}

uint8_t ByteOf(const QString& text) {
  const double v = Val(text);
  if (!std::isfinite(v)) return 0;
  return static_cast<uint8_t>(std::clamp(RoundHalfEven(v), 0.0, 255.0));
}

}  // namespace veltrane
