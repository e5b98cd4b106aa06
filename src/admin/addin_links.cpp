/*
 * Turns the data folders held in the process state into the texts of the connectivity window. A
 * fixed table pairs each add-in with its folder, and one loop derives the status and explanation
 * from whether that folder is known. Nothing is looked up on disk here.
 */
#include "admin/addin_links.h"

#include "common/process_state.h"

namespace veltrane {

std::array<AddinLink, 5> AddinLinks() {
  const ProcessState& s = State();
  struct Sibling {
    const char* name;
    const QString* folder;
    bool mailer;
  };
  // Row order is the order of the result, which callers may index.
  const Sibling siblings[5] = {{"Lindqar", &s.ContactsDataPath, false},
                               {"Brosswin", &s.EquipmentDataPath, false},
                               {"Dravelle", &s.MaintenanceDataPath, false},
                               {"Holtspar", &s.InventoryDataPath, false},
                               {"Sarvik", &s.MailerDataPath, true}};
  std::array<AddinLink, 5> links;
  for (int i = 0; i < 5; ++i) {
    AddinLink& l = links[i];
    l.name = QString::fromLatin1(siblings[i].name);
    // A folder of spaces only counts as missing.
    l.found = !siblings[i].folder->trimmed().isEmpty();
    l.status = l.found ? kLinkFound : kLinkMissing;
    const QString who = "The " + l.name + " Add-In ";
    // The mailer switches a feature on or off, while the others supply information, hence the two
    // wordings.
    if (siblings[i].mailer) {
      l.explanation = who + (l.found ? "has been detected. E-Mail functionality has been enabled."
                                     : "was not detected. E-Mail functionality has been disabled.");
    } else {
      l.explanation = who + (l.found ? "has been detected and provides information to this add-in."
                                     : "was not detected. Some information will not be available.");
    }
  }
  return links;
}

}  // namespace veltrane
