/*
 * Gives each e-mail test its own temporary set of databases and an installed mailer, then turns
 * the messages the code under test wrote into structures that can be compared. SetUp points the
 * process state at subfolders of one temporary folder before it creates the databases there, and
 * the path helpers and row helpers work from that same state. Tests add rows, call the notice
 * code, and then call Sent, which hands the outbox files to a Python script and decodes its JSON
 * answer into SentMail values.
 */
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
#include "support/server_test.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {

// One message as the Python script reports it. A key missing from the JSON leaves an empty string
// or zero here, so a test sees a wrong value rather than an error.
struct SentMail {
  QString subject, toName, toAddress, from, replyTo, reference;
  // The part a mail program shows: the HTML one of alternatives, else the
  // first text part; `plainText` is the text/plain alternative beside HTML.
  QString textType, text, plainText;
  QString contentType;  // of the whole message
  // Keyed by the full header name, such as X-Reference.
  std::map<QString, QString> xHeaders;
  // The three attachment lists run in parallel: index i in each describes the same attachment.
  QStringList attachmentNames;
  QStringList attachmentTypes;
  std::vector<QByteArray> attachmentData;
  // Pictures beside the HTML part that it names by content id.
  struct Related {
    QString type, id;
    QByteArray data;
  };
  std::vector<Related> related;
  // The defect count the script reports; tests of well-formed mail expect 0.
  int defects = 0;
};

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
    // Low enough that a failing run ends quickly, yet it leaves room for a retry after one
    // injected failure. Tests that need a run to give up at once lower it.
    s.RetryLimit = 3;
    // This is the sender of every notice. Tests of "own action" rely on this name and address
    // matching a stored account apart from case and blanks.
    s.UserName = "Dana Reyes";
    s.UserAccount = "DREYES";
    s.UserEMail = "dana@plant.example";
    s.HostSiteName = "North Plant";
    QDir().mkpath(s.ProgramPath);
    QDir().mkpath(s.HostLogPath);
    platform::SetHostLibraryToken("T0k3n");
    // The program path registered here is the one in the process state, so that assignment has to
    // come first.
    platform::InstallAddIn({platform::kMailerProgId, s.MailerProgramPath, folder.File("mailerdata")});

    test::UseServerIfAsked(s.ActivePath);
    CreateDataFolder(s.ActivePath);
    platform::CreateHostUserDatabase(QDir(s.HostUserDataPath).filePath(kHostUserDb));
    platform::CreateMaintenanceDatabase(QDir(s.MaintenanceDataPath).filePath(kMaintenanceDb));
    platform::CreateInventoryDatabase(QDir(s.InventoryDataPath).filePath(kInventoryDb));
    platform::CreateContactsDataDatabase(QDir(s.ContactsDataPath).filePath(kContactsDb));
  }

  // These paths are worked out from the state on each call. A test that redirects a data path also
  // redirects the helpers that use it.
  QString MainDb() const { return QDir(State().ActivePath).filePath(kMainDb); }
  QString SettingsDb() const { return QDir(State().ActivePath).filePath(kSettingsDb); }
  QString HostDb() const { return QDir(State().HostUserDataPath).filePath(kHostUserDb); }
  QString MaintenanceDb() const { return QDir(State().MaintenanceDataPath).filePath(kMaintenanceDb); }
  QString InventoryDb() const { return QDir(State().InventoryDataPath).filePath(kInventoryDb); }
  QString ContactsDbPath() const { return QDir(State().ContactsDataPath).filePath(kContactsDb); }
  QString Outbox() const { return platform::MailOutboxFolder(State().HostMailPath); }

  // The name fills both Account and EmpName. Name and address are variants so that a test can
  // store NULL.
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
  // The type and both statuses are fixed; only the values the notices print or look up vary. The
  // row goes in exactly as given, padding included.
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
  // Every .eml file of `folder`, by name.
  std::vector<SentMail> MailsIn(const QString& folder) const {
    QDir outbox(folder);
    // Sorting by file name sets the order of the results, and tests that index into them depend on
    // it.
    const QStringList names = outbox.entryList({"*.eml"}, QDir::Files, QDir::Name);
    std::vector<SentMail> mails;
    // With no messages Python is not started, so an empty outbox gives an empty list and no
    // failure.
    if (names.isEmpty()) return mails;
    // The script path is a compile-time macro and goes first, followed by one argument for each
    // message file.
    QStringList args{QStringLiteral(VELTRANE_EML_READER)};
    for (const QString& name : names) args << outbox.filePath(name);
    QProcess python;
    python.start("python3", args);
    // A script that fails to start, runs past 30 seconds or exits with an error marks the test as
    // failed but does not stop it. The caller then gets an empty list.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
      ADD_FAILURE() << "python3 could not read the messages: " << python.readAllStandardError().toStdString();
      return mails;
    }
    const QJsonArray parsed = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const QJsonValue& v : parsed) {
      const QJsonObject o = v.toObject();
      SentMail m;
      m.subject = o["subject"].toString();
      m.toName = o["to_name"].toString();
      m.toAddress = o["to_address"].toString();
      m.from = o["from"].toString();
      m.replyTo = o["reply_to"].toString();
      m.reference = o["reference"].toString();
      m.defects = o["defects"].toInt();
      m.contentType = o["content_type"].toString();
      const QJsonObject headers = o["x_headers"].toObject();
      for (auto h = headers.begin(); h != headers.end(); ++h) m.xHeaders[h.key()] = h.value().toString();
      const QJsonArray texts = o["texts"].toArray();
      for (const QJsonValue& t : texts) {
        const QString type = t.toObject()["type"].toString();
        // Picks the shown part whatever the order. With plain then HTML, the plain text is taken
        // first, then moved to plainText when the HTML replaces it. With HTML then plain, the
        // branch below stores the plain text. A second HTML part does not replace the first.
        if (m.textType.isEmpty() || (type == "text/html" && m.textType != "text/html")) {
          if (m.textType == "text/plain") m.plainText = m.text;
          m.textType = type;
          m.text = t.toObject()["text"].toString();
        } else if (type == "text/plain" && m.textType == "text/html") {
          m.plainText = t.toObject()["text"].toString();
        }
      }
      for (const QJsonValue& a : o["attachments"].toArray()) {
        m.attachmentNames << a.toObject()["name"].toString();
        m.attachmentTypes << a.toObject()["type"].toString();
        // Attachment bytes travel as base64 because JSON strings cannot hold arbitrary binary
        // data.
        m.attachmentData.push_back(QByteArray::fromBase64(a.toObject()["data"].toString().toLatin1()));
      }
      for (const QJsonValue& r : o["related"].toArray()) {
        const QJsonObject part = r.toObject();
        m.related.push_back(
            {part["type"].toString(), part["id"].toString(), QByteArray::fromBase64(part["data"].toString().toLatin1())});
      }
      mails.push_back(m);
    }
    return mails;
  }

  // GoogleTest builds a new fixture object for each test, so no test sees another's outbox or
  // databases.
  TempFolder folder;
};

}  // namespace veltrane::test
