#pragma once
// The mirror of the editor's load: what the editor's controls hold, as the
// request of the core save.

#include "records/item_save.h"

namespace veltrane {

class frmAdd;

// The editor's item: header controls, address blocks and the line grid
// (rows 1 on, in grid order), with the labels that settle the number.
SaveRequest EditorSaveRequest(const frmAdd& editor);

}  // namespace veltrane
