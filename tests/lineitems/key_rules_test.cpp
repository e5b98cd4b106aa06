/*
 * Runs tables of keystrokes, pastes and supplier part entries through the plain functions behind
 * the line item boxes, with no window involved. A key_rules factory supplies the rule,
 * ApplyKeyRule judges one key against the text already in the box, and ApplyKeyRuleToText does the
 * same for a whole paste and hands back what is kept. What a comma in a number does also depends
 * on State().DecimalSeparator, so the two tests that vary it hold a TestScope and set it again for
 * each row. The part entry test goes both ways: it builds an entry from its parts, then reads
 * number, letter and type code back out.
 */
#include <gtest/gtest.h>

#include "common/process_state.h"
#include "lineitems/key_rules.h"
#include "lineitems/part_entry.h"
#include "support/test_scope.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// One keystroke under one rule, with text as the content of the box before the key. Rows expecting
// Drop or Next leave inserted as {}, a null QChar that is never compared.
struct KeyCase {
  const char* name;
  KeyRule rule;
  QChar key;
  QString text;
  KeyAction action;
  QChar inserted;  // checked when the action is Insert
};

}  // namespace

// Control keys arrive as characters like letters do: 8 is backspace, 13 is Enter and 22 is what
// Ctrl+V sends. Capitals are exchanged one character for one, so 0xDF, which has no such capital,
// stays as it is, and so does the micro sign 0xB5, although Unicode maps its upper case to a Greek
// capital.
TEST(KeyRules, EachBoxTakesDropsOrChangesTheKeysItsRuleSays) {
  const QChar dot = kMiddleDot;
  // Exactly the length Combo(30) allows. At 30 characters a letter and even Enter are dropped
  // while backspace still works, so the user can shorten the text; left(29) leaves room for one
  // more key.
  const QString full30(30, QChar('X'));
  const KeyCase cases[] = {
      {"combo capitalises", key_rules::Combo(30), 'a', "", KeyAction::Insert, 'A'},
      {"combo drops the bar", key_rules::Combo(30), '|', "", KeyAction::Drop, {}},
      {"full combo drops a letter", key_rules::Combo(30), 'a', full30, KeyAction::Drop, {}},
      {"full combo drops Enter", key_rules::Combo(30), QChar(13), full30, KeyAction::Drop, {}},
      {"full combo takes backspace", key_rules::Combo(30), QChar(8), full30, KeyAction::Insert, QChar(8)},
      {"combo one short takes a key", key_rules::Combo(30), 'b', full30.left(29), KeyAction::Insert, 'B'},
      {"combo Enter moves on", key_rules::Combo(30), QChar(13), "", KeyAction::Next, {}},
      {"M/V number takes the middle dot", key_rules::UpperText(), dot, "", KeyAction::Insert, dot},
      {"M/V number drops the bar", key_rules::UpperText(), '|', "", KeyAction::Drop, {}},
      {"description drops the middle dot", key_rules::Description(), dot, "", KeyAction::Drop, {}},
      {"description capitalises", key_rules::Description(), 'z', "", KeyAction::Insert, 'Z'},
      {"description capitalises every letter", key_rules::Description(), QChar(0xE9), "", KeyAction::Insert,
       QChar(0xC9)},
      {"a Greek letter has its capital", key_rules::UpperText(), QChar(0x3C3), "", KeyAction::Insert, QChar(0x3A3)},
      {"the micro sign is no Greek letter", key_rules::UpperText(), QChar(0xB5), "", KeyAction::Insert, QChar(0xB5)},
      {"a letter without a capital of its own", key_rules::UpperText(), QChar(0xDF), "", KeyAction::Insert,
       QChar(0xDF)},
      {"a Japanese name stays", key_rules::Combo(30), QChar(0x6771), "", KeyAction::Insert, QChar(0x6771)},
      {"prefix capitalises", key_rules::Prefix(), 'q', "", KeyAction::Insert, 'Q'},
      {"prefix takes a digit", key_rules::Prefix(), '7', "", KeyAction::Insert, '7'},
      {"prefix refuses an accented letter", key_rules::Prefix(), QChar(0xE9), "", KeyAction::Drop, {}},
      {"prefix refuses a hyphen", key_rules::Prefix(), '-', "", KeyAction::Drop, {}},
      {"prefix takes backspace", key_rules::Prefix(), QChar(8), "A", KeyAction::Insert, QChar(8)},
      {"whole number takes a digit", key_rules::Digits(), '0', "", KeyAction::Insert, '0'},
      {"whole number refuses a point", key_rules::Digits(), '.', "1", KeyAction::Drop, {}},
      {"whole number refuses a blank", key_rules::Digits(), ' ', "1", KeyAction::Drop, {}},
      {"whole number Enter moves on", key_rules::Digits(), QChar(13), "1", KeyAction::Next, {}},
      {"expanded box breaks the line", key_rules::ExpandedDescription(), QChar(13), "", KeyAction::Insert, QChar(13)},
      {"expanded box drops the dot", key_rules::ExpandedDescription(), dot, "", KeyAction::Drop, {}},
      {"quantity takes a digit", key_rules::Quantity(), '7', "12.5", KeyAction::Insert, '7'},
      {"quantity refuses a second point", key_rules::Quantity(), '.', "12.5", KeyAction::Drop, {}},
      {"quantity refuses a letter", key_rules::Quantity(), 'a', "", KeyAction::Drop, {}},
      {"quantity refuses a minus", key_rules::Quantity(), '-', "", KeyAction::Drop, {}},
      {"quantity takes backspace", key_rules::Quantity(), QChar(8), "12", KeyAction::Insert, QChar(8)},
      {"quantity drops a paste shortcut", key_rules::Quantity(), QChar(22), "", KeyAction::Drop, {}},
      {"quantity Enter moves on", key_rules::Quantity(), QChar(13), "1", KeyAction::Next, {}},
      {"cost takes a minus after digits", key_rules::SignedAmount(), '-', "25", KeyAction::Insert, '-'},
      {"cost refuses a second minus", key_rules::SignedAmount(), '-', "-25", KeyAction::Drop, {}},
      {"type list passes letters", key_rules::EnterOnly(), 'g', "", KeyAction::Insert, 'g'},
      {"type list Enter moves on", key_rules::EnterOnly(), QChar(13), "", KeyAction::Next, {}},
  };
  for (const KeyCase& c : cases) {
    // The rows share the same assertions, so the trace is what names the row that failed.
    SCOPED_TRACE(c.name);
    const KeyOutcome out = ApplyKeyRule(c.rule, c.key, c.text);
    // Compared as int so that a mismatch prints as two readable numbers.
    EXPECT_EQ(int(out.action), int(c.action));
    if (c.action == KeyAction::Insert) EXPECT_EQ(out.key, c.inserted);
  }
}

// Number and description are trimmed and capitalised, so " pmp-10" becomes PMP-10. Type 1 gives
// the letter M, 2 gives V, and another or empty type gives a question mark. Costs are rounded and
// padded: 7 becomes 7.00 and 3.14159 becomes 3.142. A blank cost reads UNDEFINED COST, and text
// that is no number, such as "ask", is carried over unchanged.
TEST(PartEntry, CostsLettersAndTheReadBackOfAnEntry) {
  const QString dot = QString(kMiddleDot);
  struct Case {
    const char* type;
    const char* cpu;
    QString entry;
  } cases[] = {
      {"2", "12.5", "PMP-10 : PUMP SEAL " + dot + " [V @ 12.50]"},
      {"1", "7", "PMP-10 : PUMP SEAL " + dot + " [M @ 7.00]"},
      {"1", "3.14159", "PMP-10 : PUMP SEAL " + dot + " [M @ 3.142]"},
      {"1", "  ", "PMP-10 : PUMP SEAL " + dot + " [M @ UNDEFINED COST]"},
      {"3", "1", "PMP-10 : PUMP SEAL " + dot + " [? @ 1.00]"},
      {"", "1", "PMP-10 : PUMP SEAL " + dot + " [? @ 1.00]"},
      {"2", "ask", "PMP-10 : PUMP SEAL " + dot + " [V @ ask]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.toStdString());
    EXPECT_EQ(SupplierPartEntry(" pmp-10", "Pump seal ", c.type, c.cpu), c.entry);
  }
  // Reading back turns V into 2 and M into 1. A question mark gives 0, so a type such as 3 does
  // not survive the trip through an entry.
  const QString entry = "PMP-10 : PUMP SEAL " + dot + " [V @ 12.50]";
  EXPECT_EQ(PartNumberOfEntry(entry), "PMP-10");
  EXPECT_EQ(LinkLetterOfEntry(entry), "V");
  EXPECT_EQ(TypeCodeOfEntry(entry), "2");
  EXPECT_EQ(TypeCodeOfEntry("PMP-10 : PUMP SEAL " + dot + " [M @ 1.00]"), "1");
  EXPECT_EQ(TypeCodeOfEntry("PMP-10 : PUMP SEAL " + dot + " [? @ 1.00]"), "0");
  // A part number holding a colon is cut there.
  EXPECT_EQ(PartNumberOfEntry("A:B : THING " + dot + " [M @ 1.00]"), "A");
  // Text without the entry's colon comes back whole, with its outer blanks trimmed.
  EXPECT_EQ(PartNumberOfEntry("  LOOSE-PART  "), "LOOSE-PART");
}

// A comma in a number is its decimal point where the region writes numbers
// so; anywhere else dropping it would turn "2,5" into 25, so it is refused
// with a word.
TEST(KeyRules, ACommaInANumberIsTheDecimalPointOrRefusedNeverDropped) {
  // Held for the whole test because every row writes State().DecimalSeparator.
  TestScope scope;
  struct Case {
    const char* name;
    QChar separator;
    KeyRule rule;
    QString text;
    KeyAction action;
    QChar inserted;
    // Tells a comma the user must hear about from an ordinary silent drop; the action is Drop in
    // both cases, so the action alone cannot show the difference.
    bool refused;
  } cases[] = {
      {"point region refuses", '.', key_rules::Quantity(), "2", KeyAction::Drop, {}, true},
      {"point region, amount", '.', key_rules::SignedAmount(), "-2", KeyAction::Drop, {}, true},
      {"comma region takes it as the point", ',', key_rules::Quantity(), "2", KeyAction::Insert, '.', false},
      {"comma region beside a point refuses", ',', key_rules::Quantity(), "1.234", KeyAction::Drop, {}, true},
      {"a text box takes a comma as it is", '.', key_rules::UpperText(), "A", KeyAction::Insert, ',', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the call because no parameter carries the region. With a comma separator and "2"
    // in the box, the comma goes in as a point; with "1.234" there is a point already, so the
    // comma is refused.
    State().DecimalSeparator = c.separator;
    const KeyOutcome out = ApplyKeyRule(c.rule, ',', c.text);
    EXPECT_EQ(int(out.action), int(c.action));
    EXPECT_EQ(out.refused, c.refused);
    if (c.action == KeyAction::Insert) EXPECT_EQ(out.key, c.inserted);
  }
}

// A paste is filtered character by character against the box and what was kept so far: "1.5.2"
// loses its second point and gives "1.52", and Combo(5) with "XY" in the box has room for three of
// the six letters. A refused comma is different, as it throws the whole paste away: "2,5" keeps
// nothing, not "25".
TEST(KeyRules, APastedTextGoesInAsTypingItWould) {
  TestScope scope;
  struct Case {
    const char* name;
    QChar separator;
    KeyRule rule;
    QString pasted;
    QString text;  // the box's text around the paste
    QString kept;
    bool refused;
  } cases[] = {
      {"packing slip drops the apostrophe", '.', key_rules::PackingSlip(), "A'1", "", "A1", false},
      {"combo capitalises and drops the bar", '.', key_rules::Combo(30), "ab|c", "", "ABC", false},
      {"combo capitalises a name in any script", '.', key_rules::Combo(30), QString::fromUtf8("Zo\u00eb M\u00fcller"),
       "", QString::fromUtf8("ZO\u00cb M\u00dcLLER"), false},
      {"whole number keeps the digits", '.', key_rules::Digits(), "a-b 1.2", "", "12", false},
      {"combo stops at its limit", '.', key_rules::Combo(5), "abcdef", "XY", "ABC", false},
      {"one line takes no line break", '.', key_rules::Description(), "a\r\nb", "", "AB", false},
      {"expanded box keeps the break once", '.', key_rules::ExpandedDescription(), "a\r\nb", "", "A\nB", false},
      {"quantity drops a second point", '.', key_rules::Quantity(), "1.5.2", "", "1.52", false},
      {"quantity keeps the point beside text", '.', key_rules::Quantity(), ".5", "2", ".5", false},
      {"point region refuses a comma", '.', key_rules::Quantity(), "2,5", "", "", true},
      {"comma region reads it as the point", ',', key_rules::Quantity(), "2,5", "", "2.5", false},
      {"comma region refuses a thousands point", ',', key_rules::Quantity(), "1.234,5", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State().DecimalSeparator = c.separator;
    // kept holds the pasted part alone, without the text around it: ".5" pasted beside "2" gives
    // ".5". A "\r\n" pair vanishes in a one-line box and becomes a single "\n" in the expanded
    // one.
    const PasteOutcome out = ApplyKeyRuleToText(c.rule, c.pasted, c.text);
    EXPECT_EQ(out.kept, c.kept);
    EXPECT_EQ(out.refused, c.refused);
  }
}
