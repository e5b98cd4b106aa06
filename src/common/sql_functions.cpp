// The function half of the Access dialect: the Access functions and LIKE,
// registered on each SQLite connection.
#include "common/sql_dialect.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>
#include <QVariant>
#include <cmath>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "common/clock.h"
#include "common/formats.h"

namespace veltrane {
namespace {

// ===========================================================================
// The functions
// ===========================================================================

struct FnError {
  QString message;
};

// Thrown to give Null as the function's result.
struct NullResult {};

[[noreturn]] void Mismatch() { throw FnError{QStringLiteral("Data type mismatch in criteria expression.")}; }
[[noreturn]] void BadCall() { throw FnError{QStringLiteral("Invalid procedure call or argument.")}; }
[[noreturn]] void Overflow() { throw FnError{QStringLiteral("Overflow.")}; }

// How Access writes a number as text ("3", "0.5", "1E+20").
QString NumberText(double v) { return Format(QVariant(v), QString()); }

QDate SerialBase() { return QDate(1899, 12, 30); }

// Milliseconds since the serial base, for counting hour, minute and second
// boundaries without time zones getting in the way.
qint64 AbsoluteMsecs(const QDateTime& dt) {
  return SerialBase().daysTo(dt.date()) * 86400000LL + dt.time().msecsSinceStartOfDay();
}

QDateTime FromAbsoluteMsecs(qint64 ms) {
  qint64 days = ms / 86400000LL;
  qint64 rest = ms % 86400000LL;
  if (rest < 0) {
    rest += 86400000LL;
    --days;
  }
  return QDateTime(SerialBase().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)), Qt::UTC);
}

double SerialOf(const QDateTime& dt) {
  if (!dt.isValid() || dt.date().year() < 100 || dt.date().year() > 9999) Overflow();
  return ToDateSerial(dt);
}

class Args {
 public:
  Args(sqlite3_context* ctx, int argc, sqlite3_value** argv) : ctx_(ctx), argc_(argc), argv_(argv) {
    for (int i = 0; i < argc; ++i) types_.push_back(sqlite3_value_type(argv[i]));
  }

  sqlite3_context* Context() const { return ctx_; }
  int Count() const { return argc_; }
  int Type(int i) const { return types_[i]; }
  bool IsNull(int i) const { return types_[i] == SQLITE_NULL; }
  bool IsNumber(int i) const { return types_[i] == SQLITE_INTEGER || types_[i] == SQLITE_FLOAT; }
  sqlite3_value* Raw(int i) const { return argv_[i]; }

  // The value as Access text.
  QString Text(int i) const {
    switch (types_[i]) {
      case SQLITE_NULL: return {};
      case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(argv_[i]));
      case SQLITE_FLOAT: return NumberText(sqlite3_value_double(argv_[i]));
      default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv_[i]));
        return QString::fromUtf8(p, sqlite3_value_bytes(argv_[i]));
      }
    }
  }

  // The value as a number; text must read wholly as one ("1,234.5" does).
  double Number(int i) const {
    switch (types_[i]) {
      case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(argv_[i]));
      case SQLITE_FLOAT: return sqlite3_value_double(argv_[i]);
      case SQLITE_TEXT: {
        const QString t = Text(i);
        if (IsNumeric(t)) return NumberFromDisplay(t);
        Mismatch();
      }
      default: Mismatch();
    }
  }

  // Rounded to a whole number as CLng does.
  qint64 Long(int i) const {
    const double v = RoundHalfEven(Number(i));
    if (v < -2147483648.0 || v > 2147483647.0) Overflow();
    return static_cast<qint64>(v);
  }

  // Whole part, as the interval counts of DateAdd use it.
  qint64 Whole(int i) const {
    const double v = std::trunc(Number(i));
    if (std::fabs(v) > 1e12) Overflow();
    return static_cast<qint64>(v);
  }

  // A date: a serial number, or text the way CDate reads it. Empty text is
  // an unset date in this system's tables and counts as Null, so that
  // CDate(ClosedOn) >= ... leaves open items out instead of failing the
  // whole statement; other text that is no date fails it.
  QDateTime Date(int i) const {
    if (IsNumber(i)) {
      const QDateTime dt = FromDateSerial(Number(i));
      if (!dt.isValid()) Overflow();
      return dt;
    }
    if (types_[i] == SQLITE_TEXT) {
      const QString t = Text(i);
      if (t.trimmed().isEmpty()) throw NullResult{};
      if (auto dt = ParseLooseDateTime(t)) return *dt;
      if (IsNumeric(t)) {
        const QDateTime dt = FromDateSerial(NumberFromDisplay(t));
        if (dt.isValid()) return dt;
      }
    }
    Mismatch();
  }

 private:
  sqlite3_context* ctx_;
  int argc_;
  sqlite3_value** argv_;
  std::vector<int> types_;
};

using Result = std::variant<std::monostate, qint64, double, QString, sqlite3_value*>;
using Impl = Result (*)(const Args&);

using Callback = void (*)(sqlite3_context*, int, sqlite3_value**);

struct FnDef {
  const char* name;
  int minArgs;
  int maxArgs;  // -1: any number
  Impl impl;
  bool nullIn;  // a Null argument gives Null without calling impl
  bool deterministic;
  Callback call = nullptr;  // what the database calls; Dispatch when none
};

void Dispatch(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const auto* def = static_cast<const FnDef*>(sqlite3_user_data(ctx));
  try {
    const Args args(ctx, argc, argv);
    if (def->nullIn) {
      for (int i = 0; i < argc; ++i) {
        if (args.IsNull(i)) {
          sqlite3_result_null(ctx);
          return;
        }
      }
    }
    const Result r = def->impl(args);
    if (std::holds_alternative<qint64>(r)) {
      sqlite3_result_int64(ctx, std::get<qint64>(r));
    } else if (std::holds_alternative<double>(r)) {
      sqlite3_result_double(ctx, std::get<double>(r));
    } else if (std::holds_alternative<QString>(r)) {
      const QByteArray utf8 = std::get<QString>(r).toUtf8();
      sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    } else if (std::holds_alternative<sqlite3_value*>(r)) {
      sqlite3_result_value(ctx, std::get<sqlite3_value*>(r));
    } else {
      sqlite3_result_null(ctx);
    }
  } catch (const NullResult&) { sqlite3_result_null(ctx); } catch (const FnError& e) {
    const QByteArray msg = QStringLiteral("%1: %2").arg(QString::fromLatin1(def->name), e.message).toUtf8();
    sqlite3_result_error(ctx, msg.constData(), msg.size());
  } catch (const std::exception& e) { sqlite3_result_error(ctx, e.what(), -1); }
}

// Val is asked mostly of stored quantities of plain digits, row after row:
// such a text is read from its bytes, anything else the general way.
void ValCall(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    if (bytes) {
      if (const std::optional<double> v = ValOfPlainDecimal(std::string_view(bytes, size_t(size)))) {
        sqlite3_result_double(ctx, *v);
        return;
      }
    }
  }
  Dispatch(ctx, argc, argv);
}

qint64 AccessBool(bool b) { return b ? -1 : 0; }

// Keeps INTEGER arguments INTEGER, as Access keeps the type of Abs, Int, Fix.
Result SameType(const Args& a, double v) {
  if (a.Type(0) == SQLITE_INTEGER && std::fabs(v) < 9.2e18) return static_cast<qint64>(v);
  return v;
}

// --- Conversions and tests ---

Result FnNz(const Args& a) {
  if (!a.IsNull(0)) return a.Raw(0);
  if (a.Count() > 1) return a.Raw(1);
  return QString();  // in a query Nz without a default gives empty text
}
Result FnIsNull(const Args& a) { return AccessBool(a.IsNull(0)); }
Result FnIsNumeric(const Args& a) {
  if (a.IsNumber(0)) return AccessBool(true);
  return AccessBool(a.Type(0) == SQLITE_TEXT && IsNumeric(a.Text(0)));
}
Result FnIsDate(const Args& a) {
  return AccessBool(a.Type(0) == SQLITE_TEXT && ParseLooseDateTime(a.Text(0)).has_value());
}
Result FnIIf(const Args& a) {
  const bool cond = !a.IsNull(0) && a.Number(0) != 0;
  return a.Raw(cond ? 1 : 2);
}
Result FnCDbl(const Args& a) { return a.Number(0); }
Result FnCCur(const Args& a) { return RoundHalfEven(a.Number(0) * 10000.0) / 10000.0; }
Result FnCInt(const Args& a) {
  const double v = RoundHalfEven(a.Number(0));
  if (v < -32768.0 || v > 32767.0) Overflow();
  return static_cast<qint64>(v);
}
Result FnCLng(const Args& a) { return a.Long(0); }
Result FnCStr(const Args& a) { return a.Text(0); }
Result FnCDate(const Args& a) { return SerialOf(a.Date(0)); }
Result FnVal(const Args& a) {
  if (a.IsNumber(0)) return a.Number(0);
  return Val(a.Text(0));
}
Result FnStr(const Args& a) {
  const double v = a.Number(0);
  const QString t = a.Type(0) == SQLITE_INTEGER ? a.Text(0) : NumberText(v);
  return v < 0 ? t : ' ' + t;
}

// --- Dates ---

Result FnDateValue(const Args& a) { return SerialOf(QDateTime(a.Date(0).date(), QTime(0, 0), Qt::UTC)); }
Result FnTimeValue(const Args& a) { return a.Date(0).time().msecsSinceStartOfDay() / 86400000.0; }

Result FnDateSerial(const Args& a) {
  qint64 y = a.Long(0);
  if (y >= 0 && y < 100) y = TwoDigitYear(static_cast<int>(y));
  const qint64 m = a.Long(1);
  const qint64 d = a.Long(2);
  const QDate base(static_cast<int>(y), 1, 1);
  if (!base.isValid()) BadCall();
  return SerialOf(QDateTime(base.addMonths(static_cast<int>(m - 1)).addDays(d - 1), QTime(0, 0), Qt::UTC));
}
Result FnTimeSerial(const Args& a) { return (a.Long(0) * 3600 + a.Long(1) * 60 + a.Long(2)) / 86400.0; }

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval ParseInterval(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t == "yyyy") return Interval::Year;
  if (t == "q") return Interval::Quarter;
  if (t == "m") return Interval::Month;
  if (t == "y") return Interval::DayOfYear;
  if (t == "d") return Interval::Day;
  if (t == "w") return Interval::Weekday;
  if (t == "ww") return Interval::Week;
  if (t == "h") return Interval::Hour;
  if (t == "n") return Interval::Minute;
  if (t == "s") return Interval::Second;
  BadCall();
}

// The first day of the week: 1 Sunday (the default) ... 7 Saturday.
int FirstDay(const Args& a, int index) {
  if (a.Count() <= index || a.IsNull(index)) return 1;
  const qint64 f = a.Long(index);
  if (f == 0) return 1;  // the system setting: Sunday
  if (f < 1 || f > 7) BadCall();
  return static_cast<int>(f);
}

// Day of the week counted from `first` (1 ... 7).
int WeekdayOf(const QDate& d, int first) {
  const int sundayBased = d.dayOfWeek() % 7 + 1;  // Sunday 1 ... Saturday 7
  return (sundayBased - first + 7) % 7 + 1;
}

QDate WeekStart(const QDate& d, int first) { return d.addDays(-(WeekdayOf(d, first) - 1)); }

// Start of week 1 of a year: 1 the week of 1 January (default), 2 the first
// week with four days, 3 the first full week.
QDate FirstWeekStart(int year, int first, int rule) {
  const QDate jan1(year, 1, 1);
  if (rule == 2) return WeekStart(QDate(year, 1, 4), first);
  if (rule == 3) return WeekdayOf(jan1, first) == 1 ? jan1 : WeekStart(jan1, first).addDays(7);
  return WeekStart(jan1, first);
}

int WeekOfYear(const QDate& d, int first, int rule) {
  QDate start = FirstWeekStart(d.year(), first, rule);
  if (d < start) start = FirstWeekStart(d.year() - 1, first, rule);
  return static_cast<int>(start.daysTo(d) / 7) + 1;
}

qint64 FloorDiv(qint64 a, qint64 b) {
  qint64 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Access counts the boundaries crossed between the two dates: from 31 Jan to
// 1 Feb is one month, from 31 Dec 23:59 to 1 Jan 00:00 one year.
Result FnDateDiff(const Args& a) {
  const Interval iv = ParseInterval(a.Text(0));
  const QDateTime d1 = a.Date(1);
  const QDateTime d2 = a.Date(2);
  const int first = FirstDay(a, 3);
  const QDate x = d1.date();
  const QDate y = d2.date();
  switch (iv) {
    case Interval::Year: return static_cast<qint64>(y.year() - x.year());
    case Interval::Quarter:
      return static_cast<qint64>((y.year() * 4 + (y.month() - 1) / 3) - (x.year() * 4 + (x.month() - 1) / 3));
    case Interval::Month: return static_cast<qint64>((y.year() * 12 + y.month()) - (x.year() * 12 + x.month()));
    case Interval::DayOfYear:
    case Interval::Day: return x.daysTo(y);
    case Interval::Weekday: return x.daysTo(y) / 7;  // whole weeks, towards zero
    case Interval::Week: return WeekStart(x, first).daysTo(WeekStart(y, first)) / 7;
    case Interval::Hour: return FloorDiv(AbsoluteMsecs(d2), 3600000) - FloorDiv(AbsoluteMsecs(d1), 3600000);
    case Interval::Minute: return FloorDiv(AbsoluteMsecs(d2), 60000) - FloorDiv(AbsoluteMsecs(d1), 60000);
    case Interval::Second: return FloorDiv(AbsoluteMsecs(d2), 1000) - FloorDiv(AbsoluteMsecs(d1), 1000);
  }
  BadCall();
}

// Month and year steps keep the day where the month has it, else the month's
// last day: one month after 31 Jan 2024 is 29 Feb 2024.
Result FnDateAdd(const Args& a) {
  const Interval iv = ParseInterval(a.Text(0));
  const qint64 n = a.Whole(1);
  const QDateTime d = a.Date(2);
  const QDate date = d.date();
  const QTime time = d.time();
  auto at = [&](const QDate& nd) { return SerialOf(QDateTime(nd, time, Qt::UTC)); };
  switch (iv) {
    case Interval::Year: return at(date.addYears(static_cast<int>(n)));
    case Interval::Quarter: return at(date.addMonths(static_cast<int>(n * 3)));
    case Interval::Month: return at(date.addMonths(static_cast<int>(n)));
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday: return at(date.addDays(n));
    case Interval::Week: return at(date.addDays(n * 7));
    case Interval::Hour: return SerialOf(FromAbsoluteMsecs(AbsoluteMsecs(d) + n * 3600000));
    case Interval::Minute: return SerialOf(FromAbsoluteMsecs(AbsoluteMsecs(d) + n * 60000));
    case Interval::Second: return SerialOf(FromAbsoluteMsecs(AbsoluteMsecs(d) + n * 1000));
  }
  BadCall();
}

Result FnDatePart(const Args& a) {
  const Interval iv = ParseInterval(a.Text(0));
  const QDateTime d = a.Date(1);
  const int first = FirstDay(a, 2);
  int rule = 1;
  if (a.Count() > 3 && !a.IsNull(3)) {
    rule = static_cast<int>(a.Long(3));
    if (rule == 0) rule = 1;
    if (rule < 1 || rule > 3) BadCall();
  }
  const QDate date = d.date();
  switch (iv) {
    case Interval::Year: return static_cast<qint64>(date.year());
    case Interval::Quarter: return static_cast<qint64>((date.month() - 1) / 3 + 1);
    case Interval::Month: return static_cast<qint64>(date.month());
    case Interval::DayOfYear: return static_cast<qint64>(date.dayOfYear());
    case Interval::Day: return static_cast<qint64>(date.day());
    case Interval::Weekday: return static_cast<qint64>(WeekdayOf(date, first));
    case Interval::Week: return static_cast<qint64>(WeekOfYear(date, first, rule));
    case Interval::Hour: return static_cast<qint64>(d.time().hour());
    case Interval::Minute: return static_cast<qint64>(d.time().minute());
    case Interval::Second: return static_cast<qint64>(d.time().second());
  }
  BadCall();
}

Result FnYear(const Args& a) { return static_cast<qint64>(a.Date(0).date().year()); }
Result FnMonth(const Args& a) { return static_cast<qint64>(a.Date(0).date().month()); }
Result FnDay(const Args& a) { return static_cast<qint64>(a.Date(0).date().day()); }
Result FnWeekday(const Args& a) { return static_cast<qint64>(WeekdayOf(a.Date(0).date(), FirstDay(a, 1))); }
Result FnHour(const Args& a) { return static_cast<qint64>(a.Date(0).time().hour()); }
Result FnMinute(const Args& a) { return static_cast<qint64>(a.Date(0).time().minute()); }
Result FnSecond(const Args& a) { return static_cast<qint64>(a.Date(0).time().second()); }
Result FnDate(const Args&) { return ToDateSerial(Today()); }
Result FnNow(const Args&) { return ToDateSerial(Now()); }
Result FnTime(const Args&) { return Now().time().msecsSinceStartOfDay() / 86400000.0; }

// A number formats as a number or, under a date pattern, as the date whose
// serial it is; text is read as a number or a date first (Format's rules).
Result FnFormat(const Args& a) {
  const QString pattern = a.Count() > 1 ? a.Text(1) : QString();
  switch (a.Type(0)) {
    case SQLITE_INTEGER: return Format(QVariant(static_cast<qlonglong>(sqlite3_value_int64(a.Raw(0)))), pattern);
    case SQLITE_FLOAT: return Format(QVariant(sqlite3_value_double(a.Raw(0))), pattern);
    default: return Format(QVariant(a.Text(0)), pattern);
  }
}

// --- Text ---

// Text comparisons default to Access's text compare (letter case ignored);
// a compare argument of 0 asks for the binary one.
Qt::CaseSensitivity Compare(const Args& a, int index, Qt::CaseSensitivity fallback) {
  if (a.Count() <= index) return fallback;
  const qint64 c = a.Long(index);
  if (c == 0) return Qt::CaseSensitive;
  if (c == 1 || c == 2) return Qt::CaseInsensitive;
  if (c == -1) return fallback;
  BadCall();
}

QString TrimSpaces(const QString& s, bool left, bool right) {
  int from = 0;
  int to = s.size();
  if (left)
    while (from < to && s[from] == ' ') ++from;
  if (right)
    while (to > from && s[to - 1] == ' ') --to;
  return s.mid(from, to - from);
}

int NonNegative(const Args& a, int index) {
  const qint64 n = a.Long(index);
  if (n < 0) BadCall();
  return static_cast<int>(n);
}

Result FnUCase(const Args& a) { return a.Text(0).toUpper(); }
Result FnLCase(const Args& a) { return a.Text(0).toLower(); }
Result FnTrim(const Args& a) { return TrimSpaces(a.Text(0), true, true); }
Result FnLTrim(const Args& a) { return TrimSpaces(a.Text(0), true, false); }
Result FnRTrim(const Args& a) { return TrimSpaces(a.Text(0), false, true); }
Result FnLeft(const Args& a) { return a.Text(0).left(NonNegative(a, 1)); }
Result FnRight(const Args& a) { return a.Text(0).right(NonNegative(a, 1)); }
Result FnMid(const Args& a) {
  const qint64 start = a.Long(1);
  if (start < 1) BadCall();
  const QString s = a.Text(0);
  if (start > s.size()) return QString();
  const int len = a.Count() > 2 ? NonNegative(a, 2) : -1;
  return s.mid(static_cast<int>(start - 1), len);
}
Result FnLen(const Args& a) { return static_cast<qint64>(a.Text(0).size()); }

// InStr(text, sought) or InStr(start, text, sought [, compare]).
Result FnInStr(const Args& a) {
  int start = 1;
  int at = 0;
  if (a.Count() >= 3) {
    const qint64 st = a.Long(0);
    if (st < 1) BadCall();
    start = static_cast<int>(std::min<qint64>(st, 1 << 30));
    at = 1;
  }
  const QString text = a.Text(at);
  const QString sought = a.Text(at + 1);
  const Qt::CaseSensitivity cs = Compare(a, 3, Qt::CaseInsensitive);
  if (start > text.size()) return qint64(0);
  if (sought.isEmpty()) return static_cast<qint64>(start);
  return static_cast<qint64>(text.indexOf(sought, start - 1, cs) + 1);
}

// Replace(text, find, with [, start [, count [, compare]]]): like VB, the
// result begins at `start`; the comparison is binary unless asked otherwise.
Result FnReplace(const Args& a) {
  const QString text = a.Text(0);
  const QString find = a.Text(1);
  const QString with = a.Text(2);
  qint64 start = 1;
  if (a.Count() > 3) {
    start = a.Long(3);
    if (start < 1) BadCall();
  }
  qint64 count = -1;
  if (a.Count() > 4) {
    count = a.Long(4);
    if (count < -1) BadCall();
  }
  const Qt::CaseSensitivity cs = Compare(a, 5, Qt::CaseSensitive);
  if (start > text.size()) return QString();
  const QString s = text.mid(static_cast<int>(start - 1));
  if (find.isEmpty() || count == 0) return s;
  QString out;
  int pos = 0;
  qint64 done = 0;
  while (count < 0 || done < count) {
    const int hit = s.indexOf(find, pos, cs);
    if (hit < 0) break;
    out += s.mid(pos, hit - pos) + with;
    pos = hit + find.size();
    ++done;
  }
  return out + s.mid(pos);
}

Result FnStrComp(const Args& a) {
  const int c = QString::compare(a.Text(0), a.Text(1), Compare(a, 2, Qt::CaseInsensitive));
  return static_cast<qint64>(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

Result FnSpace(const Args& a) { return QString(NonNegative(a, 0), ' '); }

// Chr and Asc work in the Windows-1252 code page, as the program's texts do.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

Result FnChr(const Args& a) {
  const qint64 c = a.Long(0);
  if (c < 0 || c > 255) BadCall();
  if (c >= 0x80 && c < 0xA0) return QString(QChar(kCp1252High[c - 0x80]));
  return QString(QChar(static_cast<char16_t>(c)));
}

Result FnAsc(const Args& a) {
  const QString s = a.Text(0);
  if (s.isEmpty()) BadCall();
  const char16_t c = s[0].unicode();
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return static_cast<qint64>(0x80 + i);
  if (c < 256) return static_cast<qint64>(c);
  return qint64('?');
}

Result FnConcat(const Args& a) {
  bool any = false;
  QString out;
  for (int i = 0; i < a.Count(); ++i) {
    if (a.IsNull(i)) continue;
    any = true;
    out += a.Text(i);
  }
  if (!any) return std::monostate{};
  return out;
}

// a + b as Access reads it: two texts are joined; otherwise both sides must
// be numbers (or texts that read wholly as numbers) and are added. A Null on
// either side gives Null, which is what "Name + ', ' + City" relies on to
// drop the separator when the city is missing.
Result FnPlus(const Args& a) {
  if (a.Type(0) == SQLITE_TEXT && a.Type(1) == SQLITE_TEXT) return a.Text(0) + a.Text(1);
  if (a.Type(0) == SQLITE_INTEGER && a.Type(1) == SQLITE_INTEGER) {
    qint64 sum = 0;
    if (!__builtin_add_overflow(sqlite3_value_int64(a.Raw(0)), sqlite3_value_int64(a.Raw(1)), &sum)) return sum;
  }
  const double sum = a.Number(0) + a.Number(1);
  // Whole numbers written as text add up to a whole number, as in Access.
  if (a.Type(0) != SQLITE_FLOAT && a.Type(1) != SQLITE_FLOAT && sum == std::trunc(sum) && std::fabs(sum) < 9e15) {
    return static_cast<qint64>(sum);
  }
  return sum;
}

// --- Numbers ---

Result FnAbs(const Args& a) { return SameType(a, std::fabs(a.Number(0))); }
Result FnInt(const Args& a) { return SameType(a, std::floor(a.Number(0))); }
Result FnFix(const Args& a) { return SameType(a, std::trunc(a.Number(0))); }
Result FnSgn(const Args& a) {
  const double v = a.Number(0);
  return static_cast<qint64>(v > 0 ? 1 : (v < 0 ? -1 : 0));
}
// Round(x [, places]) rounds halves to even, as Access does: Round(2.5) = 2.
Result FnRound(const Args& a) {
  const double v = a.Number(0);
  const int places = a.Count() > 1 ? NonNegative(a, 1) : 0;
  if (places > 15) return v;
  const double scale = std::pow(10.0, places);
  return RoundHalfEven(v * scale) / scale;
}
Result FnPower(const Args& a) { return std::pow(a.Number(0), a.Number(1)); }

// --- Like ---
//
// Access wildcards (* ? # [a-c] [!a-c]) and SQLite's (% _) both work, so the
// program's own LIKE statements keep their meaning; letter case is ignored.
// With an ESCAPE character, the character after it stands for itself.

struct LikeToken {
  enum Type { Any, One, Digit, Set, Char };
  LikeToken(Type t, QChar c) : type(t), ch(c) {}
  Type type;
  QChar ch;
  bool negate = false;
  std::vector<std::pair<QChar, QChar>> ranges;
};

struct LikePattern {
  std::vector<LikeToken> tokens;
};

LikePattern CompileLike(const QString& rawPattern, std::optional<QChar> escape) {
  const QString p = rawPattern.toCaseFolded();
  const QChar esc = escape ? escape->toCaseFolded() : QChar();
  LikePattern out;
  const int n = p.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = p[i];
    if (escape && c == esc && i + 1 < n) {
      out.tokens.emplace_back(LikeToken::Char, p[++i]);
    } else if (c == '*' || c == '%') {
      if (out.tokens.empty() || out.tokens.back().type != LikeToken::Any) out.tokens.emplace_back(LikeToken::Any, c);
    } else if (c == '?' || c == '_') {
      out.tokens.emplace_back(LikeToken::One, c);
    } else if (c == '#') {
      out.tokens.emplace_back(LikeToken::Digit, c);
    } else if (c == '[' && p.indexOf(']', i + 1) > i) {
      const int close = p.indexOf(']', i + 1);
      const QString body = p.mid(i + 1, close - i - 1);
      i = close;
      if (body.isEmpty()) continue;  // "[]" matches the empty string
      LikeToken t(LikeToken::Set, QChar());
      int k = 0;
      if (body[0] == '!' && body.size() > 1) {
        t.negate = true;
        k = 1;
      }
      while (k < body.size()) {
        if (k + 2 < body.size() && body[k + 1] == '-') {
          t.ranges.emplace_back(body[k], body[k + 2]);
          k += 3;
        } else {
          t.ranges.emplace_back(body[k], body[k]);
          ++k;
        }
      }
      out.tokens.push_back(std::move(t));
    } else {
      out.tokens.emplace_back(LikeToken::Char, c);
    }
  }
  return out;
}

bool TokenMatches(const LikeToken& t, QChar c) {
  switch (t.type) {
    case LikeToken::One: return true;
    case LikeToken::Digit: return c >= '0' && c <= '9';
    case LikeToken::Char: return t.ch == c;
    case LikeToken::Set: {
      bool in = false;
      for (const auto& [lo, hi] : t.ranges)
        if (c >= lo && c <= hi) in = true;
      return in != t.negate;
    }
    case LikeToken::Any: return false;
  }
  return false;
}

bool LikeMatch(const LikePattern& pat, const QString& rawText) {
  const QString s = rawText.toCaseFolded();
  const auto& tk = pat.tokens;
  const size_t m = tk.size();
  const size_t n = static_cast<size_t>(s.size());
  size_t p = 0;
  size_t i = 0;
  size_t starP = SIZE_MAX;
  size_t starI = 0;
  while (i < n) {
    if (p < m && tk[p].type == LikeToken::Any) {
      starP = p++;
      starI = i;
    } else if (p < m && TokenMatches(tk[p], s[static_cast<int>(i)])) {
      ++p;
      ++i;
    } else if (starP != SIZE_MAX) {
      p = starP + 1;
      i = ++starI;
    } else {
      return false;
    }
  }
  while (p < m && tk[p].type == LikeToken::Any) ++p;
  return p == m;
}

// SQLite calls like(pattern, text [, escape]) for "text LIKE pattern".
Result FnLike(const Args& a) {
  std::optional<QChar> escape;
  if (a.Count() > 2) {
    const QString e = a.Text(2);
    if (e.size() != 1) throw FnError{QStringLiteral("ESCAPE expression must be a single character")};
    escape = e[0];
  }
  sqlite3_context* ctx = a.Context();
  if (!escape) {
    if (auto* cached = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0)))
      return AccessBool(LikeMatch(*cached, a.Text(1)));
  }
  auto compiled = std::make_unique<LikePattern>(CompileLike(a.Text(0), escape));
  const bool match = LikeMatch(*compiled, a.Text(1));
  if (!escape) sqlite3_set_auxdata(ctx, 0, compiled.release(), [](void* p) { delete static_cast<LikePattern*>(p); });
  return AccessBool(match);
}

// clang-format off
const FnDef kFunctions[] = {
    {"nz", 1, 2, FnNz, false, true},
    {"isnull", 1, 1, FnIsNull, false, true},
    {"isnumeric", 1, 1, FnIsNumeric, false, true},
    {"isdate", 1, 1, FnIsDate, false, true},
    {"cdbl", 1, 1, FnCDbl, true, true},
    {"csng", 1, 1, FnCDbl, true, true},
    {"ccur", 1, 1, FnCCur, true, true},
    {"cint", 1, 1, FnCInt, true, true},
    {"clng", 1, 1, FnCLng, true, true},
    {"cstr", 1, 1, FnCStr, true, true},
    {"cdate", 1, 1, FnCDate, true, true},
    {"cvdate", 1, 1, FnCDate, true, true},
    {"val", 1, 1, FnVal, true, true, ValCall},
    {"str", 1, 1, FnStr, true, true},
    {"datevalue", 1, 1, FnDateValue, true, true},
    {"timevalue", 1, 1, FnTimeValue, true, true},
    {"dateserial", 3, 3, FnDateSerial, true, true},
    {"timeserial", 3, 3, FnTimeSerial, true, true},
    {"datediff", 3, 5, FnDateDiff, true, true},
    {"dateadd", 3, 3, FnDateAdd, true, true},
    {"datepart", 2, 4, FnDatePart, true, true},
    {"year", 1, 1, FnYear, true, true},
    {"month", 1, 1, FnMonth, true, true},
    {"day", 1, 1, FnDay, true, true},
    {"weekday", 1, 2, FnWeekday, true, true},
    {"hour", 1, 1, FnHour, true, true},
    {"minute", 1, 1, FnMinute, true, true},
    {"second", 1, 1, FnSecond, true, true},
    {"date", 0, 0, FnDate, true, false},
    {"now", 0, 0, FnNow, true, false},
    {"time", 0, 0, FnTime, true, false},
    {"format", 1, 2, FnFormat, true, true},
    {"ucase", 1, 1, FnUCase, true, true},
    {"lcase", 1, 1, FnLCase, true, true},
    {"trim", 1, 1, FnTrim, true, true},
    {"ltrim", 1, 1, FnLTrim, true, true},
    {"rtrim", 1, 1, FnRTrim, true, true},
    {"left", 2, 2, FnLeft, true, true},
    {"right", 2, 2, FnRight, true, true},
    {"mid", 2, 3, FnMid, true, true},
    {"len", 1, 1, FnLen, true, true},
    {"instr", 2, 4, FnInStr, true, true},
    {"replace", 3, 6, FnReplace, true, true},
    {"strcomp", 2, 3, FnStrComp, true, true},
    {"space", 1, 1, FnSpace, true, true},
    {"chr", 1, 1, FnChr, true, true},
    {"asc", 1, 1, FnAsc, true, true},
    {"abs", 1, 1, FnAbs, true, true},
    {"int", 1, 1, FnInt, true, true},
    {"fix", 1, 1, FnFix, true, true},
    {"sgn", 1, 1, FnSgn, true, true},
    {"round", 1, 2, FnRound, true, true},
    {"power", 2, 2, FnPower, true, true},
    {"like", 2, 3, FnLike, true, true},
    {"accessconcat", -1, -1, FnConcat, false, true},
    {"accessplus", 2, 2, FnPlus, true, true},
};
// clang-format on

// SQLite has its own lazy iif() since 3.32; older libraries get this one.
const FnDef kIIf = {"iif", 3, 3, FnIIf, false, true};

void Register(sqlite3* db, const FnDef& def) {
  const int flags = SQLITE_UTF8 | (def.deterministic ? SQLITE_DETERMINISTIC : 0);
  auto* data = const_cast<FnDef*>(&def);
  const Callback call = def.call ? def.call : Dispatch;
  if (def.minArgs < 0) {
    sqlite3_create_function_v2(db, def.name, -1, flags, data, call, nullptr, nullptr, nullptr);
    return;
  }
  for (int n = def.minArgs; n <= def.maxArgs; ++n)
    sqlite3_create_function_v2(db, def.name, n, flags, data, call, nullptr, nullptr, nullptr);
}

}  // namespace

bool IsReportFunction(const char* name) {
  if (!name) return false;
  const QByteArray lower = QByteArray(name).toLower();
  for (const FnDef& def : kFunctions) {
    if (lower == def.name) return true;
  }
  // SQLite's own functions that reading and summing rows needs.
  static const QSet<QByteArray> kCore = {
      // text and values
      "abs", "char", "coalesce", "concat", "concat_ws", "format", "glob", "hex", "ifnull", "iif", "instr", "length",
      "like", "likelihood", "likely", "lower", "ltrim", "max", "min", "nullif", "octet_length", "printf", "quote",
      "replace", "round", "rtrim", "sign", "soundex", "substr", "substring", "trim", "typeof", "unicode", "unlikely",
      "upper",
      // aggregates
      "avg", "count", "group_concat", "string_agg", "sum", "total",
      // dates
      "date", "time", "datetime", "julianday", "strftime", "unixepoch", "timediff",
      // windows
      "row_number", "rank", "dense_rank", "percent_rank", "cume_dist", "ntile", "lag", "lead", "first_value",
      "last_value", "nth_value",
      // numbers
      "ceil", "ceiling", "floor", "trunc", "mod", "pow", "power", "sqrt", "exp", "ln", "log", "log10", "log2", "pi",
      "sin", "cos", "tan", "asin", "acos", "atan", "atan2", "radians", "degrees"};
  return kCore.contains(lower);
}

void RegisterAccessFunctions(sqlite3* db) {
  for (const FnDef& def : kFunctions) Register(db, def);
  if (sqlite3_libversion_number() < 3032000) Register(db, kIIf);
}

}  // namespace veltrane
