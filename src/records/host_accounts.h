#pragma once
// The host's accounts as the document editor offers them for deliver-to:
// read only from the host's user database (HostUserDataPath). Without
// that folder there are no accounts: no names, no telephone.

#include <QString>
#include <QStringList>

#include "common/database.h"
#include "common/failure_codes.h"

namespace veltrane {

// The account names (field 0) of the host user database open in `db`: every
// account, or with a site folder the accounts with a role other than -1 at
// the host's site (once per such row), in the order read.
Recordset QueryAccountNames(Database& db);

// The account names (field 0) of the accounts that may be given rights
// (super users, approval limits, role overrides, the ordering account):
// every account whose role is not "0", or with a site folder the accounts
// whose role at the host's site is neither -1 nor 0; in account order.
Recordset QueryEligibleAccountNames(Database& db);

// Those accounts' names, trimmed, in the host's case. Retried; after the
// last try the failure is reported under `failureCode`
// and false returned, `accounts` holding what the last try read.
bool ReadEligibleAccounts(const failure::Code& failureCode, QStringList& accounts);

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
