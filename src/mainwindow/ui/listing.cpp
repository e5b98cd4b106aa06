#include "mainwindow/ui/listing.h"

#include <cmath>
#include <map>
#include <vector>

#include "approval/percent_received.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/show_item.h"
#include "records/item_types.h"

namespace veltrane {
namespace {

constexpr int kItemRowTwips = 225;

struct ListingPictures {
  QIcon open, submitted, approved, ordered, complete, incomplete, cancelled;
  std::array<QIcon, 4> types;  // by type code
};

QIcon PictureOf(const QLabel* holder) { return QIcon(holder->pixmap()); }

ListingPictures PicturesOf(const frmMain& m) {
  return ListingPictures{
      PictureOf(m.picStatOpen),
      PictureOf(m.picStatSubmitted),
      PictureOf(m.picStatApproved),
      PictureOf(m.picStatOrdered),
      PictureOf(m.picStatComplete),
      PictureOf(m.picStatIncomplete),
      PictureOf(m.picStatCancelled),
      {PictureOf(m.picTypeReq), PictureOf(m.picTypePO), PictureOf(m.picTypeQuote), PictureOf(m.picTypeInvoice)}};
}

const QIcon* ApprovalPicture(const ListingPictures& p, const ListingRecord& r) {
  const QString status = r.ApprovalStatus.trimmed();
  if (status == QLatin1String("NOT APPROVED")) return &p.open;
  if (status == QLatin1String("SUBMITTED")) return &p.submitted;
  if (status == QLatin1String("APPROVED")) { return r.OrderedOn.trimmed().isEmpty() ? &p.approved : &p.ordered; }
  if (status == QLatin1String("COMPLETE")) return &p.complete;
  if (status == QLatin1String("INCOMPLETE")) return &p.incomplete;
  if (status == QLatin1String("CANCELLED")) return &p.cancelled;
  return nullptr;
}

// The listing code and picture of a stored ItemType (exact, trimmed); a type
// outside the four gets neither.
const QIcon* TypePicture(const ListingPictures& p, const QString& itemType, QString& code) {
  const QString type = itemType.trimmed();
  for (const ItemTypeInfo& t : ItemTypes()) {
    if (type == t.text) {
      code = t.listingCode;
      return &p.types[t.code];
    }
  }
  code.clear();
  return nullptr;
}

// Background of the "% RECV" cell by the whole percentage it shows.
QColor PercentColor(double v) {
  if (v > 1 && v < 80) return QColor(232, 232, 232);
  if (v >= 80 && v < 100) return QColor(233, 241, 158);
  if (v > 99 && v < 101) return QColor(99, 193, 70);
  if (v > 100) return QColor(136, 136, 229);
  return QColor(255, 255, 255);
}

void ResetListingGrid(FlexGrid* g) {
  g->SetRows(1);
  g->Clear();
  g->SetCols(6);
  g->SetFontSize(8);
  g->SetBackColorFixed(QColor(0, 0, 0));

  static const int widths[6] = {450, 550, 1080, 680, 0, 450};
  static const char* const headings[6] = {"Stat", "Type", "Item No.", "% RECV", "", "CNT"};
  for (int c = 0; c < 6; ++c) g->SetColWidth(c, widths[c]);

  // Item rows take their alignment from the column; the heading row has its own.
  g->SetColAlignment(-1, flexAlignGeneral);
  g->SetColAlignment(2, flexAlignLeftCenter);
  g->SetColAlignment(3, flexAlignCenterCenter);
  g->SetColAlignment(5, flexAlignCenterCenter);

  g->SetRow(0);
  for (int c = 0; c < 6; ++c) {
    if (c == 4) continue;
    g->SetCol(c);
    g->SetText(QString::fromLatin1(headings[c]));
    g->SetCellFontBold(true);
    if (c <= 2) {
      g->SetCellAlignment(flexAlignLeftCenter);
      g->SetCellForeColor(QColor(255, 255, 255));
    } else {
      g->SetCellAlignment(flexAlignCenterCenter);
      g->SetCellForeColor(c == 3 ? QColor(180, 230, 255) : QColor(255, 255, 0));
      g->SetCellFontSize(7);
    }
  }
}

// Texts that many rows show alike are made once and shared by those rows.
class SharedTexts {
 public:
  // The "% RECV" text and its number, worked out once per pair of sums.
  const std::pair<double, QString>& PercentOf(const ListingRecord& r) {
    const std::pair<double, double> sums(r.TotQty, r.TotRQty);
    auto it = percents_.find(sums);
    if (it != percents_.end()) return it->second;
    if (percents_.size() >= kCachedPercents) {
      scratch_ = {PercentReceived(r.TotQty, r.TotRQty), PercentReceivedText(r.TotQty, r.TotRQty)};
      return scratch_;
    }
    return percents_
        .emplace(sums, std::pair(PercentReceived(r.TotQty, r.TotRQty), PercentReceivedText(r.TotQty, r.TotRQty)))
        .first->second;
  }

  QString Count(int n) {
    if (n < 0 || n >= kCachedCounts) return QString::number(n);
    QString& text = counts_[static_cast<size_t>(n)];
    if (text.isNull()) text = QString::number(n);
    return text;
  }

 private:
  static constexpr size_t kCachedPercents = 4096;
  static constexpr int kCachedCounts = 1000;
  std::map<std::pair<double, double>, std::pair<double, QString>> percents_;
  std::pair<double, QString> scratch_;
  std::vector<QString> counts_ = std::vector<QString>(kCachedCounts);
};

struct RowLook {
  ListingPictures pictures;
  QColor black{0, 0, 0};
  QColor urgent{255, 255, 0};
  QString countFont = QStringLiteral("Tahoma");
  SharedTexts texts;
};

void FillListingRow(FlexGrid* g, int r, const ListingRecord& rec, RowLook& look) {
  g->SetRow(r);

  g->SetCol(0);
  if (const QIcon* pic = ApprovalPicture(look.pictures, rec)) {
    g->SetCellPicture(*pic);
    g->SetCellPictureAlignment(flexAlignCenterCenter);
  }

  QString code;
  g->SetCol(1);
  if (const QIcon* pic = TypePicture(look.pictures, rec.ItemType, code)) {
    g->SetCellPicture(*pic);
    g->SetCellPictureAlignment(flexAlignCenterCenter);
  }

  g->SetCol(2);
  g->SetText(rec.ItemNumber.trimmed());
  g->SetCellForeColor(look.black);
  if (rec.PTY.trimmed() == QLatin1String("1")) {
    g->SetCellBackColor(look.urgent);
    g->SetCellFontBold(true);
  }

  const auto& [percent, percentText] = look.texts.PercentOf(rec);
  g->SetCol(3);
  g->SetText(percentText);
  g->SetCellForeColor(look.black);
  g->SetCellBackColor(PercentColor(percent));

  g->SetTextMatrix(r, 4, code);

  g->SetCol(5);
  g->SetText(look.texts.Count(rec.LineCount));
  g->SetCellForeColor(look.black);
  g->SetCellFontName(look.countFont);
}

void FillListingRows(frmMain& m, const std::vector<ListingRecord>& rows) {
  FlexGrid* g = m.MF1;
  RowLook look;
  look.pictures = PicturesOf(m);
  if (!rows.empty()) {
    // New rows take the default height, which is far cheaper than sizing
    // each row; the heading row is sized on its own so its overlay follows.
    g->SetDefaultRowHeight(kItemRowTwips);
    g->SetRowHeight(0, kItemRowTwips);
  }
  g->SetRows(1 + static_cast<int>(rows.size()));

  int r = 0;
  for (const ListingRecord& rec : rows) FillListingRow(g, ++r, rec, look);
}

}  // namespace

ListingFilters ListingFiltersOf(const frmMain& m) {
  ListingFilters f;
  f.itemStatus = m.cboReqStatus->currentText();
  f.approvalStatus = m.cboStatus->currentText();
  f.project = m.lblFilter->text();
  f.supplier = m.lblFilter2->text();
  return f;
}

void LoadListing(frmMain& m) {
  FlexGrid* g = m.MF1;
  bool filled = false;
  const bool read = RetryRead(failure::RM180, [&] {
    g->SetRedraw(false);
    const bool descending = State().SortDescending.On();
    g->hide();
    try {
      if (m.cboReqStatus->currentText().trimmed().isEmpty() || m.cboStatus->currentText().trimmed().isEmpty()) {
        // No query runs and the rows stay as they were; the grid is shown
        // again rather than left hidden.
        g->SetRedraw(true);
        g->show();
        return;
      }
      ResetListingGrid(g);
      std::vector<ListingRecord> rows;
      {
        Database db = OpenMainDb();
        rows = ReadListing(db, ListingFiltersOf(m), descending);
      }
      FillListingRows(m, rows);
      filled = true;
    } catch (...) {
      g->SetRedraw(true);
      g->show();
      throw;
    }
  });
  if (!read) {
    m.SetDataUnread(true);
    return;
  }
  if (!filled) return;
  // The commands come back before the display of the first item decides
  // those that depend on it.
  m.SetDataUnread(false);
  UpdateListingPanes(m);
}

void UpdateListingPanes(frmMain& m) {
  const int items = std::max(m.MF1->Rows() - 1, 0);
  m.lblCount->setText(QString::number(items));
  if (m.lblCount->text() != QLatin1String("0")) {
    m.picHeaderFrame->show();
    m.VScroll1->show();
    m.picBotFrame->show();
    m.picSizer->show();
    m.picNoItems->hide();
  } else {
    m.ClearItemPane();
  }
  m.MF1->SetRedraw(true);
  m.MF1_Click();
  ShowItem(m, m.lblNumber->text());
  if (m.Picture7->isVisible()) m.Picture7->hide();
  // The tree pane covers the listing while it is shown.
  m.MF1->setVisible(m.Picture39->isHidden());
}

int AppendListingRow(frmMain& m, const ListingRecord& record) {
  FlexGrid* g = m.MF1;
  RowLook look;
  look.pictures = PicturesOf(m);
  const int row = g->Rows();
  g->SetRows(row + 1);
  g->SetRowHeight(row, kItemRowTwips);
  FillListingRow(g, row, record, look);
  return row;
}

void LoadStatusFilters(frmMain& m) {
  const auto fill = [](QComboBox* box, const QStringList& entries, const QString& selected) {
    box->clear();
    box->addItems(entries);
    box->model()->sort(0);  // the boxes keep their entries sorted
    box->setCurrentIndex(box->findText(selected, Qt::MatchExactly));
  };
  fill(m.cboReqStatus, {"ALL", "OPEN", "CLOSED"}, State().DefaultStatusFilter);
  fill(m.cboStatus, {"ALL", "NOT APPROVED", "APPROVED", "CANCELLED", "COMPLETE", "INCOMPLETE", "SUBMITTED"},
       State().DefaultApprovalFilter);
}

void RefreshListRow(frmMain& m, int16_t row) {
  FlexGrid* g = m.MF1;
  if (row <= 0 || row >= g->Rows()) return;
  g->SetRow(0);
  g->SetRow(row);
  m.MF1_Click();
  g->SetTextMatrix(row, 3, GetPercentReceived(g->TextMatrix(row, 2)));
  g->SetCol(0);
  g->SetRow(row);
  g->setFocus();
}

void SetLineItemGrid(frmMain& m) {
  FlexGrid* g = m.grdLineItems;
  g->Clear();
  m.lineItemParts.clear();
  g->SetRows(1);
  g->SetCols(6);
  static const char* const headings[6] = {"LINE #", "ITEM(S)", "QTY", "UOM", "COST / UNIT", "EXT. COST"};
  g->SetRow(0);
  for (int c = 0; c < 6; ++c) {
    g->SetCol(c);
    g->SetText(QString::fromLatin1(headings[c]));
    g->SetCellForeColor(QColor(255, 255, 255));
    if (c >= 4) g->SetCellAlignment(flexAlignRightCenter);
  }
  g->SetColWidth(0, 600);
  g->SetColWidth(2, 700);
  g->SetColWidth(3, 800);
  g->SetColWidth(4, 1100);
  g->SetColWidth(5, 1100);
  const int others = g->ColWidth(0) + g->ColWidth(2) + g->ColWidth(3) + g->ColWidth(4) + g->ColWidth(5);
  const double rest = std::nearbyint(double(PxToTwips(m.picBotFrame->width())) - others - 320);
  // A pane too narrow for the other columns leaves column 1 as it was
  // rather than giving it a width below zero.
  if (rest >= 0) g->SetColWidth(1, static_cast<int>(rest));
}

}  // namespace veltrane
