#pragma once
// Whole-database snapshots and the fault loop, for tests of multi-statement
// writes: a write that fails part-way must leave the database as it was.

#include <QString>
#include <functional>

#include "common/database.h"

namespace veltrane::test {

// Every table's schema and rows (sorted) as text; two equal snapshots mean
// equal databases. Opens its own connection.
QString Snapshot(const QString& dbPath);

// Runs `run` with the 1st, 2nd, 3rd ... fault point of `kind` failing, until
// a run passes with no fault fired. After each run in which the fault fired,
// `afterFailedRun(n)` is called (check there that nothing changed). Returns
// how many fault points the clean run passed. Fails the test if no clean run
// comes within `limit`.
int FaultLoop(const std::function<void()>& run, const std::function<void(int)>& afterFailedRun,
              faults::Kind kind = faults::Kind::Any, int limit = 500);

}  // namespace veltrane::test
