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
  QString out;
  out.reserve(templateText.size());
  qsizetype from = 0;
  while (from < templateText.size()) {
    qsizetype at = -1;
    const PageFields::Field* hit = nullptr;
    for (const PageFields::Field& f : fields.Fields()) {
      if (f.marker.isEmpty()) continue;
      const qsizetype pos = templateText.indexOf(f.marker, from);
      if (pos < 0) continue;
      if (at < 0 || pos < at || (pos == at && f.marker.size() > hit->marker.size())) {
        at = pos;
        hit = &f;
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
