/*
 * Runs the item search window, either as the first dialog or as a detached copy that stays on top.
 * A search reads its matches whole under the retry convention, then fills the sorted list and the
 * match count. A double click cuts the item number from the chosen entry and has the main window
 * bring that item up. Detaching closes the first window and creates a second one, which a static
 * QPointer tracks and which deletes itself on closing. The close button and Esc both end in
 * Command15_Click.
 */
#include "search/ui/frm_search.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "common/main_db.h"
#include "common/retry.h"
#include "common/twips.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "mainwindow/ui/main_commands.h"
#include "platform/ui/controls.h"
#include "platform/ui/sorted_list.h"
#include "search/item_search.h"

namespace veltrane {
namespace {

// QPointer turns null by itself when the window is destroyed, whether through its own deleteLater
// or along with its parent, so DetachedSearchWindow never returns a dangling pointer.
QPointer<frmSearch>& DetachedWindow() {
  static QPointer<frmSearch> window;
  return window;
}

// Lets the busy text paint before the rows are read.
void LetEventsRun() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

frmSearch* DetachedSearchWindow() { return DetachedWindow().data(); }

frmSearch::frmSearch(frmMain& main, bool detached) : QDialog(&main), main_(main), detached_(detached) {
  setWindowTitle(QStringLiteral("Search"));
  // CustomizeWindowHint with only the title hint leaves out the title bar's close button, so the
  // window is closed through Command15 or Esc.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (detached) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setFixedSize(TwipsToPx(7110), TwipsToPx(6720));
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("ITEM SEARCH"));
  outer->setContentsMargins(0, 0, 0, TwipsToPx(120));
  Picture2 = band.logo;
  Picture1 = band.title;
  Picture5 = band.fade;

  auto* body = new QVBoxLayout();
  body->setContentsMargins(TwipsToPx(240), 0, TwipsToPx(240), 0);
  Label2 = NavyCaption(this, QStringLiteral("Enter Search Word/Phrase:"));
  body->addWidget(Label2);
  auto* phraseRow = new QHBoxLayout();
  Text1 = new QLineEdit(this);
  Text1->setMaxLength(60);
  Text1->setToolTip(QStringLiteral("Enter your search word / phrase here."));
  Text1->installEventFilter(this);
  Command1 = Button(this, QString(), QStringLiteral("Click to perform search."));
  Command1->setIcon(QIcon(QStringLiteral(":/icons/cmd/search.svg")));
  Command1->setDefault(true);
  phraseRow->addWidget(Text1, 1);
  phraseRow->addWidget(Command1);
  body->addLayout(phraseRow);
  Check1 = new QCheckBox(QStringLiteral("Include closed items."), this);
  Check1->setToolTip(QStringLiteral("Search closed items."));
  body->addWidget(Check1);
  Label1 = NavyCaption(this, QStringLiteral("Items that contain your Search Word/Phrase:"));
  body->addWidget(Label1);
  List1 = new QListWidget(this);
  List1->setSortingEnabled(true);
  List1->setToolTip(QStringLiteral("Results from your search are displayed here."));
  body->addWidget(List1, 1);
  auto* countRow = new QHBoxLayout();
  Label4 = new QLabel(QStringLiteral("0 Matches"), this);
  Label4->setToolTip(QStringLiteral("Indicates the number of matches that were found from your search."));
  Picture4 = new QLabel(this);
  Picture4->setPixmap(QIcon(QStringLiteral(":/icons/cmd/search.svg")).pixmap(16, 16));
  Picture4->hide();
  Label3 = NavyCaption(this, QStringLiteral("Searching... Please wait."));
  Label3->hide();
  Command2 = Button(this, QString(), QStringLiteral("Click to detach search window."));
  Command2->setIcon(QIcon(QStringLiteral(":/icons/cmd/view_list.svg")));
  Command2->setEnabled(!detached);
  Command15 = Button(this, QString(), QStringLiteral("Click to close the search window."));
  Command15->setIcon(QIcon(QStringLiteral(":/icons/close.svg")));
  countRow->addWidget(Label4);
  countRow->addWidget(Picture4);
  countRow->addWidget(Label3);
  countRow->addStretch(1);
  countRow->addWidget(Command2);
  countRow->addWidget(Command15);
  body->addLayout(countRow);
  outer->addLayout(body, 1);

  CopyMainFade(&main, Picture5);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
}

// Returning true stops Enter here. Passed on, it would also reach the dialog, whose default button
// is Command1, and the search would run a second time.
bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text1 && event->type() == QEvent::KeyPress) {
    if (Text1_KeyPress(static_cast<QKeyEvent*>(event)->key())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool frmSearch::Text1_KeyPress(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  Command1_Click();
  return true;
}

void frmSearch::Command1_Click() {
  // Switches the busy picture and text and lets them paint at once, since the read below blocks
  // the event loop. User input is held back meanwhile, so a click or key cannot start another
  // search inside this one.
  const auto busy = [this](bool on) {
    Picture4->setVisible(on);
    Label3->setVisible(on);
    LetEventsRun();
  };
  QStringList entries;
  busy(true);
  // The body may run more than once, so each step can be repeated: the list is cleared again,
  // trimming a trimmed phrase changes nothing, and entries is replaced as a whole. Rows reach the
  // list only after a try has succeeded.
  const bool read = RetryRead(failure::RM123, [&] {
    setCursor(Qt::WaitCursor);
    List1->hide();
    List1->clear();
    Text1->setText(Text1->text().trimmed());
    Database db = OpenMainDb();
    entries = SearchItems(db, Text1->text(), Check1->isChecked());
  });
  busy(false);
  setCursor(Qt::ArrowCursor);
  if (!read) return;  // the list stays hidden until the next search
  for (const QString& entry : entries) AddSortedLine(List1, entry);
  const int n = List1->count();
  // The count is taken from the list after filling: 1 gives "1 Match.", while 0 and 5 give "0
  // Matches." and "5 Matches.".
  Label4->setText(QString::number(n) + (n == 1 ? QStringLiteral(" Match.") : QStringLiteral(" Matches.")));
  List1->show();
  Text1->setText(QStringLiteral(" "));
  Text1->setFocus();
}

void frmSearch::List1_DblClick() {
  const QListWidgetItem* item = List1->currentItem();
  const QString entry = item ? item->text().trimmed() : QString();
  if (entry.isEmpty()) return;
  // The item number is the text before the first colon: "1042: Pump: spare" gives "1042". An entry
  // without a colon is used whole.
  const QString number = entry.section(QLatin1Char(':'), 0, 0).trimmed();
  if (!main_.Picture39->isHidden()) {
    // Back from the tree to the listing, where the item is looked for.
    main_.Picture39->hide();
    main_.MF1->show();
    main_.Command53->setEnabled(true);
    main_.Command54->setEnabled(false);
  }
  BringUpListedItem(main_, number, 0, QStringLiteral("Selected Item not Visible"));
}

// Calls done directly, because reject is overridden to run Command15_Click, which would also move
// the focus to the listing. The new window is a child of the main window, not of this one, so it
// outlives this dialog. It starts empty; the phrase and results are not carried over.
void frmSearch::Command2_Click() {
  if (detached_) return;
  done(QDialog::Rejected);
  auto* window = new frmSearch(main_, true);
  CopyMainLogo(&main_, window->Picture2);
  DetachedWindow() = window;
  window->show();
}

// Must call done and not reject, since reject leads back here and would recurse without end. The
// detached window was created with new and has no other owner than its parent, so it deletes
// itself. deleteLater waits for the event loop, which keeps main_ valid for the two lines after
// it.
void frmSearch::Command15_Click() {
  done(QDialog::Rejected);
  if (detached_) deleteLater();
  main_.MF1->SetCol(0);
  main_.MF1->setFocus();
}

void frmSearch::reject() { Command15_Click(); }

}  // namespace veltrane
