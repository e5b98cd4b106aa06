#pragma once
// Item numbers: the type's prefix followed by its counter as at least seven
// zero-padded digits, or a number the user typed (at most 10 characters).
//
// A proposal (GetNextNumber) reserves nothing; the counter moves when an item
// is saved under the proposed number, a requisition is approved, or an
// automatic or split document is made (IncrementReqCounter/IncrementPOCounter,
// TakeNextNumberInUnit). Each advance reads, tests and writes inside one unit of
// work (BEGIN IMMEDIATE) and works from the counter as it stands then, not as
// it stood at the proposal: numbers are used in counter order however many
// users save at once, with no number skipped. A save under a proposal must
// advance and insert the item in one unit of work (open a Transaction on the
// main database first): the test that the number is free and the row that
// takes it are then committed together.

#include <QString>

#include "common/database.h"

namespace veltrane {

// The type's prefix, trimmed; empty for no Prefixes row, a code outside 0..3
// and after a failure (reported under RM160).
QString GetNumberPrefix(int typeCode);

// The digits of the next number of the type that no item of any type has,
// without the prefix: the first free number at or above the stored counter,
// to which the counter is moved up (types 0 and 1). Empty when the counter
// cannot be read or moved, and for a quote or invoice whose counter value is
// taken (their counters never move). Reports nothing but a failed move
// (RM157 / RM158, after the retries).
QString GetNextNumber(int typeCode);

// Advances the requisition (or purchase-order) counter. An empty `number`
// moves it on by one. Otherwise, when `number` has been handed out meanwhile
// (its digits are below the counter found, or an item already has it), it
// becomes the first number at or above the counter that no item has;
// NumberWasBumped is set then. `assigned` receives the number (the trimmed
// one given when it was free) and the counter moves to one past it. false
// when Counters has no row, or after the retries (RM157 / RM158, reported);
// nothing is written then.
bool IncrementReqCounter(const QString& number, QString* assigned = nullptr);
bool IncrementPOCounter(const QString& number, QString* assigned = nullptr);

// For callers that draw a number for a document they write at once
// (approval's conversion, automatic documents, splits), inside their own
// unit of work on `db` (the caller holds a Transaction there): the type's
// prefix and first free number at or above the counter, with the counter
// advanced past it (types 0 and 1). The number is only taken when the
// caller commits, so a document that is not written gives its number back,
// no other user draws the same number, and a save under an older proposal
// moves past it. Empty when Counters has no row or the type has no moving
// counter; throws DbError (the caller's retry reports it).
QString TakeNextNumberInUnit(Database& db, int typeCode);

// How ItemNumberExists reads its number: the bare digits of a proposal (the
// prefix of a requisition or purchase order goes in front) or a complete one.
enum class NumberForm { Digits, Complete };

// true when an item of any type has the number (compared trimmed, any case).
// A failure counts as not found; nothing is retried or reported.
bool ItemNumberExists(int typeCode, const QString& number, NumberForm form);

// true when the trimmed number is empty, or a requisition (0) or purchase
// order (1) has it; false for other codes and when the database cannot be read.
bool OriginalNumberExists(const QString& number, int typeCode);

}  // namespace veltrane
