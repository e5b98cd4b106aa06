#pragma once
// The hierarchy tree of the main window (TV1): the listed items grouped by
// one of 18 groupings, and its text for the clipboard and the printout.

#include <QString>
#include <cstdint>

namespace veltrane {

class frmMain;
class TreeNode;

// The tree's process-wide working values.
struct HierarchyState {
  double HierarchyNodeCount = 0;  // item nodes added by the last rebuild
  QString HierarchyText;          // the text being built; empty at rest
  QString HierarchyLinePrefix;    // prefix of the next line written
  QString HierarchyIndent;        // indentation of child lines
};
HierarchyState& Hierarchy();

// Rebuilds TV1 from the items that pass the listing's filters, grouped by
// the grouping chosen in cboSortType. Reports its own failure (RM199); the
// tree then stays hidden.
void LoadHierarchyTree(frmMain& main);

// Builds HierarchyText from the tree (the children of expanded groups only)
// and puts it on the clipboard; `showMessage` 1 confirms it.
void CopyHierarchy(frmMain& main, uint8_t showMessage);
// Appends the lines of the children of node `index` (1-based) of TV1.
void AppendHierarchyNodes(frmMain& main, int index);

// Pours the hierarchy text into the template hrpnt.htm, writes the page
// hrtmp.htm to the user's print folder and previews or prints it. Reports
// its own failure (RM410).
void PrintHierarchy(frmMain& main);

}  // namespace veltrane
