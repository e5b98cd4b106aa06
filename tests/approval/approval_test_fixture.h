#pragma once
// The records fixture with a host user database of a few accounts (one with
// an apostrophe, one with no role at the site) and the host library's token.

#include <QDir>

#include "common/database.h"
#include "platform/host_library.h"
#include "platform/platform_databases.h"
#include "records/records_fixture.h"

namespace veltrane::test {

class ApprovalTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    const QString folder = tmp_.File("host-users");
    QDir().mkpath(folder);
    userDb_ = QDir(folder).filePath("t_udat.mdb");
    platform::CreateHostUserDatabase(userDb_);
    Database db = Database::Open(userDb_);
    struct Row {
      int empno;
      const char* name;
      const char* role;
      int siteRole;  // 99: no row for site 7
    };
    for (const Row& r : {Row{1, "Zoe Adams", "1", 1}, Row{2, "Pat O'Hara", "2", 2}, Row{3, "Bob Low", "0", 0},
                         Row{4, "Retired", "1", -1}, Row{5, "Elsewhere", "1", 99}}) {
      db.Execute("INSERT INTO EMPS (empno, EmpName, Role) VALUES (?, ?, ?)", {r.empno, r.name, r.role});
      if (r.siteRole != 99)
        db.Execute("INSERT INTO usites (empno, siteid, role) VALUES (?, 7, ?)", {r.empno, r.siteRole});
    }
    State().HostUserDataPath = folder;
    State().HostReminderPath = "/host/reminders";
    State().HostSiteId = 7;
    State().UserAccount = "DREYES";
    State().PreferredDateFormat = "MM/DD/YYYY";
    State().ReminderDueDays = "3";
    platform::SetHostLibraryToken("T0K3N");
  }

  QVariant HostScalar(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(userDb_);
    return db.Scalar(sql, params);
  }

  QString userDb_;
};

}  // namespace veltrane::test
