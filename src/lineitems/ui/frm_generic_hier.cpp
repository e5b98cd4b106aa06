/*
 * Shows the parts as a supplier tree, searches it, and copies a picked part into the line editor
 * that opened the window. The tree is filled once, on the first show, from ReadPartHierarchy. A
 * pick starts in TV1_DblClick, which puts the entry into the editor's part list, and goes on to
 * PickHierarchyPart, which reads the part and its link and writes the editor's fields directly.
 * The editor keeps pickerOpen set meanwhile, so that its own selection handler does not fill those
 * fields as well.
 */
#include "lineitems/ui/frm_generic_hier.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/database.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "lineitems/inventory_reads.h"
#include "lineitems/part_entry.h"
#include "lineitems/part_hierarchy.h"
#include "lineitems/ui/frm_line_item.h"

namespace veltrane {
namespace {

const QString kHitImage = QStringLiteral("HIT");

// The keys returned have to match those the constructor gives to the image list. A value outside
// the enum yields an empty key.
QString ImageKey(PartImage image) {
  switch (image) {
    case PartImage::Part: return QStringLiteral("PART");
    case PartImage::Consumable: return QStringLiteral("PARTCONSUME");
    case PartImage::Inactive: return QStringLiteral("PARTINACTIVE");
  }
  return QString();
}

}  // namespace

frmGenericHier::frmGenericHier(frmLineItem* line, QWidget* parent)
    : QDialog(parent ? parent : line), line_(line), images_(std::make_unique<ImageList>()) {
  setWindowTitle(QStringLiteral("Hierarchy View"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(TwipsToPx(8595), TwipsToPx(8010));
  images_->Add(QStringLiteral("SUPPLIER"), QIcon(QStringLiteral(":/icons/tree/supplier.svg")));
  images_->Add(QStringLiteral("PARTINACTIVE"), QIcon(QStringLiteral(":/icons/lineitem/part_inactive.svg")));
  images_->Add(QStringLiteral("PARTCONSUME"), QIcon(QStringLiteral(":/icons/lineitem/part_consumable.svg")));
  images_->Add(QStringLiteral("PART"), QIcon(QStringLiteral(":/icons/lineitem/part.svg")));
  images_->Add(QStringLiteral("NOSUPPLIER"), QIcon(QStringLiteral(":/icons/tree/nosupplier.svg")));
  images_->Add(kHitImage, QIcon(QStringLiteral(":/icons/lineitem/search_hit.svg")));
  // A plain pointer to the list that images_ owns.
  ImageList1 = images_.get();

  auto* outer = new QVBoxLayout(this);
  Label7 = new QLabel(QStringLiteral("Hierarchy:"), this);
  QFont bold = Label7->font();
  bold.setBold(true);
  Label7->setFont(bold);
  outer->addWidget(Label7);
  Label3 = new QLabel(QStringLiteral("Processing... please wait."), this);
  QFont busy = Label3->font();
  busy.setBold(true);
  busy.setItalic(true);
  Label3->setFont(busy);
  Label3->hide();
  outer->addWidget(Label3);
  TV1 = new TreeView(this);
  TV1->SetImageList(ImageList1);
  // The filter sees Enter and Ctrl+F before the tree handles them itself.
  TV1->installEventFilter(this);
  outer->addWidget(TV1, 1);
  auto* commands = new QHBoxLayout();
  cmdExpandAll = new QPushButton(QStringLiteral("+"), this);
  cmdExpandAll->setToolTip(QStringLiteral("Expand all nodes."));
  cmdCollapseAll = new QPushButton(QStringLiteral("-"), this);
  cmdCollapseAll->setToolTip(QStringLiteral("Collapse all nodes."));
  Command19 = new QPushButton(QStringLiteral("Search"), this);
  Command19->setToolTip(QStringLiteral("Search hierarchy."));
  cmdExit = new QPushButton(QStringLiteral("Close"), this);
  cmdExit->setToolTip(QStringLiteral("Close the hierarchy view."));
  for (QPushButton* b : {cmdExpandAll, cmdCollapseAll, Command19, cmdExit}) b->setAutoDefault(false);
  commands->addWidget(cmdExpandAll);
  commands->addWidget(cmdCollapseAll);
  commands->addStretch(1);
  commands->addWidget(Command19);
  commands->addWidget(cmdExit);
  outer->addLayout(commands);

  connect(cmdExpandAll, &QPushButton::clicked, this, [this] { cmdExpandAll_Click(); });
  connect(cmdCollapseAll, &QPushButton::clicked, this, [this] { cmdCollapseAll_Click(); });
  connect(Command19, &QPushButton::clicked, this, [this] { Command19_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
  connect(TV1, &TreeView::NodeDblClick, this, [this] { TV1_DblClick(); });
}

frmGenericHier::~frmGenericHier() = default;

void frmGenericHier::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

bool frmGenericHier::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TV1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      TV1_DblClick();
      // Returning true ends the key here. Passed on, Ctrl+F could also reach keyPressEvent and ask
      // for a search term a second time.
      return true;
    }
    if (key->key() == Qt::Key_F && (key->modifiers() & Qt::ControlModifier)) {
      Command19_Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmGenericHier::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F && (event->modifiers() & Qt::ControlModifier)) {
    Command19_Click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmGenericHier::Form_Activate() {
  if (activated_) return;
  // Set before loading, because loading processes pending events and a show event among them would
  // otherwise start a second fill.
  activated_ = true;
  LoadHierarchyView();
}

void frmGenericHier::LoadHierarchyView() {
  Label3->show();
  Label7->setText(QStringLiteral("Item Hierarchy (By Supplier)"));
  // Lets the busy label paint before the build keeps the thread occupied.
  if (isVisible()) QApplication::processEvents();
  BuildHierarchy();
  Label3->hide();
}

void frmGenericHier::BuildHierarchy() {
  if (State().InventoryDataPath.trimmed().isEmpty()) {
    MsgBox(QStringLiteral("This feature is only available when you have the Holtspar add-in installed on your system."),
           MsgIcon::Critical, QStringLiteral("Missing Add-In"));
    return;
  }
  RetryRead(failure::RM206, [&] {
    // Clearing inside the retried block makes it repeatable: nodes from an attempt that failed
    // halfway would otherwise be added twice.
    TV1->Clear();
    // Added before the database is opened, so this node is there even when the read fails. The
    // loop below skips its group for that reason.
    TV1->Add(QString(), tvwLast, kNoSupplierKey, kNoSupplierText, QStringLiteral("NOSUPPLIER"));
    Database db = Database::Open(InventoryDbPath());
    const std::vector<HierarchyGroup> groups = ReadPartHierarchy(db);
    for (const HierarchyGroup& g : groups) {
      if (!g.noSupplier) TV1->Add(QString(), tvwLast, g.key, g.text, QStringLiteral("SUPPLIER"));
    }
    // Parts are added by their group's key, so the group nodes have to exist first.
    for (const HierarchyGroup& g : groups) {
      for (const HierarchyPart& p : g.parts) { TV1->Add(g.key, tvwChild, p.key, p.text, ImageKey(p.image)); }
    }
    for (const HierarchyGroup& g : groups) {
      // The count shown is the number of children just added. TV1_DblClick relies on the two being
      // equal when it cuts the count off again.
      if (TreeNode* node = TV1->NodeByKey(g.key)) node->SetText(GroupTextWithCount(g));
    }
  });
}

void frmGenericHier::cmdExpandAll_Click() {
  TV1->setUpdatesEnabled(false);
  // Nodes are numbered from 1. Painting is off during the loop so that the tree is not redrawn for
  // each node.
  for (int i = 1; i <= TV1->Count(); ++i) TV1->Node(i)->SetExpanded(true);
  TV1->setUpdatesEnabled(true);
}

void frmGenericHier::cmdCollapseAll_Click() {
  TV1->setUpdatesEnabled(false);
  for (int i = 1; i <= TV1->Count(); ++i) TV1->Node(i)->SetExpanded(false);
  TV1->setUpdatesEnabled(true);
}

void frmGenericHier::Command19_Click() {
  const std::optional<QString> answer =
      Ui().InputBox({QStringLiteral("Enter Search Term:"), QStringLiteral("Search Hierarchy"), QString()});
  // A cancelled box and a blank term both end up empty here and change nothing.
  const QString term = answer.value_or(QString()).trimmed().toUpper();
  if (term.isEmpty()) return;
  // A tree of many parts takes a while to walk.
  Ui().WaitCursor(true);
  // The walk goes on after a hit, so each match gets the hit image and the view ends at the last
  // one.
  for (int i = 1; i <= TV1->Count(); ++i) {
    TreeNode* node = TV1->Node(i);
    if (!node->Text().contains(term)) continue;
    // Opens the groups above a hit so that it can be seen. A group that matches has no parent, and
    // the loop does not run.
    for (TreeNode* up = node->Parent(); up; up = up->Parent()) up->SetExpanded(true);
    TV1->scrollToItem(node);
    node->SetImage(kHitImage);
  }
  Ui().WaitCursor(false);
}

void frmGenericHier::TV1_DblClick() {
  TreeNode* node = TV1->SelectedItem();
  // A group node has no parent, so a double click on a supplier picks nothing.
  if (!node || !node->Parent() || node->Text().trimmed().isEmpty()) return;
  const QString text = node->Text().trimmed().toUpper();
  // The tree shows two decimals and the supplier's list up to three. A cost of 2.125 therefore
  // finds no equal entry, and the tree's own text is added and marked as an entry made by hand.
  if (!line_->SelectItem(text)) {
    line_->cboItem->addItem(text);
    line_->SelectItem(text);
    line_->picOR->show();
  }
  QString supplier = node->Parent()->Text();
  // The group's text without its child count.
  const QString count = " (" + QString::number(node->Parent()->Children()) + ")";
  // With three children "ACME (3)" becomes "ACME". Only the exact count is cut, so a company named
  // "ACME (2)" keeps that part of its name.
  if (supplier.endsWith(count)) supplier.chop(count.size());
  PickHierarchyPart(text, supplier);
  done(QDialog::Accepted);
}

void frmGenericHier::PickHierarchyPart(const QString& partText, const QString& supplier) {
  const QString path = InventoryDbPath();
  if (path.isEmpty()) return;
  RetryRead(failure::RM205, [&] {
    const QString part = PartNumberOfEntry(partText);
    Database db = Database::Open(path);
    if (const std::optional<InventoryPart> p = ReadInventoryPart(db, part)) {
      line_->txtDesc1->setText(part + " : " + p->desc.trimmed());
      line_->txtDesc2->clear();
      line_->txtDesc3->clear();
      line_->txtDesc4->clear();
      const QString currency = p->currency.trimmed();
      if (line_->cboCurrency->isEnabled()) line_->cboCurrency->setCurrentText(currency);
      // An editable box takes any text, so it is still blank here with a currency at hand only if
      // it was disabled and empty. The part's currency is then set in spite of the lock.
      if (line_->cboCurrency->currentText().trimmed().isEmpty() && !currency.isEmpty()) {
        frmLineItem::AddSorted(line_->cboCurrency, currency);
        line_->cboCurrency->setCurrentText(currency);
      }
      line_->cboUOM->setCurrentText(p->unit.trimmed());
      // "NO" takes the part's own cost center, and any other value asks for the blank entry that
      // LoadCC puts into the list. If the list lacks the text, the selection stays.
      const QString cc = p->useWHCC.trimmed() == QLatin1String("NO") ? p->costCenter.trimmed() : QStringLiteral(" ");
      const int at = line_->cboCostCenter->findText(cc, Qt::MatchExactly);
      if (at >= 0) line_->cboCostCenter->setCurrentIndex(at);
    }
    // One part can have several links, so the link is chosen by the type code and the supplier
    // too: an entry with "[M" looks for type "1" under the group's company.
    if (const std::optional<PartLink> link =
            ReadPartLink(db, part, TypeCodeOfEntry(partText), supplier.trimmed().toUpper())) {
      line_->txtMfgPN->setText(link->orgPartNo.trimmed());
      line_->txtCost->setText(link->cpu.trimmed());
      // Has to follow the part block, which clears this box.
      if (!link->model.trimmed().isEmpty()) line_->txtDesc2->setText("MODEL: " + link->model.trimmed());
    }
  });
}

void frmGenericHier::cmdExit_Click() { done(QDialog::Rejected); }

}  // namespace veltrane
