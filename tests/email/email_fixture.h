#pragma once
// A data folder with items, the host's accounts, the maintenance add-in's
// work orders, the inventory add-in's parts and the contacts add-in's
// suppliers, and the e-mail add-in installed with an outbox in the host's
// mail folder. Sent messages are read back with Python's e-mail parser.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <map>
#include <vector>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "platform/automation.h"
#include "platform/host_library.h"
#include "platform/mailer_addin.h"
#include "platform/platform_databases.h"
#include "schema/schema.h"
#include "support/qt_app.h"
#include "support/sent_mail.h"
#include "support/server_test.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {

class EmailTest : public ScopedTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    ProcessState& s = State();
    s.ActivePath = folder.File("data");
    s.ProgramPath = folder.File("program");
    s.HostLogPath = folder.File("log");
    s.HostMailPath = folder.File("mail");
    s.HostUserDataPath = folder.File("host");
    s.MaintenanceDataPath = folder.File("maint");
    s.InventoryDataPath = folder.File("inv");
    s.ContactsDataPath = folder.File("contacts");
    s.MailerProgramPath = folder.File("mailer");
    s.RetryLimit = 3;
    s.UserName = "Dana Reyes";
    s.UserAccount = "DREYES";
    s.UserEMail = "dana@plant.example";
    s.HostSiteName = "North Plant";
    QDir().mkpath(s.ProgramPath);
    QDir().mkpath(s.HostLogPath);
    platform::SetHostLibraryToken("T0k3n");
    platform::InstallAddIn({platform::kMailerProgId, s.MailerProgramPath, folder.File("mailerdata")});

    test::UseServerIfAsked(s.ActivePath);
    CreateDataFolder(s.ActivePath);
    platform::CreateHostUserDatabase(QDir(s.HostUserDataPath).filePath(kHostUserDb));
    platform::CreateMaintenanceDatabase(QDir(s.MaintenanceDataPath).filePath(kMaintenanceDb));
    platform::CreateInventoryDatabase(QDir(s.InventoryDataPath).filePath(kInventoryDb));
    platform::CreateContactsDataDatabase(QDir(s.ContactsDataPath).filePath(kContactsDb));
  }

  QString MainDb() const { return QDir(State().ActivePath).filePath(kMainDb); }
  QString SettingsDb() const { return QDir(State().ActivePath).filePath(kSettingsDb); }
  QString HostDb() const { return QDir(State().HostUserDataPath).filePath(kHostUserDb); }
  QString MaintenanceDb() const { return QDir(State().MaintenanceDataPath).filePath(kMaintenanceDb); }
  QString InventoryDb() const { return QDir(State().InventoryDataPath).filePath(kInventoryDb); }
  QString ContactsDbPath() const { return QDir(State().ContactsDataPath).filePath(kContactsDb); }
  QString Outbox() const { return platform::MailOutboxFolder(State().HostMailPath); }

  void AddAccount(int empno, const QVariant& name, const QVariant& email) {
    Database db = Database::Open(HostDb());
    db.Execute("INSERT INTO EMPS (empno, Account, EmpName, EMail) VALUES (?, ?, ?, ?)", {empno, name, name, email});
  }
  void AddSite(int empno, int site, int role) {
    Database db = Database::Open(HostDb());
    db.Execute("INSERT INTO usites (empno, siteid, role) VALUES (?, ?, ?)", {empno, site, role});
  }
  void AddRule(const QString& account, const QString& rule = "NEEDSAPPROVAL") {
    Database db = Database::Open(MainDb());
    db.Execute("INSERT INTO NotifyRules (Account, Rule) VALUES (?, ?)", {account, rule});
  }
  void AddItem(const QString& number, const QVariant& supplier, const QVariant& dateNeeded,
               const QVariant& submittedBy) {
    Database db = Database::Open(MainDb());
    db.Execute(
        "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus, Supplier, DateNeeded, SubmittedBy) "
        "VALUES (?, 'REQUISITION', 'OPEN', 'SUBMITTED', ?, ?, ?)",
        {number, supplier, dateNeeded, submittedBy});
  }

  // Every message in the outbox, oldest first, as Python's parser reads it.
  std::vector<SentMail> Sent() const { return MailsIn(Outbox()); }
  std::vector<SentMail> MailsIn(const QString& folder) const { return ReadSentMails(folder); }

  TempFolder folder;
};

}  // namespace veltrane::test
