#pragma once
// A stored item as the document editor shows it: the values of its Header
// row and its lines, converted to the texts the editor's controls hold, and
// the item types the editor's type box offers when the item is edited or
// copied. Reading only; the editor's window fills its controls from these.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace veltrane {

class Database;

// The middle dot that separates the description lines in the editor's grid.
inline const QString kDescSeparator = QString(QChar(0x00B7));

enum class EditorLoadMode { Edit, Copy };

struct EditorLine {
  QString lineNumber;   // LineItem in LineNumberFormat ("001")
  QString itemType;     // as stored, not trimmed
  QString itemPN;       // as stored
  QString itemMFGPN;    // as stored
  QString description;  // Desc1..Desc4 trimmed, joined by three middle dots
  QString qty;          // "0.0##", empty when stored empty
  QString uom;
  QString cpu;  // "0.00####", empty when stored empty
  QString costCenter;
  QString curr;
  QString rqty;  // edit: "0.0##"; copy: "0.0"
  QString vm;
  QString recvHist;  // edit: as stored, trimmed; copy: empty
};

// An address block: company name and its nine boxes in the editor's order
// (address 1, address 2, city, state, zip, country, telephone, fax, attention).
struct AddressBlock {
  QString company;
  std::array<QString, 9> lines;
};

// A mark of what is stored for an item, in three parts: its Header row (its
// ID too, which every save of the editor renews) with its lines, its
// attachment links and its project rows. The same mark read at two moments
// means nothing was saved to the item in between; values are compared as
// stored, so a change that the editor's texts would hide still counts.
struct ItemMark {
  QString rows;
  QString attachments;
  QString projects;
  bool operator==(const ItemMark&) const = default;
};

// The mark of the item with exactly this number (a number no item holds
// marks its links only). Throws DbError.
ItemMark ReadItemMark(Database& db, const QString& number);
// The attachment or project part alone, for a writer of links that keeps an
// editor's mark up to date with its own write. Throw DbError.
QString ReadAttachmentMark(Database& db, const QString& number);
QString ReadProjectMark(Database& db, const QString& number);

struct EditorItem {
  QString id;
  QString itemType;
  QString itemNumber;
  QString status;
  QString approvalStatus;
  QString paymentTerms;
  QString shippingMethod;
  QString code;
  QString fob;
  QString dateNeededStored;  // "MM/DD/YYYY" as stored (trimmed)
  QString dateNeededShown;   // in PreferredDateFormat
  int tax = 0;
  QString taxRate;
  QString deliverToName;
  QString deliverToTele;
  AddressBlock supplier;
  AddressBlock billTo;
  AddressBlock shipTo;
  int shipSameBill = 0;
  std::array<QString, 4> notes;
  QString miscCost;  // "0.00"
  std::vector<EditorLine> lines;
  // Edit: what was stored when the item was read, taken from the same rows.
  ItemMark mark;
};

// Reads the item with exactly this number on an open connection. nullopt
// when no Header row has it. A DateNeeded that is no date is shown as stored.
// A Tax, ShipSameBill or MiscCost that is no number throws DbError, like any
// read failure. Copies start with nothing received and an
// empty receipt history.
std::optional<EditorItem> ReadEditorItem(Database& db, const QString& number, EditorLoadMode mode);

// The type box of the editor for an edited or copied item.
struct TypeChoice {
  QStringList entries;
  QString selected;
  bool enabled = false;
};

// Edit: the item's own type only, disabled. Copy with requisitions required
// (K9): "REQUISITION", and for administrators and super users also "PURCHASE
// ORDER" with the box enabled. Copy otherwise: "REQUISITION" (only when
// requisitions are offered to regular accounts) and "PURCHASE ORDER",
// disabled; the copy keeps the source's type when it is offered, else it
// becomes a purchase order. Reads the rights from the process state.
TypeChoice EditorTypeChoice(EditorLoadMode mode, const QString& itemType);

// The type box of the editor for a new item, always enabled, in the order
// the edit and copy lists use: with requisitions required (K9),
// "REQUISITION" preselected, administrators and super users also offered
// "PURCHASE ORDER"; otherwise "PURCHASE ORDER" preselected, with
// "REQUISITION" when regular accounts may make requisitions (REGALLOWREQ).
TypeChoice NewItemTypeChoice();

}  // namespace veltrane
