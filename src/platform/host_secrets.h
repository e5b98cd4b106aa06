#pragma once
// The secrets the host environment hands over: the shared database password,
// the mail relay's password, the sibling override key (the host-library access token lives with the
// library stand-in, host_library.h). They are settings of the environment,
// never constants in the code, and nothing may log or show them.

#include <QString>

namespace veltrane::platform {

// The one password of the system's, the host's and the siblings' databases.
// The server connections offer it (common/pg_backend.h); SQLite files carry
// no password. It never enters a message or a log line.
void SetSharedDatabasePassword(const QString& password);
QString SharedDatabasePassword();

// The password the mail relay's user signs in with (mail_relay.h); it only
// ever travels to the relay over an encrypted connection.
void SetMailRelayPassword(const QString& password);
QString MailRelayPassword();

// The key ("$" and six digits) the add-in family agrees on for SetOverride.
void SetSiblingOverrideKey(const QString& key);
QString SiblingOverrideKey();

// Whether `offered`, trimmed and upper-cased, is the family's override key.
// An environment without a key accepts no key at all.
bool IsSiblingOverrideKey(const QString& offered);

}  // namespace veltrane::platform
