#pragma once
// The default bill-to and ship-to a new item starts with, as the
// administrator keeps them (tables DefBT and DefST, one row each).

#include <QString>
#include <array>
#include <optional>

namespace veltrane {

struct DefaultParty {
  QString name;
  // Address 1, address 2, city, state, zip, country, telephone, fax,
  // attention: the editor's stored order.
  std::array<QString, 9> address;
};

struct DefaultAddresses {
  // Each present when its row is enabled and names a company.
  std::optional<DefaultParty> billTo;
  std::optional<DefaultParty> shipTo;
  // With the default bill-to: the deliver-to name and telephone.
  QString deliverTo, deliverToTelephone;
  // The default bill-to row asks for ship-to to follow the bill-to block,
  // whether or not the row itself is in force.
  bool sameAsBillTo = false;
};

// Reads the first row of each table, every value trimmed. After the
// retries the failure is reported (RM201) and nothing is given.
DefaultAddresses ReadDefaultAddresses();

}  // namespace veltrane
