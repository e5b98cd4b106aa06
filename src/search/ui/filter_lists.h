#pragma once
// Filling the display filter window's project and supplier lists.

namespace veltrane {

class frmFilter;

// Adds the maintenance add-in's projects to cboProject; nothing when that
// add-in is absent. Reports its own failure (RM178).
void LoadFilterProjects(frmFilter& filter);

// Adds the suppliers named on items to cboSuppliers. Reports its own
// failure (RM213).
void LoadFilterSuppliers(frmFilter& filter);

}  // namespace veltrane
