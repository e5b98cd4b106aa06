/*
 * Builds the plain text that describes an item from the groups a caller has switched on. The group
 * table and the text builder are tied together by position alone: entry n of the table, flag n of
 * the selection and case n of the switch must mean the same group. Each value goes through a small
 * writer that adds the title, if wanted, and the line break. Description cells take an extra step
 * first, being split back into up to four parts at their separator dots.
 */
#include "editor/clip_text.h"

#include "common/formats.h"

namespace veltrane {

namespace {

// Both characters are written whatever the platform, the line ending Windows text uses.
const QString kBreak = QStringLiteral("\r\n");
// The middle dot that separates the parts of a description cell.
const QChar kDot(0x00B7);

// Blanks only, as the pieces keep other white space.
QString TrimBlanks(const QString& s) {
  // QString's own trimmed() would also strip tabs and line breaks, so the ends are walked by hand.
  // A string of blanks only makes the two indexes meet and gives an empty result.
  int from = 0, to = s.size();
  while (from < to && s.at(from) == QLatin1Char(' ')) ++from;
  while (to > from && s.at(to - 1) == QLatin1Char(' ')) --to;
  return s.mid(from, to - from);
}

// Collects the text line by line. With titles off, the values are written alone, one to a line, in
// the same order and with the same breaks.
class Writer {
 public:
  explicit Writer(bool titles) : titles_(titles) {}
  // Every line ends in a break unless last is set. An empty value still produces its line, so the
  // number of lines a group writes does not depend on which of its values are blank.
  void Line(const char* title, const QString& value, bool last = false) {
    if (titles_) text_ += QString::fromUtf8(title);
    text_ += value;
    if (!last) text_ += kBreak;
  }
  QString text() const { return text_; }

 private:
  bool titles_;
  QString text_;
};

// Titles and values pair up by index. The fixed size of nine on both sides makes the compiler
// reject a longer list, but a shorter title list would leave null entries.
void AddressLines(Writer& w, const std::array<const char*, 9>& titles, const std::array<QString, 9>& values) {
  for (size_t i = 0; i < titles.size(); ++i) w.Line(titles[i], values[i]);
}

}  // namespace

const std::array<ClipGroup, kClipGroups>& ClipGroups() {
  // Created at the first call and kept for the rest of the program, so the returned reference
  // stays valid. Inserting or moving an entry means renumbering the cases in BuildClipText and the
  // callers' selections to match.
  static const std::array<ClipGroup, kClipGroups> groups{{
      {"Item Type", "Item type", true},
      {"Status", "Status", true},
      {"Approval Status", "Approval status", true},
      {"Supplier", "Supplier", true},
      {"Supplier Address Information", "Supplier address information", true},
      {"Bill To", "Bill to", true},
      {"Bill To Address Information", "Bill to address information", true},
      {"Ship To", "Ship to", true},
      {"Ship To Address Information", "Ship to address information", true},
      {"Deliver To", "Deliver to", true},
      {"Telephone", "Telephone", true},
      {"Payment Terms", "Payment terms", true},
      {"Shipping Method", "Shipping method", true},
      {"Freight on Board (FOB)", "Freight on board (FOB)", true},
      {"Code", "Code", true},
      {"Date Needed", "Date needed", true},
      {"Taxable Indicator", "Taxable indicator", true},
      {"Tax Rate", "Tax rate", true},
      {"Line Items", "Line items", true},
      {"Notes", "Notes", false},
      {"Associated Items", "Associated items", false},
      {"Cost Details", "Cost details", false},
  }};
  return groups;
}

// The text after the last dot used goes to the fourth piece, not to the next free one. If the
// conversion leaves the text alone, "A·B" gives "A", two unset pieces and "B"; "A·B·C·D·E" gives
// "A", "B", "C" and "D·E", as at most three dots are split. A cell without a dot lands whole in
// the fourth piece.
std::array<std::optional<QString>, 4> ClipDescriptionPieces(const QString& cell) {
  std::array<std::optional<QString>, 4> pieces;
  QString rest = TypedToStored(TrimBlanks(cell));
  for (int i = 0; i < 3; ++i) {
    const int dot = rest.indexOf(kDot);
    // Without a dot now there will be none in the later rounds either, so the remaining pieces
    // stay unset, which is different from being empty.
    if (dot < 0) continue;
    pieces[i] = rest.left(dot);
    // Blanks after the dot are dropped here, while blanks in front of it stay with the piece just
    // taken.
    rest = TrimBlanks(rest.mid(dot + 1));
  }
  pieces[3] = rest;
  return pieces;
}

QString BuildClipText(const std::array<bool, kClipGroups>& groups, bool titles, const ClipSource& item) {
  Writer w(titles);
  // Counts from 1 to match the case labels, hence the g - 1 for the selection. The output follows
  // this order, not the order in which groups were chosen.
  for (int g = 1; g <= kClipGroups; ++g) {
    if (!groups[g - 1]) continue;
    switch (g) {
      case 1: w.Line("Item Type: ", item.itemType); break;
      case 2: w.Line("Status: ", item.status); break;
      case 3: w.Line("Approval Status: ", item.approvalStatus); break;
      case 4: w.Line("Supplier: ", item.supplier); break;
      case 5:
        AddressLines(w,
                     {"Supplier Address (1): ", "Supplier Address (2): ", "Supplier City: ",
                      "Supplier State/Province: ", "Supplier Zip/Postal Code: ", "Supplier Country: ",
                      "Supplier Telephone: ", "Supplier Fax: ", "Supplier Attention: "},
                     item.supplierAddress);
        break;
      case 6: w.Line("Bill To: ", item.billTo); break;
      case 7:
        AddressLines(w,
                     {"Bill To Address (1): ", "Bill To Address (2): ", "Bill To City: ", "Bill To State/Province: ",
                      "Bill To Zip/Postal Code: ", "Bill To Country: ", "Bill To Telephone: ", "Bill To Fax: ",
                      "Bill to Attention: "},
                     item.billToAddress);
        break;
      case 8: w.Line("Ship To: ", item.shipTo); break;
      case 9:
        AddressLines(w,
                     {"Ship To Address (1): ", "Ship To Address (2): ", "Ship To City: ", "Ship To State/Province: ",
                      "Ship To Zip/Postal Code: ", "Ship To Country: ", "Ship To Telephone: ", "Ship To Fax: ",
                      "Ship To Attention: "},
                     item.shipToAddress);
        break;
      case 10: w.Line("Deliver To: ", item.deliverTo); break;
      case 11: w.Line("Telephone: ", item.telephone); break;
      case 12: w.Line("Payment Terms: ", item.paymentTerms); break;
      case 13: w.Line("Shipping Method: ", item.shippingMethod); break;
      case 14: w.Line("Freight on Board (FOB): ", item.fob); break;
      case 15: w.Line("Code: ", item.code); break;
      case 16: w.Line("Date Needed: ", item.dateNeeded); break;
      case 17: w.Line("Taxable? ", item.taxable ? QStringLiteral("YES") : QStringLiteral("NO")); break;
      case 18: w.Line("Tax Rate: ", item.taxRate); break;
      case 19:
        // Lines follow each other with no blank line between them, and an item without lines adds
        // nothing. The indexes 0 to 8 are fixed cell positions, so a change to the line's column
        // order has to be repeated here.
        for (const auto& line : item.lines) {
          w.Line("Line Item #: ", line[0]);
          w.Line("Item Type: ", line[1]);
          w.Line("Item (PN): ", line[2]);
          w.Line("Mfg. Part Number: ", line[3]);
          static const char* const kDesc[4] = {
              "Description (1): ", "Description (2): ", "Description (3): ", "Description (4): "};
          const auto pieces = ClipDescriptionPieces(line[4]);
          for (int i = 0; i < 4; ++i) {
            // Unset pieces are skipped, title included: a cell with one dot gives "Description
            // (1)" and "Description (4)" and nothing between. The fourth is set in every case, so
            // at least one description line appears.
            if (pieces[i]) w.Line(kDesc[i], *pieces[i]);
          }
          w.Line("Quantity: ", line[5]);
          w.Line("Unit of Measurement: ", line[6]);
          w.Line("Cost per Unit: ", line[7]);
          w.Line("Cost Center: ", line[8]);
        }
        break;
      case 20:
        // All four notes are written even when blank, unlike the description pieces.
        w.Line("Notes (1): ", item.notes[0]);
        w.Line("Notes (2): ", item.notes[1]);
        w.Line("Notes (3): ", item.notes[2]);
        w.Line("Notes (4): ", item.notes[3]);
        break;
      case 21: w.Line("Project: ", item.project); break;
      case 22:
        w.Line("Sub-Total: ", item.subTotal);
        w.Line("Tax: ", item.tax);
        w.Line("Shipping: ", item.shipping);
        // As the final line of the highest group, this one takes no break. A selection that leaves
        // this group out ends with the break of its last written line instead.
        w.Line("Total: ", item.total, true);
        break;
    }
  }
  return w.text();
}

}  // namespace veltrane
