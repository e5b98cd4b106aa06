/*
 * Shows a fixed dictionary of tables and columns as a two-column list that can only be read. A
 * constant table is joined once into lines of name, tab and description. The window measures the
 * names of those lines to find where the second column starts, hands that offset to a delegate,
 * and then adds the same lines to the list. The delegate splits each line at its tab again when it
 * paints or measures, so the tab is the contract between the two halves.
 */
#include "customreports/ui/frm_schema.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/twips.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {

// "[table] - column (type and width)": the names as a query must write
// them, beside what the column holds.
struct FieldEntry {
  // Both texts are read as Latin-1 when the lines are built, so a character outside that set would
  // come out wrong. Neither may contain a tab, which separates the two.
  const char* entry;
  const char* description;
};

// The order here is the order on screen, because the list is not sorted. A new column therefore
// belongs beside the others of its table. A longer name moves the description column by itself,
// since its place is measured from these texts.
constexpr FieldEntry kEntries[] = {
    {"[assoc] - ItemNumber (T50)", "Item number"},
    {"[assoc] - Project (T40)", "Associated project"},
    {"[attach] - ItemNumber (T70)", "Item number"},
    {"[attach] - AttachTitle (T30)", "Attachment title"},
    {"[attach] - AttachPath (T255)", "Attachment path"},
    {"[attach] - AttachPic (I)", "Attachment picture"},
    {"[defglobal] - AttachTitle (T30)", "Global Attachment title"},
    {"[defglobal] - AttachPath (T255)", "Global Attachment path"},
    {"[defglobal] - AttachPic (I)", "Global Attachment picture"},
    {"[details] - LineItem (I)", "Line item number"},
    {"[details] - ItemType (T50)", "Item type"},
    {"[details] - ItemPN (T70)", "Item part number"},
    {"[details] - ItemMFGPN (T50)", "Manufacturer's part number"},
    {"[details] - Desc1 (T255)", "Description - line 1"},
    {"[details] - Desc2 (T255)", "Description - line 2"},
    {"[details] - Desc3 (T255)", "Description - line 3"},
    {"[details] - Desc4 (T255)", "Description - line 4"},
    {"[details] - Qty (T50)", "Quantity"},
    {"[details] - RQty (T50)", "Received quantity"},
    {"[details] - UOM (T50)", "Unit of measurement"},
    {"[details] - CPU (T50)", "Cost per unit"},
    {"[details] - Curr (T30)", "Currency"},
    {"[details] - CostCenter (T20)", "Cost center"},
    {"[details] - VM (T1)", "Vendor/Manufacturer Flag"},
    {"[Header] - ItemType (T50)", "Item type"},
    {"[Header] - ItemNumber (T10)", "Item number"},
    {"[Header] - Supplier (T75)", "Supplier"},
    {"[Header] - SAddress1 (T120)", "Supplier address (1)"},
    {"[Header] - SAddress2 (T120)", "Supplier address (2)"},
    {"[Header] - SCity (T50)", "Supplier city"},
    {"[Header] - SState (T50)", "Supplier state / province"},
    {"[Header] - SZip (T20)", "Supplier ZIP / postal code"},
    {"[Header] - SCountry (T50)", "Supplier country"},
    {"[Header] - STele (T30)", "Supplier telephone"},
    {"[Header] - SFax (T30)", "Supplier fax"},
    {"[Header] - SAttention (T50)", "Supplier attention"},
    {"[Header] - BillTo (T75)", "Bill To"},
    {"[Header] - BAddress1 (T120)", "Bill To address (1)"},
    {"[Header] - BAddress2 (T120)", "Bill To address (2)"},
    {"[Header] - BCity (T50)", "Bill To city"},
    {"[Header] - BState (T50)", "Bill To state / province"},
    {"[Header] - BZip (T20)", "Bill To ZIP / postal code"},
    {"[Header] - BCountry (T50)", "Bill To country"},
    {"[Header] - BTele (T30)", "Bill To telephone"},
    {"[Header] - BFax (T30)", "Bill To fax"},
    {"[Header] - BAttention (T50)", "Bill To Attention"},
    {"[Header] - ShipTo (T75)", "Ship To"},
    {"[Header] - HAddress1 (T120)", "Ship To address (1)"},
    {"[Header] - HAddress2 (T120)", "Ship To address (2)"},
    {"[Header] - HCity (T50)", "Ship To city"},
    {"[Header] - HState (T50)", "Ship To state / province"},
    {"[Header] - HZip (T20)", "Ship To ZIP / postal code"},
    {"[Header] - HCountry (T50)", "Ship To country"},
    {"[Header] - HTele (T30)", "Ship To telephone"},
    {"[Header] - HFax (T30)", "Ship To fax"},
    {"[Header] - HAttention (T50)", "Ship To Attention"},
    {"[Header] - DeliverToName (T50)", "Deliver to name"},
    {"[Header] - DeliverToTele (T20)", "Deliver to telephone"},
    {"[Header] - Status (T50)", "Status"},
    {"[Header] - ApprovalStatus (T50)", "Approval status"},
    {"[Header] - PaymentTerms (T50)", "Payment terms"},
    {"[Header] - ShippingMethod (T50)", "Shipping method"},
    {"[Header] - FOB (T50)", "Freight on board"},
    {"[Header] - Code (T50)", "Code"},
    {"[Header] - DateNeeded (T10)", "Date needed"},
    {"[Header] - Tax (T1)", "Tax indicator"},
    {"[Header] - TaxRate (T10)", "Tax rate"},
    {"[Header] - ShipSameBill (T1)", "Ship/Bill identical indicator"},
    {"[Header] - Notes1 (T80)", "Notes - line 1"},
    {"[Header] - Notes2 (T80)", "Notes - line 2"},
    {"[Header] - Notes3 (T80)", "Notes - line 3"},
    {"[Header] - Notes4 (T80)", "Notes - line 4"},
    {"[Header] - CreatedBy (T50)", "Created by"},
    {"[Header] - CreatedOn (T50)", "Creation date"},
    {"[Header] - LastUpdatedBy (T50)", "Last updated by"},
    {"[Header] - LastUpdatedOn (T50)", "Last update date"},
    {"[Header] - SubmittedBy (T50)", "Submitted by"},
    {"[Header] - SubmittedOn (T50)", "Submission date"},
    {"[Header] - ApprovedBy (T50)", "Approved by"},
    {"[Header] - ApprovedOn (T50)", "Approval date"},
    {"[Header] - OrderedBy (T50)", "Ordered by"},
    {"[Header] - OrderedOn (T50)", "Ordered on date"},
    {"[Header] - ClosedBy (T50)", "Closed by"},
    {"[Header] - ClosedOn (T50)", "Date closed"},
    {"[Header] - OrgReqNum (T10)", "Original requisition number"},
    {"[Header] - MiscCost (T25)", "Shipping Cost"},
    {"[Header] - PTY (T1)", "Priority"},
};

// Draws each entry's name in a first column and its description in a
// second one that starts at the same place on every line, whatever the
// name's width in the list's font.
class TwoColumnDelegate : public QStyledItemDelegate {
 public:
  // The list becomes the delegate's parent and so destroys it; a view does not take ownership of a
  // delegate set on it. The offset is in pixels.
  TwoColumnDelegate(QListWidget* list, int descriptionLeft)
      : QStyledItemDelegate(list), descriptionLeft_(descriptionLeft) {}
  // Works in two passes: the style first draws the item with its text emptied, which gives the
  // usual background, and the two parts are then drawn on top. If the text were left in, the style
  // would draw the whole line beneath them.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString text = plain.text;
    plain.text.clear();
    QStyle* style = plain.widget ? plain.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    // For "[assoc] - Project (T40)" and its description the tab is at index 23: left(23) gives the
    // name and mid(24) the description. Without a tab the index would be -1 and both calls would
    // return the whole text, so each line needs one.
    const int tab = int(text.indexOf('\t'));
    const QRect line = option.rect.adjusted(3, 0, 0, 0);
    // The painter is shared by the items of the list, so the font set here must not leak into the
    // next one.
    painter->save();
    painter->setFont(option.font);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text.left(tab));
    painter->drawText(line.adjusted(descriptionLeft_, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text.mid(tab + 1));
    painter->restore();
  }
  // Keeps the standard height but works out the width from the drawn columns. With an offset of
  // 300 pixels and a description 150 wide the result is 462. The extra 12 covers the inset of 3
  // used in painting and leaves 9 at the right.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data().toString();
    size.setWidth(descriptionLeft_ + option.fontMetrics.horizontalAdvance(text.mid(text.indexOf('\t') + 1)) + 12);
    return size;
  }

 private:
  // Distance from the inset left edge of a line to its description; it has to exceed the widest
  // name, or the two columns would overlap.
  int descriptionLeft_;
};

}  // namespace

// The lambda runs on the first call only, and later calls return the same list. The constructor
// relies on this to measure exactly the lines it shows.
const QStringList& ReportFieldEntries() {
  static const QStringList entries = [] {
    QStringList list;
    for (const FieldEntry& e : kEntries)
      list << QString::fromLatin1(e.entry) + '\t' + QString::fromLatin1(e.description);
    return list;
  }();
  return entries;
}

frmSchema::frmSchema(frmMain* main, QWidget* parent) : QDialog(parent) {
  auto* outer = new QVBoxLayout(this);
  DialogHead(this, main, QStringLiteral("Report Fields"), QStringLiteral("REPORT FIELDS"), outer)
      .Into(Picture3, Picture4, Picture5);

  auto* body = new QVBoxLayout();
  body->setContentsMargins(8, 4, 8, 0);
  Label2 = new QLabel(QStringLiteral("Active Database Fields:"), this);
  QFont heading(QStringLiteral("Arial"));
  heading.setPointSizeF(8.25);
  heading.setBold(true);
  Label2->setFont(heading);
  SetForeColor(Label2, QColor(0, 0, 128));
  List1 = new QListWidget(this);
  List1->setToolTip(QStringLiteral("Fields available within active database."));
  QFont arial(QStringLiteral("Arial"));
  // A fractional size needs setPointSizeF, as setPointSize takes whole points. The font must be
  // set before the names are measured below, or the column offset would be worked out for another
  // font.
  arial.setPointSizeF(8.25);
  List1->setFont(arial);
  List1->setSelectionMode(QAbstractItemView::NoSelection);
  List1->setFocusPolicy(Qt::NoFocus);
  List1->setMinimumSize(TwipsToPx(6765), TwipsToPx(5310));
  int widest = 0;
  // Finds the widest name, leaving out the tab and the description, so that one offset suits all
  // the lines.
  for (const QString& entry : ReportFieldEntries()) {
    widest = qMax(widest, List1->fontMetrics().horizontalAdvance(entry.left(entry.indexOf('\t'))));
  }
  List1->setItemDelegate(new TwoColumnDelegate(List1, widest + TwipsToPx(240)));
  body->addWidget(Label2);
  body->addWidget(List1, 1);
  outer->addLayout(body, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 4, 8, 6);
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Close report fields menu."));
  bottom->addStretch(1);
  bottom->addWidget(Command2);
  outer->addLayout(bottom);
  // Comes after the layouts, whose size hint it uses, and lets the window grow beyond the design
  // size if the contents need more. The lines can be added afterwards, because by default a list's
  // size hint does not depend on its items.
  setFixedSize(QSize(TwipsToPx(7350), TwipsToPx(7710)).expandedTo(sizeHint()));

  List1->addItems(ReportFieldEntries());
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Gives the same result code as Esc, so a caller cannot tell the two apart.
void frmSchema::Command2_Click() { done(QDialog::Rejected); }

}  // namespace veltrane
