#pragma once
// The typing rules of the line editor's boxes and its small dialogs: which
// typed characters a box takes, which it turns into capitals and which it
// drops, how long a combo box's text may grow, and whether Enter moves on.
// One rule per kind of box; the key filter of the windows applies them.

#include <QChar>
#include <QString>

namespace veltrane {

struct KeyRule {
  // Combo boxes: a key other than backspace is dropped once the text is this
  // long (0: no limit). Enter is dropped too, so a full box does not move on.
  int comboLimit = 0;
  bool upperCase = false;  // small letters become capitals
  // When not empty, the only characters the box takes (control codes such
  // as backspace are keys and pass).
  QString only;
  bool dropBar = false;  // "|" dropped
  bool dropMiddleDot = false;
  QString refused;  // further characters the box never takes
  // Number boxes: control codes 0-9, digits, one "." and, with allowMinus,
  // one "-" anywhere; every other key dropped. Enter is handled first. A
  // comma is the decimal point where the system's own numbers use one (it
  // goes in as "."); anywhere else, or beside a point already there, it is
  // refused and the user told: dropped without a word, "2,5" would become 25.
  bool numeric = false;
  bool allowMinus = false;
  // Enter: swallowed and the focus moves on (false: Enter passes, as in a
  // multi-line box).
  bool enterMoves = true;
  // Only Enter is handled; every other key passes (a list searched by typing).
  bool enterOnly = false;
};

// The capital of a letter in any script ("ë" gives "Ë"); every other
// character as it is. The all-capitals boxes turn what is typed into it.
QChar CapitalOf(QChar letter);

enum class KeyAction { Drop, Insert, Next };

struct KeyOutcome {
  KeyAction action = KeyAction::Insert;
  QChar key;  // the character to insert (possibly a capital)
  // With Drop: dropping the key would change what the user meant (a comma
  // in a number), so the box tells the user (RefusedKeyText).
  bool refused = false;
};

// What a key typed into a box whose text is `text` does under the rule.
KeyOutcome ApplyKeyRule(const KeyRule& rule, QChar key, const QString& text);

// A pasted or dropped text, as typing it would go in: `text` is the box's
// text without the part the paste replaces. `kept` holds the characters the
// rule takes (capitals made, refused characters left out, line breaks only
// where Enter breaks the line); `refused` is set when a character was
// refused in a way the user must be told of, and then nothing goes in.
struct PasteOutcome {
  QString kept;
  bool refused = false;
};
PasteOutcome ApplyKeyRuleToText(const KeyRule& rule, const QString& pasted, const QString& text);

// The message and title a box shows for a refused key or paste.
QString RefusedKeyText();
QString RefusedKeyTitle();

// The longest text a description line holds: its column's length.
inline constexpr int kDescriptionLength = 255;

namespace key_rules {
KeyRule Combo(int limit);       // cboItem, cboUOM, cboCurrency, cboCostCenter
KeyRule UpperText();            // txtMfgPN
KeyRule Description();          // txtDesc1-4 (Enter moves on)
KeyRule ExpandedDescription();  // the expander's boxes (Enter breaks the line)
KeyRule Quantity();             // txtQty: digits and one "."
KeyRule SignedAmount();         // txtCost, the shipping cost: also one "-"
KeyRule EnterOnly();            // cboItemType, the bar-code field
KeyRule PackingSlip();          // the packing slip: no apostrophe
KeyRule Digits();               // whole numbers: digits only
KeyRule Prefix();               // numbering prefixes: A-Z and digits, a-z made capitals
}  // namespace key_rules

}  // namespace veltrane
