/*
 * Builds the display filter dialog, in which a ticked box switches on the choice of a project, a
 * supplier or both. The constructor creates the widgets, connects them and then fills both lists.
 * OpenDisplayFilter can therefore look up the filter in force in them before it shows the window.
 * The filter itself lives outside the dialog, as State().ListFilterActive and the two caption
 * labels of the main window. Set checks the choices, writes them there and reloads the listing;
 * Close leaves them as they were.
 */
#include "search/ui/frm_filter.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/process_state.h"
#include "common/text_compare.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/main_commands.h"
#include "search/ui/filter_lists.h"

namespace veltrane {

frmFilter::frmFilter(frmMain& main, QWidget* parent) : QDialog(parent), main_(main) {
  setWindowTitle(QStringLiteral("Display Filter"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();

  chkFilterItem = new QCheckBox(QStringLiteral("Filter listing by Associated Project:"), this);
  chkFilterItem->setToolTip(QStringLiteral("Filter listing by associated project."));
  cboProject = new QComboBox(this);
  cboProject->setToolTip(QStringLiteral("Associated project."));
  cboProject->setEnabled(false);
  Check1 = new QCheckBox(QStringLiteral("Filter listing by Supplier:"), this);
  Check1->setToolTip(QStringLiteral("Filter listing by supplier."));
  cboSuppliers = new QComboBox(this);
  cboSuppliers->setToolTip(QStringLiteral("Supplier list."));
  cboSuppliers->setEnabled(false);
  grid->addWidget(chkFilterItem, 0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Project:"), this), 1, 0);
  grid->addWidget(cboProject, 1, 1);
  grid->addWidget(Check1, 2, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Supplier:"), this), 3, 0);
  grid->addWidget(cboSuppliers, 3, 1);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout();
  cmdSaveFilter = new QPushButton(QStringLiteral("Set"), this);
  cmdSaveFilter->setToolTip(QStringLiteral("Click to set filter."));
  cmdExitFilter = new QPushButton(QStringLiteral("Close"), this);
  cmdExitFilter->setToolTip(QStringLiteral("Close the filter menu."));
  buttons->addWidget(cmdSaveFilter);
  buttons->addStretch();
  buttons->addWidget(cmdExitFilter);
  layout->addLayout(buttons);

  // Connected to toggled rather than clicked, so that the setChecked calls in OpenDisplayFilter
  // enable the matching list too.
  connect(chkFilterItem, &QCheckBox::toggled, this, &frmFilter::chkFilterItem_Click);
  connect(Check1, &QCheckBox::toggled, this, &frmFilter::Check1_Click);
  connect(cmdSaveFilter, &QPushButton::clicked, this, &frmFilter::cmdSaveFilter_Click);
  connect(cmdExitFilter, &QPushButton::clicked, this, &frmFilter::cmdExitFilter_Click);

  LoadFilterProjects(*this);
  LoadFilterSuppliers(*this);
  // Wider drop-downs than the boxes, for long names.
  cboProject->view()->setMinimumWidth(300);
  cboSuppliers->view()->setMinimumWidth(300);
}

// Sorts only the entries passed in and appends them, so a second call on the same list would start
// a new sorted run after the first. Qt selects the first entry added to an empty combo box; index
// -1 undoes that, so a ticked box has no value until the user picks one.
void frmFilter::AddSorted(QComboBox* list, const QStringList& entries) {
  list->addItems(SortedDistinctNoCase(entries));
  list->setCurrentIndex(-1);
}

void frmFilter::chkFilterItem_Click() { cboProject->setEnabled(chkFilterItem->isChecked()); }
void frmFilter::Check1_Click() { cboSuppliers->setEnabled(Check1->isChecked()); }

// Both checks come before anything is written, so a refused save leaves the old filter whole and
// moves the focus to the list that needs a choice. With neither box ticked the save goes through:
// the flag goes off and both captions are emptied, which removes the filter.
void frmFilter::cmdSaveFilter_Click() {
  if (chkFilterItem->isChecked() && cboProject->currentText().trimmed().isEmpty()) {
    cboProject->setFocus();
    return;
  }
  if (Check1->isChecked() && cboSuppliers->currentText().trimmed().isEmpty()) {
    cboSuppliers->setFocus();
    return;
  }
  const bool any = chkFilterItem->isChecked() || Check1->isChecked();
  State().ListFilterActive = any;
  main_.lblFilter->setText(chkFilterItem->isChecked() ? cboProject->currentText().trimmed() : QString());
  main_.lblFilter2->setText(Check1->isChecked() ? cboSuppliers->currentText().trimmed() : QString());
  ShowDisplayFilterState(main_);
  // Hides the dialog before the reload starts. The object itself lives on the stack of
  // OpenDisplayFilter, so main_ can still be used on the next line.
  accept();
  ReloadAfterFilter(main_);
}

void OpenDisplayFilter(frmMain& main) {
  frmFilter window(main, &main);
  if (State().ListFilterActive.On()) {
    if (!main.lblFilter->text().trimmed().isEmpty()) {
      window.chkFilterItem->setChecked(true);
      // findText gives -1 for a name that is no longer in the list. The box is then ticked with
      // nothing chosen, and Set refuses until the user picks an entry or clears the tick.
      window.cboProject->setCurrentIndex(window.cboProject->findText(main.lblFilter->text()));
    }
    if (!main.lblFilter2->text().trimmed().isEmpty()) {
      window.Check1->setChecked(true);
      window.cboSuppliers->setCurrentIndex(window.cboSuppliers->findText(main.lblFilter2->text()));
    }
  } else {
    window.chkFilterItem->setChecked(false);
    window.Check1->setChecked(false);
  }
  Ui().ShowModal(&window);
  main.MF1->setFocus();
}

void frmFilter::cmdExitFilter_Click() { reject(); }

}  // namespace veltrane
