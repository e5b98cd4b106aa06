/*
 * Maintains the links kept as defaults for each supplier. The left list joins the suppliers of
 * stored items with the contacts' companies; selecting one loads its defaults into the tree.
 * Unlike the item's attachment window there is no save step: each add or delete goes to the
 * database at once and the tree is changed alongside. The variants for all suppliers check titles,
 * insert or delete across suppliers, and the check box stores the switch that bypasses the
 * associations.
 */
#include "attachments/ui/frm_attach_assoc.h"

#include <QSignalBlocker>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "attachments/attachment_links.h"
#include "attachments/ui/attach_links_ui.h"
#include "attachments/ui/frm_attach_global.h"
#include "common/database.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "platform/ui/controls.h"
#include "siblings/contacts.h"

namespace veltrane {

frmAttachAssoc::frmAttachAssoc(QWidget* parent) : QDialog(parent), images_(std::make_unique<ImageList>()) {
  setWindowTitle(QStringLiteral("Attachment Associations"));
  ImageList1 = images_.get();
  FillAttachmentPictures(*ImageList1);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Supplier Listing:"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Associated Attachments:"), this), 0, 1);
  List1 = new QListWidget(this);
  // Keeps the order right when contact companies are added after the item suppliers.
  List1->setSortingEnabled(true);
  grid->addWidget(List1, 1, 0);
  TV1 = new TreeView(this);
  TV1->setToolTip(QStringLiteral("Attachment listing."));
  TV1->SetImageList(ImageList1);
  grid->addWidget(TV1, 1, 1);
  Check1 = new QCheckBox(QStringLiteral("Bypass Attachment Associations."), this);
  grid->addWidget(Check1, 2, 0);
  auto* buttons = new QHBoxLayout();
  Command5 = Button(this, QStringLiteral("Add"), QStringLiteral("Click to add a new attachment."));
  Command3 = Button(this, QStringLiteral("Delete"), QStringLiteral("Click to delete the selected attachment."));
  Command1 =
      Button(this, QStringLiteral("Add to All"), QStringLiteral("Click to add a new attachment to all suppliers."));
  Command2 = Button(this, QStringLiteral("Delete from All"),
                    QStringLiteral("Click to delete the selected attachment from all suppliers."));
  Command4 = Button(this, QStringLiteral("Global"), QStringLiteral("Click to create global attachments."));
  cmdExit = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close window."));
  for (QPushButton* b : {Command5, Command3, Command1, Command2, Command4}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(cmdExit);
  grid->addLayout(buttons, 2, 1);
  grid->setColumnStretch(1, 1);
  resize(800, 480);

  connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  // Covers moves by keyboard and by code, which itemClicked does not report; itemClicked in turn
  // reloads a row that is already current.
  connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
  connect(TV1, &TreeView::NodeDblClick, this, [this] { TV1_DblClick(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  // A user's click only: the opener sets the box without storing anything.
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });

  // Done after the connections, so that selecting the first row already runs List1_Click and fills
  // the tree.
  LoadAttachSuppliers();
  if (List1->count() > 0) List1->setCurrentRow(0);
}

// The images_ member goes before the base class deletes the child widgets, so the tree has to drop
// its pointer to the list first.
frmAttachAssoc::~frmAttachAssoc() { TV1->SetImageList(nullptr); }

void frmAttachAssoc::LoadAttachSuppliers() {
  RetryRead(failure::RM225, [&] {
    // Cleared inside the retried block, so a second attempt does not add to the rows of a failed
    // one.
    List1->clear();
    Database db = OpenMainDb();
    for (const QString& name : ReadItemSuppliers(db)) List1->addItem(name);
  });
  // The contacts add-in's companies too, so that a supplier no item names
  // yet can be given its defaults, and "to all" reaches it.
  for (QString name : ContactCompanies()) {
    // Apostrophes become back-quotes before the look-up, so that a company is compared and listed
    // in that form: "O'NEIL" is looked for as "O`NEIL".
    name.replace(QLatin1Char('\''), QLatin1Char('`'));
    // Skips a company that is already there, from an item or from an earlier contact, so it
    // appears once and "to all" does not insert twice for it.
    if (!SupplierListed(name)) List1->addItem(name);
  }
}

void frmAttachAssoc::LoadSupplierAttachments(const QString& supplier) {
  RetryRead(failure::RM222, [&] {
    // As with the suppliers, each attempt starts from an empty tree; otherwise a retry could show
    // links twice.
    TV1->Clear();
    Database db = OpenMainDb();
    for (const AttachmentRow& link : ReadSupplierDefaults(db, supplier)) AddAttachmentNode(*TV1, link);
  });
}

// An exact comparison, letter case included.
bool frmAttachAssoc::SupplierListed(const QString& text) const {
  for (int i = 0; i < List1->count(); ++i) {
    if (List1->item(i)->text() == text) return true;
  }
  return false;
}

// Gives the text as listed, not trimmed; empty when no row is current.
QString frmAttachAssoc::SelectedSupplier() const {
  const QListWidgetItem* item = List1->currentItem();
  return item ? item->text() : QString();
}

void frmAttachAssoc::List1_Click() {
  const QString supplier = SelectedSupplier().trimmed();
  // No row is current after the list is cleared, and then there is nothing to load.
  if (!supplier.isEmpty()) LoadSupplierAttachments(supplier);
}

void frmAttachAssoc::TV1_DblClick() { OpenSelectedAttachment(*TV1); }

void frmAttachAssoc::Command5_Click() {
  const QString supplier = SelectedSupplier();
  const std::optional<AttachmentRow> link =
      AskNewAttachment(this, *TV1, QStringLiteral("*.*"), [&](const QString& title) {
        if (!SupplierTitleExists(supplier, title)) return false;
        MsgBox(
            QStringLiteral("This attachment name already exists for this supplier.\nPlease select a different name."),
            MsgIcon::Critical, QStringLiteral("Invalid Name"));
        return true;
      });
  if (!link) return;
  AddAttachmentNode(*TV1, *link);
  AddSupplierDefault({supplier}, *link);
}

void frmAttachAssoc::Command1_Click() {
  if (MsgBox(QStringLiteral("Are you sure you want to add an attachment to ALL suppliers?"), MsgIcon::Question,
             QStringLiteral("Confirmation"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }
  // The title must be new to every supplier, because one title is about to be stored for all of
  // them. If a single supplier has it already, it is refused.
  const std::optional<AttachmentRow> link =
      AskNewAttachment(this, *TV1, QStringLiteral("*.*"), [&](const QString& title) {
        if (!TitleExistsAnySupplier(title)) return false;
        MsgBox(QStringLiteral("This attachment name already exists for a supplier.\nPlease select a different name."),
               MsgIcon::Critical, QStringLiteral("Invalid Name"));
        return true;
      });
  if (!link) return;
  AddAttachmentNode(*TV1, *link);
  QStringList suppliers;
  // Takes the listed rows, not the database's suppliers, so companies known only from the contacts
  // get the link too.
  for (int i = 0; i < List1->count(); ++i) suppliers << List1->item(i)->text();
  AddSupplierDefault(suppliers, *link);
  MsgBox(QStringLiteral("Attachment has been successfully added to all suppliers."), MsgIcon::Information,
         QStringLiteral("Success"));
}

// Shared by both delete buttons. Defaults are found by title, so the title part of the node's text
// is what decides which rows go; path and picture play no part.
void frmAttachAssoc::RemoveSelected(bool fromAll) {
  TreeNode* node = TV1->SelectedItem();
  if (!node || node->Text().trimmed().isEmpty()) return;
  // Read once, so that the question and the closing message are either both shown or both left
  // out.
  const bool quiet = State().BypassConfirmations.On();
  if (!quiet) {
    const QString question = fromAll
                                 ? QStringLiteral("Are you sure you want to delete this attachment from ALL suppliers?")
                                 : QStringLiteral("Are you sure you want to delete this attachment?");
    if (MsgBox(question, MsgIcon::Question, QStringLiteral("Delete Attachment?"), MsgButtons::YesNo, 1) !=
        MsgResult::Yes) {
      return;
    }
  }
  // Copied out of the node before it is removed from the tree, since the node must not be used
  // after that.
  const QString title = NodeTitlePart(node->Text());
  if (fromAll) {
    RemoveDefaultFromAllSuppliers(title);
  } else {
    RemoveSupplierDefault(SelectedSupplier(), title);
  }
  TV1->setUpdatesEnabled(false);
  TV1->Remove(node);
  TV1->setUpdatesEnabled(true);
  TV1->setFocus();
  if (!quiet) {
    MsgBox(fromAll ? QStringLiteral("Attachment successfully deleted from all suppliers.")
                   : QStringLiteral("Attachment successfully deleted."),
           MsgIcon::Information, QStringLiteral("Confirmation"));
  }
}

void frmAttachAssoc::Command3_Click() { RemoveSelected(false); }
void frmAttachAssoc::Command2_Click() { RemoveSelected(true); }

void frmAttachAssoc::Command4_Click() {
  // The global list has its own window and table, so nothing here needs reloading when it closes.
  frmAttachGlobal window(this);
  Ui().ShowModal(&window);
}

void frmAttachAssoc::Check1_Click() {
  // Clicks count only while the window is on screen, so setting up the box beforehand stores
  // nothing.
  if (!isVisible()) return;
  // A switch that could not be stored is shown as it still is.
  if (!SetBypassAttachAssociations(Check1->isChecked())) {
    const QSignalBlocker quiet(Check1);
    Check1->setChecked(!Check1->isChecked());
  }
}

// Nothing is pending at this point, as changes were sent to the database when made; closing
// therefore asks nothing.
void frmAttachAssoc::cmdExit_Click() { reject(); }

}  // namespace veltrane
