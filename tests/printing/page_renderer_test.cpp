#include "printing/page_renderer.h"

#include <gtest/gtest.h>

#include "support/qstring_print.h"

using namespace veltrane;

namespace {

TEST(PageRenderer, EveryTextValueIsEscaped) {
  const struct {
    const char* value;
    const char* html;
  } cases[] = {
      {"BOLT & NUT", "BOLT &amp; NUT"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a > b", "a &gt; b"},
      {"12\" PIPE", "12&quot; PIPE"},
      {"O'NEIL PARTS", "O&#39;NEIL PARTS"},
      {"&amp;", "&amp;amp;"},                    // a value that looks escaped is still text
      {"LINE 1\r\nLINE 2", "LINE 1\r\nLINE 2"},  // breaks are the caller's choice
      {"", ""},
      {"\xC3\x9C"
       "BER \xE2\x82\xAC",
       "\xC3\x9C"
       "BER \xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    PageFields fields;
    fields.Text("_V_", QString::fromUtf8(c.value));
    EXPECT_EQ(RenderPage("<td title=\"_V_\">_V_</td>", fields),
              QString("<td title=\"%1\">%1</td>").arg(QString::fromUtf8(c.html)))
        << c.value;
    EXPECT_EQ(EscapeHtml(QString::fromUtf8(c.value)), QString::fromUtf8(c.html)) << c.value;
  }
}

TEST(PageRenderer, MarkupGoesInAsItStands) {
  PageFields fields;
  fields.Markup("_ROWS_", "<tr><td>" + EscapeHtml("A & B") + "</td></tr>").Text("_T_", "<i>");
  EXPECT_EQ(RenderPage("<table>_ROWS_</table>_T_", fields), "<table><tr><td>A &amp; B</td></tr></table>&lt;i&gt;");
}

// One pass from the start: a value is never searched for markers, every
// occurrence of a marker is filled, the longer of two markers at one place
// wins, and text without markers is left alone.
TEST(PageRenderer, FillsInOnePass) {
  PageFields fields;
  fields.Text("*$%%", "HEADING")
      .Text("////USER\\\\\\\\", "ANN *$%% _F9")
      .Text("_F9", "nine")
      .Text("_F97!", "tree")
      .Text("", "never");
  EXPECT_EQ(RenderPage("////USER\\\\\\\\|*$%%|_F97!|_F9|*$%%", fields), "ANN *$%% _F9|HEADING|tree|nine|HEADING");
  EXPECT_EQ(RenderPage("no markers here", fields), "no markers here");
  EXPECT_EQ(RenderPage("", fields), "");
  EXPECT_EQ(RenderPage("ends with *$%%", fields), "ends with HEADING");
  EXPECT_EQ(RenderPage("*$%", fields), "*$%");  // a marker cut short is text
}

TEST(PageRenderer, KeepSpacingMakesBreaksAndSpacesVisible) {
  const struct {
    const char* text;
    const char* html;
  } cases[] = {
      {"ITEM HIERARCHY", "ITEM&nbsp;HIERARCHY"},
      {"A\r\nB", "A<br>B"},
      {"\r\n\r\n", "<br><br>"},
      {"      |-- PO0000003", "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;|--&nbsp;PO0000003"},
      {"A\nB", "A\nB"},  // only CR LF is a line of the printout
      {"BOLT & NUT (1)\r\n", "BOLT&nbsp;&amp;&nbsp;NUT&nbsp;(1)<br>"},
  };
  for (const auto& c : cases) { EXPECT_EQ(HtmlKeepSpacing(EscapeHtml(c.text)), QString::fromUtf8(c.html)) << c.text; }
}

}  // namespace
