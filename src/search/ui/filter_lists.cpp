#include "search/ui/filter_lists.h"

#include "common/process_state.h"
#include "common/retry.h"
#include "mainwindow/filter_lists.h"
#include "search/ui/frm_filter.h"

namespace veltrane {

// The entries are read whole before any is added, so a retried read never
// adds the rows of a failed try a second time.

void LoadFilterProjects(frmFilter& filter) {
  const QString folder = State().MaintenanceDataPath.trimmed();
  if (folder.isEmpty()) return;
  QStringList names;
  if (RetryRead(failure::RM178, [&] { names = ReadFilterProjects(folder); })) {
    filter.AddSorted(filter.cboProject, names);
  }
}

void LoadFilterSuppliers(frmFilter& filter) {
  QStringList names;
  if (RetryRead(failure::RM213, [&] { names = ReadFilterSuppliers(); })) {
    filter.AddSorted(filter.cboSuppliers, names);
  }
}

}  // namespace veltrane
