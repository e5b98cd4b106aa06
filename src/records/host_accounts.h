#pragma once
// The host's accounts as the document editor offers them for deliver-to:
// read only from the host's user database (HostUserDataPath). Without
// that folder there are no accounts: no names, no telephone.

#include <QString>
#include <QStringList>

#include "common/database.h"

namespace veltrane {

// The account names (field 0) of the host user database open in `db`: every
// account, or with a site folder the accounts with a role other than -1 at
// the host's site (once per such row), in the order read.
Recordset QueryAccountNames(Database& db);

// The account names, trimmed and upper-cased, in the order read: every
// account, or with a site folder only the accounts that have a role other
// than -1 at the host's site (once per such row). "SYSTEM" follows when the
// user is exactly "SYSTEM". After the retries the failure is reported
// (RM117) and what the last try read is kept, without "SYSTEM".
QStringList DeliverToNames();

// The work telephone of the first account with exactly this name, trimmed
// and upper-cased; empty for none. A failure is reported (RM116) and gives
// an empty telephone.
QString AccountWorkPhone(const QString& name);

}  // namespace veltrane
