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
  bool upperCase = false;  // a-z become capitals
  bool dropBar = false;    // "|" dropped
  bool dropMiddleDot = false;
  // Number boxes: control codes 0-9, digits, one "." and, with allowMinus,
  // one "-" anywhere; every other key dropped. Enter is handled first.
  bool numeric = false;
  bool allowMinus = false;
  // Enter: swallowed and the focus moves on (false: Enter passes, as in a
  // multi-line box).
  bool enterMoves = true;
  // Only Enter is handled; every other key passes (a list searched by typing).
  bool enterOnly = false;
};

enum class KeyAction { Drop, Insert, Next };

struct KeyOutcome {
  KeyAction action = KeyAction::Insert;
  QChar key;  // the character to insert (possibly a capital)
};

// What a key typed into a box whose text is `text` does under the rule.
KeyOutcome ApplyKeyRule(const KeyRule& rule, QChar key, const QString& text);

namespace key_rules {
KeyRule Combo(int limit);       // cboItem, cboUOM, cboCurrency, cboCostCenter
KeyRule UpperText();            // txtMfgPN
KeyRule Description();          // txtDesc1-4 (Enter moves on)
KeyRule ExpandedDescription();  // the expander's boxes (Enter breaks the line)
KeyRule Quantity();             // txtQty: digits and one "."
KeyRule SignedAmount();         // txtCost, the shipping cost: also one "-"
KeyRule EnterOnly();            // cboItemType, the bar-code field
}  // namespace key_rules

}  // namespace veltrane
