#pragma once
// The default bill-to and ship-to addresses as the administrator keeps them:
// tables DefBT and DefST of the main database, one row each, and the lists
// their windows offer (companies of the contacts add-in, the host's
// accounts, states and countries).

#include <QString>
#include <QStringList>
#include <functional>

namespace veltrane {

enum class AddressDefault { BillTo = 0, ShipTo = 1 };

// One stored row, columns in the table's order. The deliver-to and
// same-as-ship fields belong to the bill-to row only.
struct DefaultAddressRow {
  QString name, addr1, addr2, city, state, zip, country, telephone, fax, attn;
  QString deliverTo, deliverToTelephone;
  int sameAsShip = 0;  // flags by their leading number, empty as 0
  int enDis = 0;
};

// What LoadDefaultAddressLists hands its window, step by step, so a failure
// leaves what was read before it.
struct DefaultAddressSink {
  std::function<void()> start;  // each try: the lists are emptied
  std::function<void(const QStringList&)> companies;
  std::function<void(const QStringList&)> employees;  // bill-to only
  std::function<void(const QStringList&)> states;
  std::function<void(const QStringList&)> countries;
  std::function<void(const DefaultAddressRow&)> stored;  // when a row exists
};

// The companies that are not inactive (upper-cased, trimmed; none without
// the contacts add-in), the host's accounts (upper-cased, with "SYSTEM" for
// the user exactly named so; bill-to only), the states and countries, and
// the stored row, each value trimmed and upper-cased. One retry loop (RM200);
// false after the last try, reported.
bool LoadDefaultAddressLists(AddressDefault which, const DefaultAddressSink& sink);

// Replaces the stored row by `row` in one unit: a failure keeps the previous
// row. Texts are stored upper-cased and trimmed, a back-quote for each
// apostrophe, cut to their columns' widths; an empty name is stored as a
// single blank. Logs the change. false after the retries (RM195 bill-to,
// RM197 ship-to), reported.
bool SaveDefaultAddress(AddressDefault which, const DefaultAddressRow& row);

}  // namespace veltrane
