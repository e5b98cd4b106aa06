/*
 * Fills the pick-list boxes and carries out adds and deletes asked for by the look-up window. Each
 * change goes to the records layer first, and its result decides what follows: a message for a
 * refusal, or a refresh of the window's grid and then of the box that shows the same list. BoxOf
 * ties a kind to its box, and ReloadBox keeps the user's selection across the refill.
 */
#include "editor/ui/pick_list_ui.h"

#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "editor/ui/frm_add.h"
#include "editor/ui/frm_associations.h"
#include "editor/ui/frm_lookup.h"
#include "records/pick_lists.h"

namespace veltrane {
namespace {

// The values are read before the box is cleared, so a read that throws leaves the old entries in
// place. Clearing inside the retried block keeps a repeated attempt from adding the values twice.
void LoadList(QComboBox* box, int kind, const failure::Code& code) {
  RetryRead(code, [&] {
    const QStringList values = ReadLookupValues(kind);
    box->clear();
    box->addItem(QStringLiteral(" "));
    box->addItems(values);
    // The box keeps its entries in alphabetical order, the blank first.
    box->model()->sort(0);
  });
  // Qt selects the first entry when an empty combo box gets its items, so the selection is taken
  // away again here.
  box->setCurrentIndex(-1);
}

// The box that shows the list of the kind, or null when its window is not open.
QComboBox* BoxOf(int kind, const frmLookup& lookup) {
  // The project list is the one shown in the associations window; the other four belong to the
  // editor.
  if (kind == kLookupProject) return lookup.Associations ? lookup.Associations->cboProject : nullptr;
  if (!lookup.Editor) return nullptr;
  switch (kind) {
    case kLookupPaymentTerms: return lookup.Editor->cboPaymentTerms;
    case kLookupShipMethod: return lookup.Editor->cboShippingMethods;
    case kLookupFOB: return lookup.Editor->cboFOB;
    case kLookupCode: return lookup.Editor->cboCode;
  }
  return nullptr;
}

void ReloadBox(int kind, frmLookup& lookup) {
  QComboBox* box = BoxOf(kind, lookup);
  if (!box) return;
  // The text must be saved before the reload, which empties the box. Afterwards it is searched
  // without regard to case, so "Net 30" finds "NET 30". If the shown value was just deleted,
  // nothing matches and the box stays as the reload left it.
  const QString shown = box->currentText();
  if (kind == kLookupProject) {
    LoadAssocProjects(*lookup.Associations);
  } else {
    switch (kind) {
      case kLookupPaymentTerms: LoadPaymentTermList(*lookup.Editor); break;
      case kLookupShipMethod: LoadShipMethodList(*lookup.Editor); break;
      case kLookupFOB: LoadFOBList(*lookup.Editor); break;
      case kLookupCode: LoadCodeList(*lookup.Editor); break;
    }
  }
  const int index = box->findText(shown, Qt::MatchFixedString);
  if (index >= 0) box->setCurrentIndex(index);
}

void NotAuthorized() {
  MsgBox(QStringLiteral("You are not authorized to change lookup values."), MsgIcon::Critical,
         QStringLiteral("Invalid Authorization"));
}

}  // namespace

void LoadPaymentTermList(frmAdd& editor) { LoadList(editor.cboPaymentTerms, kLookupPaymentTerms, failure::RM162); }
void LoadShipMethodList(frmAdd& editor) { LoadList(editor.cboShippingMethods, kLookupShipMethod, failure::RM161); }
void LoadFOBList(frmAdd& editor) { LoadList(editor.cboFOB, kLookupFOB, failure::RM165); }
void LoadCodeList(frmAdd& editor) { LoadList(editor.cboCode, kLookupCode, failure::RM166); }

void AddLookupValue(int kind, frmLookup& lookup) {
  const LookupList* list = LookupListOf(kind);
  if (!list) return;
  const QString name = QString::fromLatin1(list->name);
  // Only Done goes on to the refresh. A duplicate leaves the add panel open with the text in it
  // and returns the focus there.
  switch (AddLookupRow(kind, lookup.Text1->text())) {
    case LookupChange::NotAllowed: NotAuthorized(); return;
    case LookupChange::Duplicate:
      MsgBox(name + " already exists!", MsgIcon::Exclamation, QStringLiteral("Duplicate Field"));
      lookup.Text1->setFocus();
      return;
    case LookupChange::Done: break;
    default: return;  // the failure was reported
  }
  lookup.Picture2->hide();
  lookup.Data1->Refresh();
  ReloadBox(kind, lookup);
  ConfirmSuccess(name + " has been added successfully.");
}

void DeleteLookupValue(int kind, const QString& value, frmLookup& lookup) {
  const LookupList* list = LookupListOf(kind);
  if (!list) return;
  const QString name = QString::fromLatin1(list->name);
  // A refusal for missing rights or a value in use changes nothing, so the grid and the box are
  // not reloaded.
  switch (DeleteLookupRows(kind, value)) {
    case LookupChange::NotAllowed: NotAuthorized(); return;
    case LookupChange::InUse:
      MsgBox("Cannot delete " + name + ", it's currently assigned to an active record.", MsgIcon::Exclamation,
             QStringLiteral("Active Item"));
      return;
    case LookupChange::NotFound:
      // Another user removed it meanwhile: say so, and show the list as it is.
      MsgBox(name + " '" + value + "' was not found; it may have been deleted by another user.", MsgIcon::Exclamation,
             QStringLiteral("Not Found"));
      lookup.Data1->Refresh();
      ReloadBox(kind, lookup);
      return;
    case LookupChange::Done: break;
    default: return;
  }
  // Both views are brought up to date before the confirmation, so the list behind the message no
  // longer shows the deleted value.
  lookup.Data1->Refresh();
  ReloadBox(kind, lookup);
  ConfirmSuccess(name + " has been deleted successfully.");
}

}  // namespace veltrane
