/*
 * Shows or changes the one project tied to the editor's item. Form_Load must run after
 * construction: it picks the mode from the editor's status, fills the project list for an "OPEN"
 * item, and only then looks up the stored project, which is selected in the list or shown in
 * Label2. Save writes the selected name under the editor's number and closes the window only when
 * the write succeeds. Without an editor, number and status are empty, which gives the showing
 * mode.
 */
#include "editor/ui/frm_associations.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "editor/ui/frm_add.h"
#include "editor/ui/frm_lookup.h"
#include "platform/ui/combo_drop_width.h"
#include "platform/ui/frm_data_zoom.h"
#include "records/associations.h"
#include "records/pick_lists.h"

namespace veltrane {

namespace {
// Matches the 40 characters named in the message that SaveAssociation shows for a longer name.
constexpr int kProjectLength = 40;
}

frmAssociations::frmAssociations(frmAdd* editor, QWidget* parent) : QDialog(parent ? parent : editor), editor_(editor) {
  setWindowTitle(QStringLiteral("Associations"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  Label1 = new QLabel(QStringLiteral("Project:"), this);
  cboProject = new QComboBox(this);
  cboProject->setToolTip(QStringLiteral("Associated project."));
  cboProject->setMinimumContentsLength(30);
  // The dropped list shows long project names whole.
  SetComboDropWidth(cboProject, 300);
  Label2 = new QLabel(QStringLiteral("(none)"), this);
  Label2->hide();
  Command10 = new QPushButton(QStringLiteral("..."), this);
  Command10->setToolTip(QStringLiteral("Project lookup table."));
  Command10->setAutoDefault(false);
  Command10->setFixedWidth(TwipsToPx(420));
  row->addWidget(Label1);
  row->addWidget(cboProject, 1);
  row->addWidget(Label2, 1);
  row->addWidget(Command10);
  outer->addLayout(row);
  auto* buttons = new QHBoxLayout();
  cmdSave = new QPushButton(QStringLiteral("Save"), this);
  cmdSave->setToolTip(QStringLiteral("Save associations."));
  cmdSave->setDefault(true);
  cmdExit = new QPushButton(QStringLiteral("Close"), this);
  cmdExit->setToolTip(QStringLiteral("Close form."));
  cmdExit->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdExit);
  outer->addLayout(buttons);
  // The combo box is watched for keys to refuse, and the label for clicks, because a QLabel has no
  // clicked signal.
  cboProject->installEventFilter(this);
  Label2->installEventFilter(this);
  connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

QString frmAssociations::Number() const { return editor_ ? editor_->LinkNumber().toUpper() : QString(); }

QString frmAssociations::Status() const { return editor_ ? editor_->lblStatus->text() : QString(); }

// The status must be exactly "OPEN" for the list to appear; other text, and the empty status
// without an editor, shows the label. The list is filled before LoadAssociation, which searches it
// for the stored name.
void frmAssociations::Form_Load() {
  cboProject->clear();
  const bool choosing = Status() == QLatin1String("OPEN");
  Label2->setVisible(!choosing);
  cboProject->setVisible(choosing);
  Command10->setVisible(choosing);
  if (choosing) {
    LoadAssocProjects(*this);
  } else {
    cmdSave->setEnabled(false);
  }
  LoadAssociation();
}

void frmAssociations::LoadAssociation() {
  StoredAssociation stored;
  // A failed read and an item without a stored project end alike: the list stays without a
  // selection, or the label keeps its "(none)".
  if (ReadAssociation(Number(), &stored) && stored.found) {
    if (Status() == QLatin1String("OPEN")) {
      int index = cboProject->findText(stored.project, Qt::MatchExactly);
      // A project no longer among the maintenance add-in's projects stays
      // the item's until the user chooses another.
      if (index < 0 && !stored.project.isEmpty()) {
        cboProject->addItem(stored.project);
        cboProject->model()->sort(0);
        // Sorting moves the entries, so the position has to be looked up again. With " ", "ALPHA"
        // and "DELTA" listed, a stored "BETA" is added at index 3 and stands at 2 after the sort.
        index = cboProject->findText(stored.project, Qt::MatchExactly);
      }
      if (index >= 0) cboProject->setCurrentIndex(index);
    } else {
      Label2->setText(stored.project);
    }
  }
  // Covers a stored project that is blank, which would otherwise leave the label with nothing to
  // see or click.
  if (Label2->text().trimmed().isEmpty()) Label2->setText(QStringLiteral("(None)"));
}

void frmAssociations::SaveAssociation() {
  const ItemTarget target = editor_ ? editor_->LinkTarget() : ItemTarget::Stored;
  QString mark;
  // Only Done passes this switch. The other results return early, so the editor's mark stays
  // unchanged and the window stays open with the choice intact.
  switch (SaveAssociationRow(Number(), target, cboProject->currentText(), &mark)) {
    case AssocSave::TooLong:
      MsgBox(QStringLiteral("The project name is longer than 40 characters and cannot be stored."),
             MsgIcon::Exclamation, QStringLiteral("Invalid Project"));
      return;
    case AssocSave::Failed: return;  // reported; the window stays open
    case AssocSave::Done: break;
  }
  // The editor's own change is no change by another user.
  if (editor_ && editor_->LoadedItem) editor_->LoadedItem->mark.projects = mark;
  ConfirmSuccess(QStringLiteral("Association(s) successfully updated."));
  accept();
}

bool frmAssociations::cboProject_KeyPress(QChar key) {
  // Character 8 is Backspace. With 40 characters showing, "A" is refused and Backspace passes;
  // with 39, "A" passes and only "|" is refused.
  if (cboProject->currentText().size() >= kProjectLength) return key != QChar(8);
  return key == QLatin1Char('|');
}

void frmAssociations::Label2_Click() {
  frmDataZoom zoom(this);
  zoom.Text1->setPlainText(Label2->text());
  Ui().ShowModal(&zoom);
}

bool frmAssociations::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
    Label2_Click();
    return true;
  }
  if (watched == cboProject && event->type() == QEvent::KeyPress) {
    auto* press = static_cast<QKeyEvent*>(event);
    // Backspace is recognised by its key code and handed on as character 8, the form
    // cboProject_KeyPress expects. Keys without text, such as the arrows, give a null character
    // and skip the check, so they keep working in the list.
    const QChar key = press->key() == Qt::Key_Backspace ? QChar(8)
                      : press->text().isEmpty()         ? QChar()
                                                        : press->text().at(0);
    // Returning true ends the event here, so the combo box does not get a refused key.
    if (!key.isNull() && cboProject_KeyPress(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmAssociations::Command10_Click() { OpenLookup(QStringLiteral("PJ"), cboProject, nullptr, this); }

void frmAssociations::cmdSave_Click() { SaveAssociation(); }

void frmAssociations::cmdExit_Click() { reject(); }

void LoadAssocProjects(frmAssociations& window) {
  RetryRead(failure::RM113, [&] {
    // Clearing belongs inside the retried part: a second attempt then starts from an empty list
    // and does not double the entries of the first.
    window.cboProject->clear();
    window.cboProject->addItem(QStringLiteral(" "));
    // This leaves only the retried function, with the blank entry in place; the index below is
    // still reset.
    if (State().MaintenanceDataPath.trimmed().isEmpty()) return;
    QStringList projects = ReadLookupValues(kLookupProject);
    // The names are sorted before they are added, so the blank entry stays first.
    projects.sort(Qt::CaseInsensitive);
    window.cboProject->addItems(projects);
  });
  // The first entry added to an empty combo box becomes current. Without this reset the blank
  // would look like a choice already made.
  window.cboProject->setCurrentIndex(-1);
}

}  // namespace veltrane
