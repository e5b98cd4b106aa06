// The rewriter half of the Access dialect: Access statements into SQLite's.
#include "common/sql_dialect.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <optional>
#include <vector>

#include "common/clock.h"
#include "common/formats.h"

namespace veltrane {
namespace {

// ===========================================================================
// The rewriter
//
// The statement is cut into tokens and parentheses become nested groups, so
// every rewrite works on one level of an expression and finds the operands of
// an operator without counting brackets. Text inside string literals is never
// looked at.
// ===========================================================================

enum class Kind { Space, Str, Num, Ident, QIdent, Op, Param, Group, Raw };

struct Node {
  Kind kind = Kind::Op;
  QString text;            // the source text (what the rewrites compare)
  QString out;             // what is written back
  std::vector<Node> kids;  // a group's contents, without its parentheses
  bool closed = true;      // a group that had its ")"
};

using Seq = std::vector<Node>;

Node MakeNode(Kind kind, const QString& text, const QString& out) {
  Node n;
  n.kind = kind;
  n.text = text;
  n.out = out;
  return n;
}
Node MakeNode(Kind kind, const QString& text) { return MakeNode(kind, text, text); }

Node MakeGroup(Seq kids) {
  Node n;
  n.kind = Kind::Group;
  n.kids = std::move(kids);
  return n;
}

void Emit(const Seq& seq, QString& out) {
  for (const Node& n : seq) {
    if (n.kind == Kind::Group) {
      out += '(';
      Emit(n.kids, out);
      if (n.closed) out += ')';
    } else {
      out += n.out;
    }
  }
}

QString Emit(const Seq& seq) {
  QString out;
  Emit(seq, out);
  return out;
}

// A date serial written into SQL: always a REAL, negative ones bracketed so
// that "x-#...#" never turns into a "--" comment.
QString SerialLiteral(double serial) {
  QString t = QString::number(serial, 'g', 17);
  if (!t.contains('.') && !t.contains('e')) t += QStringLiteral(".0");
  return serial < 0 ? '(' + t + ')' : t;
}

// The body of an Access #date# literal. Numeric dates in SQL are always read
// month first (m/d/y or y-m-d), whatever the regional order; like the Access
// engine, a first number above 12 is taken as the day.
std::optional<double> DateLiteralSerial(const QString& body) {
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*(?:(\d{1,4})\s*([/-])\s*(\d{1,2})(?:\s*\2\s*(\d{1,4}))?)?\s*)"
                     R"((?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AP]M?)?)?\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(body);
  if (m.hasMatch() && (m.capturedLength(1) > 0 || m.capturedLength(5) > 0)) {
    QTime time(0, 0);
    if (m.capturedLength(5) > 0) {
      int h = m.captured(5).toInt();
      const int mi = m.captured(6).toInt();
      const int s = m.captured(7).toInt();
      const QString ampm = m.captured(8).toUpper();
      if (!ampm.isEmpty()) {
        if (h < 1 || h > 12) return std::nullopt;
        if (ampm.startsWith('A') && h == 12) h = 0;
        if (ampm.startsWith('P') && h < 12) h += 12;
      }
      time = QTime(h, mi, s);
      if (!time.isValid()) return std::nullopt;
    }
    if (m.capturedLength(1) == 0) return ToDateSerial(QDateTime(QDate(1899, 12, 30), time, Qt::UTC));
    QDate date;
    if (m.capturedLength(1) >= 3) {
      if (m.capturedLength(4) == 0) return std::nullopt;
      date = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    } else {
      int month = m.captured(1).toInt();
      int day = m.captured(3).toInt();
      int year = Today().year();
      if (m.capturedLength(4) > 0) {
        year = m.captured(4).toInt();
        if (m.capturedLength(4) <= 2) year = TwoDigitYear(year);
      }
      if (month > 12 && day <= 12) std::swap(month, day);
      date = QDate(year, month, day);
    }
    if (!date.isValid()) return std::nullopt;
    return ToDateSerial(QDateTime(date, time, Qt::UTC));
  }
  // Month names ("#Jan 5, 2024#") are not ambiguous; the general reader takes them.
  static const QRegularExpression letters(QStringLiteral("[A-Za-z]{3}"));
  if (body.contains(letters)) {
    if (auto dt = ParseLooseDateTime(body)) return ToDateSerial(*dt);
  }
  return std::nullopt;
}

class Lexer {
 public:
  explicit Lexer(const QString& s) : s_(s) {}

  Seq Parse() {
    Seq top;
    ParseInto(top, false);
    return top;
  }

 private:
  static bool IdentStart(QChar c) { return c.isLetter() || c == '_'; }
  static bool IdentPart(QChar c) { return c.isLetterOrNumber() || c == '_'; }

  // Returns whether the level ended with its ")".
  bool ParseInto(Seq& seq, bool inGroup) {
    const int n = s_.size();
    while (i_ < n) {
      const QChar c = s_[i_];
      if (c.isSpace()) {
        const int start = i_;
        while (i_ < n && s_[i_].isSpace()) ++i_;
        seq.push_back(MakeNode(Kind::Space, s_.mid(start, i_ - start)));
      } else if (c == '\'' || c == '"') {
        seq.push_back(Quoted(c));
      } else if (c == '[') {
        const int end = s_.indexOf(']', i_ + 1);
        if (end < 0) {
          seq.push_back(MakeNode(Kind::Op, QStringLiteral("[")));
          ++i_;
        } else {
          QString name = s_.mid(i_ + 1, end - i_ - 1);
          const QString src = s_.mid(i_, end - i_ + 1);
          name.replace('"', QStringLiteral("\"\""));
          seq.push_back(MakeNode(Kind::QIdent, src, '"' + name + '"'));
          i_ = end + 1;
        }
      } else if (c == '#') {
        seq.push_back(Hash());
      } else if (c.isDigit() || (c == '.' && i_ + 1 < n && s_[i_ + 1].isDigit())) {
        seq.push_back(Number());
      } else if (IdentStart(c)) {
        const int start = i_;
        while (i_ < n && IdentPart(s_[i_])) ++i_;
        if (i_ < n && s_[i_] == '$') ++i_;  // Left$, Format$ ...
        seq.push_back(MakeNode(Kind::Ident, s_.mid(start, i_ - start)));
      } else if (c == '?' || ((c == ':' || c == '@') && i_ + 1 < n && IdentStart(s_[i_ + 1]))) {
        const int start = i_++;
        while (i_ < n && (IdentPart(s_[i_]))) ++i_;
        seq.push_back(MakeNode(Kind::Param, s_.mid(start, i_ - start)));
      } else if (c == '(') {
        ++i_;
        Node g = MakeGroup({});
        g.closed = ParseInto(g.kids, true);
        seq.push_back(std::move(g));
      } else if (c == ')') {
        ++i_;
        if (inGroup) return true;
        seq.push_back(MakeNode(Kind::Op, QStringLiteral(")")));
      } else {
        static const QStringList twoChar = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
        const QString two = s_.mid(i_, 2);
        if (twoChar.contains(two)) {
          seq.push_back(MakeNode(Kind::Op, two));
          i_ += 2;
        } else {
          seq.push_back(MakeNode(Kind::Op, QString(c)));
          ++i_;
        }
      }
    }
    return false;
  }

  // '...' stays as written; Access's "..." becomes a '...' literal.
  Node Quoted(QChar q) {
    const int n = s_.size();
    const int start = i_;
    QString content;
    int j = i_ + 1;
    bool closed = false;
    while (j < n) {
      if (s_[j] == q) {
        if (j + 1 < n && s_[j + 1] == q) {
          content += q;
          j += 2;
          continue;
        }
        closed = true;
        ++j;
        break;
      }
      content += s_[j++];
    }
    i_ = j;
    const QString src = s_.mid(start, j - start);
    if (!closed || q == '\'') return MakeNode(Kind::Str, src);
    content.replace('\'', QStringLiteral("''"));
    return MakeNode(Kind::Str, src, '\'' + content + '\'');
  }

  Node Hash() {
    const int end = s_.indexOf('#', i_ + 1);
    if (end > i_ && end - i_ <= 64) {
      const QString body = s_.mid(i_ + 1, end - i_ - 1);
      if (!body.contains('\n') && !body.contains('\'') && !body.contains('"')) {
        if (auto serial = DateLiteralSerial(body)) {
          const QString src = s_.mid(i_, end - i_ + 1);
          i_ = end + 1;
          return MakeNode(Kind::Num, src, SerialLiteral(*serial));
        }
      }
    }
    ++i_;
    return MakeNode(Kind::Op, QStringLiteral("#"));
  }

  Node Number() {
    const int n = s_.size();
    const int start = i_;
    while (i_ < n && s_[i_].isDigit()) ++i_;
    if (i_ < n && s_[i_] == '.') {
      ++i_;
      while (i_ < n && s_[i_].isDigit()) ++i_;
    }
    if (i_ < n && (s_[i_] == 'e' || s_[i_] == 'E')) {
      int j = i_ + 1;
      if (j < n && (s_[j] == '+' || s_[j] == '-')) ++j;
      if (j < n && s_[j].isDigit()) {
        while (j < n && s_[j].isDigit()) ++j;
        i_ = j;
      }
    }
    return MakeNode(Kind::Num, s_.mid(start, i_ - start));
  }

  const QString& s_;
  int i_ = 0;
};

// --- Token helpers ---------------------------------------------------------

QString Upper(const Node& n) { return n.kind == Kind::Ident ? n.text.toUpper() : QString(); }
bool IsWord(const Node& n, const char* word) {
  return n.kind == Kind::Ident && n.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool IsOp(const Node& n, const char* op) { return n.kind == Kind::Op && n.text == QLatin1String(op); }

int NextSig(const Seq& s, int i) {
  for (int k = i + 1; k < static_cast<int>(s.size()); ++k)
    if (s[k].kind != Kind::Space) return k;
  return -1;
}

int PrevSig(const Seq& s, int i) {
  for (int k = i - 1; k >= 0; --k)
    if (s[k].kind != Kind::Space) return k;
  return -1;
}

// Words that end an operand: clauses, logical operators and the like.
bool IsKeyword(const Node& n) {
  static const QSet<QString> words = {
      "SELECT", "FROM",    "WHERE",   "AS",     "ON",        "GROUP",     "BY",         "ORDER",    "HAVING",
      "WHEN",   "THEN",    "ELSE",    "END",    "CASE",      "SET",       "VALUES",     "DISTINCT", "DISTINCTROW",
      "TOP",    "PERCENT", "ALL",     "UNION",  "EXCEPT",    "INTERSECT", "JOIN",       "INNER",    "LEFT",
      "RIGHT",  "OUTER",   "FULL",    "CROSS",  "NATURAL",   "USING",     "ASC",        "DESC",     "LIMIT",
      "OFFSET", "INTO",    "INSERT",  "UPDATE", "DELETE",    "AND",       "OR",         "NOT",      "XOR",
      "EQV",    "IMP",     "LIKE",    "GLOB",   "REGEXP",    "MATCH",     "IS",         "IN",       "BETWEEN",
      "EXISTS", "ESCAPE",  "COLLATE", "MOD",    "TRANSFORM", "PIVOT",     "PARAMETERS", "WITH",     "OWNERACCESS",
      "ISNULL", "NOTNULL"};
  return n.kind == Kind::Ident && words.contains(n.text.toUpper());
}

// Access functions whose names SQLite reads as keywords; called quoted.
bool IsKeywordFunction(const QString& upperName) {
  return upperName == QLatin1String("LEFT") || upperName == QLatin1String("RIGHT") ||
         upperName == QLatin1String("ISNULL");
}

// A function name: an identifier directly followed by its argument group.
bool IsCallName(const Seq& s, int i) {
  if (i < 0 || s[i].kind != Kind::Ident) return false;
  const int g = NextSig(s, i);
  if (g < 0 || s[g].kind != Kind::Group) return false;
  QString name = s[i].text.toUpper();
  if (name.endsWith('$')) name.chop(1);
  return !IsKeyword(s[i]) || IsKeywordFunction(name);
}

// Binding strength of a binary operator, as in Access: ^, * /, \, Mod, + -,
// &, comparisons, Not, And, Or. -1 for anything that is no operator.
int BinaryPrec(const Node& n) {
  if (n.kind == Kind::Op) {
    const QString& t = n.text;
    if (t == "^") return 10;
    if (t == "*" || t == "/") return 8;
    if (t == "\\") return 7;
    if (t == "%") return 6;
    if (t == "+" || t == "-") return 5;
    if (t == "&" || t == "||") return 4;
    if (t == "=" || t == "<" || t == ">" || t == "<=" || t == ">=" || t == "<>" || t == "!=" || t == "==") return 3;
    return -1;
  }
  const QString w = Upper(n);
  if (w == "MOD") return 6;
  if (w == "LIKE" || w == "IS" || w == "IN" || w == "BETWEEN" || w == "GLOB") return 3;
  if (w == "NOT") return 2;
  if (w == "AND") return 1;
  if (w == "OR" || w == "XOR" || w == "EQV" || w == "IMP") return 0;
  return -1;
}

bool IsSign(const Node& n) { return IsOp(n, "+") || IsOp(n, "-"); }

// A sign at k is unary when nothing that ends an operand stands before it.
bool IsUnaryAt(const Seq& s, int k) {
  const int p = PrevSig(s, k);
  if (p < 0) return true;
  return s[p].kind == Kind::Op || IsKeyword(s[p]);
}

// Last node of the operand term (constant, name, call, group) starting at i.
int PrimaryEnd(const Seq& s, int i) {
  int end = i;
  switch (s[i].kind) {
    case Kind::Num:
    case Kind::Str:
    case Kind::Param:
    case Kind::Group:
    case Kind::Raw: return i;
    case Kind::Ident:
      if (IsCallName(s, i)) return NextSig(s, i);
      if (IsKeyword(s[i])) return -1;
      break;
    case Kind::QIdent: break;
    default: return -1;
  }
  const int size = static_cast<int>(s.size());
  while (end + 2 < size && IsOp(s[end + 1], ".") && (s[end + 2].kind == Kind::Ident || s[end + 2].kind == Kind::QIdent))
    end += 2;
  return end;
}

// First node of the operand term ending at j.
int PrimaryStart(const Seq& s, int j) {
  int start = j;
  switch (s[j].kind) {
    case Kind::Group: {
      const int p = PrevSig(s, j);
      return IsCallName(s, p) ? p : j;
    }
    case Kind::Num:
    case Kind::Str:
    case Kind::Param:
    case Kind::Raw: return j;
    case Kind::Ident:
      if (IsKeyword(s[j])) return -1;
      break;
    case Kind::QIdent: break;
    default: return -1;
  }
  while (start >= 2 && IsOp(s[start - 1], ".") &&
         (s[start - 2].kind == Kind::Ident || s[start - 2].kind == Kind::QIdent))
    start -= 2;
  return start;
}

// Start of the left operand of the binary operator at `op` (binding `prec`).
int LeftOperandStart(const Seq& s, int op, int prec) {
  const int j = PrevSig(s, op);
  if (j < 0) return -1;
  int start = PrimaryStart(s, j);
  if (start < 0) return -1;
  for (;;) {
    const int k = PrevSig(s, start);
    if (k < 0) return start;
    if (IsSign(s[k]) && IsUnaryAt(s, k)) {
      if (9 <= prec) return start;
      start = k;
      continue;
    }
    if (BinaryPrec(s[k]) <= prec) return start;
    const int j2 = PrevSig(s, k);
    if (j2 < 0) return start;
    const int st2 = PrimaryStart(s, j2);
    if (st2 < 0) return start;
    start = st2;
  }
}

// End of the right operand of the binary operator at `op` (binding `prec`).
int RightOperandEnd(const Seq& s, int op, int prec) {
  auto term = [&](int from) {
    int j = NextSig(s, from);
    while (j >= 0 && IsSign(s[j])) j = NextSig(s, j);
    return j < 0 ? -1 : PrimaryEnd(s, j);
  };
  int end = term(op);
  if (end < 0) return -1;
  for (;;) {
    const int k = NextSig(s, end);
    if (k < 0 || BinaryPrec(s[k]) <= prec) return end;
    const int e2 = term(k);
    if (e2 < 0) return end;
    end = e2;
  }
}

// The nodes from..to (inclusive), without spaces at either end.
Seq Slice(const Seq& s, int from, int to) {
  while (from <= to && s[from].kind == Kind::Space) ++from;
  while (to >= from && s[to].kind == Kind::Space) --to;
  return Seq(s.begin() + from, s.begin() + to + 1);
}

// name(arg1, arg2, ...) as two nodes.
Seq Call(const QString& name, const std::vector<Seq>& args) {
  Seq kids;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) {
      kids.push_back(MakeNode(Kind::Op, QStringLiteral(",")));
      kids.push_back(MakeNode(Kind::Space, QStringLiteral(" ")));
    }
    kids.insert(kids.end(), args[i].begin(), args[i].end());
  }
  return {MakeNode(Kind::Ident, name), MakeGroup(std::move(kids))};
}

void Replace(Seq& s, int from, int to, const Seq& with) {
  s.erase(s.begin() + from, s.begin() + to + 1);
  s.insert(s.begin() + from, with.begin(), with.end());
}

// Splits a group's contents at its top-level commas.
std::vector<Seq> SplitArgs(const Seq& kids) {
  std::vector<Seq> args;
  int start = 0;
  const int n = static_cast<int>(kids.size());
  for (int i = 0; i <= n; ++i) {
    if (i == n || IsOp(kids[i], ",")) {
      args.push_back(i > start ? Slice(kids, start, i - 1) : Seq{});
      start = i + 1;
    }
  }
  return args;
}

// --- The rewrites, one level at a time ------------------------------------

void RemoveAt(Seq& s, int i) {
  // The word and the blank after it.
  const int end = (i + 1 < static_cast<int>(s.size()) && s[i + 1].kind == Kind::Space) ? i + 1 : i;
  s.erase(s.begin() + i, s.begin() + end + 1);
}

void RewriteWords(Seq& s) {
  // DISTINCTROW: on the single tables and joins used here it changes nothing.
  for (int i = 0; i < static_cast<int>(s.size());) {
    if (IsWord(s[i], "DISTINCTROW"))
      RemoveAt(s, i);
    else
      ++i;
  }
  // Delete * from T, Delete T.* from T -> DELETE FROM T.
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (!IsWord(s[i], "DELETE")) continue;
    const int k = NextSig(s, i);
    if (k < 0) continue;
    int last = -1;
    if (IsOp(s[k], "*")) {
      last = k;
    } else if ((s[k].kind == Kind::Ident || s[k].kind == Kind::QIdent) && !IsWord(s[k], "FROM") &&
               k + 2 < static_cast<int>(s.size()) && IsOp(s[k + 1], ".") && IsOp(s[k + 2], "*")) {
      last = k + 2;
    }
    if (last < 0) continue;
    const int f = NextSig(s, last);
    if (f < 0 || !IsWord(s[f], "FROM")) continue;
    s.erase(s.begin() + k, s.begin() + f);
  }
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    Node& n = s[i];
    if (n.kind != Kind::Ident) continue;
    const int p = PrevSig(s, i);
    const int q = NextSig(s, i);
    const bool qualified = (p >= 0 && IsOp(s[p], ".")) || (q >= 0 && IsOp(s[q], "."));
    const bool alias = p >= 0 && IsWord(s[p], "AS");
    const QString w = n.text.toUpper();
    if (IsCallName(s, i)) {
      QString name = n.text;
      if (name.endsWith('$')) name.chop(1);
      n.out = IsKeywordFunction(name.toUpper()) ? '"' + name + '"' : name;
      continue;
    }
    if (qualified || alias) continue;
    if (w == "TRUE" || w == "FALSE") {
      // Access's True is -1.
      n.kind = Kind::Num;
      n.out = w == "TRUE" ? QStringLiteral("(-1)") : QStringLiteral("0");
    } else if (w == "NOW") {
      n.out = n.text + QStringLiteral("()");
    }
  }
}

// Switch(c1, v1, c2, v2 ...) -> (CASE WHEN c1 THEN v1 ... END): only the
// chosen value is worked out, as in Access.
void RewriteSwitch(Seq& s) {
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (!IsWord(s[i], "SWITCH") || !IsCallName(s, i)) continue;
    const int g = NextSig(s, i);
    const std::vector<Seq> args = SplitArgs(s[g].kids);
    if (args.size() < 2 || args.size() % 2 != 0) continue;
    Seq kids{MakeNode(Kind::Ident, QStringLiteral("CASE"))};
    for (size_t a = 0; a < args.size(); a += 2) {
      kids.push_back(MakeNode(Kind::Space, QStringLiteral(" ")));
      kids.push_back(MakeNode(Kind::Ident, QStringLiteral("WHEN")));
      kids.push_back(MakeNode(Kind::Space, QStringLiteral(" ")));
      kids.push_back(MakeGroup(args[a]));
      kids.push_back(MakeNode(Kind::Space, QStringLiteral(" ")));
      kids.push_back(MakeNode(Kind::Ident, QStringLiteral("THEN")));
      kids.push_back(MakeNode(Kind::Space, QStringLiteral(" ")));
      kids.push_back(MakeGroup(args[a + 1]));
    }
    kids.push_back(MakeNode(Kind::Space, QStringLiteral(" ")));
    kids.push_back(MakeNode(Kind::Ident, QStringLiteral("END")));
    Replace(s, i, g, {MakeGroup(std::move(kids))});
  }
}

void RewriteOperators(Seq& s) {
  // a ^ b -> POWER(a, b)
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (!IsOp(s[i], "^")) continue;
    const int l = LeftOperandStart(s, i, 10);
    const int r = RightOperandEnd(s, i, 10);
    if (l < 0 || r < 0) continue;
    const Seq call = Call(QStringLiteral("POWER"), {Slice(s, l, i - 1), Slice(s, i + 1, r)});
    Replace(s, l, r, call);
    i = l;
  }
  // a / b: Access always divides in floating point; SQLite divides two
  // integers as integers (7 / 2 = 3), so the divisor is made a REAL.
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (!IsOp(s[i], "/")) continue;
    const int r = RightOperandEnd(s, i, 8);
    if (r < 0) continue;
    const int first = NextSig(s, i);
    if (first == r && s[r].kind == Kind::Num && s[r].out == s[r].text && !s[r].text.contains('.') &&
        !s[r].text.contains('e', Qt::CaseInsensitive)) {
      s[r].out += QStringLiteral(".0");
      continue;
    }
    Seq kids = Slice(s, first, r);
    kids.push_back(MakeNode(Kind::Space, QStringLiteral(" ")));
    kids.push_back(MakeNode(Kind::Ident, QStringLiteral("AS")));
    kids.push_back(MakeNode(Kind::Space, QStringLiteral(" ")));
    kids.push_back(MakeNode(Kind::Ident, QStringLiteral("REAL")));
    Replace(s, first, r, {MakeNode(Kind::Ident, QStringLiteral("CAST")), MakeGroup(std::move(kids))});
  }
  // a \ b and a Mod b: both round their operands to whole numbers first.
  auto integerOp = [&](auto isOp, int prec, const QString& sqlOp) {
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
      if (!isOp(s[i])) continue;
      const int l = LeftOperandStart(s, i, prec);
      const int r = RightOperandEnd(s, i, prec);
      if (l < 0 || r < 0) continue;
      Seq kids = Call(QStringLiteral("CLNG"), {Slice(s, l, i - 1)});
      kids.push_back(MakeNode(Kind::Space, QStringLiteral(" ")));
      kids.push_back(MakeNode(Kind::Op, sqlOp));
      kids.push_back(MakeNode(Kind::Space, QStringLiteral(" ")));
      const Seq right = Call(QStringLiteral("CLNG"), {Slice(s, i + 1, r)});
      kids.insert(kids.end(), right.begin(), right.end());
      Replace(s, l, r, {MakeGroup(std::move(kids))});
      i = l;
    }
  };
  integerOp([](const Node& n) { return IsOp(n, "\\"); }, 7, QStringLiteral("/"));
  integerOp([](const Node& n) { return IsWord(n, "MOD"); }, 6, QStringLiteral("%"));
  // a + b -> ACCESSPLUS(a, b): two texts are joined, Null gives Null, numbers
  // add. Left to right, so a - b + c is ACCESSPLUS(a - b, c).
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (!IsOp(s[i], "+") || IsUnaryAt(s, i)) continue;
    const int l = LeftOperandStart(s, i, 4);
    const int r = RightOperandEnd(s, i, 5);
    if (l < 0 || r < 0) continue;
    const int lEnd = PrevSig(s, i);
    const int rStart = NextSig(s, i);
    if (l == lEnd && r == rStart && s[l].kind == Kind::Num && s[r].kind == Kind::Num) continue;
    Replace(s, l, r, Call(QStringLiteral("ACCESSPLUS"), {Slice(s, l, i - 1), Slice(s, i + 1, r)}));
    i = l;
  }
  // a & b & c -> ACCESSCONCAT(a, b, c): Null counts as empty text and numbers
  // read as Access writes them.
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (!IsOp(s[i], "&")) continue;
    const int l = LeftOperandStart(s, i, 4);
    if (l < 0) {
      s[i].out = QStringLiteral("||");
      continue;
    }
    std::vector<Seq> parts{Slice(s, l, i - 1)};
    int op = i;
    int end = -1;
    while (op >= 0) {
      const int r = RightOperandEnd(s, op, 4);
      if (r < 0) break;
      parts.push_back(Slice(s, op + 1, r));
      end = r;
      const int k = NextSig(s, r);
      op = (k >= 0 && IsOp(s[k], "&")) ? k : -1;
    }
    if (end < 0) {
      s[i].out = QStringLiteral("||");
      continue;
    }
    Replace(s, l, end, Call(QStringLiteral("ACCESSCONCAT"), parts));
    i = l;
  }
}

// x = True, x <> False -> (x) <> 0; x = False, x <> True -> (x) = 0.
// Access's comparisons give -1 for true, SQLite's give 1, so a comparison
// compared with True would select nothing; any non-zero value is true to
// both.
bool IsBoolLiteral(const Node& n, bool* value) {
  if (n.kind != Kind::Num) return false;
  const QString w = n.text.toUpper();
  if (w != QLatin1String("TRUE") && w != QLatin1String("FALSE")) return false;
  *value = w == QLatin1String("TRUE");
  return true;
}

void RewriteBoolCompare(Seq& s) {
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    const bool equal = IsOp(s[i], "=") || IsOp(s[i], "==");
    if (!equal && !IsOp(s[i], "<>") && !IsOp(s[i], "!=")) continue;
    const int l = LeftOperandStart(s, i, 3);
    const int r = RightOperandEnd(s, i, 3);
    if (l < 0 || r < 0) continue;
    const int lEnd = PrevSig(s, i);
    const int rStart = NextSig(s, i);
    bool value = false;
    Seq other;
    if (r == rStart && IsBoolLiteral(s[r], &value)) {
      other = Slice(s, l, i - 1);
    } else if (l == lEnd && IsBoolLiteral(s[l], &value)) {
      other = Slice(s, i + 1, r);
    } else {
      continue;
    }
    const bool wantTrue = value == equal;
    Seq kids{MakeGroup(std::move(other)), MakeNode(Kind::Raw, QString(), wantTrue ? " <> 0" : " = 0")};
    Replace(s, l, r, {MakeGroup(std::move(kids))});
    i = l;
  }
}

// SELECT TOP n ... -> SELECT ... LIMIT n, at the end of that SELECT.
void RewriteTop(Seq& s) {
  for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
    if (!IsWord(s[i], "SELECT")) continue;
    int k = NextSig(s, i);
    while (k >= 0 && (IsWord(s[k], "DISTINCT") || IsWord(s[k], "ALL"))) k = NextSig(s, k);
    if (k < 0 || !IsWord(s[k], "TOP")) continue;
    const int num = NextSig(s, k);
    if (num < 0 || s[num].kind != Kind::Num) continue;
    const QString count = s[num].out;
    const int pc = NextSig(s, num);
    const bool percent = pc >= 0 && IsWord(s[pc], "PERCENT");
    int last = percent ? pc : num;
    if (last + 1 < static_cast<int>(s.size()) && s[last + 1].kind == Kind::Space) ++last;
    s.erase(s.begin() + k, s.begin() + last + 1);

    int end = i + 1;
    while (end < static_cast<int>(s.size()) && !IsOp(s[end], ";") && !IsWord(s[end], "UNION") &&
           !IsWord(s[end], "EXCEPT") && !IsWord(s[end], "INTERSECT"))
      ++end;
    const bool compound = end < static_cast<int>(s.size()) && !IsOp(s[end], ";");
    int ins = end;
    while (ins > i && s[ins - 1].kind == Kind::Space) --ins;

    QString limit = count;
    // Access's TOP n keeps every row that ties with the nth on the ORDER BY
    // keys: the limit becomes the number of rows ranked n or better. Access
    // orders by expressions over the FROM clause (never by a column alias),
    // so the keys rank the same rows on their own.
    int from = -1;
    int order = -1;
    int by = -1;
    for (int k = i + 1; k < ins; ++k) {
      if (from < 0 && IsWord(s[k], "FROM")) from = k;
      if (IsWord(s[k], "ORDER")) {
        const int b = NextSig(s, k);
        if (b >= 0 && b < ins && IsWord(s[b], "BY")) {
          order = k;
          by = b;
        }
      }
    }
    const int afterSelect = NextSig(s, i);
    const bool distinct = afterSelect >= 0 && IsWord(s[afterSelect], "DISTINCT");
    if (!percent && !distinct && from > i && order > from) {
      limit = QStringLiteral(
                  "(SELECT count(*) FROM (SELECT RANK() OVER (ORDER BY %1) AS vtop_rank FROM %2) "
                  "WHERE vtop_rank <= %3)")
                  .arg(Emit(Slice(s, by + 1, ins - 1)), Emit(Slice(s, from + 1, order - 1)), count);
    }
    if (percent) {
      // Access rounds the share of rows up.
      const QString share = QStringLiteral("COUNT(*) * %1 / 100.0").arg(count);
      limit = QStringLiteral("(SELECT CAST(%1 AS INTEGER) + (%1 > CAST(%1 AS INTEGER)) FROM (%2))")
                  .arg(share, Emit(Seq(s.begin() + i, s.begin() + ins)));
    }
    if (compound) {
      // LIMIT may only end a whole compound select: this member becomes a subquery.
      const QString core = Emit(Seq(s.begin() + i, s.begin() + ins));
      Replace(s, i, ins - 1,
              {MakeNode(Kind::Raw, QString(), QStringLiteral("SELECT * FROM (%1 LIMIT %2)").arg(core, limit))});
    } else {
      s.insert(s.begin() + ins, MakeNode(Kind::Raw, QString(), QStringLiteral(" LIMIT ") + limit));
    }
  }
}

// Every identifier that stands alone somewhere in the statement (a table, an
// alias, a column): the only words a "q.name" can use as its qualifier.
void CollectStandalone(const Seq& s, QSet<QString>& names) {
  for (int i = 0; i < static_cast<int>(s.size()); ++i) {
    if (s[i].kind == Kind::Group) CollectStandalone(s[i].kids, names);
    if (s[i].kind != Kind::Ident) continue;
    const bool before = i > 0 && IsOp(s[i - 1], ".");
    const bool after = i + 1 < static_cast<int>(s.size()) && IsOp(s[i + 1], ".");
    if (!before && !after) names.insert(s[i].text.toUpper());
  }
}

// q.name whose qualifier is no table or alias of the statement is one
// column of that dotted name: a saved query's column "h.itemnumber" is
// read, and ordered by, under that name.
void RewriteDottedColumns(Seq& s, const QSet<QString>& standalone) {
  for (int i = 0; i + 2 < static_cast<int>(s.size()); ++i) {
    if (s[i].kind == Kind::Group) {
      RewriteDottedColumns(s[i].kids, standalone);
      continue;
    }
    if (s[i].kind != Kind::Ident || !IsOp(s[i + 1], ".") || s[i + 2].kind != Kind::Ident) continue;
    if (i > 0 && IsOp(s[i - 1], ".")) continue;
    if (i + 3 < static_cast<int>(s.size()) && (IsOp(s[i + 3], ".") || s[i + 3].kind == Kind::Group)) continue;
    const QString q = s[i].text.toUpper();
    if (standalone.contains(q) || q == QLatin1String("MAIN") || q == QLatin1String("TEMP")) continue;
    const QString name = s[i].text + '.' + s[i + 2].text;
    Replace(s, i, i + 2, {MakeNode(Kind::QIdent, name, '"' + name + '"')});
  }
}

void Rewrite(Seq& s) {
  for (Node& n : s)
    if (n.kind == Kind::Group) Rewrite(n.kids);
  RewriteWords(s);
  RewriteSwitch(s);
  RewriteOperators(s);
  RewriteBoolCompare(s);
  RewriteTop(s);
}

}  // namespace

QString AccessSql(const QString& accessSql) {
  Seq seq = Lexer(accessSql).Parse();
  QSet<QString> standalone;
  CollectStandalone(seq, standalone);
  RewriteDottedColumns(seq, standalone);
  Rewrite(seq);
  return Emit(seq);
}

}  // namespace veltrane
