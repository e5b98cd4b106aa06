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
};

}  // namespace veltrane::platform
