#pragma once
// The item printout: one item (its header, addresses, lines and totals)
// filled into the item template. Everything here reads rows and builds text;
// showing and printing the page is the print window's business.
//
// Every value taken from the databases or the host goes into the page
// escaped; only the markup built here (the line table, the address blocks'
// breaks, note breaks) goes in as it stands.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace veltrane {

class Database;
class Recordset;

// The 9 company lines and the 4 support lines the host answers.
struct HostLines {
  QStringList company;  // compinfo 1..9
  QStringList support;  // tSupport 1..4
};

// Asks the host's library object for its 13 lines. Throws on failure (a
// library that refuses, a missing host database).
HostLines ReadHostLines();

// The line table that replaces "%F41*" and the sum of the line amounts.
struct LineItemsTable {
  QString html;
  double subTotal = 0;
};

// Builds the line table of the item whose Header.ID is `headerId` in
// `fontSize` points. Throws DbError on a database failure and on a line whose
// quantity or unit cost is Null (or whose received quantity is, while the
// received quantities print).
LineItemsTable BuildLineItemsTable(Database& db, const QString& headerId, int fontSize);

// The compiled address block of one party: 'S' supplier, 'B' bill-to, 'H'
// ship-to. Filled fields only, upper case, each ending in "<BR>"; the
// telephone, fax and attention lines carry their labels. Values escaped.
QString BuildAddressBlock(const Recordset& header, char party);

// The printed form of a receipt history: a dashed rule, then each receipt
// with its quantity on an indented line under it. Escaped.
QString PrintedReceiptHistory(const QString& recvHist);

// The template's lines with CR LF after each one: a line ends at CR LF or at
// a lone CR (or LF), and a last line without its end gets one.
QString TemplateLines(const QString& templateText);

// Where the item template's header image "CMP.JPG" points: asked only when
// the template names it (in any case); nullopt keeps the template's own
// image, a path replaces the name.
using HeaderImageSource = std::function<std::optional<QString>()>;

// The item page: `templateText` filled with the item `itemNumber` (trimmed,
// upper-cased) of the main database. Throws DbError when the item has no
// Header row, on a stored date that is no date, on a tax flag outside 0 to
// 255, and on any database failure.
QString FillItemTemplate(const QString& templateText, const QString& itemNumber, const HostLines& host,
                         const HeaderImageSource& headerImage);

// The item template file of the active settings: tblpntlg.htm with large
// printout fonts, else tblpnt.htm.
QString ItemTemplateName();

// The captions of the tags, in the order the reporting options list them:
// the user tag first, then "%F1*" to "%F97*", each "tag = caption".
QStringList ReplacementTagCatalogue();

}  // namespace veltrane
