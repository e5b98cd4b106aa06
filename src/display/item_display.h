#pragma once
// What the main window's details pane shows of one item: the header values
// (packed address blocks, dates in the user's format, the hand-off texts),
// the lines with their reorder marks, and the totals. The window fills its
// controls from these; nothing here touches a widget.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/database.h"

namespace veltrane {

using AddressBlock = std::array<QString, 10>;

// The ten candidates of an address block (name, two address lines, city,
// state, postal code, country, telephone, fax, attention) closed up from the
// top: blank values take no slot; telephone, fax and attention get "PHONE: ",
// "FAX: " and "ATTN: " in front.
AddressBlock PackAddressBlock(const AddressBlock& candidates);

// A stored "MM/DD/YYYY" date in the user's preferred format. Blank gives
// blank. A text that is no date stays as it is where the system reads dates
// month first; read day first it cannot be converted and throws DbError.
QString StoredDateShown(const QString& stored);

// The header of the shown item, as the pane and the later steps use it.
struct DisplayHeader {
  int32_t headerId = 0;
  bool isUrgent = false;
  bool systemGenerated = false;  // created by the reorder processing, shown to others
  QString displayedApprovalStatus;
  QString shippingCostText;
  uint8_t isTaxable = 0;
  double taxRate = 0;
  QString approvedOnText, approvedByText;
  QString orderedOnText, orderedByText, orderedOnStored;
  AddressBlock supplier, billTo, shipTo;
  QString payment, shipMethod, fob, code, dateNeeded, deliverTo;
  // Stored CreatedBy, CreatedOn, ApprovedBy, ApprovedOn, SubmittedBy,
  // SubmittedOn, trimmed and unconverted, for the editor and the rejection.
  QString createdBy, createdOn, approvedBy, approvedOn, submittedBy, submittedOn;
};

// The Header row of the number (bound, exact match), read into the values
// above; nullopt when no row has it. A value that cannot be converted (an ID
// that is no whole number, a tax flag that is no number from 0 to 255, a rate
// that is no number, a date the day-first route cannot read) throws DbError.
std::optional<DisplayHeader> ReadDisplayHeader(Database& db, const QString& itemNumber, const QString& userName);

struct DisplayLine {
  QString lineItem;  // trimmed
  bool inventoried = false;
  QString itemPN;                // as stored
  QString mfgPN, qty, uom, cpu;  // trimmed
  std::array<QString, 4> desc;   // trimmed
  QString costCenter;            // trimmed
  bool hasReorderRequest = false;
};

// The lines of the item with that header id, in line order, each with
// whether a reorder request of its part names the shown number.
std::vector<DisplayLine> ReadDisplayLines(Database& db, int32_t headerId, const QString& shownNumber);

// The amounts a line adds: its extended cost at full precision, and that
// cost rounded to cents as the sub-total counts it.
double LineExtendedCost(const DisplayLine& line);
double LineRoundedAmount(const DisplayLine& line);

struct DisplayTotals {
  QString subTotalText;  // "0.00"
  QString taxText;       // "0.00"
  QString shippingText;  // as stored
  double total = 0;
  QString totalText;  // "0.00", no thousands separators
};

// Tax only on a taxable item with a positive sub-total; shipping as stored.
DisplayTotals ComputeDisplayTotals(double subTotal, uint8_t isTaxable, double taxRate, const QString& shippingCostText);

}  // namespace veltrane
