/*
 * Copies the hand-sending mail settings from the process state into a plain struct for the
 * settings window, and turns an edited struct back into stored switch rows. The default recipient
 * is one three-way value in the struct but two separate switches in storage, so each direction has
 * its own translation between the two forms.
 */
#include "email/mail_settings.h"

#include <QString>
#include <utility>
#include <vector>

#include "common/process_state.h"
#include "common/settings_store.h"
#include "common/settings_table.h"
#include "common/ui_service.h"

namespace veltrane {
MailSettings CurrentMailSettings() {
  const ProcessState& s = State();
  MailSettings m;
  m.mailDisabled = s.MailDisabled.On();
  m.toSupplierDisabled = s.MailToSupplierDisabled.On();
  m.toAccountDisabled = s.MailToAccountDisabled.On();
  m.toFreeAddressDisabled = s.MailToFreeAddressDisabled.On();
  m.forRegular = s.MailForRegular.On();
  m.forReadOnly = s.MailForReadOnly.On();
  // The account switch is tested first, so it wins if both are on. With neither on the default is
  // a supplier or contact.
  m.defaultKind = s.MailDefaultToAccount.On()       ? DefaultRecipientKind::Account
                  : s.MailDefaultToFreeAddress.On() ? DefaultRecipientKind::FreeAddress
                                                    : DefaultRecipientKind::SupplierOrContact;
  m.defaultHtml = s.MailDefaultHtml.On();
  m.defaultAttach = s.MailDefaultAttach.On();
  return m;
}

bool SaveMailSettings(const MailSettings& m) {
  // At most one of these two is true, so a save also clears the other switch: FreeAddress stores
  // MLDEFACCOUNT off and MLDEFFREE on, and SupplierOrContact stores both off.
  const bool toAccount = m.defaultKind == DefaultRecipientKind::Account;
  const bool toFree = m.defaultKind == DefaultRecipientKind::FreeAddress;
  const std::vector<std::pair<const char*, bool>> rows = {
      {"DISABLML", m.mailDisabled},
      {"DISABLEMLSUPP", m.toSupplierDisabled},
      {"DISABLEMLACCT", m.toAccountDisabled},
      {"DISABLEMLFREE", m.toFreeAddressDisabled},
      {"ALLOWREGML", m.forRegular},
      {"ALLOWROML", m.forReadOnly},
      {"MLDEFACCOUNT", toAccount},
      {"MLDEFFREE", toFree},
      {"MLDEFHTML", m.defaultHtml},
      {"MLDEFATTACH", m.defaultAttach},
  };
  SettingValues values;
  for (const auto& [variable, on] : rows) values.push_back(SwitchRow(variable, on));
  if (!StoreSettingsThenApply(failure::RM232, values)) return false;
  ConfirmSuccess(QStringLiteral("Notification parameters have been updated successfully."));
  return true;
}

}  // namespace veltrane
