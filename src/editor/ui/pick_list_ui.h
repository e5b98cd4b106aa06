#pragma once
// The editor's four pick-list boxes and the changes made to the lists from
// the look-up window.

#include <QString>

namespace veltrane {

class frmAdd;
class frmLookup;

// Each refills its box of the editor: a single blank " ", then the list's
// values upper-cased and trimmed, nothing selected. Retried (RM162, RM161,
// RM165, RM166).
void LoadPaymentTermList(frmAdd& editor);
void LoadShipMethodList(frmAdd& editor);
void LoadFOBList(frmAdd& editor);
void LoadCodeList(frmAdd& editor);

// Adds the look-up window's entry (Text1) to the list of the kind (1..5);
// refuses a duplicate ("... already exists!") and a user who may not change
// lists. After an add: hides the add panel, refreshes the window's list,
// reloads the box that shows the list and selects again what it showed, and
// confirms unless quiet mode is on.
void AddLookupValue(int kind, frmLookup& lookup);

// Deletes the value from the list of the kind; with USECONSTRAINTS (EnforceLookupConstraints) on, a
// value in use is refused ("Cannot delete ..."). Afterwards as AddLookupValue.
void DeleteLookupValue(int kind, const QString& value, frmLookup& lookup);

}  // namespace veltrane
