/*
 * Fills a template by plain text search for markers. Callers queue pairs of marker and value in a
 * PageFields, and RenderPage copies the template to its output, putting the value wherever a
 * marker stands. Escaping happens when a field is added, so RenderPage inserts what it is given
 * untouched.
 */
#include "printing/page_renderer.h"

namespace veltrane {

QString EscapeHtml(const QString& text) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '&': out += QLatin1String("&amp;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

QString HtmlKeepSpacing(const QString& html) {
  QString out = html;
  out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
  out.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
  return out;
}

PageFields& PageFields::Text(const QString& marker, const QString& text) {
  fields_.push_back({marker, EscapeHtml(text)});
  return *this;
}

PageFields& PageFields::Markup(const QString& marker, const QString& fragment) {
  fields_.push_back({marker, fragment});
  return *this;
}

QString RenderPage(const QString& templateText, const PageFields& fields) {
  const std::vector<PageFields::Field>& all = fields.Fields();
  // Each marker's next place at or after the read position, found again only
  // once the read position has passed it: a page with many markers is read
  // through once per marker, not once per marker and hit.
  std::vector<qsizetype> next(all.size(), -1);
  // An empty marker keeps -1 and is passed over: it would match at every place with no length, and
  // the read position would not move on.
  for (size_t i = 0; i < all.size(); ++i) {
    if (!all[i].marker.isEmpty()) next[i] = templateText.indexOf(all[i].marker);
  }
  QString out;
  out.reserve(templateText.size());
  qsizetype from = 0;
  while (from < templateText.size()) {
    qsizetype at = -1;
    const PageFields::Field* hit = nullptr;
    for (size_t i = 0; i < all.size(); ++i) {
      // A place behind the read position lay inside a marker already replaced. With markers AB and
      // BC in "ABC", AB is taken at 0, reading goes on at 2, and the BC found at 1 is dropped.
      if (next[i] >= 0 && next[i] < from) next[i] = templateText.indexOf(all[i].marker, from);
      const qsizetype pos = next[i];
      if (pos < 0) continue;
      // Of two fields with the same marker, the one added first wins, since only a longer marker
      // displaces a hit at the same place.
      if (at < 0 || pos < at || (pos == at && all[i].marker.size() > hit->marker.size())) {
        at = pos;
        hit = &all[i];
      }
    }
    if (!hit) break;
    out += QStringView(templateText).mid(from, at - from);
    out += hit->html;
    from = at + hit->marker.size();
  }
  out += QStringView(templateText).mid(from);
  return out;
}

}  // namespace veltrane
