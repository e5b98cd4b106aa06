/*
 * Shows the contents of an archive database: connecting fills four filter boxes from the file, the
 * boxes narrow the list of items, and selecting an item loads its text and attachment picture. The
 * path box supplies the file for each read, so no connection is kept between actions. Control runs
 * from Connect to LoadArchiveList, which selects the first row, and that selection triggers
 * List1_Click. The filter of the last listing is remembered, because the search window narrows by
 * it and selects its hits in this window's list. FillingFilters keeps the boxes from starting a
 * listing until a Connect has succeeded.
 */
#include "archive/ui/frm_archive_viewer.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

#include "archive/archive_detail.h"
#include "archive/ui/frm_search_closed.h"
#include "attachments/attachment_links.h"
#include "attachments/ui/attach_links_ui.h"
#include "attachments/ui/frm_attach.h"
#include "common/activity_log.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/combo_drop_width.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {

// Connect adds this as the last entry of each filter box. LoadArchiveList takes it as no
// restriction on that column.
const QString kAny = QStringLiteral("*");

QPushButton* PictureButton(QWidget* parent, const QIcon& icon, const QString& tip) {
  QPushButton* b = Button(parent, QString(), tip);
  b->setIcon(icon);
  b->setIconSize(QSize(24, 24));
  b->setFixedSize(TwipsToPx(580), TwipsToPx(480));
  return b;
}

QListWidget* CyanList(QWidget* parent, const QFont& font) {
  auto* list = new QListWidget(parent);
  list->setFont(font);
  list->setStyleSheet(QStringLiteral("QListWidget { background: rgb(192, 255, 255); color: black; }"));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return list;
}

}  // namespace

// main may be null, as its default is. SetAttachmentPicture then falls back on icons from the
// resources.
frmArchiveViewer::frmArchiveViewer(frmMain* main, QWidget* parent) : QDialog(parent), main_(main) {
  auto* outer = new QVBoxLayout(this);
  DialogHead(this, main, QStringLiteral("Archive Viewer"), QStringLiteral("ARCHIVE VIEWER"), outer)
      .Into(Picture2, Picture5, Picture9);

  auto* body = new QVBoxLayout();
  body->setContentsMargins(TwipsToPx(120), TwipsToPx(120), TwipsToPx(120), TwipsToPx(90));
  body->setSpacing(4);
  Label1 = NavyCaption(this, QStringLiteral("Select Archive Database:"));
  body->addWidget(Label1);
  auto* pathRow = new QHBoxLayout();
  Text2 = new QLineEdit(this);
  Text2->setReadOnly(true);
  Text2->setFont(QFont(QStringLiteral("Courier New"), 8));
  Command1 = Button(this, QString(), QStringLiteral("Click to browse for an archive database."));
  Command1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  Command4 = Button(this, QStringLiteral("Connect"), QStringLiteral("Click to connect to the selected database."));
  Command4->setMinimumWidth(TwipsToPx(1140));
  pathRow->addWidget(Text2, 1);
  pathRow->addWidget(Command1);
  pathRow->addWidget(Command4);
  body->addLayout(pathRow);

  Picture1 = new QFrame(this);
  Picture1->setFrameShape(QFrame::StyledPanel);
  auto* frame = new QVBoxLayout(Picture1);
  frame->setContentsMargins(TwipsToPx(120), TwipsToPx(90), TwipsToPx(120), TwipsToPx(90));
  auto* filters = new QHBoxLayout();
  // Holds the addresses of the label and box members, so that one loop can create the widgets and
  // store them in the class.
  struct FilterBox {
    QLabel** label;
    QComboBox** box;
    const char* caption;
    int widthTwips;
    int dropPx;
  };
  // The order must stay that of FilterBoxes(), cb1 to cb4, because the filter values are matched
  // to the boxes by index. A row moved here alone would put a caption over the wrong column.
  const FilterBox boxes[4] = {{&Label4, &cb1, "Supplier:", 2775, 200},
                              {&Label5, &cb2, "Org. Req. #", 1575, 100},
                              {&Label6, &cb3, "Approval Stat:", 1335, 100},
                              {&Label7, &cb4, "Closed By:", 1335, 200}};
  for (const FilterBox& f : boxes) {
    *f.label = NavyCaption(Picture1, QString::fromLatin1(f.caption));
    *f.box = new QComboBox(Picture1);
    (*f.box)->setMinimumWidth(TwipsToPx(f.widthTwips));
    (*f.box)->setMaxVisibleItems(20);
    SetComboDropWidth(*f.box, f.dropPx);
    filters->addWidget(*f.label);
    // The width in twips serves again as the stretch factor, so spare room is shared in the same
    // proportion as the minimum widths: Supplier with 2775 gains about twice as much as Closed By
    // with 1335.
    filters->addWidget(*f.box, f.widthTwips);
  }
  frame->addLayout(filters);
  auto* rule = new QFrame(Picture1);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Plain);
  rule->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128);"));
  frame->addWidget(rule);

  auto* lists = new QGridLayout();
  lists->setHorizontalSpacing(TwipsToPx(100));
  Label2 = NavyCaption(Picture1, QStringLiteral("Purchase Orders:"));
  Label3 = NavyCaption(Picture1, QStringLiteral("Purchase Order Details:"));
  List1 = CyanList(Picture1, QFont(QStringLiteral("Arial"), 8));
  QFont fixed(QStringLiteral("Courier New"), 8);
  // If Courier New is not installed, the hint makes Qt look for another fixed-pitch font, so text
  // lined up by character position stays lined up.
  fixed.setStyleHint(QFont::Monospace);
  List2 = CyanList(Picture1, fixed);
  lists->addWidget(Label2, 0, 0);
  lists->addWidget(Label3, 0, 1);
  lists->addWidget(List1, 1, 0);
  lists->addWidget(List2, 1, 1);
  // The two factors split the width at about 41 to 59 percent, which gives the details the larger
  // share.
  lists->setColumnStretch(0, 4700);
  lists->setColumnStretch(1, 6710);
  lists->setRowStretch(1, 1);
  auto* countRow = new QHBoxLayout();
  Label51 = new QLabel(QStringLiteral("0"), Picture1);
  Label51->setAlignment(Qt::AlignCenter);
  Label51->setMinimumWidth(TwipsToPx(735));
  Label51->setStyleSheet(
      QStringLiteral("color: white; background: rgb(0, 0, 128); border: 1px solid black; padding: 1px 4px;"));
  Command13 =
      PictureButton(Picture1, QIcon(QStringLiteral(":/icons/attach_none.svg")), QStringLiteral("View attachments."));
  countRow->addWidget(Label51);
  countRow->addStretch(1);
  countRow->addWidget(Command13);
  lists->addLayout(countRow, 2, 0, 1, 2);
  frame->addLayout(lists, 1);
  body->addWidget(Picture1, 1);

  auto* bottom = new QHBoxLayout();
  Command20 = PictureButton(this, QIcon(QStringLiteral(":/icons/cmd/clipboard.svg")),
                            QStringLiteral("Copy purchase order information to your clipboard."));
  Picture4 = new QLabel(this);
  Picture4->setPixmap(QIcon(QStringLiteral(":/icons/cmd/search.svg")).pixmap(16, 16));
  Picture4->hide();
  Label8 = new QLabel(QStringLiteral("Retrieving records..."), this);
  QFont busy(QStringLiteral("Arial"), 8, QFont::Bold);
  busy.setItalic(true);
  Label8->setFont(busy);
  Label8->hide();
  // Never shown in this window. It stores the written-out filter of the last listing, which
  // Command19_Click copies to the search window.
  lblFilter = new QLabel(QStringLiteral("Filter"), this);
  lblFilter->hide();
  Command19 = PictureButton(this, QIcon(QStringLiteral(":/icons/cmd/search.svg")), QStringLiteral("Search archive."));
  Command2 = PictureButton(this, QIcon(QStringLiteral(":/icons/close.svg")), QStringLiteral("Close archive viewer."));
  bottom->addWidget(Command20);
  bottom->addWidget(Picture4);
  bottom->addWidget(Label8);
  bottom->addWidget(lblFilter);
  bottom->addStretch(1);
  bottom->addWidget(Command19);
  bottom->addWidget(Command2);
  body->addLayout(bottom);
  outer->addLayout(body, 1);

  // At 15 twips to the pixel the designed size is 802 by 558. Either dimension grows when the
  // layout needs more.
  setFixedSize(QSize(TwipsToPx(12030), TwipsToPx(8370)).expandedTo(sizeHint()));

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  // activated is raised by a user's choice and not by changes made in code, so setting the boxes
  // during Connect does not come through here. Choosing the current entry again does raise it and
  // lists anew.
  connect(cb1, &QComboBox::activated, this, [this] { cb1_Click(); });
  connect(cb2, &QComboBox::activated, this, [this] { cb2_Click(); });
  connect(cb3, &QComboBox::activated, this, [this] { cb3_Click(); });
  connect(cb4, &QComboBox::activated, this, [this] { cb4_Click(); });
  // The row change covers the keyboard and setCurrentRow. The click signal adds a click on the row
  // that is already current, so an item whose read failed can be tried again.
  connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
  connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
  connect(Command20, &QPushButton::clicked, this, [this] { Command20_Click(); });
  connect(Command19, &QPushButton::clicked, this, [this] { Command19_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Changes nothing but the path text. A cancelled dialog, an empty path or a wrong ending leaves
// the earlier path in place.
void frmArchiveViewer::Command1_Click() {
  FileRequest request;
  request.title = QStringLiteral("Select Archive:");
  // Archives are made in the data folder.
  request.directory = State().ActivePath;
  request.filter = QStringLiteral("ARCHIVE DATABASE (*.MDB *.mdb)");
  const std::optional<QString> chosen = Ui().FileDialog(request);
  if (!chosen) return;
  const QString path = NetworkPath(*chosen);
  if (path.isEmpty()) return;
  // Tested after the dialog, ignoring letter case, because the dialog's filter pattern alone does
  // not guarantee the ending.
  if (!path.endsWith(QLatin1String(".MDB"), Qt::CaseInsensitive)) {
    MsgBox(QStringLiteral("Invalid archive file selected."), MsgIcon::Critical, QStringLiteral("Invalid Selection"));
    return;
  }
  // Kept as chosen: file names here tell letter case apart.
  Text2->setText(path);
}

// Fills the boxes inside the retried block and lists only after that block has succeeded.
void frmArchiveViewer::Command4_Click() {
  const QString path = Text2->text();
  const auto boxes = FilterBoxes();
  // The lower bound of 1 makes sure that a RetryLimit of zero or less still gives one attempt.
  const bool connected = RetryQuietly(std::max<int>(1, State().RetryLimit), [&] {
    // A working database is refused before anything is opened or emptied.
    if (IsLiveDatabase(path)) throw DbError("Veltrane.Archive", 3051, "'" + path + "' is not an archive.");
    // Set after the check for a working database, so a refusal there leaves both the boxes and
    // this flag as they were.
    FillingFilters = true;
    // Emptied at the start of each attempt. Otherwise a retry after a partly finished fill would
    // add the same values twice.
    for (QComboBox* box : boxes) box->clear();
    // All columns are read before the first one is filled, so a failed read leaves four empty
    // boxes and not a mixture.
    const auto values = ReadArchiveFilterValues(path);
    for (int c = 0; c < kArchiveFilterColumns; ++c) {
      boxes[c]->addItems(values[c]);
      boxes[c]->addItem(kAny);
      // Selects the "*" just added, so the first listing is unrestricted. With two suppliers the
      // box holds three entries and index 2 is chosen.
      boxes[c]->setCurrentIndex(boxes[c]->count() - 1);
    }
  });
  // FillingFilters is not cleared on this path: if the fill had begun, the boxes may be empty or
  // incomplete and must not start a listing.
  if (!connected) {
    LogActivity(failure::RM237.LogLine());
    MsgBox(QStringLiteral("This does not appear to be an ARCHIVE database. Please select an archive database."),
           MsgIcon::Critical, failure::RM237.Message());
    return;
  }
  FillingFilters = false;
  LoadArchiveList();
}

// Reads the boxes into a filter, lists what matches and selects the first row. It does not test
// FillingFilters itself, so its callers must.
void frmArchiveViewer::LoadArchiveList() {
  Label8->show();
  Picture4->show();
  List1->clear();
  // Brings the busy text and the emptied list onto the screen before the read, which blocks this
  // handler.
  PaintPendingNow();

  ArchiveFilter filter;
  const auto boxes = FilterBoxes();
  for (int c = 0; c < kArchiveFilterColumns; ++c) {
    // A box with no selection or with "*" leaves its column unset. An empty text is a real value
    // and does restrict. With "2041" in cb2 and "*" elsewhere, only values[1] is set.
    if (boxes[c]->currentIndex() >= 0 && boxes[c]->currentText() != kAny) filter.values[c] = boxes[c]->currentText();
  }
  List1->hide();
  List1->clear();
  List2->clear();
  // Kept together with its description even if the read below fails, so the search uses the same
  // filter that this listing was asked for.
  listed_ = filter;
  lblFilter->setText(filter.Described());
  // A file that cannot be read lists nothing; Connect is where it is reported.
  QStringList rows;
  TryOnce([&] { rows = ReadArchiveListing(Text2->text(), filter); });
  {
    // List1_Click must not run on a half-filled list. The blocker ends with these braces, so the
    // selection made further down is heard again.
    const QSignalBlocker quiet(List1);
    List1->addItems(rows);
  }
  List1->show();
  Label51->setText(QString::number(List1->count()));
  Label8->hide();
  Picture4->hide();
  // Raises currentRowChanged, which loads the first item's text through List1_Click. With no rows
  // List2 stays empty, as cleared above.
  if (List1->count() > 0) List1->setCurrentRow(0);
}

// This handler and the three after it list again with all four boxes, not just the one changed.
// They do nothing while the boxes are being filled or after a fill that failed.
void frmArchiveViewer::cb1_Click() {
  if (!FillingFilters) LoadArchiveList();
}
void frmArchiveViewer::cb2_Click() {
  if (!FillingFilters) LoadArchiveList();
}
void frmArchiveViewer::cb3_Click() {
  if (!FillingFilters) LoadArchiveList();
}
void frmArchiveViewer::cb4_Click() {
  if (!FillingFilters) LoadArchiveList();
}

void frmArchiveViewer::List1_Click() {
  const QListWidgetItem* row = List1->currentItem();
  // Clearing the list also changes the current row and calls this method with no item selected.
  if (!row) return;
  // The row's text is the only link to the item: from "1043 : Supplier" the number 1043 is taken
  // and looked up in the archive.
  const QString number = ListedItemNumber(row->text());
  // Starts empty because the open happens inside the retried block. It holds a database only once
  // OpenArchive has returned, and it is destroyed when this method ends.
  std::optional<Database> db;
  if (!RetryRead(failure::RM238, [&] { db.emplace(OpenArchive(Text2->text())); })) {
    return;  // the text shown stays
  }
  const ArchivedItemText item = ArchivedItemDetail(*db, number, State().LineNumberFormat);
  // The new text has been read completely by now, so the old text is not removed until its
  // replacement is ready.
  List2->clear();
  List2->addItems(item.lines);
  List2->scrollToTop();
  SetAttachmentPicture(item.hasAttachments);
}

// With a main window the pictures are borrowed from two of its buttons, so both windows show the
// same icons.
void frmArchiveViewer::SetAttachmentPicture(bool hasAttachments) {
  if (main_) {
    Command13->setIcon((hasAttachments ? main_->Command50 : main_->Command45)->icon());
  } else {
    Command13->setIcon(
        QIcon(hasAttachments ? QStringLiteral(":/icons/attach_some.svg") : QStringLiteral(":/icons/attach_none.svg")));
  }
  // Records the state as a value that can be read back, which an icon does not offer.
  Command13->setProperty("hasAttachments", hasAttachments);
}

// Reads the links when asked and does not rely on the button's picture, so an item without
// attachments opens an empty tree.
void frmArchiveViewer::Command13_Click() {
  const QListWidgetItem* row = List1->currentItem();
  if (!row || row->text().trimmed().isEmpty()) return;
  setCursor(Qt::WaitCursor);
  PaintPendingNow();
  std::vector<AttachmentRow> links;
  // A file that cannot be read shows an empty tree.
  TryOnce([&] { links = ReadArchivedAttachments(Text2->text(), ListedItemNumber(row->text())); });
  frmAttach window(this);
  // The window is made read-only and filled before ShowModal, since that call holds this method
  // until the window closes.
  window.SetReadOnly();
  for (const AttachmentRow& link : links) AddAttachmentNode(*window.TV1, link);
  // The wait cursor is removed first, or it would remain on this window while the modal one is
  // open.
  unsetCursor();
  PaintPendingNow();
  Ui().ShowModal(&window);
}

void frmArchiveViewer::Command20_Click() {
  const QListWidgetItem* row = List1->currentItem();
  if (!row || row->text().trimmed().isEmpty()) return;
  QString text;
  // Copies the lines as shown in List2, each closed by a line break including the last: "A" and
  // "B" become "A\r\nB\r\n".
  for (int i = 0; i < List2->count(); ++i) text += List2->item(i)->text() + QStringLiteral("\r\n");
  QGuiApplication::clipboard()->setText(text);
  MsgBox(QStringLiteral("Information has been copied to your clipboard."), MsgIcon::Information,
         QStringLiteral("Success"));
}

void frmArchiveViewer::Command19_Click() {
  // Lives on the stack for the length of the modal call and holds a reference to this viewer,
  // through which it selects rows in List1.
  frmSearchClosed window(*this, main_);
  window.lblFilter->setText(lblFilter->text());
  Ui().ShowModal(&window);
}

void frmArchiveViewer::Command2_Click() { done(QDialog::Rejected); }

// Calls a handler that ends in done() and not in reject(), so the two cannot call each other
// without end.
void frmArchiveViewer::reject() { Command2_Click(); }

}  // namespace veltrane
