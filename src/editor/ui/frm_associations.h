#pragma once
// The association window: ties the item being edited to one project of the
// maintenance add-in. Its project list is refilled by LoadAssocProjects.

#include <QComboBox>
#include <QDialog>
#include <QLabel>

namespace veltrane {

class frmAssociations : public QDialog {
  Q_OBJECT

 public:
  explicit frmAssociations(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;        // "Project:"
  QComboBox* cboProject = nullptr; // sorted drop-down list; " " means no project
};

// Refills frmAssociations.cboProject: a single blank " ", then every project
// name of the maintenance add-in (upper-cased, trimmed), sorted; the blank
// alone when that add-in is absent. Retried; RM113.
void LoadAssocProjects(frmAssociations& window);

}  // namespace veltrane
