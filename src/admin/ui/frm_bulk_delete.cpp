/*
 * Deletes many items at once through two dialogs, both of which ask before they act and bring the
 * main window's listing up to date afterwards. frmBulkDeleteSel fills a list with deletable items,
 * optionally limited to a set of IDs, and passes the ticked rows on together with the approval
 * status each had when listed. frmBulkDelete shows no list and removes either everything or only
 * the re-order requests. The function at the end opens the first dialog and derives the set of IDs
 * from the group selected in the main window's tree.
 */
#include "admin/ui/frm_bulk_delete.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "admin/bulk_deletion.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "mainwindow/ui/listing.h"
#include "mainwindow/ui/main_commands.h"
#include "platform/ui/controls.h"
#include "platform/ui/tree_view.h"

namespace veltrane {
namespace {

// The list row's record of the item's approval status when it was listed.
constexpr int kListedApproval = Qt::UserRole + 1;

bool AskTwice(const QString& first, const QString& firstTitle, const QString& second, const QString& secondTitle) {
  // A refused first question returns at once, so the second is never shown. An empty second text
  // means that one Yes is enough, which is how frmBulkDelete uses it.
  if (MsgBox(first, MsgIcon::Exclamation, firstTitle, MsgButtons::YesNo, 2) != MsgResult::Yes) return false;
  return second.isEmpty() || MsgBox(second, MsgIcon::Exclamation, secondTitle, MsgButtons::YesNo, 2) == MsgResult::Yes;
}

// The header IDs of a group node's items: each item node's key ends in
// " (ID)".
QSet<qint64> ItemIdsUnder(const TreeNode* group) {
  QSet<qint64> ids;
  for (TreeNode* child = group->Child(); child; child = child->Next()) {
    const QString key = child->Key();
    // The last bracket is taken, so brackets earlier in the key do no harm. In "PO 12 (345)" it is
    // at 6 and the length is 11, so mid(7, 3) gives "345".
    const int open = key.lastIndexOf('(');
    bool ok = false;
    const qint64 id = key.mid(open + 1, key.size() - open - 2).toLongLong(&ok);
    // Without a bracket the position is -1 and the cut above would take all but the last
    // character, turning "1234" into 123. The test on the position keeps such a number out; keys
    // whose bracket holds no number are skipped too.
    if (open >= 0 && ok) ids.insert(id);
    // Ends the walk at the last child whatever Next() returns for it, so the IDs stay within this
    // group.
    if (child == child->LastSibling()) break;
  }
  return ids;
}

}  // namespace

// --- frmBulkDeleteSel ------------------------------------------------------------

frmBulkDeleteSel::frmBulkDeleteSel(frmMain* main, std::optional<QSet<qint64>> onlyIds, QWidget* parent)
    : QDialog(parent), main_(main), onlyIds_(std::move(onlyIds)) {
  setWindowTitle(QStringLiteral("Bulk Delete Items"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("BULK DELETE"));
  Picture3 = band.logo;
  Picture2 = band.title;
  picFade = band.fade;
  CopyMainLogo(main, Picture3);
  CopyMainFade(main, picFade);

  auto* body = new QVBoxLayout();
  body->setContentsMargins(8, 0, 8, 0);
  auto* heading = new QHBoxLayout();
  Label5 = new QLabel(QStringLiteral("Select the items to delete:"), this);
  QFont bold = Label5->font();
  bold.setBold(true);
  Label5->setFont(bold);
  lblCount = new QLabel(QStringLiteral("0"), this);
  lblCount->setToolTip(QStringLiteral("Displays the number of available items."));
  lblCount->setAlignment(Qt::AlignCenter);
  lblCount->setMinimumWidth(TwipsToPx(735));
  lblCount->setStyleSheet(QStringLiteral("color: white; background: rgb(0, 0, 128);"));
  heading->addWidget(Label5);
  heading->addStretch(1);
  heading->addWidget(lblCount);
  body->addLayout(heading);
  List1 = new QListWidget(this);
  body->addWidget(List1, 1);
  auto* options = new QHBoxLayout();
  Option1 = new QRadioButton(QStringLiteral("Sort by Item Number"), this);
  Option2 = new QRadioButton(QStringLiteral("Sort by Supplier"), this);
  Option1->setChecked(true);
  options->addWidget(Option1);
  options->addWidget(Option2);
  options->addStretch(1);
  // The hourglass and its text stay hidden until ShowBusy brings them up for the time of the
  // deletion.
  Picture1 = new QLabel(QStringLiteral("\u231B"), this);
  Label4 = new QLabel(QStringLiteral("Deleting Items... please wait."), this);
  Label4->setFont(bold);
  Picture1->hide();
  Label4->hide();
  options->addWidget(Picture1);
  options->addWidget(Label4);
  body->addLayout(options);
  outer->addLayout(body, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 6);
  Command1 = Button(this, QStringLiteral("DELETE"), QStringLiteral("Click to begin bulk delete."));
  Command4 = Button(this, QStringLiteral("SELECT ALL"), QStringLiteral("Click to select all items."));
  Command3 = Button(this, QStringLiteral("DESELECT ALL"), QStringLiteral("Click to deselect all items."));
  Command5 = Button(this, QStringLiteral("CLOSE"), QStringLiteral("Click here to close screen."));
  bottom->addWidget(Command1);
  bottom->addWidget(Command4);
  bottom->addWidget(Command3);
  bottom->addStretch(1);
  bottom->addWidget(Command5);
  outer->addLayout(bottom);
  setFixedSize(QSize(TwipsToPx(9420), TwipsToPx(7230)).expandedTo(sizeHint()));

  // clicked fires only for the user's own click, so the setChecked above does not load the list. A
  // change of the sort order also loads it just once, through the button that was clicked.
  connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  // Comes last because the loading reads Option2 and fills List1 and lblCount.
  LoadDeletableItems();
}

// Reads into a local vector first and touches the list only after a successful read, so a failure
// leaves the old rows and the old count in place. A successful reload builds new rows, and with
// them the ticks made so far are gone; changing the sort order therefore clears the selection.
void frmBulkDeleteSel::LoadDeletableItems() {
  std::vector<DeletableItem> items;
  // Hidden while it is filled, so the list is not repainted for each row. It is shown again after
  // a failed read as well.
  List1->hide();
  const bool read = ReadDeletableItems(Option2->isChecked(), onlyIds_, items);
  if (read) {
    List1->clear();
    for (const DeletableItem& item : items) {
      // Naming the list as parent appends the row and makes the list its owner, so clear() deletes
      // it.
      auto* row = new QListWidgetItem(item.text, List1);
      // What the deletion compares with: the status as the user saw it.
      row->setData(kListedApproval, item.approvalStatus);
      row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      // Qt draws a check box only once a state has been set, so the flag above would not be enough
      // by itself.
      row->setCheckState(Qt::Unchecked);
    }
    lblCount->setText(QString::number(List1->count()));
  }
  List1->show();
}

void frmBulkDeleteSel::Option1_Click() { LoadDeletableItems(); }
void frmBulkDeleteSel::Option2_Click() { LoadDeletableItems(); }

void frmBulkDeleteSel::TickAll(bool on) {
  // The row is -1 when none is current, and setCurrentRow takes that back as no current row.
  const int current = List1->currentRow();
  List1->hide();
  for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  List1->show();
  List1->setCurrentRow(current);
}

void frmBulkDeleteSel::Command4_Click() { TickAll(true); }
void frmBulkDeleteSel::Command3_Click() { TickAll(false); }

void frmBulkDeleteSel::ShowBusy(bool on) {
  Picture1->setVisible(on);
  Label4->setVisible(on);
  // Lets the labels be painted before the deletion starts, since that runs on this same thread and
  // no events are handled until it returns.
  QCoreApplication::processEvents();
}

// Collects the ticked rows only after both questions have been answered with Yes, then deletes,
// reports the refused items, refreshes the main window and closes.
void frmBulkDeleteSel::Command1_Click() {
  if (!AskTwice(QStringLiteral("Are you absolutely sure you want to delete the selected items? (Once deleted, they "
                               "can no longer be recovered.)"),
                QStringLiteral("Confirmation"),
                QStringLiteral("You are about to delete the selected items. Are you ABSOLUTELY sure?"),
                QStringLiteral("2nd Confirmation")))
    return;
  std::vector<DeletableItem> ticked;
  for (int i = 0; i < List1->count(); ++i) {
    const QListWidgetItem* row = List1->item(i);
    if (row->checkState() != Qt::Checked) continue;
    DeletableItem item;
    // The number is taken back out of the displayed text, so the row format and
    // NumberOfDeletableRow have to change together.
    item.number = NumberOfDeletableRow(row->text());
    // This is the stored status from the time of listing, not a fresh one, so that a change made
    // in the meantime can be noticed.
    item.approvalStatus = row->data(kListedApproval).toString();
    ticked.push_back(item);
  }
  ShowBusy(true);
  const BulkDeletion result = DeleteItemsInBulk(ticked);
  ShowBusy(false);
  // After a failure the window stays open with the list and its ticks untouched, and the main
  // window is not refreshed.
  if (result.failed) return;
  // A refusal is not a failure: the items concerned are named in one message, and the flow then
  // continues to the refresh and the closing.
  if (!result.refused.isEmpty()) {
    MsgBox(QStringLiteral("These items were not deleted: their approval status has changed since the list was "
                          "filled.") +
               "\r\n\r\n" + result.refused.join("\r\n"),
           MsgIcon::Exclamation, QStringLiteral("Items Not Deleted"));
  }
  // The dialog also works without a main window, in which case there is no listing to refresh.
  if (main_) RefreshListing(*main_);
  ConfirmSuccess(QStringLiteral("Item(s) have been successfully deleted."));
  done(QDialog::Accepted);
}

void frmBulkDeleteSel::Command5_Click() { done(QDialog::Rejected); }
// Esc takes the same path as the Close button.
void frmBulkDeleteSel::reject() { Command5_Click(); }

// --- frmBulkDelete ---------------------------------------------------------------

frmBulkDelete::frmBulkDelete(frmMain* main, QWidget* parent) : QDialog(parent), main_(main) {
  setWindowTitle(QStringLiteral("Bulk Delete"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("BULK DELETE"));
  Picture3 = band.logo;
  Picture2 = band.title;
  picFade = band.fade;
  CopyMainFade(main, picFade);

  Picture1 = new QWidget(this);
  Picture1->setAutoFillBackground(true);
  // A style sheet without a selector also applies to child widgets, so the dark red lies behind
  // both warnings, while each label sets its own white text.
  Picture1->setStyleSheet(QStringLiteral("background: rgb(128, 0, 0);"));
  auto* panel = new QVBoxLayout(Picture1);
  Label2 = new QLabel(QStringLiteral("Performing this function will delete all item information within your database. "
                                     "Once performed, you will not be able to recover the data that has been deleted!"),
                      Picture1);
  Label3 = new QLabel(QStringLiteral("Prior to running this function, it is recommended that you perform a backup of "
                                     "your current database."),
                      Picture1);
  for (QLabel* label : {Label2, Label3}) {
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: white;"));
    panel->addWidget(label);
  }
  auto* body = new QVBoxLayout();
  body->setContentsMargins(8, 0, 8, 0);
  body->addWidget(Picture1);
  // Starts unticked, so the wider deletion of all items is what runs unless the user narrows it.
  Check1 = new QCheckBox(QStringLiteral("Only delete outstanding re-order requests."), this);
  Check1->setToolTip(Check1->text());
  body->addWidget(Check1);
  outer->addLayout(body, 1);
  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 6);
  Command1 = Button(this, QStringLiteral("DELETE"), QStringLiteral("Click to begin bulk delete."));
  Command5 = Button(this, QStringLiteral("CLOSE"), QStringLiteral("Click here to close screen."));
  bottom->addWidget(Command1);
  bottom->addStretch(1);
  bottom->addWidget(Command5);
  outer->addLayout(bottom);
  setFixedSize(QSize(TwipsToPx(6165), TwipsToPx(4335)).expandedTo(sizeHint()));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

void frmBulkDelete::Command1_Click() {
  // Read once, so the question the user agrees to and the deletion that follows concern the same
  // scope.
  const bool onlyRequests = Check1->isChecked();
  const QString question = onlyRequests ? QStringLiteral("You are about to delete all inventory re-order requests.")
                                        : QStringLiteral("You are about to delete all your item information.");
  if (!AskTwice(question + "\r\n\r\nAre you sure you want to do this?", QStringLiteral("Confirm"), QString(),
                QString()))
    return;
  // A false result leaves the window open, without the success message and without reloading the
  // listing.
  if (!DeleteEveryItem(onlyRequests)) return;
  MsgBox(QStringLiteral("Bulk deletion has been completed."), MsgIcon::Information, QStringLiteral("Success"));
  done(QDialog::Accepted);
  // The listing is loaded anew once this window has closed, so the main window no longer shows the
  // deleted items.
  if (main_) LoadListing(*main_);
}

void frmBulkDelete::Command5_Click() { done(QDialog::Rejected); }
void frmBulkDelete::reject() { Command5_Click(); }

// --- The main window's entries -----------------------------------------------------

void OpenBulkDeleteSelection(frmMain& main, bool fromTree) {
  // Stays without a value when the call does not come from the tree, which is different from an
  // empty set: no limit was asked for.
  std::optional<QSet<qint64>> onlyIds;
  if (fromTree) {
    const TreeNode* node = main.TV1->SelectedItem();
    // Only a node with children limits the list. With nothing selected, or a single item selected,
    // the window opens without a limit.
    if (node && node->Children() > 0) onlyIds = ItemIdsUnder(node);
  }
  // The window lives on the stack for the length of the modal call. The main window is its parent,
  // but the dialog is destroyed first and removes itself from that parent, so it is not deleted
  // twice.
  frmBulkDeleteSel window(&main, std::move(onlyIds), &main);
  Ui().ShowModal(&window);
}

}  // namespace veltrane
