#include "email/mail_settings.h"

#include <QString>
#include <utility>
#include <vector>

#include "common/process_state.h"
#include "common/settings_store.h"
#include "common/ui_service.h"

namespace veltrane {
namespace {

bool On(int16_t value) { return value != 0; }
QString Stored(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

MailSettings CurrentMailSettings() {
  const ProcessState& s = State();
  MailSettings m;
  m.mailDisabled = On(s.MailDisabled);
  m.toSupplierDisabled = On(s.MailToSupplierDisabled);
  m.toAccountDisabled = On(s.MailToAccountDisabled);
  m.toFreeAddressDisabled = On(s.MailToFreeAddressDisabled);
  m.forRegular = On(s.MailForRegular);
  m.forReadOnly = On(s.MailForReadOnly);
  m.defaultKind = On(s.MailDefaultToAccount)       ? DefaultRecipientKind::Account
                  : On(s.MailDefaultToFreeAddress) ? DefaultRecipientKind::FreeAddress
                                                   : DefaultRecipientKind::SupplierOrContact;
  m.defaultHtml = On(s.MailDefaultHtml);
  m.defaultAttach = On(s.MailDefaultAttach);
  return m;
}

bool SaveMailSettings(const MailSettings& m) {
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
  for (const auto& [variable, on] : rows) values.emplace_back(QString::fromLatin1(variable), Stored(on));
  if (!StoreSettingsThenApply(failure::RM232, values)) return false;
  ConfirmSuccess(QStringLiteral("Notification parameters have been updated successfully."));
  return true;
}

}  // namespace veltrane
