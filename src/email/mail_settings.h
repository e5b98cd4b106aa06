#pragma once
// The ten settings of sending documents by e-mail by hand, as the mail
// settings window stores them.

namespace veltrane {

enum class DefaultRecipientKind { SupplierOrContact, Account, FreeAddress };

struct MailSettings {
  bool mailDisabled = false;                                                   // DISABLML
  bool toSupplierDisabled = false;                                             // DISABLEMLSUPP
  bool toAccountDisabled = false;                                              // DISABLEMLACCT
  bool toFreeAddressDisabled = false;                                          // DISABLEMLFREE
  bool forRegular = false;                                                     // ALLOWREGML
  bool forReadOnly = false;                                                    // ALLOWROML
  DefaultRecipientKind defaultKind = DefaultRecipientKind::SupplierOrContact;  // MLDEFACCOUNT, MLDEFFREE
  bool defaultHtml = false;                                                    // MLDEFHTML
  bool defaultAttach = false;                                                  // MLDEFATTACH
};

// The settings as held in memory.
MailSettings CurrentMailSettings();

// Stores the ten eKeys rows in one unit (a missing row is added) and then
// the settings in memory; confirms unless in quiet mode. A
// failure is retried and reported (RM232, "Update Failed"); false then, and
// neither the rows nor the memory changed.
bool SaveMailSettings(const MailSettings& settings);

}  // namespace veltrane
