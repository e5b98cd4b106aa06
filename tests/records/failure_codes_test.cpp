// Each document-records operation that reports its own failure does so under
// its own code and kind: support reads the code from the user's screen and
// the activity log to find the failing operation.

#include <functional>

#include "editor/ui/frm_add.h"
#include "editor/ui/frm_associations.h"
#include "editor/ui/frm_lookup.h"
#include "editor/ui/pick_list_ui.h"
#include "records/item_numbering.h"
#include "records/item_removal.h"
#include "records/pick_lists.h"
#include "records_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {
// The alias gives this suite its own name in the test output; set-up, the temporary folder and the
// log come from RecordsTest.
class FailureCodes : public RecordsTest {};
}  // namespace

// Builds the forms first, then breaks both database paths, so that each operation fails on opening
// its data and not on a missing form.
TEST_F(FailureCodes, EachOperationReportsUnderItsOwnCode) {
  EnsureQtApp();
  State().UserAccessLevel = "2";
  frmAdd editor(nullptr);
  frmAssociations associations;
  frmLookup lookup;
  lookup.Editor = &editor;
  lookup.Associations = &associations;
  lookup.Text1->setText("NEW");

  const QString read = "Could not retrieve data from database.";
  const QString write = "Could not update database.";
  struct Case {
    const char* title;
    QString sentence;
    std::function<void()> run;
  };
  // The lambdas only store the calls. They run in the loop below, after the paths have changed,
  // and those that need a form hold it by reference, so the forms must outlive the table.
  const Case cases[] = {
      {"RM160 : Retrieval Error", read, [] { GetNumberPrefix(0); }},
      {"RM157 : Retrieval Error", read, [] { IncrementReqCounter("RQ0000001"); }},
      {"RM158 : Retrieval Error", read, [] { IncrementPOCounter(QString()); }},
      {"RM159 : Update Failed", write, [] { DeleteItemRows("RQ0000001"); }},
      {"RM169 : Update Failed", write, [] { DeleteItemAttachments("RQ0000001"); }},
      {"RM170 : Update Failed", write, [] { DeleteItemAssociations("RQ0000001"); }},
      {"RM171 : Update Failed", write, [] { RejectItemRow("RQ0000001"); }},
      {"RM118 : Update Failed", write, [] { CopyItemLinks("RQ0000001", "RQ0000002"); }},
      {"RM162 : Retrieval Error", read, [&] { LoadPaymentTermList(editor); }},
      {"RM161 : Retrieval Error", read, [&] { LoadShipMethodList(editor); }},
      {"RM165 : Retrieval Error", read, [&] { LoadFOBList(editor); }},
      {"RM166 : Retrieval Error", read, [&] { LoadCodeList(editor); }},
      {"RM183 : Update Failed", write, [&] { AddLookupValue(kLookupCode, lookup); }},
      {"RM193 : Update Failed", write, [&] { DeleteLookupValue(kLookupFOB, "ORIGIN", lookup); }},
      {"RM113 : Retrieval Error", read, [&] { LoadAssocProjects(associations); }},
  };
  // Neither the main database nor the maintenance add-in's can be opened.
  State().ActivePath = tmp_.Path() + "/missing";
  State().MaintenanceDataPath = tmp_.Path() + "/missing";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The prompt list grows over the whole test, so each case is measured against its own starting
    // size.
    const size_t before = ui->Asked().size();
    ui->ExpectMsgBox(MsgResult::OK, c.sentence, c.title);
    c.run();
    // Exactly one box may appear: a second would mean that a caller reported the same failure
    // again. ASSERT also keeps back() from reading an empty list.
    ASSERT_EQ(ui->Asked().size(), before + 1);
    const AskedPrompt& box = ui->Asked().back();
    EXPECT_EQ(box.title.toStdString(), c.title);
    // The fixed sentence must be followed by a line break and an opening parenthesis; what stands
    // inside it is not compared.
    EXPECT_TRUE(box.text.startsWith(c.sentence + "\r\n(")) << box.text.toStdString();
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    // The log is not emptied between cases, but the titles all differ, so an earlier entry cannot
    // satisfy a later case.
    EXPECT_TRUE(Log().contains("ERROR: " + QString(c.title))) << c.title;
  }
}
