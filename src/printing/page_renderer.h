#pragma once
// Fills a page template (the HTML files of the templates folder) from named
// fields. Every value is HTML-escaped unless the caller hands over markup it
// built itself, so a supplier, a user or an item text can never inject
// markup or another field's marker into a printout, a report or a mail body.
//
//   PageFields fields;
//   fields.Text("////USER\\\\", State().UserName)
//         .Lines("_F97!", hierarchyText)
//         .Markup("_ROWS_", rowsBuiltWithEscapeHtml);
//   const QString page = RenderPage(templateText, fields);

#include <QString>
#include <vector>

namespace veltrane {

// <, >, &, " and ' as character references; everything else as it stands.
QString EscapeHtml(const QString& text);

// Markup that keeps the layout of the text in it, as the printouts of
// preformatted text want it: each CR LF a <br>, each space a &nbsp; (spaces
// inside tags too, so a caller applies it to markup without attributes).
QString HtmlKeepSpacing(const QString& html);

class PageFields {
 public:
  // Plain text, escaped.
  PageFields& Text(const QString& marker, const QString& text);
  // Markup the caller built itself, its own values already escaped; it goes
  // into the page as it stands.
  PageFields& Markup(const QString& marker, const QString& fragment);

  struct Field {
    QString marker;
    QString html;
  };
  const std::vector<Field>& Fields() const { return fields_; }

 private:
  std::vector<Field> fields_;
};

// The template with every marker replaced by its field's value, in one pass
// from the start: what a value brings in is never searched for markers. Where
// two markers start at the same place the longer one wins. Markers that are
// empty are ignored.
QString RenderPage(const QString& templateText, const PageFields& fields);

}  // namespace veltrane
