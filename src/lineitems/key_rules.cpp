#include "lineitems/key_rules.h"

#include "common/process_state.h"
#include "lineitems/part_entry.h"

namespace veltrane {
namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;

}  // namespace

QChar CapitalOf(QChar letter) {
  const QChar capital = letter.toUpper();
  // A capital that lowers to another letter stands for something else (the
  // micro sign's is the Greek Mu, the dotless i's is I): the typed
  // character stays.
  return capital.toLower() == letter ? capital : letter;
}

KeyOutcome ApplyKeyRule(const KeyRule& rule, QChar key, const QString& text) {
  const bool enter = key.unicode() == kEnter;
  if (rule.enterOnly) return {enter ? KeyAction::Next : KeyAction::Insert, key};
  if (rule.numeric) {
    if (enter) return {KeyAction::Next, key};
    const char16_t c = key.unicode();
    const bool control = c <= 9;
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    const bool point = key == QLatin1Char('.') && !text.contains(QLatin1Char('.'));
    const bool minus = rule.allowMinus && key == QLatin1Char('-') && !text.contains(QLatin1Char('-'));
    if (key == QLatin1Char(',')) {
      if (State().DecimalSeparator == QLatin1Char(',') && !text.contains(QLatin1Char('.'))) {
        return {KeyAction::Insert, QLatin1Char('.')};
      }
      return {KeyAction::Drop, key, true};
    }
    return {(control || digit || point || minus) ? KeyAction::Insert : KeyAction::Drop, key};
  }
  if (rule.comboLimit > 0 && text.size() >= rule.comboLimit && key.unicode() != kBackspace) {
    return {KeyAction::Drop, key};
  }
  if (rule.dropBar && key == QLatin1Char('|')) return {KeyAction::Drop, key};
  if (rule.dropMiddleDot && key == kMiddleDot) return {KeyAction::Drop, key};
  if (rule.refused.contains(key)) return {KeyAction::Drop, key};
  if (!rule.only.isEmpty() && key.unicode() >= 32 && !rule.only.contains(key)) return {KeyAction::Drop, key};
  const QChar typed = rule.upperCase ? CapitalOf(key) : key;
  if (enter && rule.enterMoves) return {KeyAction::Next, typed};
  return {KeyAction::Insert, typed};
}

PasteOutcome ApplyKeyRuleToText(const KeyRule& rule, const QString& pasted, const QString& text) {
  PasteOutcome out;
  QString box = text;
  for (QChar c : pasted) {
    const bool lineBreak = c == QLatin1Char('\n') || c == QLatin1Char('\r');
    if (lineBreak) {
      // A single-line box takes no line break; a multi-line one takes each
      // "\r\n" as one.
      if (rule.enterMoves || rule.enterOnly || c == QLatin1Char('\r')) continue;
    } else if (c.unicode() < 32) {
      continue;  // tabs and other control codes are keys, not text
    }
    const KeyOutcome outcome = ApplyKeyRule(rule, lineBreak ? QChar(kEnter) : c, box);
    if (outcome.refused) return {QString(), true};
    if (outcome.action != KeyAction::Insert) continue;
    const QChar put = lineBreak ? QLatin1Char('\n') : outcome.key;
    out.kept += put;
    box += put;
  }
  return out;
}

QString RefusedKeyText() {
  return State().DecimalSeparator == QLatin1Char(',')
             ? QStringLiteral("A number takes one decimal separator and no thousands separator.")
             : QStringLiteral("A number takes \".\" as its decimal separator, and no thousands separator.");
}

QString RefusedKeyTitle() { return QStringLiteral("Invalid Character"); }

namespace key_rules {

KeyRule UpperText() {
  KeyRule r;
  r.upperCase = true;
  r.dropBar = true;
  return r;
}

KeyRule Combo(int limit) {
  KeyRule r = UpperText();
  r.comboLimit = limit;
  return r;
}

KeyRule Description() {
  KeyRule r = UpperText();
  r.dropMiddleDot = true;
  return r;
}

KeyRule ExpandedDescription() {
  KeyRule r = Description();
  r.enterMoves = false;
  return r;
}

KeyRule Quantity() {
  KeyRule r;
  r.numeric = true;
  return r;
}

KeyRule SignedAmount() {
  KeyRule r = Quantity();
  r.allowMinus = true;
  return r;
}

KeyRule PackingSlip() {
  KeyRule r;
  r.refused = QStringLiteral("'");
  return r;
}

KeyRule Digits() {
  KeyRule r;
  r.only = QStringLiteral("0123456789");
  return r;
}

KeyRule Prefix() {
  KeyRule r;
  r.only = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  r.upperCase = true;
  return r;
}

KeyRule EnterOnly() {
  KeyRule r;
  r.enterOnly = true;
  return r;
}

}  // namespace key_rules
}  // namespace veltrane
