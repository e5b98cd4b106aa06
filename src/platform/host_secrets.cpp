/*
 * Keeps the environment's secrets in one process-wide record that the setters fill and the getters
 * copy out. The database password is also handed on to the server connections at the moment it is
 * set.
 */
#include "platform/host_secrets.h"

#include "common/pg_backend.h"

namespace veltrane::platform {
namespace {
struct Secrets {
  QString databasePassword;
  QString mailPassword;
  QString overrideKey;
};
Secrets& Held() {
  static Secrets secrets;
  return secrets;
}
}  // namespace

void SetSharedDatabasePassword(const QString& password) {
  Held().databasePassword = password;
  SetServerPassword(password);
}
QString SharedDatabasePassword() { return Held().databasePassword; }

void SetMailRelayPassword(const QString& password) { Held().mailPassword = password; }
QString MailRelayPassword() { return Held().mailPassword; }

void SetSiblingOverrideKey(const QString& key) { Held().overrideKey = key; }
QString SiblingOverrideKey() { return Held().overrideKey; }

bool IsSiblingOverrideKey(const QString& offered) {
  const QString expected = Held().overrideKey.trimmed().toUpper();
  // Without this test a blank offer would equal a key that is unset or blank.
  if (expected.isEmpty()) return false;
  return offered.trimmed().toUpper() == expected;
}

}  // namespace veltrane::platform
