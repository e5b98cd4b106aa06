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

  // Records the unit cost the receiving of `part` from `supplier` paid, as
  // that supplier's cost of the part. Refuses (false) a wrong command code
  // and a part the supplier has no link for.
  bool UpdateCost(const QString& commandCode, const QString& part, const QString& unitCost, const QString& supplier);
  // Releases the instance; later calls are refused.
  void Drop();

 private:
  bool dropped_ = false;
};

// The command code the add-in requires of a caller that changes its data.
inline constexpr const char* kInventoryCommandCode = "HCMD01";

}  // namespace veltrane::platform
