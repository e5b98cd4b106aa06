#pragma once
// What the report prompts offer and how they hand an answer back: the
// entries of each selection kind (read from the main database, the host's
// user database and the sibling add-ins' databases, all read only: those
// files are the host's and the add-ins', opened so that nothing of them
// changes, not even their journal) and the
// typed value as the prompts return it.

#include <QString>
#include <QStringList>

#include "reports/report_catalogue.h"

namespace veltrane {

// The label of the selection window for a kind ("Select a Supplier:");
// empty for the free text, whose window keeps its own label.
QString SelectionLabel(ReportPrompt kind);

// The entries of a selection kind in the order read (the window sorts
// them): item types; the suppliers named on items, trimmed, each in the
// letter case of its first item; the host's accounts (of the site, when
// there is one); the codes; the maintenance add-in's projects; the equipment
// add-in's cost centres. Names other than suppliers are upper-cased and
// trimmed. An add-in or host folder that is not set gives no entries. The
// free text reads nothing but still opens the main database, as every
// prompt does. Throws DbError.
QStringList ReadSelectionEntries(ReportPrompt kind);

// A confirmed value as the prompts return it: trimmed, upper-cased, each
// apostrophe a back-quote (the stored data's rule).
QString PromptedValue(const QString& typed);

}  // namespace veltrane
