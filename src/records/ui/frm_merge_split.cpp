/*
 * Lets the user move ticked lines of the shown item into a new one, or fold the item into another,
 * from a modal dialog with two overlaid panels. OpenMergeSplit checks that a listing row is
 * chosen; the constructor then builds the controls and fills both lists. The dialog takes its item
 * from the main window's labels and grid, asks for confirmation, and leaves the database work to
 * SplitItemRows and MergeItemRows. After a success it closes and reloads the listing; after a
 * refusal or failure it stays open for another choice.
 */
#include "records/ui/frm_merge_split.h"

#include <QFont>
#include <QIcon>
#include <cmath>

#include "common/activity_log.h"
#include "common/failure_codes.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "platform/ui/controls.h"
#include "records/merge_split.h"

namespace veltrane {
namespace {

// Sizes are in twips, 1440 to the inch, and go through TwipsToPx where they are used. The panel
// runs from 120 to 120 + 8670 = 8790, leaving the same 120 margin on the right of the 8910 window.
constexpr int kWindowWidth = 8910;
constexpr int kWindowHeight = 7440;
constexpr int kPanelLeft = 120;
constexpr int kPanelTop = 1560;
constexpr int kPanelWidth = 8670;
constexpr int kPanelHeight = 5040;

const QString kSplitAborted = QStringLiteral("Split Aborted");

QLabel* PanelHeader(QWidget* panel, const QString& text) {
  QLabel* header = BoldLabel(panel, text);
  header->setGeometry(0, 0, TwipsToPx(kPanelWidth), TwipsToPx(300));
  header->setAlignment(Qt::AlignCenter);
  FillBackground(header, QColor(0, 0, 128));
  SetForeColor(header, Qt::white);
  return header;
}

QLabel* Instruction(QWidget* panel, const QString& text) {
  auto* label = new QLabel(text, panel);
  // Runs from 390 to 1050 twips, between the panel header, which ends at 300, and the list, which
  // starts at 1110.
  label->setGeometry(TwipsToPx(120), TwipsToPx(390), TwipsToPx(kPanelWidth - 240), TwipsToPx(660));
  label->setWordWrap(true);
  return label;
}

QPushButton* PictureButton(QWidget* parent, const QString& icon, const QString& tip) {
  QPushButton* button = Button(parent, QString(), tip);
  button->setIcon(QIcon(icon));
  button->setIconSize(QSize(TwipsToPx(480), TwipsToPx(480)));
  return button;
}

QLabel* TitlePicture(QWidget* parent, const QString& icon) {
  auto* picture = new QLabel(parent);
  picture->setPixmap(QIcon(icon).pixmap(TwipsToPx(480), TwipsToPx(480)));
  picture->setGeometry(TwipsToPx(kWindowWidth - 1500), TwipsToPx(300), TwipsToPx(600), TwipsToPx(600));
  return picture;
}

// An empty list keeps no current row, which Command3_Click then treats as nothing chosen.
void SelectFirst(QListWidget* list) {
  if (list->count() > 0) list->setCurrentRow(0);
}

}  // namespace

// BuildControls has to come first: Form_Load writes straight to the labels and lists it creates.
frmMergeSplit::frmMergeSplit(frmMain& main) : QDialog(&main), main_(main) {
  BuildControls();
  Form_Load();
}

void frmMergeSplit::BuildControls() {
  setWindowTitle(QStringLiteral("Merge / Split Items"));
  // Customized hints with just a title leave out the usual close button, so the user leaves by
  // Command2 or Escape, both by way of reject().
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(kWindowWidth), TwipsToPx(kWindowHeight));
  FillBackground(this, QColor(224, 224, 224));

  picFade = new QLabel(this);
  picFade->setGeometry(0, 0, TwipsToPx(kWindowWidth), TwipsToPx(180));
  picFade->setScaledContents(true);
  Picture3 = new QLabel(this);
  Picture3->setGeometry(TwipsToPx(120), TwipsToPx(300), TwipsToPx(600), TwipsToPx(600));
  Picture3->setScaledContents(true);
  Picture7 = new QLabel(this);
  Picture7->setGeometry(0, TwipsToPx(kWindowHeight - 180), TwipsToPx(kWindowWidth), TwipsToPx(180));
  Picture7->setScaledContents(true);
  Picture8 = new QLabel(this);
  // Starts at 1560 - 240 = 1320 twips and ends at 1410, dividing the function choice from the
  // panel with 150 to spare.
  Picture8->setGeometry(0, TwipsToPx(kPanelTop - 240), TwipsToPx(kWindowWidth), TwipsToPx(90));
  Picture8->setScaledContents(true);

  Label5 = new QLabel(QStringLiteral("Select Function:"), this);
  Label5->setGeometry(TwipsToPx(900), TwipsToPx(330), TwipsToPx(1500), TwipsToPx(255));
  Option1 = new QRadioButton(QStringLiteral("Split"), this);
  Option1->setGeometry(TwipsToPx(2400), TwipsToPx(300), TwipsToPx(1000), TwipsToPx(300));
  // Split is the starting mode and has to agree with Picture10 and Picture2 being hidden below:
  // the handlers are tied to clicked, which setChecked does not emit, so nothing else would bring
  // them into line.
  Option1->setChecked(true);
  Option2 = new QRadioButton(QStringLiteral("Merge"), this);
  Option2->setGeometry(TwipsToPx(3480), TwipsToPx(300), TwipsToPx(1100), TwipsToPx(300));
  Label4 = new QLabel(QStringLiteral("Item:"), this);
  Label4->setGeometry(TwipsToPx(900), TwipsToPx(780), TwipsToPx(5400), TwipsToPx(330));
  QFont itemFont = Label4->font();
  itemFont.setBold(true);
  Label4->setFont(itemFont);

  Picture6 = new QLabel(this);
  Picture6->setGeometry(TwipsToPx(kWindowWidth - 2200), TwipsToPx(300), TwipsToPx(600), TwipsToPx(600));
  Picture9 = TitlePicture(this, QStringLiteral(":/icons/split.svg"));
  Picture10 = TitlePicture(this, QStringLiteral(":/icons/merge.svg"));
  Picture10->hide();

  Picture1 = new QWidget(this);
  Picture1->setGeometry(TwipsToPx(kPanelLeft), TwipsToPx(kPanelTop), TwipsToPx(kPanelWidth), TwipsToPx(kPanelHeight));
  Label2 = PanelHeader(Picture1, QStringLiteral("SPLIT ITEM"));
  Label6 =
      Instruction(Picture1, QStringLiteral("Select the line items you would like to remove from the current item and "
                                           "moved to newly created item. The new item will be of the same type and "
                                           "status of the existing item."));
  List1 = new QListWidget(Picture1);
  List1->setGeometry(TwipsToPx(120), TwipsToPx(1110), TwipsToPx(kPanelWidth - 240), TwipsToPx(3060));
  // Sorting breaks the tie between list position and grid row, so the split works from the
  // entries' texts, not their positions.
  List1->setSortingEnabled(true);
  List1->setToolTip(QStringLiteral("Line item listing."));
  Check1 = new QCheckBox(QStringLiteral("Copy any associated attachments to new item."), Picture1);
  Check1->setGeometry(TwipsToPx(120), TwipsToPx(4350), TwipsToPx(6000), TwipsToPx(300));
  Check1->setChecked(true);
  Check1->setToolTip(QStringLiteral("Select to copy any associated attachments to the new item."));
  Command1 = PictureButton(Picture1, QStringLiteral(":/icons/split.svg"), QStringLiteral("Click to perform split."));
  Command1->setGeometry(TwipsToPx(kPanelWidth - 840), TwipsToPx(4260), TwipsToPx(720), TwipsToPx(660));

  Picture2 = new QWidget(this);
  // Same rectangle as the split panel: the two overlie each other and the option buttons show one
  // at a time.
  Picture2->setGeometry(Picture1->geometry());
  Label3 = PanelHeader(Picture2, QStringLiteral("MERGE ITEM"));
  Label1 =
      Instruction(Picture2, QStringLiteral("Select the item with which you wish to merge. The current item will be "
                                           "deleted while the new line items are appended to the selected item."));
  List2 = new QListWidget(Picture2);
  List2->setGeometry(List1->geometry());
  List2->setSortingEnabled(true);
  List2->setSelectionMode(QAbstractItemView::SingleSelection);
  List2->setToolTip(QStringLiteral("Item listing."));
  Command3 = PictureButton(Picture2, QStringLiteral(":/icons/merge.svg"), QStringLiteral("Click to perform merge."));
  Command3->setGeometry(Command1->geometry());
  Picture2->hide();

  Command2 = PictureButton(this, QStringLiteral(":/icons/close.svg"), QStringLiteral("Close the merge/split menu."));
  // Lies below the panel: 1560 + 5040 + 120 = 6720 twips, 540 high, ending at 7260, where the
  // bottom strip begins.
  Command2->setGeometry(TwipsToPx(kWindowWidth - 960), TwipsToPx(kPanelTop + kPanelHeight + 120), TwipsToPx(720),
                        TwipsToPx(540));

  connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmMergeSplit::Form_Load() {
  // Borrows the main window's fade image, which setScaledContents stretches to each strip's size;
  // without it the strips stay empty.
  if (main_.picFade) {
    for (QLabel* strip : {picFade, Picture8, Picture7}) strip->setPixmap(main_.picFade->pixmap());
  }
  if (main_.Picture3) Picture3->setPixmap(main_.Picture3->pixmap());
  Label4->setText(main_.lblTypeNumber->text() + " " + main_.lblNumber->text());
  // With large fonts the title pictures would run into the window's edge.
  if (std::lround(TwipsPerPixelX()) == 12) {
    // 12 twips per pixel means 1440 / 12 = 120 dots per inch, against 15 at the usual 96. The
    // title pictures go 500 twips further left, from 1500 to 2000 off the right edge.
    Picture6->move(TwipsToPx(kWindowWidth - 2600), TwipsToPx(350));
    Picture10->move(TwipsToPx(kWindowWidth - 2000), Picture10->y());
    Picture9->move(TwipsToPx(kWindowWidth - 2000), Picture9->y());
  }
  if (State().UiEnhancements.On()) {
    QFont font = Label4->font();
    font.setFamily(QStringLiteral("Arial Black"));
    Label4->setFont(font);
  }
  LoadSplitLines();
  LoadMergeTargets();
}

void frmMergeSplit::Option1_Click() {
  Picture10->hide();
  Picture9->show();
  Picture1->show();
  Picture2->hide();
  SelectFirst(List2);
}

void frmMergeSplit::Option2_Click() {
  Picture9->hide();
  Picture10->show();
  Picture1->hide();
  Picture2->show();
  // Gives Command3 a target at once; with an empty list the button does nothing.
  SelectFirst(List2);
}

void frmMergeSplit::LoadSplitLines() {
  List1->clear();
  const FlexGrid* grid = main_.grdLineItems;
  for (int row = 1; row < grid->Rows(); ++row) {
    // Description and total rows have no quantity.
    if (grid->TextMatrix(row, 2).trimmed().isEmpty()) continue;
    // This text is more than a caption: Command1_Click hands the ticked texts to SplitItemRows,
    // which matches them against ItemMFGPN. Showing anything else here would leave the split with
    // no lines to move.
    auto* entry = new QListWidgetItem(grid->TextMatrix(row, 1));
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    List1->addItem(entry);
  }
}

void frmMergeSplit::LoadMergeTargets() {
  List2->clear();
  // The list is a snapshot taken when the dialog opens. MergeItemRows looks both items up again,
  // so a target deleted meanwhile ends as TargetMissing.
  const QStringList targets =
      MergeTargets(main_.lblShowStat->text(), ShownIsRequisition(), main_.lblNumber->text().trimmed());
  List2->addItems(targets);
}

// Compares the label's wording, colon included; any other label counts as a purchase order. A
// changed caption would therefore switch both the counter a split draws from and the targets
// offered for a merge.
bool frmMergeSplit::ShownIsRequisition() const {
  return main_.lblTypeNumber->text().toUpper().trimmed() == QLatin1String("REQUISITION NUMBER:");
}

void frmMergeSplit::Command1_Click() {
  QStringList ticked;
  for (int i = 0; i < List1->count(); ++i) {
    if (List1->item(i)->checkState() == Qt::Checked) ticked << List1->item(i)->text().trimmed();
  }
  // Comes before the tick tests because a single line can satisfy neither: unticked it is too few,
  // ticked it is all.
  if (List1->count() < 2) {
    MsgBox(QStringLiteral("A split cannot be performed because there is only one line item."), MsgIcon::Information,
           kSplitAborted);
    return;
  }
  if (ticked.isEmpty()) {
    MsgBox(QStringLiteral("You must select at least one item to perform a split."), MsgIcon::Information,
           kSplitAborted);
    return;
  }
  // At least one entry must stay, or the source would be left without the lines listed here; of 3
  // entries, 1 or 2 may be ticked.
  if (ticked.size() == List1->count()) {
    MsgBox(QStringLiteral("All items have been selected. You must deselect at least one item."), MsgIcon::Information,
           kSplitAborted);
    return;
  }
  if (MsgBox(QStringLiteral("Are you sure you want to split this item?"), MsgIcon::Question,
             QStringLiteral("Split Item?"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }

  const bool requisition = ShownIsRequisition();
  const QString shown = main_.lblNumber->text();
  const SplitResult result = SplitItemRows({shown, requisition, ticked, Check1->isChecked()});
  switch (result.outcome) {
    // Already reported after the retries, so the dialog just stays open.
    case SplitOutcome::Failed: return;
    case SplitOutcome::NoNumber:
      MsgBox(requisition ? QStringLiteral("Could not increment Requsition Counter.")
                         : QStringLiteral("Could not increment PO Counter."),
             MsgIcon::Critical, QStringLiteral("Error"));
      return;
    case SplitOutcome::Done: break;
  }
  const QListWidgetItem* current = List1->currentItem();
  LogActivity("Split item " + shown.trimmed() + ": " + (current ? current->text().trimmed() : QString()) + " to item " +
              result.newNumber);
  // Shown even in quiet mode: the new number is news to the user.
  MsgBox(
      "Split has been successfully completed.\r\n" +
          (requisition ? QStringLiteral("New Requisition number: ") : QStringLiteral("New Purchase Order number: ")) +
          result.newNumber + ".",
      MsgIcon::Information, QStringLiteral("Success"));
  // Closes without passing through the reject() override; RefreshMainWindow sets the focus itself
  // after reloading. The dialog object lives on in OpenMergeSplit until ShowModal returns, so a
  // member can still be called after done().
  done(QDialog::Accepted);
  RefreshMainWindow();
}

void frmMergeSplit::Command3_Click() {
  const QListWidgetItem* chosen = List2->currentItem();
  if (!chosen || chosen->text().trimmed().isEmpty()) return;
  if (MsgBox(QStringLiteral("Are you sure you want to merge these items?"), MsgIcon::Question,
             QStringLiteral("Merge Items?"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }
  MergeItems();
}

void frmMergeSplit::MergeItems() {
  const QString source = main_.lblNumber->text().trimmed();
  const QListWidgetItem* chosen = List2->currentItem();
  const QString target = chosen ? chosen->text().trimmed() : QString();
  auto refuse = [](const QString& text, const QString& title) { MsgBox(text, MsgIcon::Critical, title); };
  // A missing row is not a database error, so MergeItemRows only returns the outcome; the log line
  // and the message are made here from the code.
  auto missing = [&](const failure::Code& code) {
    LogActivity(code.LogLine());
    refuse(QStringLiteral("Could not retrieve ID for this item."), code.Message());
  };
  // A refusal leaves both items as they were and the dialog open, so the user can pick another
  // target.
  switch (MergeItemRows(source, target)) {
    case MergeOutcome::Failed: return;
    case MergeOutcome::SourceMissing: missing(failure::RM141); return;
    case MergeOutcome::TargetMissing: missing(failure::RM142); return;
    case MergeOutcome::SupplierMismatch:
      refuse(QStringLiteral("Cannot perform a merge because the current requisition contains an inventoried item. "
                            "Items containing inventoried items can only merge\r\nwith other items with that have "
                            "the same supplier."),
             QStringLiteral("Supplier Mismatch"));
      return;
    case MergeOutcome::DuplicateItems:
      refuse(QStringLiteral("Cannot perform a merge because at least one item appears on both items. Only items "
                            "with distinct part numbers can be merged."),
             QStringLiteral("Duplicate Items"));
      return;
    case MergeOutcome::AssociationConflict:
      refuse(QStringLiteral("Cannot perform a merge because the associated project differs. Associated projects "
                            "must be identical to merge items."),
             QStringLiteral("Association Conflict"));
      return;
    case MergeOutcome::DuplicateAttachments:
      refuse(QStringLiteral("Cannot perform a merge because the items have attachments with identical names."),
             QStringLiteral("Duplicate Attachments"));
      return;
    case MergeOutcome::Done: break;
  }
  LogActivity("Merged items " + source + " with " + target);
  // Shown even in quiet mode: the shown item is gone from the listing.
  MsgBox(QStringLiteral("Merge has been successfully completed."), MsgIcon::Information, QStringLiteral("Success"));
  done(QDialog::Accepted);
  RefreshMainWindow();
}

void frmMergeSplit::Command2_Click() { reject(); }

// Reached from Command2 and from Escape, so either way of leaving puts the focus back on the
// listing.
void frmMergeSplit::reject() {
  QDialog::reject();
  main_.MF1->setFocus();
}

void frmMergeSplit::RefreshMainWindow() {
  FlexGrid* grid = main_.MF1;
  const int row = grid->Row();
  LoadListing(main_);
  // With 13 rows and row 12 selected, a merge can leave 12 rows, numbered 0 to 11; the old index
  // is then out of range and whatever row LoadListing left stands.
  if (row >= 0 && row < grid->Rows()) grid->SetRow(row);
  main_.MF1_Click();
  grid->setFocus();
}

void OpenMergeSplit(frmMain& main) {
  FlexGrid* grid = main.MF1;
  grid->SetCol(4);
  // Nothing opens without a chosen item: row 0 and rows with an empty column 4 are turned away
  // before the constructor loads the lists.
  if (grid->Row() == 0 || grid->TextMatrix(grid->Row(), 4).trimmed().isEmpty()) return;
  grid->SetCol(0);
  frmMergeSplit window(main);
  Ui().ShowModal(&window);
}

}  // namespace veltrane
