#pragma once
// The ordering details the inventory add-in keeps for its parts, shown
// read-only in the notes window.

#include <QString>
#include <QStringList>

namespace veltrane {

// The ordering details of the parts, in the order given: each non-empty
// text, trimmed, followed by two line breaks (CR LF). Apostrophes in a part
// are looked up as back-quotes, as parts are stored. Empty, and nothing
// read, when the inventory add-in is absent. false after the retries (RM176,
// reported); `text` is then left unchanged.
bool ReadOrderNotes(const QStringList& parts, QString* text);

}  // namespace veltrane
