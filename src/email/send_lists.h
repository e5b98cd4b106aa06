#pragma once
// What the send-by-e-mail window offers and collects: its recipient lists
// (host accounts, suppliers and contacts), the shown item's supplier entry
// and the attachment slots of one send.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace veltrane {

inline constexpr int kMailAttachmentSlots = 5;
// The blanks between an account's name and its address in the account
// list: they push the address out of sight.
inline constexpr int kAccountEntryGap = 183;

// Host accounts with an address (at the host's site, role not -1, when a
// site folder is set): name, the gap, "·", address. Every error is passed
// over: the list may stay empty or partial.
QStringList HostAccountEntries();

// Suppliers ("name · address (*)") and contacts ("company · address (name -
// title)") with an address, from the contacts add-in; empty without it.
// Every error is passed over.
QStringList ContactEntries();

// The supplier entry of `company`: the Listing row of that name, or "" when
// there is none, no contacts add-in or an error.
QString SupplierEntry(const QString& company);

// The address an entry of a list stands for: the text after its first
// "·", trimmed; for a supplier or contact entry (`contact` true) only its
// first word, lower-cased.
QString EntryAddress(const QString& entry, bool contact);

// The paths of one send, at most five: the global attachments first when
// IncludeGlobalAttachments is on, then the item's
// attachments when `withItemAttachments`; empty slots stay "". A failure
// to read them is retried and reported (RM420); nullopt then.
std::optional<std::vector<QString>> CollectAttachmentSlots(const QString& itemNumber, bool withItemAttachments);

}  // namespace veltrane
