#pragma once
// The text the editor's copy window puts on the clipboard: chosen groups of
// the item's values as the editor shows them, one per line, each with or
// without its title.

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace veltrane {

// The values of the item open in the editor, exactly as its controls hold
// them.
struct ClipSource {
  QString itemType, status, approvalStatus;
  QString supplier, billTo, shipTo;
  // address 1, address 2, city, state, zip, country, telephone, fax, attention
  std::array<QString, 9> supplierAddress, billToAddress, shipToAddress;
  QString deliverTo, telephone;
  QString paymentTerms, shippingMethod, fob, code;
  QString dateNeeded;
  bool taxable = false;
  QString taxRate;
  // Per line, the grid's columns 0 to 8 (number, type, part, M/V part,
  // description, quantity, unit, unit cost, cost centre).
  std::vector<std::array<QString, 9>> lines;
  std::array<QString, 4> notes;
  QString project;
  QString subTotal, tax, shipping, total;
};

inline constexpr int kClipGroups = 22;

// The check boxes' captions, group 1 to 22, and which are ticked when the
// window opens (1 to 19).
struct ClipGroup {
  const char* caption;
  const char* tooltip;
  bool tickedAtOpening;
};
const std::array<ClipGroup, kClipGroups>& ClipGroups();

// The four description pieces of a grid description cell (lines joined by
// "·"): trimmed, apostrophes as back-quotes, cut at the first three dots.
// A piece before a dot keeps the blanks in front of that dot. A cut that
// finds no dot gives no piece (the line is left out); the fourth piece is
// what remains and is always given.
std::array<std::optional<QString>, 4> ClipDescriptionPieces(const QString& cell);

// The text of the ticked groups (index 0 is group 1), in group order; each
// line ends with CR LF, except the total, which is the last line when group
// 22 is ticked. Empty when no group is ticked.
QString BuildClipText(const std::array<bool, kClipGroups>& groups, bool titles, const ClipSource& item);

}  // namespace veltrane
