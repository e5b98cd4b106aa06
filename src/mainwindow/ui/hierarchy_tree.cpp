#include "mainwindow/ui/hierarchy_tree.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QStringBuilder>
#include <QTextStream>
#include <charconv>

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/program_version.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "mainwindow/hierarchy.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "printing/page_renderer.h"
#include "printing/print_files.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/frm_rep_hdr.h"

namespace veltrane {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kGroupPrefix = QStringLiteral("\r\n[]-- ");
const QString kIndentStep = QStringLiteral("      ");  // six spaces per level

void AppendChildren(TreeNode* node) {
  HierarchyState& h = Hierarchy();
  TreeNode* child = node->Child() ? node->Child()->FirstSibling() : nullptr;
  const int count = node->Children();
  for (int i = 1; i <= count && child; ++i) {
    h.HierarchyIndent += kIndentStep;
    h.HierarchyLinePrefix = child->Children() == 0 ? QStringLiteral("|-- ") : kGroupPrefix;
    h.HierarchyText += h.HierarchyIndent + h.HierarchyLinePrefix + child->Text() + kCrLf;
    if (child->Children() > 0) {
      AppendChildren(child);
    } else {
      h.HierarchyIndent.chop(kIndentStep.size());
      h.HierarchyLinePrefix = kGroupPrefix;
    }
    if (i < count) child = child->Next();
  }
  h.HierarchyIndent.clear();
}

QString SortHeading(const frmMain& m) { return QStringLiteral("ITEM HIERARCHY ") + m.cboSortType->currentText(); }

}  // namespace

HierarchyState& Hierarchy() {
  static HierarchyState state;
  return state;
}

void LoadHierarchyTree(frmMain& m) {
  TreeView* tv = m.TV1;
  HierarchyState& h = Hierarchy();
  RetryRead(failure::RM199, [&] {
    tv->hide();
    QCoreApplication::processEvents();
    tv->Clear();
    h.HierarchyNodeCount = 0;
    // Group nodes by caption (exact, case-sensitive), in order of creation;
    // the caption's node key, made once per group.
    QHash<QString, QString> groupKeys;

    std::vector<HierarchyRow> rows;
    const Grouping* grouping = FindGrouping(m.cboSortType->currentText());
    {
      Database db = OpenMainDb();
      rows = ReadHierarchyRows(db, ListingFiltersOf(m), grouping);
    }
    {
      // The whole tree joins the view in one change when the batch ends.
      TreeView::Batch batch(*tv);
      tv->Reserve(static_cast<int>(rows.size()));
      const QString unknown = QStringLiteral("(UNKNOWN)");
      QString runValue, runKey;
      bool inRun = false;
      std::vector<TreeNode*> groups;  // the nodes with children, in the order made
      for (const HierarchyRow& row : rows) {
        // Each text is built in one piece: a tree of many items makes many.
        const QString text = row.ItemType.trimmed() % u' ' % row.ItemNumber.trimmed();
        char id[24];
        const char* idEnd = std::to_chars(id, id + sizeof id, row.ID).ptr;
        const QString key = text % u" (" % QLatin1StringView(id, idEnd - id) % u')';
        // Rows come in runs of one group value: the run's group is found once.
        if (!inRun || row.GroupValue != runValue) {
          // A grouping text outside the 18 puts every item in one unknown group.
          const QString caption = grouping ? GroupCaption(*grouping, row.GroupValue) : unknown;
          auto group = groupKeys.constFind(caption);
          if (group == groupKeys.constEnd()) {
            group = groupKeys.insert(caption, u'x' % caption);
            groups.push_back(
                tv->Add(QString(), tvwLast, *group, caption, grouping ? GroupPicture(*grouping, caption) : QString()));
          }
          runValue = row.GroupValue;
          runKey = *group;
          inRun = true;
        }
        tv->Add(runKey, tvwChild, key, text, ItemNodePicture(row.ItemType, row.Status, row.PTY));
        h.HierarchyNodeCount += 1;
      }
      // Only group nodes have children: they alone are visited, not every
      // item node of a large tree.
      for (TreeNode* node : groups) { node->SetText(node->Text() + " (" + QString::number(node->Children()) + ")"); }
    }
    tv->show();
  });
}

void CopyHierarchy(frmMain& m, uint8_t showMessage) {
  HierarchyState& h = Hierarchy();
  TreeNode* first = m.TV1->Node(1) ? m.TV1->Node(1)->FirstSibling() : nullptr;
  h.HierarchyLinePrefix = kGroupPrefix;
  h.HierarchyText = SortHeading(m) + kCrLf;
  // An empty tree gives the heading line alone.
  if (first) {
    TreeNode* current = first;
    h.HierarchyText += kGroupPrefix + current->Text() + kCrLf;
    if (current->Children() > 0 && current->Expanded()) AppendChildren(current);
    TreeNode* last = first->LastSibling();
    while (current != last) {
      TreeNode* next = current->Next();
      if (!next) break;
      h.HierarchyText += h.HierarchyLinePrefix + next->Text() + kCrLf;
      if (next->Children() > 0 && next->Expanded()) {
        h.HierarchyLinePrefix = kGroupPrefix;
        AppendChildren(next);
      }
      h.HierarchyLinePrefix = kGroupPrefix;
      current = next;
    }
  }
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(h.HierarchyText);
  if (showMessage == 1) ConfirmSuccess(QStringLiteral("Hierarchy structure has been copied to your clipboard."));
}

void AppendHierarchyNodes(frmMain& m, int index) {
  if (TreeNode* node = m.TV1->Node(index)) AppendChildren(node);
}

void PrintHierarchy(frmMain& m) {
  QFile tpl(TemplatePath(QStringLiteral("hrpnt.htm")));
  QFile page(PrintPagePath(QStringLiteral("hrtmp.htm")));
  const auto fail = [&](const QFile& file) {
    State().LastDbError = file.fileName() + ": " + QString::number(int(file.error())) + ": " + file.errorString();
    m.SetMousePointer(Qt::ArrowCursor);
    ReportFailure(failure::RM410, QStringLiteral("Error in sending data to printer."));
    tpl.close();
    page.close();
  };

  CopyHierarchy(m, 0);
  if (!tpl.open(QIODevice::ReadOnly | QIODevice::Text)) return fail(tpl);
  if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(page);

  const QString user = State().UserName.toUpper();
  const QString heading = SortHeading(m);
  const QString tree = QStringLiteral("_F97!");
  QTextStream in(&tpl);
  in.setEncoding(QStringConverter::Utf8);
  QTextStream out(&page);
  out.setEncoding(QStringConverter::Utf8);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    PageFields fields;
    fields.Text(QStringLiteral("////USER\\\\\\\\"), user)
        .Text(QStringLiteral("*$%%"), heading)
        .Text(QStringLiteral("_F68!"), ProgramVersion())
        .Text(tree, Hierarchy().HierarchyText);
    if (line.contains(QStringLiteral("cmp.jpg"))) {
      LoadReportHeaderOptions();
      frmRepHdr& header = RepHdrForm();
      if (header.Option2->isChecked()) fields.Text(QStringLiteral("cmp.jpg"), header.Text1->text());
    }
    QString filled = RenderPage(line, fields);
    if (line.contains(tree)) {
      // The tree keeps its indentation in a small fixed font: the font line
      // goes before it, and its whole line keeps its breaks and spaces.
      out << "<FONT FACE=\"Courier New\"><FONT SIZE=\"1\">" << kCrLf;
      filled = HtmlKeepSpacing(filled);
    }
    out << filled << kCrLf;
  }
  out.flush();
  if (page.error() != QFileDevice::NoError) return fail(page);
  tpl.close();
  page.close();

  ShowReportPage(page.fileName(), &m);
  // The print is over: the main window's pointer goes back to the arrow.
  m.SetMousePointer(Qt::ArrowCursor);
}

}  // namespace veltrane
