#include "customreports/ui/frm_schema.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>

#include "common/twips.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {

struct FieldEntry {
  const char* entry;
  int tabs;  // so that the descriptions line up at the list's tab stops
  const char* description;
};

// "Item Number" and "Shipping Method" are the columns ItemNumber and
// ShippingMethod; the entries keep the blank the dictionary has always shown.
constexpr FieldEntry kEntries[] = {
    {"[assoc] - ItemNumber (T50)", 3, "Item number"},
    {"[assoc] - Project (T40)", 3, "Associated project"},
    {"[attach] - PartNumber (T70)", 3, "Item (part number)"},
    {"[attach] - AttachTitle (T30)", 3, "Attachment title"},
    {"[attach] - AttachPath (T255)", 3, "Attachment path"},
    {"[attach] - AttachPic (I)", 3, "Attachment picture"},
    {"[defglobal] - AttachTitle (T30)", 3, "Global Attachment title"},
    {"[defglobal] - AttachPath (T255)", 2, "Global Attachment path"},
    {"[defglobal] - AttachPic (I)", 3, "Global Attachment picture"},
    {"[details] - LineItem (I)", 3, "Line item number"},
    {"[details] - ItemType (T50)", 3, "Item type"},
    {"[details] - ItemPN (T70)", 3, "Item part number"},
    {"[details] - ItemMFGPN (T50)", 3, "Manufacturer's part number"},
    {"[details] - Desc1 (T255)", 3, "Description - line 1"},
    {"[details] - Desc2 (T255)", 3, "Description - line 2"},
    {"[details] - Desc3 (T255)", 3, "Description - line 3"},
    {"[details] - Desc4 (T255)", 3, "Description - line 4"},
    {"[details] - Qty (T50)", 4, "Quantity"},
    {"[details] - RQty (T50)", 3, "Received quantity    "},
    {"[details] - UOM (T50)", 3, "Unit of measurement"},
    {"[details] - CPU (T50)", 3, "Cost per unit"},
    {"[details] - Curr (T30)", 3, "Currency"},
    {"[details] - CostCenter (T20)", 3, "Cost center"},
    {"[details] - RQty (T50)", 3, "Received Quantity"},
    {"[details] - VM (T1)", 4, "Vendor/Manufacturer Flag"},
    {"[Header] - ItemType (T50)", 3, "Item type"},
    {"[Header] - Item Number (T10)", 3, "Item number"},
    {"[Header] - Supplier (T75)", 3, "Supplier"},
    {"[Header] - SAddress1 (T120)", 3, "Supplier address (1)"},
    {"[Header] - SAddress2 (T120)", 3, "Supplier address (2)"},
    {"[Header] - SCity (T50)", 3, "Supplier city"},
    {"[Header] - SState (T50)", 3, "Supplier state / province"},
    {"[Header] - SZip (T20)", 3, "Supplier ZIP / postal code"},
    {"[Header] - SCountry (T50)", 3, "Supplier country"},
    {"[Header] - STele (T30)", 3, "Supplier telephone"},
    {"[Header] - SFax (T30)", 3, "Supplier fax"},
    {"[Header] - SAttention (T50)", 3, "Supplier attention"},
    {"[Header] - BillTo (T75)", 3, "Bill To"},
    {"[Header] - BAddress1 (T120)", 3, "Bill To address (1)"},
    {"[Header] - BAddress2 (T120)", 3, "Bill To address (2)"},
    {"[Header] - BCity (T50)", 3, "Bill To city"},
    {"[Header] - BState (T50)", 3, "Bill To state / province"},
    {"[Header] - BZip (T20)", 3, "Bill To ZIP / postal code"},
    {"[Header] - BCountry (T50)", 3, "Bill To country"},
    {"[Header] - BTele (T30)", 3, "Bill To telephone"},
    {"[Header] - BFax (T30)", 3, "Bill To fax"},
    {"[Header] - BAttention (T50)", 3, "Bill To Attention"},
    {"[Header] - ShipTo (T75)", 3, "Ship To"},
    {"[Header] - HAddress1 (T120)", 3, "Ship To address (1)"},
    {"[Header] - HAddress2 (T120)", 3, "Ship To address (2)"},
    {"[Header] - HCity (T50)", 3, "Ship To city"},
    {"[Header] - HState (T50)", 3, "Ship To state / province"},
    {"[Header] - HZip (T20)", 3, "Ship To ZIP / postal code"},
    {"[Header] - HCountry (T50)", 3, "Ship To country"},
    {"[Header] - HTele (T30)", 3, "Ship To telephone"},
    {"[Header] - HFax (T30)", 3, "Ship To fax"},
    {"[Header] - HAttention (T50)", 3, "Ship To Attention"},
    {"[Header] - DeliverToName (T50)", 2, "Deliver to name"},
    {"[Header] - DeliverToTele (T20)", 2, "Deliver to telephone"},
    {"[Header] - Status (T50)", 3, "Status"},
    {"[Header] - ApprovalStatus (T50)", 2, "Approval status"},
    {"[Header] - PaymentTerms (T50)", 2, "Payment terms"},
    {"[Header] - Shipping Method (T50)", 2, "Shipping method"},
    {"[Header] - FOB (T50)", 3, "Freight on board"},
    {"[Header] - Code (T50)", 3, "Code"},
    {"[Header] - DateNeeded (T10)", 3, "Date needed "},
    {"[Header] - Tax (T1)", 4, "Tax indicator"},
    {"[Header] - TaxRate (T10)", 3, "Tax rate"},
    {"[Header] - ShipSameBill (T1)", 3, "Ship/Bill identical indicator"},
    {"[Header] - Notes1 (T80)", 3, "Notes - line 1"},
    {"[Header] - Notes2 (T80)", 3, "Notes - line 2"},
    {"[Header] - Notes3 (T80)", 3, "Notes - line 3"},
    {"[Header] - Notes4 (T80)", 3, "Notes - line 4"},
    {"[Header] - CreatedBy (T50)", 3, "Created by"},
    {"[Header] - CreatedOn (T50)", 3, "Creation date"},
    {"[Header] - LastUpdatedBy (T50)", 2, "Last updated by"},
    {"[Header] - LastUpdatedOn (T50)", 2, "Last update date"},
    {"[Header] - SubmittedBy (T50)", 3, "Submitted by"},
    {"[Header] - SubmittedOn (T50)", 3, "Submission date"},
    {"[Header] - ApprovedBy (T50)", 3, "Approved by"},
    {"[Header] - ApprovedOn (T50)", 3, "Approval date"},
    {"[Header] - OrderedBy (T50)", 3, "Ordered by"},
    {"[Header] - OrderedOn (T50)", 3, "Ordered on date"},
    {"[Header] - ClosedBy (T50)", 3, "Closed by"},
    {"[Header] - ClosedOn (T50)", 3, "Date closed"},
    {"[Header] - OrgReqNum (T10)", 3, "Original requisition number"},
    {"[Header] - MiscCost (T25)", 3, "Shipping Cost"},
    {"[Header] - PTY (T1)", 3, "Priority"},
};

// Draws the entries with tab stops every eight average characters, the
// stops the tab counts of the entries were chosen for, so the descriptions
// line up in a second column.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString text = plain.text;
    plain.text.clear();
    QStyle* style = plain.widget ? plain.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabStopDistance(8.0 * option.fontMetrics.averageCharWidth());
    painter->save();
    painter->setFont(option.font);
    painter->drawText(QRectF(option.rect.adjusted(3, 0, 0, 0)), text, layout);
    painter->restore();
  }
};

}  // namespace

const QStringList& ReportFieldEntries() {
  static const QStringList entries = [] {
    QStringList list;
    for (const FieldEntry& e : kEntries) {
      list << QString::fromLatin1(e.entry) + QString(e.tabs, QLatin1Char('\t')) + QString::fromLatin1(e.description);
    }
    return list;
  }();
  return entries;
}

frmSchema::frmSchema(frmMain* main, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Report Fields"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("REPORT FIELDS"));
  Picture3 = band.logo;
  Picture4 = band.title;
  Picture5 = band.fade;
  CopyMainFade(main, Picture5);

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
  arial.setPointSizeF(8.25);
  List1->setFont(arial);
  List1->setSelectionMode(QAbstractItemView::NoSelection);
  List1->setFocusPolicy(Qt::NoFocus);
  List1->setMinimumSize(TwipsToPx(6765), TwipsToPx(5310));
  List1->setItemDelegate(new TabStopDelegate(List1));
  body->addWidget(Label2);
  body->addWidget(List1, 1);
  outer->addLayout(body, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 4, 8, 6);
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Close report fields menu."));
  bottom->addStretch(1);
  bottom->addWidget(Command2);
  outer->addLayout(bottom);
  setFixedSize(QSize(TwipsToPx(7350), TwipsToPx(7710)).expandedTo(sizeHint()));

  List1->addItems(ReportFieldEntries());
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmSchema::Command2_Click() { done(QDialog::Rejected); }

}  // namespace veltrane
