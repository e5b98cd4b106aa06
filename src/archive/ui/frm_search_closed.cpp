/*
 * Searches the connected archive for a word or phrase and lists the matching items. The archive
 * path and the filter are taken from the viewer that opened the window, so the search covers the
 * same selection the viewer lists. Choosing a result looks up its number in the viewer's list and
 * selects that row there, which makes the viewer load the item's details. A line of text names the
 * filter in force, so that a narrowed search is not mistaken for a full one.
 */
#include "archive/ui/frm_search_closed.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

#include "archive/archive_search.h"
#include "archive/ui/frm_archive_viewer.h"
#include "common/retry.h"
#include "common/twips.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"
#include "platform/ui/sorted_list.h"

namespace veltrane {
// The viewer is both the Qt parent and a stored reference, so it must outlive this window.
frmSearchClosed::frmSearchClosed(frmArchiveViewer& viewer, frmMain* main) : QDialog(&viewer), viewer_(viewer) {
  setWindowTitle(QStringLiteral("Search Archive"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("ARCHIVE SEARCH"));
  Picture2 = band.logo;
  Picture1 = band.title;
  Picture5 = band.fade;
  CopyMainLogo(main, Picture2);
  CopyMainFade(main, Picture5);

  auto* body = new QVBoxLayout();
  body->setContentsMargins(TwipsToPx(120), TwipsToPx(90), TwipsToPx(120), TwipsToPx(90));
  Label2 = NavyCaption(this, QStringLiteral("Enter Search Word/Phrase:"));
  body->addWidget(Label2);
  auto* phraseRow = new QHBoxLayout();
  Text1 = new QLineEdit(this);
  Text1->setMaxLength(60);
  Text1->setToolTip(QStringLiteral("Enter your search word / phrase here."));
  Command1 = Button(this, QString(), QStringLiteral("Click to perform search."));
  Command1->setIcon(QIcon(QStringLiteral(":/icons/cmd/search.svg")));
  // As the default button it also answers Enter in the phrase box.
  Command1->setDefault(true);
  phraseRow->addWidget(Text1, 1);
  phraseRow->addWidget(Command1);
  body->addLayout(phraseRow);
  Label1 = NavyCaption(this, QStringLiteral("Items that contain your Search Word/Phrase:"));
  body->addWidget(Label1);
  List1 = new QListWidget(this);
  // The list keeps itself in sorted order, so a result's row does not tell its position in what
  // SearchArchive returned.
  List1->setSortingEnabled(true);
  List1->setToolTip(QStringLiteral("Results from your search are displayed here."));
  body->addWidget(List1, 1);
  Label4 = new QLabel(QStringLiteral("0 Matches"), this);
  Label4->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
  SetForeColor(Label4, QColor(0, 0, 0x80));
  Label4->setToolTip(QStringLiteral("Indicates the number of matches that were found from your search."));
  body->addWidget(Label4);
  // An item the viewer's filter leaves out is not searched: say so, or a
  // search that finds nothing reads as "not in the archive".
  lblScope = new QLabel(this);
  lblScope->setWordWrap(true);
  SetForeColor(lblScope, QColor(0, 0, 0x80));
  // Needs lblScope to exist and comes before the window size is worked out below, so that the text
  // counts towards the height.
  ShowScope();
  body->addWidget(lblScope);
  auto* bottom = new QHBoxLayout();
  Picture4 = new QLabel(this);
  Picture4->setPixmap(QIcon(QStringLiteral(":/icons/cmd/search.svg")).pixmap(16, 16));
  Picture4->hide();
  Label3 = new QLabel(QStringLiteral("Searching... Please wait."), this);
  QFont busy(QStringLiteral("Arial"), 8, QFont::Bold);
  busy.setItalic(true);
  Label3->setFont(busy);
  Label3->hide();
  lblFilter = new QLabel(QStringLiteral("Filter"), this);
  lblFilter->hide();
  Command15 = Button(this, QString(), QStringLiteral("Click to close the search window."));
  Command15->setIcon(QIcon(QStringLiteral(":/icons/close.svg")));
  bottom->addWidget(Picture4);
  bottom->addWidget(Label3);
  bottom->addWidget(lblFilter);
  bottom->addStretch(1);
  bottom->addWidget(Command15);
  body->addLayout(bottom);
  outer->addLayout(body, 1);
  setFixedSize(QSize(TwipsToPx(7110), TwipsToPx(6720)).expandedTo(sizeHint()));

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  // Keyboard moves arrive through this signal. The click signal above also covers a click on the
  // result that is already current.
  connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
}

// Builds the line from the viewer's captions and filter values. "Supplier:" with value X gives
// "Supplier X", and an empty value is written as "(empty)". With no restricted column the label is
// hidden.
void frmSearchClosed::ShowScope() {
  const ArchiveFilter& filter = viewer_.ListedFilter();
  // Must follow the column order of the filter values, because caption and value are paired by
  // index.
  const QLabel* captions[kArchiveFilterColumns] = {viewer_.Label4, viewer_.Label5, viewer_.Label6, viewer_.Label7};
  QStringList terms;
  for (int c = 0; c < kArchiveFilterColumns; ++c) {
    if (!filter.values[c]) continue;
    QString caption = captions[c]->text().trimmed();
    // Just a closing colon is cut, so "Org. Req. #" stays as it is.
    if (caption.endsWith(':')) caption.chop(1);
    terms << caption + " " + (filter.values[c]->isEmpty() ? QStringLiteral("(empty)") : *filter.values[c]);
  }
  lblScope->setText("Only the items the viewer's filter lists are searched: " + terms.join(QStringLiteral(", ")) + ".");
  lblScope->setHidden(terms.isEmpty());
}

void frmSearchClosed::Command1_Click() {
  ShowScope();
  const QString phrase = Text1->text().trimmed();
  // An empty phrase or an empty viewer list starts no search. The focus returns to the box and
  // earlier results stay.
  if (phrase.isEmpty() || viewer_.List1->count() == 0) {
    Text1->setFocus();
    return;
  }
  // Paints at once on each switch, since the search blocks the event loop between the two calls.
  const auto busy = [this](bool on) {
    Picture4->setVisible(on);
    Label3->setVisible(on);
    PaintPendingNow();
  };
  busy(true);
  setCursor(Qt::WaitCursor);
  QStringList entries;
  // The block may run more than once. It assigns the entries and does not append to them, so a
  // second attempt cannot double the results.
  const bool read = RetryRead(failure::RM242, [&] {
    List1->clear();
    Text1->setText(phrase);
    entries = SearchArchive(viewer_.Text2->text(), phrase, viewer_.ListedFilter());
  });
  busy(false);
  setCursor(Qt::ArrowCursor);
  // After a failure the phrase stays in the box, ready for another try.
  if (!read) return;
  for (const QString& entry : entries) AddSortedLine(List1, entry);
  const int n = List1->count();
  // One result reads "1 Match."; zero and anything above one take the plural, as in "0 Matches."
  Label4->setText(QString::number(n) + (n == 1 ? QStringLiteral(" Match.") : QStringLiteral(" Matches.")));
  // The single space is trimmed away on the next search, so pressing Enter again at once counts as
  // an empty phrase.
  Text1->setText(QStringLiteral(" "));
  Text1->setFocus();
}

// Compares item numbers and not whole row texts, so the two lists need not word their rows alike.
void frmSearchClosed::List1_Click() {
  const QListWidgetItem* chosen = List1->currentItem();
  // Emptying the result list before a search can arrive here with no current item.
  if (!chosen) return;
  const QString number = ListedItemNumber(chosen->text());
  QListWidget* listing = viewer_.List1;
  listing->hide();
  for (int i = 0; i < listing->count(); ++i) {
    if (ListedItemNumber(listing->item(i)->text()) == number) {
      listing->show();
      // Raises the viewer's row change, which loads the item there while this window stays open.
      // If the row is already current, nothing is read again.
      listing->setCurrentRow(i);
      return;
    }
  }
  // No row had the number: the viewer's list is shown again and its selection stays as it was.
  listing->show();
}

void frmSearchClosed::Command15_Click() { done(QDialog::Rejected); }

// Esc takes the same way out as the close button, which ends in done() and so does not come back
// here.
void frmSearchClosed::reject() { Command15_Click(); }

}  // namespace veltrane
