// The ordered mark of an approved order and the accounts offered for it.

#include "receiving/order_mark.h"
#include "platform/platform_databases.h"
#include "receiving_fixture.h"
#include "support/db_snapshot.h"

namespace veltrane::test {
namespace {

class OrderMark : public ReceivingTest {};

TEST_F(OrderMark, SetsAndClearsBothColumnsTogether) {
  // The name is trimmed and put in capitals and the date is trimmed. The apostrophe has to survive
  // being written to the database unchanged.
  ASSERT_TRUE(SaveOrderMark(kOrder, " o'neil ", "12/25/2024 "));
  EXPECT_EQ(HeaderField("OrderedBy"), "O'NEIL");
  EXPECT_EQ(HeaderField("OrderedOn"), "12/25/2024");
  ASSERT_TRUE(RemoveOrderMark(kOrder));
  EXPECT_EQ(HeaderField("OrderedBy"), "");
  EXPECT_EQ(HeaderField("OrderedOn"), "");
  EXPECT_EQ(Count("Header", "OrderedBy IS NULL"), 0);  // cleared to '', not Null
}

TEST_F(OrderMark, AFailedSaveLeavesTheOldMark) {
  ASSERT_TRUE(SaveOrderMark(kOrder, "DANA", "12/01/2026"));
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  bool saved = true;
  // The action is repeated with a fault at a different point each time, and the callback checks
  // every failed run. The loop ends with a run without a fault, which is why the new name is
  // expected after it.
  FaultLoop([&] { saved = SaveOrderMark(kOrder, "STOREMAN", "12/15/2026"); },
            [&](int n) {
              EXPECT_FALSE(saved);
              EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
            });
  EXPECT_EQ(HeaderField("OrderedBy"), "STOREMAN");
  for (const AskedPrompt& m : ui->Asked()) EXPECT_EQ(m.title, "RM418 : Update Failed");
}

TEST_F(OrderMark, AccountsByHostRoleOrBySiteRole) {
  const QString users = tmp_.Path() + "/host";
  QDir().mkpath(users);
  platform::CreateHostUserDatabase(QDir(users).filePath(kHostUserDb));
  {
    Database db = Database::Open(QDir(users).filePath(kHostUserDb));
    const struct {
      int no;
      const char* name;
      const char* role;
      int siteRole;
    } rows[] = {{1, " ZOE ", "1", 1}, {2, "ADAM", "0", 2}, {3, "MIA", "2", -1}, {4, "LEE", "1", 0}};
    for (const auto& r : rows) {
      db.Execute("INSERT INTO EMPS (empno, EmpName, Role) VALUES (?, ?, ?)", {r.no, r.name, r.role});
      db.Execute("INSERT INTO usites (empno, siteid, role) VALUES (?, 7, ?)", {r.no, r.siteRole});
    }
  }
  EXPECT_TRUE(LoadOrderingAccountNames().isEmpty());  // no host user folder
  State().HostUserDataPath = users;
  // Without a site path the host's Role decides: "1" and "2" are offered and "0" is not. Names
  // come trimmed and are not sorted by letter.
  EXPECT_EQ(LoadOrderingAccountNames(), QStringList({"ZOE", "MIA", "LEE"}));
  State().SiteDataPath = "S:\\SITE";
  State().HostSiteId = 7;
  // With a site path the role in usites for site 7 decides instead. ADAM gains a place with 2,
  // while MIA with -1 and LEE with 0 drop out.
  EXPECT_EQ(LoadOrderingAccountNames(), QStringList({"ZOE", "ADAM"}));
  // A folder that does not exist gives an empty list and no prompt, the same as no folder at all.
  State().HostUserDataPath = tmp_.Path() + "/nowhere";
  EXPECT_TRUE(LoadOrderingAccountNames().isEmpty());
  EXPECT_TRUE(ui->Asked().empty());
}

}  // namespace
}  // namespace veltrane::test
