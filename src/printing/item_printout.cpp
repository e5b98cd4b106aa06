/*
 * Fills an HTML template with one stored item. FillItemTemplate reads the item's Header row, has
 * BuildLineItemsTable turn its Details rows into a table and a subtotal, works out tax and total,
 * and gathers the values under numbered tags in a PageFields for RenderPage. Small tables pair
 * tags with columns. Process state supplies formats, switches and user details, and
 * BuildLineItemsTable can also change it. A missing header row, a null in a required column or an
 * overflow ends the printout with a DbError.
 */
#include "printing/item_printout.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "common/clock.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/program_version.h"
#include "platform/host_library.h"
#include "printing/page_renderer.h"
#include "siblings/stock_locations.h"

namespace veltrane {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kAmount = QStringLiteral("#,###,##0.00");
const QString kQuantity = QStringLiteral("#,###,##0.0##");

// Cell pieces of the line table. Each cell is its column's opening, the font
// size, a font piece, the content and a closing.
const QString kFontPlain = QStringLiteral("pt'><FONT COLOR='black' FACE='Arial, Times New Roman'>");
const QString kFontItalic = QStringLiteral("pt'><FONT COLOR='black' FACE='Arial, Times New Roman'><I>");
const QString kBlankFirst =
    QStringLiteral("pt'><FONT COLOR='black' FACE='Arial, Times New Roman'>&nbsp;</FONT></SPAN></B></TD>");
// The right-aligned pieces stop before the end of the cell, because the caller adds it, together
// with the end of the row in the last column.
const QString kBlankRight =
    QStringLiteral("pt'><FONT COLOR='black' FACE='Arial, Times New Roman'>&nbsp;</FONT></SPAN></B>");
const QString kClosePlain = QStringLiteral("</FONT></SPAN></B></TD>");
const QString kCloseStarred = QStringLiteral("*</FONT></SPAN></B></TD>");
const QString kCloseRight = QStringLiteral("</FONT></SPAN></B>");
const QString kCloseItalic = QStringLiteral("</I></FONT></SPAN></B></TD>");

// Widths add up to 100%: 8, 37, 12, 11 and 16 each for columns 5 and 6. The text breaks off inside
// the style value, so a bare number and then a font piece starting with pt must follow. The
// paragraph opened in columns 3 to 6 is closed by the end of the cell.
QString Open(int column) {
  switch (column) {
    case 1: return QStringLiteral("<TD WIDTH='8%'><B><SPAN STYLE='Font-Size : ");
    case 2: return QStringLiteral("<TD WIDTH='37%'><B><SPAN STYLE='Font-Size : ");
    case 3: return QStringLiteral("<TD WIDTH='12%'><P ALIGN='RIGHT'><B><SPAN STYLE='Font-Size : ");
    case 4: return QStringLiteral("<TD WIDTH='11%'><P ALIGN='RIGHT'><B><SPAN STYLE='Font-Size : ");
    default: return QStringLiteral("<TD WIDTH='16%'><P ALIGN='RIGHT'><B><SPAN STYLE='Font-Size : ");
  }
}

// The same six columns at a fixed 4pt, whatever the font size. The widths repeat those of Open, so
// both have to change together.
const QString kSpacerRow = QStringLiteral(
    "<TR>"
    "<TD WIDTH='8%'><B><SPAN STYLE='Font-Size : 4pt'><FONT COLOR='black' FACE='Arial, Times New Roman'>&nbsp;"
    "</FONT></SPAN></B></TD>"
    "<TD WIDTH='37%'><B><SPAN STYLE='Font-Size : 4pt'><FONT COLOR='black' FACE='Arial, Times New Roman'><I>"
    "&nbsp;</I></FONT></SPAN></B></TD>"
    "<TD WIDTH='12%'><P ALIGN='RIGHT'><B><SPAN STYLE='Font-Size : 4pt'><FONT COLOR='black' FACE='Arial, Times "
    "New Roman'>&nbsp;</FONT></SPAN></B></TD>"
    "<TD WIDTH='11%'><P ALIGN='RIGHT'><B><SPAN STYLE='Font-Size : 4pt'><FONT COLOR='black' FACE='Arial, Times "
    "New Roman'>&nbsp;</FONT></SPAN></B></TD>"
    "<TD WIDTH='16%'><P ALIGN='RIGHT'><B><SPAN STYLE='Font-Size : 4pt'><FONT COLOR='black' FACE='Arial, Times "
    "New Roman'>&nbsp;</FONT></SPAN></B></TD>"
    "<TD WIDTH='16%'><P ALIGN='RIGHT'><B><SPAN STYLE='Font-Size : 4pt'><FONT COLOR='black' FACE='Arial, Times "
    "New Roman'>&nbsp;</FONT></SPAN></B></TD></TR>");

// A note row: blank number cell, the note in italics, four blank cells.
QString NoteRow(const QString& size, const QString& noteHtml) {
  // `noteHtml` goes in as it is, so callers must have escaped it already.
  QString row = QStringLiteral("<TR>");
  row += Open(1) + size + kBlankFirst;
  row += Open(2) + size + kFontItalic + noteHtml + kCloseItalic;
  for (int column = 3; column <= 6; ++column) {
    row += Open(column) + size + kBlankRight + (column == 6 ? QStringLiteral("</TD></TR>") : QStringLiteral("</TD>"));
  }
  return row;
}

// Escaped text whose line breaks become <BR> when the printouts keep them.
QString BrokenText(const QString& text) {
  // Escaping comes first; the other way round the inserted break tags would be escaped and print
  // as text. A lone line feed is not replaced.
  QString html = EscapeHtml(text);
  if (State().HtmlLineBreaks.On()) html.replace(kCrLf, QStringLiteral("<BR>"));
  return html;
}

// The general text form of a number (15 significant digits) read back, as
// amounts are added up.
double GeneralForm(double value) { return Val(QString::number(value, 'g', 15)); }

void RequireValue(const Recordset& rs, const QString& column) {
  if (rs.IsNull(column)) throw DbError(QStringLiteral("Veltrane"), 94, QStringLiteral("Invalid use of Null"));
}

// Stock places in printed form: the add-in's HTML list with its values
// escaped.
QString StockPlacesHtml(const QString& part) {
  if (GetPartStockLocations(part, false).trimmed().isEmpty()) return QString();
  const QString html = GetPartStockLocations(part, true);
  // The list is cut at its breaks so that the values can be escaped without touching the breaks,
  // which the join puts back.
  QStringList entries = html.split(QStringLiteral("<br>"));
  for (QString& entry : entries) entry = EscapeHtml(entry);
  return entries.join(QStringLiteral("<br>"));
}

QString Upper(const Recordset& rs, const QString& column) { return rs.Field(column).toUpper().trimmed(); }

// The date rule: blank stays blank; month-first systems print the stored
// text; others print the stored month-first date in the user's format.
QString PrintedDate(const Recordset& rs, const QString& column) {
  const QString stored = rs.Field(column).trimmed();
  if (stored.isEmpty()) return QString();
  // The stored text is not parsed on this path, so even an invalid date prints as it stands.
  if (State().MonthFirstDates.On()) return stored.toUpper();
  const std::optional<QDate> date = ParseStoredDate(stored);
  if (!date) throw DbError(QStringLiteral("Veltrane"), 13, QStringLiteral("Type mismatch"));
  return FormatDate(QDateTime(*date, QTime()), State().PreferredDateFormat);
}

// Only the value 1 prints YES; 2 or -1 prints NO.
QString Flag(const Recordset& rs, const QString& column) {
  return Val(rs.Field(column)) == 1 ? QStringLiteral("YES") : QStringLiteral("NO");
}

// Reduces the stored tax value to a byte: 1.4 rounds to 1, and 0.5 to 0 because halves go to the
// even number. The range is checked before the cast, since converting a double too large for
// uint8_t is undefined.
uint8_t TaxFlag(const QString& text) {
  const double rounded = RoundHalfEven(Val(text));
  if (rounded < 0 || rounded > 255) throw DbError(QStringLiteral("Veltrane"), 6, QStringLiteral("Overflow"));
  return uint8_t(rounded);
}

// Tag(4) is %F4* and Tag(41) is %F41*; the closing asterisk keeps one from being found inside the
// other. In the pattern only %1 is a place marker, as %F has no digit.
QString Tag(int n) { return QStringLiteral("%F%1*").arg(n); }

const QString kUserTag = QStringLiteral("////USER\\\\\\\\");

// These captions feed only ReplacementTagCatalogue. FillItemTemplate does not read them, so a new
// tag needs an entry here and a value there.
struct TagCaption {
  int tag;
  const char* caption;
};

// Captions of "%F1*" to "%F97*", as the reporting options list them.
constexpr TagCaption kCaptions[] = {
    {1, "Supplier"},
    {2, "Supplier Address (1)"},
    {3, "Supplier Address (2)"},
    {4, "Supplier City"},
    {5, "Supplier State / Province"},
    {6, "Supplier Zip / Postal Code"},
    {7, "Supplier Country"},
    {8, "Supplier Telephone"},
    {9, "Supplier Fax"},
    {10, "Supplier Attention"},
    {11, "Bill To"},
    {12, "Bill To Address (1)"},
    {13, "Bill To Address (2)"},
    {14, "Bill To City"},
    {15, "Bill To State / Province"},
    {16, "Bill To Zip / Postal Code"},
    {17, "Bill To Country"},
    {18, "Bill To Telephone"},
    {19, "Bill To Fax"},
    {20, "Bill To Attention"},
    {21, "Ship To"},
    {22, "Ship To Address (1)"},
    {23, "Ship To Address (2)"},
    {24, "Ship To City"},
    {25, "Ship To State / Province"},
    {26, "Ship To Zip / Postal Code"},
    {27, "Ship To Country"},
    {28, "Ship To Telephone"},
    {29, "Ship To Fax"},
    {30, "Ship To Attention"},
    {31, "Payment Terms"},
    {32, "Shipping Method"},
    {33, "Freight on Board (FOB)"},
    {34, "Code"},
    {35, "ID"},
    {36, "Deliver To Name"},
    {37, "Deliver To Telephone"},
    {38, "Date Needed"},
    {39, "Item Type"},
    {40, "Item Number"},
    {41, "Line Items (Collection)"},
    {42, "Sub-Total"},
    {43, "Tax"},
    {44, "Total"},
    {45, "Notes (1)"},
    {46, "Notes (2)"},
    {47, "Notes (3)"},
    {48, "Notes (4)"},
    {49, "Status"},
    {50, "Approval Status"},
    {51, "Taxable?"},
    {52, "Tax Rate"},
    {53, "Ship same as Bill Indicator"},
    {54, "Created By"},
    {55, "Created On"},
    {56, "Last Updated By"},
    {57, "Last Updated On"},
    {58, "Submitted By"},
    {59, "Submitted ON"},
    {60, "Approved By"},
    {61, "Approved On"},
    {62, "Closed By"},
    {63, "Closed On"},
    {64, "Original Requisition Number"},
    {65, "Your Company Name"},
    {66, "Your Company Address (1)"},
    {67, "Your Company Address (2)"},
    {68, "Your Company City"},
    {69, "Your Company State / Province"},
    {70, "Your Company Zip Code"},
    {71, "Your Company Telephone Number"},
    {72, "Your Company Fax Number"},
    {73, "Your Company Web Site Address"},
    {74, "Administrator's Name"},
    {75, "Administrator's Telephone Number"},
    {76, "Support Number"},
    {77, "Support E-Mail Address"},
    {78, "Current Date"},
    {79, "Current Time"},
    {80, "Employee Name"},
    {81, "Employee Account Name / Number"},
    {82, "Employee Title"},
    {83, "Employee Class"},
    {84, "Employee E-Mail Address"},
    {85, "Employee Work Telephone Number"},
    {86, "Employee Cellular / Pager Number"},
    {87, "Application Version"},
    {88, "Copyright"},
    {89, "Active Path"},
    {90, "Associated Project"},
    {91, "Record Count"},
    {92, "Shipping Cost"},
    {93, "Compiled Supplier Information"},
    {94, "Compiled Bill To Information"},
    {95, "Compiled Ship To Information"},
    {96, "Ordered By"},
    {97, "Ordered On"},
};

// Header columns printed as upper-case fields, by tag.
struct FieldTag {
  int tag;
  const char* column;
};
// The values pass through Upper. The address columns begin with S, B or H for supplier, bill-to
// and ship-to, as in BuildAddressBlock. Dates and notes have their own tables below, and computed
// values are set one by one in FillItemTemplate.
constexpr FieldTag kFieldTags[] = {
    {1, "Supplier"},
    {2, "SAddress1"},
    {3, "SAddress2"},
    {4, "SCity"},
    {5, "SState"},
    {6, "SZip"},
    {7, "SCountry"},
    {8, "STele"},
    {9, "SFax"},
    {10, "SAttention"},
    {11, "BillTo"},
    {12, "BAddress1"},
    {13, "BAddress2"},
    {14, "BCity"},
    {15, "BState"},
    {16, "BZip"},
    {17, "BCountry"},
    {18, "BTele"},
    {19, "BFax"},
    {20, "BAttention"},
    {21, "ShipTo"},
    {22, "HAddress1"},
    {23, "HAddress2"},
    {24, "HCity"},
    {25, "HState"},
    {26, "HZip"},
    {27, "HCountry"},
    {28, "HTele"},
    {29, "HFax"},
    {30, "HAttention"},
    {31, "PaymentTerms"},
    {32, "ShippingMethod"},
    {33, "FOB"},
    {34, "Code"},
    {35, "ID"},
    {36, "DeliverToName"},
    {37, "DeliverToTele"},
    {39, "ItemType"},
    {40, "ItemNumber"},
    {49, "Status"},
    {50, "ApprovalStatus"},
    {54, "CreatedBy"},
    {56, "LastUpdatedBy"},
    {58, "SubmittedBy"},
    {60, "ApprovedBy"},
    {62, "ClosedBy"},
    {64, "OrgReqNum"},
    {96, "OrderedBy"},
};
// Printed through PrintedDate, so with month-first dates off an unreadable value in just one of
// them stops the whole page.
constexpr FieldTag kDateTags[] = {{38, "DateNeeded"}, {55, "CreatedOn"}, {57, "LastUpdatedOn"}, {59, "SubmittedOn"},
                                  {61, "ApprovedOn"}, {63, "ClosedOn"},  {97, "OrderedOn"}};
// Notes keep their letter case and go in as markup, since BrokenText may add line breaks.
constexpr FieldTag kNoteTags[] = {{45, "Notes1"}, {46, "Notes2"}, {47, "Notes3"}, {48, "Notes4"}};

}  // namespace

HostLines ReadHostLines() {
  const ProcessState& s = State();
  platform::clsTovu lib;
  lib.BSLMS = platform::HostLibraryToken();
  lib.setDTFormat = s.PreferredDateFormat;
  lib.TovuPath(s.HostInfoPath);
  HostLines lines;
  for (int i = 1; i <= 9; ++i) lines.company << lib.compinfo(i);
  for (int i = 1; i <= 4; ++i) lines.support << lib.tSupport(i);
  return lines;
}

// Builds the table and adds up the subtotal in one pass. A Details row gives a main row, then note
// rows for descriptions, stock places, cost center and receipts where they apply, then a spacer
// row. `headerId` is the ID of the Header row, not the item number.
LineItemsTable BuildLineItemsTable(Database& db, const QString& headerId, int fontSize) {
  ProcessState& s = State();
  bool keyOk = false;
  const qint64 key = headerId.trimmed().toLongLong(&keyOk);
  if (!keyOk) throw DbError(QStringLiteral("Veltrane"), 3075, QStringLiteral("Syntax error in query expression."));
  // Without an inventory path no stock places are printed. This switches off the shared setting
  // itself, so it stays off after the call.
  if (s.InventoryDataPath.trimmed().isEmpty()) s.ShowLocations = false;

  const QString size = QString::number(fontSize);
  LineItemsTable table;
  table.html = QStringLiteral("<TABLE BORDER='0' CELLPADDING='0' CELLSPACING='0' WIDTH='") +
               EscapeHtml(s.PrintTableWidth) + QStringLiteral("'>");
  // DetailID settles the order of rows that share a LineItem.
  Recordset rs =
      db.Query(QStringLiteral("SELECT * FROM Details WHERE ReqHeaderID = ? ORDER BY LineItem, DetailID"), {key});
  while (rs.Next()) {
    RequireValue(rs, QStringLiteral("Qty"));
    RequireValue(rs, QStringLiteral("CPU"));
    const QString qty = rs.Field(QStringLiteral("Qty")).trimmed();
    const QString cpu = rs.Field(QStringLiteral("CPU")).trimmed();
    const double amount = Val(qty) * Val(cpu);
    // The product of two finite numbers can still overflow to infinity, which is reported instead
    // of printed.
    if (!std::isfinite(amount)) throw DbError(QStringLiteral("Veltrane"), 6, QStringLiteral("Overflow"));
    // Only the first 11 characters count, in upper case, so a type that goes on after INVENTORIED
    // still gets the asterisk.
    const bool inventoried = rs.Field(QStringLiteral("ItemType")).left(11) == QLatin1String("INVENTORIED");

    QString& h = table.html;
    h += QStringLiteral("<TR>");
    h += Open(1) + size + kFontPlain +
         EscapeHtml(Format(QVariant(rs.Field(QStringLiteral("LineItem")).trimmed()), s.LineNumberFormat)) +
         (inventoried ? kCloseStarred : kClosePlain);
    h += Open(2) + size + kFontPlain + EscapeHtml(rs.Field(QStringLiteral("ItemMFGPN")).trimmed()) + kClosePlain;
    h += Open(3) + size + kFontPlain + EscapeHtml(Format(QVariant(qty), kQuantity)) + kCloseRight +
         QStringLiteral("</TD>");
    h += Open(4) + size + kFontPlain + EscapeHtml(rs.Field(QStringLiteral("UOM")).trimmed()) + kCloseRight +
         QStringLiteral("</TD>");
    h += Open(5) + size + kFontPlain + EscapeHtml(Format(QVariant(cpu), kUnitCostPattern)) + kCloseRight +
         QStringLiteral("</TD>");
    h += Open(6) + size + kFontPlain + EscapeHtml(FormatNumber(GeneralForm(amount), kAmount)) + kCloseRight +
         QStringLiteral("</TD></TR>");

    for (const char* column : {"Desc1", "Desc2", "Desc3", "Desc4"}) {
      const QString text = rs.Field(QString::fromLatin1(column)).trimmed();
      if (!text.isEmpty()) h += NoteRow(size, BrokenText(text));
    }
    const QString part = rs.Field(QStringLiteral("ItemPN"));
    if (s.ShowLocations.On() && !part.trimmed().isEmpty()) {
      const QString places = StockPlacesHtml(part);
      if (!places.isEmpty()) h += NoteRow(size, places);
    }
    const QString costCentre = rs.Field(QStringLiteral("CostCenter")).trimmed();
    if (s.ShowCostCenterOnPrint.On() && !costCentre.isEmpty()) {
      h += NoteRow(size, QStringLiteral("COST CENTER: ") + EscapeHtml(costCentre));
    }
    // RQty may be null as long as received quantities are not printed; it is required only here.
    if (s.PrintReceivedQty.On()) {
      RequireValue(rs, QStringLiteral("RQty"));
      const QString received = rs.Field(QStringLiteral("RQty")).trimmed();
      const QString history = PrintedReceiptHistory(rs.Field(QStringLiteral("RecvHist")).trimmed());
      // Compared as numbers, so 5 and 5.0 are equal. With 10 ordered, both 4 and 12 received take
      // the first branch, which prints the quantity or, with itemized receipts on, the history
      // alone. When they agree, the history follows the fixed text if itemized.
      if (Val(received) != Val(qty)) {
        h += NoteRow(size, !s.PrintItemizedReceipts.On() ? QStringLiteral("Actual Quantity Received: ") +
                                                               EscapeHtml(Format(QVariant(received), kQuantity))
                                                         : history);
      } else {
        h += NoteRow(size, QStringLiteral("*** ALL ITEMS RECEIVED ***"));
        if (s.PrintItemizedReceipts.On()) h += NoteRow(size, history);
      }
    }
    h += kSpacerRow;
    // GeneralForm drops binary noise beyond 15 digits: 3 times 0.1 gives 0.30000000000000004 and
    // is added as 0.3. Amounts are not rounded to cents before adding, so three lines of 0.333
    // print 0.33 each while their subtotal of 0.999 prints 1.00.
    table.subTotal += GeneralForm(amount);
    if (!std::isfinite(table.subTotal)) throw DbError(QStringLiteral("Veltrane"), 6, QStringLiteral("Overflow"));
  }
  table.html += QStringLiteral("</TABLE>");
  return table;
}

QString PrintedReceiptHistory(const QString& recvHist) {
  // Escaping has to come before the replacements, which add markup of their own. The result is
  // finished HTML that NoteRow takes as it is. An empty history still gives the dashed line.
  QString html = EscapeHtml(recvHist);
  html.remove(QStringLiteral("received"));
  html.replace(kCrLf, QStringLiteral("<br>"));
  // QTY.3 moves to a new, indented line behind an arrow and reads QTY. 3.
  html.replace(QStringLiteral("QTY."), QStringLiteral("<br>&nbsp;&nbsp;&#10551; QTY. "));
  return QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - - - -<br>") + html;
}

// Joins the filled-in fields of one party, a line each, so blank columns leave no gap. The values
// are already escaped in the result, which is empty when all the columns are blank.
QString BuildAddressBlock(const Recordset& header, char party) {
  QString name;
  QString p;
  switch (party) {
    case 'S':
      name = QStringLiteral("Supplier");
      p = QStringLiteral("S");
      break;
    case 'B':
      name = QStringLiteral("BillTo");
      p = QStringLiteral("B");
      break;
    // Any letter other than S and B means ship-to, whose columns begin with H.
    default:
      name = QStringLiteral("ShipTo");
      p = QStringLiteral("H");
      break;
  }
  const QString lines[] = {name, p + "Address1", p + "Address2", p + "City", p + "State", p + "Zip", p + "Country"};
  QString block;
  for (const QString& column : lines) {
    const QString value = Upper(header, column);
    if (!value.isEmpty()) block += EscapeHtml(value) + QStringLiteral("<BR>");
  }
  const std::pair<QString, QString> labelled[] = {{p + "Tele", QStringLiteral("TELEPHONE: ")},
                                                  {p + "Fax", QStringLiteral("FAX: ")},
                                                  {p + "Attention", QStringLiteral("ATTENTION: ")}};
  for (const auto& [column, label] : labelled) {
    const QString value = Upper(header, column);
    if (!value.isEmpty()) block += label + EscapeHtml(value) + QStringLiteral("<BR>");
  }
  return block;
}

QString TemplateLines(const QString& templateText) {
  QString text = templateText;
  // Pairs are reduced before lone carriage returns; the other way round one CRLF would become two
  // line ends. Mixed line ends therefore all come out as CRLF, one for one, and a last line
  // without an end gets one.
  text.replace(kCrLf, QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (text.isEmpty()) return QString();
  if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
  text.replace(QLatin1Char('\n'), kCrLf);
  return text;
}

// The line table is built before the totals, because tax and total derive from its subtotal.
// Values passed to Markup have been escaped on the way; those passed to Text are plain.
QString FillItemTemplate(const QString& templateText, const QString& itemNumber, const HostLines& host,
                         const HeaderImageSource& headerImage) {
  const ProcessState& s = State();
  const QString number = itemNumber.trimmed().toUpper();
  Database db = OpenMainDb();

  // An item without an Assoc row leaves this empty, and so tag 90. The inner scope destroys the
  // recordset before the next query.
  QString project;
  {
    Recordset rs = db.Query(QStringLiteral("SELECT Project FROM Assoc WHERE ItemNumber = ? LIMIT 1"), {number});
    if (rs.Next()) project = rs.Field(0).toUpper().trimmed();
  }
  Recordset header = db.Query(QStringLiteral("SELECT * FROM Header WHERE ItemNumber = ?"), {number});
  if (!header.Next()) throw DbError(QStringLiteral("Veltrane"), 3021, QStringLiteral("No current record."));
  const QString headerId = header.Field(QStringLiteral("ID")).trimmed();
  const uint8_t taxFlag = TaxFlag(header.Field(QStringLiteral("Tax")));
  // A flag other than 1 makes the rate 0 and with it the tax, so the total below needs no check of
  // its own.
  const double taxRate = taxFlag == 1 ? Val(header.Field(QStringLiteral("TaxRate"))) : 0;

  const LineItemsTable lines = BuildLineItemsTable(db, headerId, s.PrintFontSize);
  const double subTotal = lines.subTotal;
  // The rate is a percentage: a subtotal of 200 at 7.5 gives 1500, and divided by 100 a tax of 15.
  const double tax = GeneralForm(subTotal * taxRate) / 100;
  const QString miscCost = header.Field(QStringLiteral("MiscCost"));

  PageFields fields;
  for (const FieldTag& f : kFieldTags) fields.Text(Tag(f.tag), Upper(header, QString::fromLatin1(f.column)));
  for (const FieldTag& f : kDateTags) fields.Text(Tag(f.tag), PrintedDate(header, QString::fromLatin1(f.column)));
  for (const FieldTag& f : kNoteTags) {
    fields.Markup(Tag(f.tag), BrokenText(header.Field(QString::fromLatin1(f.column)).trimmed()));
  }
  fields.Markup(Tag(41), lines.html);
  fields.Text(Tag(42), FormatNumber(subTotal, kAmount));
  fields.Text(Tag(43), taxFlag == 1 ? FormatNumber(tax, kAmount) : QStringLiteral("0.00"));
  fields.Text(Tag(92), Format(QVariant(miscCost), kAmount));
  // Adds the figures before they are rounded for print: 15 tax, 200 subtotal and a MiscCost of 5
  // print 220.00.
  fields.Text(Tag(44), FormatNumber(tax + subTotal + Val(miscCost), kAmount));
  fields.Text(Tag(51), Flag(header, QStringLiteral("Tax")));
  // The stored rate prints even for an untaxed item. It is divided by 100 because the percent
  // pattern multiplies it back: 7.5 prints 7.500%.
  fields.Text(Tag(52), FormatNumber(Val(header.Field(QStringLiteral("TaxRate"))) / 100, QStringLiteral("0.000%")));
  fields.Text(Tag(53), Flag(header, QStringLiteral("ShipSameBill")));
  // value(i) gives an empty string past the end, so a short list leaves the remaining tags blank.
  for (int i = 0; i < 9; ++i) fields.Text(Tag(65 + i), host.company.value(i));
  for (int i = 0; i < 4; ++i) fields.Text(Tag(74 + i), host.support.value(i));
  // Read once, so that date and time cannot fall on different sides of midnight.
  const QDateTime now = Now();
  fields.Text(Tag(78), FormatDate(now, s.PreferredDateFormat));
  // The C locale keeps AM and PM the same whatever the system's language.
  fields.Text(Tag(79), QLocale::c().toString(now.time(), QStringLiteral("hh:mm:ss AP")));
  fields.Text(Tag(80), s.UserName)
      .Text(Tag(81), s.UserAccount)
      .Text(Tag(82), s.UserTitle)
      .Text(Tag(83), s.UserClass)
      .Text(Tag(84), s.UserEMail)
      .Text(Tag(85), s.UserWorkPhone)
      .Text(Tag(86), s.UserCellPhone)
      .Text(Tag(87), ProgramVersion())
      .Text(Tag(88), ProgramCopyright())
      .Text(Tag(89), s.ActivePath)
      .Text(Tag(90), project);
  fields.Markup(Tag(93), BuildAddressBlock(header, 'S'))
      .Markup(Tag(94), BuildAddressBlock(header, 'B'))
      .Markup(Tag(95), BuildAddressBlock(header, 'H'));
  fields.Text(kUserTag, s.UserName.toUpper());
  // The source is called only when the template mentions the image, in any letter case. If it
  // returns nothing, no field is added for that name.
  if (templateText.toUpper().contains(QLatin1String("CMP.JPG")) && headerImage) {
    if (const std::optional<QString> own = headerImage()) fields.Text(QStringLiteral("CMP.JPG"), *own);
  }
  return RenderPage(TemplateLines(templateText), fields);
}

QString ItemTemplateName() {
  return State().LargePrintFonts.On() ? QStringLiteral("tblpntlg.htm") : QStringLiteral("tblpnt.htm");
}

QStringList ReplacementTagCatalogue() {
  // The user tag comes first, then entries such as %F1* = Supplier in the order of kCaptions.
  QStringList lines{QStringLiteral("////USER\\\\\\\\ = User Name")};
  for (const TagCaption& c : kCaptions) lines << Tag(c.tag) + QStringLiteral(" = ") + QString::fromLatin1(c.caption);
  return lines;
}

}  // namespace veltrane
