#include "editor/ui/frm_associations.h"

#include <QHBoxLayout>

#include "common/process_state.h"
#include "common/retry.h"
#include "records/pick_lists.h"

namespace veltrane {

frmAssociations::frmAssociations(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Associations"));
  auto* row = new QHBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Project:"), this);
  cboProject = new QComboBox(this);
  cboProject->setToolTip(QStringLiteral("Associated project."));
  row->addWidget(Label1);
  row->addWidget(cboProject, 1);
}

void LoadAssocProjects(frmAssociations& window) {
  RetryRead("RM113", "Retrieval Error", [&] {
    window.cboProject->clear();
    window.cboProject->addItem(QStringLiteral(" "));
    if (State().MaintenanceDataPath.trimmed().isEmpty()) return;
    QStringList projects = ReadLookupValues(kLookupProject);
    projects.sort(Qt::CaseInsensitive);
    window.cboProject->addItems(projects);
  });
  window.cboProject->setCurrentIndex(-1);
}

}  // namespace veltrane
