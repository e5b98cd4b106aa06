#pragma once
// The companies of the contacts add-in, which the document editor offers as
// supplier, bill-to and ship-to. Read only; an empty ContactsDataPath means
// the add-in is absent.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "common/failure_codes.h"

namespace veltrane {

class Database;

// The names of the companies that are not inactive, trimmed and upper-cased,
// sorted without regard to case. Empty when the add-in is absent; after the
// retries the failure is reported (RM104) and what the last try read is kept.
QStringList ContactCompanies();

// The address of the first company with this name (any case): address 1,
// address 2, city, state, zip, country, telephone, fax, and an empty
// attention, each trimmed. nullopt when the add-in is absent, no company has
// the name, or the read failed (reported under `failureCode`).
std::optional<std::array<QString, 9>> ContactAddress(const QString& name,
                                                     const failure::Code& failureCode = failure::RM119);

enum class ContactLookup { Found, Missing, Failed };

// Whether a company with the trimmed name exists. Found when the add-in is
// absent. A failed read is Failed, reported by the caller.
ContactLookup ContactExists(const QString& name);

// The states and the countries the add-in offers for addresses (from the
// program folder's copy of its data, ContactsProgramPath), trimmed and
// upper-cased, in alphabetical order. Empty when the add-in is absent; after
// the retries the failure is reported (RM105, RM106) and what the last try
// read is kept.
QStringList ContactStates();
QStringList ContactCountries();

// The same lists read from an open contacts database (the data folder's for
// the companies, the program folder's for states and countries), for callers
// that run several reads under one retry. Companies in the order read.
QStringList ReadActiveCompanyNames(Database& contactsData);
QStringList ReadStateNames(Database& contactsProgram);
QStringList ReadCountryNames(Database& contactsProgram);

}  // namespace veltrane
