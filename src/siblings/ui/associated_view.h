#pragma once
// The answer to a sibling add-in's request for the items that concern one of
// its records, and the handlers through which clsMain passes the siblings'
// calls on.

#include <QString>
#include <QVariant>

namespace veltrane {

class frmRemote;

// Fills the associated-items window for the request and shows it without
// waiting for the user. kind 1 a part (`key`), 2 an equipment record
// (`key`), 3 a company (`supplier`; `key` is only kept); `closed` 0 lists
// open items, else closed ones. The caption shows the part trimmed and
// upper-cased, the equipment id or company as passed. `key`, `supplier`,
// `empName` and `empRole` come back trimmed and upper-cased; `dateFormat`
// is kept as passed for the detail dates.
//
// true when the window was filled and shown; an empty value when the list
// could not be read after the retries (reported, RM186).
QVariant ShowAssociatedDocuments(QString& key, QString& supplier, QString& empName, QString& empRole,
                                 QString& dateFormat, int kind, int closed);

// Fills the window's list with the bare numbers of an equipment record's
// items. After the retries the failure is reported (RM167) and the list is
// left as it was.
void ListEquipmentDocuments(frmRemote& window, const QString& equipmentId, int closed);

// Installs the reorder filing and the associated-items view as clsMain's
// handlers of the siblings' calls.
void InstallSiblingRequestHandlers();

}  // namespace veltrane
