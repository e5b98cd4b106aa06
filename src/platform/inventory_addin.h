#pragma once
// The inventory add-in's automation class: the family's members plus the
// part view the line editor asks for.

#include <QString>

#include "platform/automation.h"

namespace veltrane::platform {

class InventoryAddIn : public SiblingAddIn {
 public:
  using SiblingAddIn::SiblingAddIn;

  // Shows the add-in's details of the part (through the UI service) and
  // answers 1; 0 when its parts list has no such part or cannot be read.
  int iView(QString& part);

  // Receipts. The command code is the guard value the system and the add-in
  // agree on. CheckAddRestrictions answers "" when `quantity` of `part` may
  // go into stock, else the reason: a wrong command code, a part missing from
  // the parts list or inactive ("NO"), a quantity that is not above zero.
  QString CheckAddRestrictions(const QString& part, const QString& quantity, const QString& commandCode);
  // Books the quantity into the part's first stock place (a RECEIVING place
  // when it has none) and records the receipt (tRecv); true when booked.
  // Refuses, false, what CheckAddRestrictions would refuse. Throws DbError
  // when its database cannot be written.
  bool AddInventory(const QString& part, QString& quantity, const QString& unitCost, QString& userName,
                    const QString& documentNumber, bool& monthFirstDates);
  // Records the unit cost the receiving of `part` from `supplier` paid, as
  // that supplier's cost of the part. Refuses (false) a wrong command code
  // and a part the supplier has no link for.
  bool UpdateCost(const QString& commandCode, const QString& part, const QString& unitCost, const QString& supplier);
  // Ends one use of the add-in; later calls are refused.
  void Drop();

 private:
  bool dropped_ = false;
};

// The command code the add-in's receipt and cost members expect.
inline constexpr const char* kInventoryCommandCode = "HK4R7C";

}  // namespace veltrane::platform
