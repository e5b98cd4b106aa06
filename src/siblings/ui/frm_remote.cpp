/*
 * Shows the requisitions and orders associated with a part, an equipment record or a company, with
 * the header values and line items of the selected one. One shared window is created on demand and
 * forgotten when it closes. ShowAssociatedDocuments fills its list from outside and stores the
 * request in hidden labels, from which the switch between open and closed items sends the same
 * request again. Selecting a row takes the document number from the row's text, and the header and
 * the line items are then read separately by that number.
 */
#include "siblings/ui/frm_remote.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frm_data_zoom.h"
#include "siblings/associated_documents.h"
#include "siblings/ui/associated_view.h"

namespace veltrane {
namespace {

// The guarded pointer turns null by itself when the window is destroyed in some other way, so the
// test in RemoteWindow never sees a dangling address.
QPointer<frmRemote>& Loaded() {
  static QPointer<frmRemote> window;
  return window;
}

QLabel* Caption(QWidget* parent, const QString& text, int left, int top, int width = 1740) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(255));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QLabel* Value(QWidget* parent, int left, int top, int width) {
  auto* label = new QLabel(parent);
  label->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(255));
  label->setTextFormat(Qt::PlainText);  // "&" is a plain character
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setAutoFillBackground(true);
  label->setStyleSheet(QStringLiteral("background: white;"));
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

// A stored month-first date shown in the request's date format; month-first
// formats show the stored text. An empty date stays empty and a text that is
// no date is shown as it is.
QString RequestDate(const QString& stored, const QString& dateFormat) {
  // Upper-casing lets "mm/dd/yyyy" and "MM/DD/YYYY" take the same path. With "dd/mm/yyyy" a stored
  // "03/04/2024" is 4 March and comes out as "04/03/2024". A blank format falls back to the
  // system's short date.
  const QString format = dateFormat.trimmed().toUpper();
  if (format.startsWith(QLatin1String("MM"))) return stored;
  const std::optional<QDate> date = ParseStoredDate(stored.trimmed());
  if (!date) return stored;
  if (format.isEmpty()) return QLocale::system().toString(*date, QLocale::ShortFormat);
  return FormatDate(QDateTime(*date, QTime(0, 0)), format);
}

}  // namespace

// Null when no window is loaded; unlike RemoteWindow, it creates none.
frmRemote* LoadedRemoteWindow() { return Loaded().data(); }

// The window has no parent, so it lives until it is closed or unloaded. Fetch the reference anew
// for each use instead of storing it, since closing the window ends it.
frmRemote& RemoteWindow() {
  if (!Loaded()) Loaded() = new frmRemote();
  return *Loaded();
}

// Destroys the window at once and does not emit unloaded(), unlike closing it through
// Command2_Click. Deleting a null pointer does nothing, so a call without a window is harmless.
void UnloadRemoteWindow() {
  delete Loaded().data();
  Loaded() = nullptr;
}

frmRemote::frmRemote(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Associated Purchase Requisitions / Orders"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(13485), TwipsToPx(8640));
  setModal(false);

  auto* band = new ShapeFrame(this);
  band->SetBackColor(QColor(0, 0, 128));
  band->setGeometry(0, 0, width(), TwipsToPx(735));
  auto* logo = new QLabel(band);
  logo->setPixmap(QPixmap(QStringLiteral(":/icons/logo.svg")));
  logo->setScaledContents(true);
  logo->setGeometry(TwipsToPx(120), TwipsToPx(90), TwipsToPx(555), TwipsToPx(555));
  label1 = new QLabel(QStringLiteral("Associated items for : "), band);
  label1->setTextFormat(Qt::PlainText);
  label1->setGeometry(TwipsToPx(840), TwipsToPx(210), TwipsToPx(12000), TwipsToPx(330));
  QFont bold = label1->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() + 2);
  label1->setFont(bold);
  SetForeColor(label1, Qt::white);
  picFade = new QLabel(this);
  picFade->setPixmap(QPixmap(QStringLiteral(":/icons/fade.svg")));
  picFade->setScaledContents(true);
  picFade->setGeometry(0, TwipsToPx(735), width(), TwipsToPx(120));

  Label2 = new QLabel(QStringLiteral("Requisitions / Purchase Orders:"), this);
  Label2->setGeometry(TwipsToPx(120), TwipsToPx(960), TwipsToPx(3360), TwipsToPx(255));
  List1 = new QListWidget(this);
  // Rows stand in text order whatever order they are added in, so row 0, which Form_Activate
  // selects, is the first by text.
  List1->setSortingEnabled(true);
  List1->setToolTip(QStringLiteral("Item listing."));
  List1->setGeometry(TwipsToPx(120), TwipsToPx(1230), TwipsToPx(3360), TwipsToPx(6360));
  lblCount = new QLabel(QStringLiteral("0"), this);
  lblCount->setToolTip(QStringLiteral("Item count."));
  lblCount->setGeometry(TwipsToPx(120), TwipsToPx(7680), TwipsToPx(1200), TwipsToPx(255));
  Label33 = new QLabel(QStringLiteral(" OPEN ITEMS "), this);
  Label33->setStyleSheet(QStringLiteral("background: blue; color: white; font-weight: bold;"));
  Label33->setGeometry(TwipsToPx(1440), TwipsToPx(7680), TwipsToPx(1800), TwipsToPx(255));
  Command3 = Button(this, QString(), QStringLiteral("View closed items."));
  Command3->setIcon(QIcon(QStringLiteral(":/icons/lock_closed.svg")));
  Command3->setGeometry(TwipsToPx(120), TwipsToPx(8040), TwipsToPx(495), TwipsToPx(435));
  Command1 = Button(this, QString(), QStringLiteral("View open items."));
  Command1->setIcon(QIcon(QStringLiteral(":/icons/lock_open.svg")));
  // Both buttons share one spot; ShowListMode keeps exactly one of them visible.
  Command1->setGeometry(Command3->geometry());
  Command1->hide();
  Command2 = Button(this, QString(), QStringLiteral("Close window."));
  Command2->setIcon(QIcon(QStringLiteral(":/icons/close.svg")));
  Command2->setGeometry(TwipsToPx(12840), TwipsToPx(8040), TwipsToPx(495), TwipsToPx(435));

  Label3 = new QLabel(QStringLiteral("Details:"), this);
  Label3->setGeometry(TwipsToPx(3600), TwipsToPx(960), TwipsToPx(3000), TwipsToPx(255));
  auto* Picture1 = new ShapeFrame(this);
  Picture1->SetBackColor(QColor(236, 236, 236));
  Picture1->setGeometry(TwipsToPx(3600), TwipsToPx(1230), TwipsToPx(9765), TwipsToPx(2280));
  // Each entry holds the address of a label member, and the loop below stores the created label
  // through it. The value labels are therefore not set before that loop has run.
  struct Placed {
    const char* caption;
    QLabel** value;
    int column, row;
  };
  const Placed placed[] = {
      {"Item:", &Label16, 0, 0},
      {"Supplier:", &Label17, 0, 1},
      {"Payment Terms:", &Label18, 0, 2},
      {"Shipping Method:", &Label19, 0, 3},
      {"Freight on Board:", &Label20, 0, 4},
      {"Code:", &Label26, 0, 5},
      {"Status:", &Label21, 1, 0},
      {"Approval Status:", &Label22, 1, 1},
      {"Created by:", &Label23, 1, 2},
      {"Created on:", &Label24, 1, 3},
      {"Date Needed:", &Label25, 1, 4},
      {"Date Ordered:", &Label35, 1, 5},
  };
  // Positions are in twips inside the panel. "Date Ordered:" in column 1, row 5 gets left 4710 and
  // top 90 + 5 * 345 = 1815; its value starts at 6510 and ends at 9330, within the panel's 9765.
  for (const Placed& p : placed) {
    const int left = p.column == 0 ? 30 : 4710;
    const int top = 90 + p.row * 345;
    Caption(Picture1, QString::fromLatin1(p.caption), left, top);
    *p.value = Value(Picture1, left + 1800, top, 2820);
  }
  // The filter makes a click open the zoom window; the order date is left out.
  for (QLabel* label : ValueLabels()) {
    if (label != Label35) label->installEventFilter(this);
  }
  lblSysGen = new QLabel(QStringLiteral(" System Generated"), this);
  lblSysGen->setStyleSheet(QStringLiteral("background: #8b0000; color: white; font-weight: bold;"));
  lblSysGen->setGeometry(TwipsToPx(11535), TwipsToPx(960), TwipsToPx(1800), TwipsToPx(255));
  lblSysGen->hide();

  Label15 = new QLabel(QStringLiteral("Line Items:"), this);
  Label15->setGeometry(TwipsToPx(3600), TwipsToPx(3630), TwipsToPx(3000), TwipsToPx(255));
  grdReceive = new FlexGrid(this);
  // The columns' widths add up to the grid's, with room for its scroll bar.
  grdReceive->setGeometry(TwipsToPx(3600), TwipsToPx(3900), TwipsToPx(9765), TwipsToPx(3990));
  grdReceive->setFont(QFont(QStringLiteral("Tahoma"), 8));

  // These hold the current request: Label28 the key, Label27 the supplier, Label29 and Label30 the
  // employee's name and role, Label31 the date format, Label32 the kind. Toggle reads them all
  // back, and FillValues takes the date format from here.
  Label28 = HiddenLabel(this);
  Label27 = HiddenLabel(this);
  Label29 = HiddenLabel(this);
  Label30 = HiddenLabel(this);
  Label31 = HiddenLabel(this);
  Label32 = HiddenLabel(this);

  // This signal also fires for keyboard moves and for changes made by code, such as clearing the
  // list; List1_Click ignores the case where no item is current.
  connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

  ShowItemLines();
}

std::array<QLabel*, 12> frmRemote::ValueLabels() const {
  return {Label16, Label17, Label18, Label19, Label20, Label26, Label21, Label22, Label23, Label24, Label25, Label35};
}

void frmRemote::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The event comes on losing activation as well, hence the second test. Each return to the window
  // runs Form_Activate, which selects the first row again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

// Consumes the release of any mouse button on a filtered label, so the label itself does not see
// it.
bool frmRemote::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (auto* label = qobject_cast<QLabel*>(watched)) {
      ValueLabel_Click(label);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// QDialog calls this for Escape and for a close request. Its own version would only hide the
// window, leaving the shared pointer set and unloaded() not emitted.
void frmRemote::reject() { Command2_Click(); }

void frmRemote::Form_Activate() {
  lblCount->setText(QString::number(List1->count()));
  List1->setFocus();
  if (List1->count() == 0) return;
  const bool alreadyFirst = List1->currentRow() == 0;
  List1->setCurrentRow(0);
  // Selecting the row that is already current raises no change: show it anyway.
  if (alreadyFirst) List1_Click();
}

// The empty text for no current row is what stops ShowItemLines after the headings.
QString frmRemote::SelectedNumber() const {
  const QListWidgetItem* item = List1->currentItem();
  return item ? AssociatedRowNumber(item->text()) : QString();
}

void frmRemote::List1_Click() {
  const QListWidgetItem* item = List1->currentItem();
  if (!item || item->text().trimmed().isEmpty()) return;
  FillValues(SelectedNumber());
  ShowItemLines();
}

void frmRemote::FillValues(const QString& number) {
  const bool read = TryOnce([&] {
    Database db = OpenMainDb();
    // Should several headers carry the number, the one with the lowest ID is shown, since only the
    // first row is read.
    Recordset rs = db.Query("SELECT * FROM Header WHERE ItemNumber = ? ORDER BY ID", {number});
    if (!rs.Next()) return;
    const char* fields[] = {"ItemNumber", "Supplier", "PaymentTerms",   "ShippingMethod", "FOB",
                            "Code",       "Status",   "ApprovalStatus", "CreatedBy"};
    // Paired with the field names by index: both arrays and the loop bound must change together.
    QLabel* labels[] = {Label16, Label17, Label18, Label19, Label20, Label26, Label21, Label22, Label23};
    for (int i = 0; i < 9; ++i) labels[i]->setText(rs.Field(fields[i]).trimmed().toUpper());
    Label35->setText(rs.Field("OrderedOn").trimmed().toUpper());
    // Relies on the loop above having put the creator into Label23, trimmed and upper-cased. The
    // mark is not shown to a user who is SYSTEM.
    lblSysGen->setVisible(Label23->text() == QLatin1String("SYSTEM") &&
                          State().UserName.trimmed().toUpper() != QLatin1String("SYSTEM"));
    Label24->setText(RequestDate(rs.Field("CreatedOn").trimmed().toUpper(), Label31->text()));
    Label25->setText(RequestDate(rs.Field("DateNeeded").trimmed().toUpper(), Label31->text()));
  });
  if (!read) ReportFailure(failure::RM145, kRetrieveFailed);
}

void frmRemote::ShowItemLines() {
  FlexGrid& g = *grdReceive;
  // Hidden while it is rebuilt, so the half-filled grid is not painted.
  g.hide();
  g.Clear();
  g.SetCols(5);
  // Cutting the grid back to the heading row drops the earlier document's lines; AddItem then
  // appends below it.
  g.SetRows(1);
  g.SetFixedRows(1);
  g.SetFixedCols(0);
  const struct {
    const char* heading;
    int width;
    int align;
  } columns[] = {{"Line #", 630, flexAlignLeftCenter},
                 {"Item(s)", 5475, flexAlignLeftCenter},
                 {"UOM", 1050, flexAlignLeftCenter},
                 {"Ordered Qty.", 1200, flexAlignRightCenter},
                 {"Received Qty.", 1305, flexAlignRightCenter}};
  for (int c = 0; c < 5; ++c) {
    g.SetColWidth(c, columns[c].width);
    g.SetColAlignment(c, columns[c].align);
    g.SetFixedAlignment(c, columns[c].align);
    // Text and bold apply to the current cell, so row and column must be set first.
    g.SetRow(0);
    g.SetCol(c);
    g.SetText(QString::fromLatin1(columns[c].heading));
    g.SetCellFontBold(true);
  }
  g.SetRow(0);
  g.SetCol(0);
  const QString number = SelectedNumber();
  // With nothing selected the grid stays hidden.
  if (number.isEmpty()) return;
  const bool read = TryOnce([&] {
    Database db = OpenMainDb();
    Recordset rs = db.Query(
        "SELECT d.* FROM Details d, Header h WHERE d.ReqHeaderID = h.ID AND h.ItemNumber = ? ORDER BY d.LineItem",
        {number});
    while (rs.Next()) {
      const QString pn = rs.Field("ItemPN").trimmed();
      const QString mfg = rs.Field("ItemMFGPN").trimmed();
      const QString qty = rs.Field("Qty").trimmed(), received = rs.Field("RQty").trimmed();
      // The cells of a row are joined by tabs. Part "100" with maker number "AB-1" shows as "AB-1
      // (100)", and without a part number just "AB-1". A quantity "2.50" shows as "2.5", while an
      // empty one stays blank instead of being formatted as a number.
      g.AddItem(QStringList{Format(rs.Field("LineItem"), State().LineNumberFormat),
                            pn.isEmpty() ? mfg : mfg + " (" + pn + ")", rs.Field("UOM").trimmed(),
                            qty.isEmpty() ? qty : Format(qty, "0.0###"),
                            received.isEmpty() ? received : Format(received, "0.0###")}
                    .join('\t'));
    }
  });
  // Runs after a failed read too, so the grid is visible again before the failure is reported.
  g.SetCol(0);
  g.show();
  if (!read) ReportFailure(failure::RM144, kRetrieveFailed);
}

void frmRemote::ClearDetails() {
  for (QLabel* label : ValueLabels()) label->clear();
  lblSysGen->hide();
}

// Sends the stored request again with the other mode. The texts are copied out first because
// ShowAssociatedDocuments takes them by reference and writes them back into the same labels.
void frmRemote::Toggle(bool closed) {
  ClearDetails();
  QString key = Label28->text(), supplier = Label27->text(), name = Label29->text(), role = Label30->text(),
          format = Label31->text();
  ShowAssociatedDocuments(key, supplier, name, role, format, static_cast<int>(Val(Label32->text())), closed ? 1 : 0);
  // Dropping the selection makes the later move to row 0 a real change, which loads the details.
  // List1_Click does nothing without a current item, so the grid has to be emptied by a direct
  // call.
  List1->setCurrentRow(-1);
  ShowItemLines();
  lblCount->setText(QString::number(List1->count()));
  ShowListMode(closed);
  Form_Activate();
}

void frmRemote::ShowListMode(bool closed) {
  Label33->setText(closed ? QStringLiteral(" CLOSED ITEMS ") : QStringLiteral(" OPEN ITEMS "));
  Command3->setVisible(!closed);
  Command1->setVisible(closed);
}

void frmRemote::Command3_Click() { Toggle(true); }
void frmRemote::Command1_Click() { Toggle(false); }

// The order matters: listeners of unloaded() run while the window still exists, and the shared
// pointer is cleared at once so that RemoteWindow makes a new window instead of returning one
// awaiting deletion. Deletion is deferred because this runs inside the click signal of the
// window's own button.
void frmRemote::Command2_Click() {
  hide();
  emit unloaded();
  if (Loaded() == this) Loaded() = nullptr;
  deleteLater();
}

// The zoom window gets a copy of the text, and nothing typed there is read back into the label.
void frmRemote::ValueLabel_Click(QLabel* label) {
  frmDataZoom zoom(this);
  zoom.Text1->setPlainText(label->text());
  Ui().ShowModal(&zoom);
}

}  // namespace veltrane
