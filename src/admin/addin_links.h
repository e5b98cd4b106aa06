#pragma once
// What the connectivity window says of each sibling add-in: found at
// start-up (its data folder known) or not.

#include <QString>
#include <array>

namespace veltrane {

struct AddinLink {
  QString name;  // "Lindqar"
  bool found = false;
  QString status;  // the spaced-out status line
  QString explanation;
};

inline const QString kLinkFound = QStringLiteral("S U C C E S S F U L   L I N K !");
inline const QString kLinkMissing = QStringLiteral("N O  L I N K  A V A I L A B L E");

// Contacts, equipment, maintenance, inventory and e-mail, in that order, as
// the start-up search left their data folders.
std::array<AddinLink, 5> AddinLinks();

}  // namespace veltrane
