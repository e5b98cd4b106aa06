// A server that asks for a password (the test server does) is reached with
// the host environment's database password, or with libpq's password file
// when that is empty; the password never shows in a message or the log.

#include <QDir>
#include <QFile>
#include <QProcess>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/pg_backend.h"
#include "common/process_state.h"
#include "host_fixture.h"
#include "platform/host_secrets.h"
#include "schema/schema.h"
#include "support/server_test.h"

namespace veltrane::test {
namespace {

// Sets an environment variable for one test and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  QByteArray old_;
  bool had_;
};

class ServerPasswordTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    if (!OnServer()) GTEST_SKIP() << "needs the test server, which asks for a password";
    State().HostLogPath = Temp("log");
    QDir().mkpath(State().HostLogPath);
    data_ = Temp("data");
    UseServerIfAsked(data_);
    CreateDataFolder(data_);
    Database::CloseConnections();
    sample_ = MakeSample();
    // From here only what each test hands over reaches the server.
    platform::SetSharedDatabasePassword(QString());
  }

  // A context file whose environment holds `password` as its database password.
  QString ContextWith(const QString& password) {
    HostEnvironment env = ReadHostContext(sample_.contextFile);
    env.databasePassword = password;
    const QString file = Temp("context-server.ini");
    WriteHostContext(file, env);
    return file;
  }

  // A libpq password file for the test server, or one that does not exist.
  QString PasswordFile(bool exists) {
    const QString file = Temp("pgpass");
    if (exists) {
      QFile f(file);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(("*:*:*:*:" + ServerPassword() + "\n").toUtf8());
      f.close();
      f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return file;
  }

  // Opens the main database afresh; the failure's text, or "" when it opened.
  QString OpenFailure() {
    Database::CloseConnections();
    try {
      Database::Open(QDir(data_).filePath(kMainDb)).Scalar("SELECT count(*) FROM Header");
      return QString();
    } catch (const DbError& e) { return e.Text(); }
  }

  QString data_;
  SampleEnvironment sample_;
};

TEST_F(ServerPasswordTest, TheHostEnvironmentsPasswordReachesTheServer) {
  struct Case {
    const char* name;
    QString handedOver;  // the environment's database password
    bool passwordFile;   // libpq's password file holds the server's password
    bool opens;
  };
  const QString right = ServerPassword();
  const Case cases[] = {
      {"the environment's password", right, false, true},
      {"none: the password file gives it", QString(), true, true},
      {"none, and no password file", QString(), false, false},
      // A wrong one is offered as it is: the password file is only the
      // fallback for an empty one.
      {"a wrong one", "wrong-" + right, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv passFile("PGPASSFILE", PasswordFile(c.passwordFile).toUtf8());
    ScopedEnv noVariable("PGPASSWORD", QByteArray());
    HostEnvironment env = ReadHostContext(ContextWith(c.handedOver));
    InstallHostEnvironment(env);
    const QString failure = OpenFailure();
    EXPECT_EQ(failure.isEmpty(), c.opens) << failure.toStdString();
    if (!c.handedOver.isEmpty()) EXPECT_FALSE(failure.contains(c.handedOver));
    EXPECT_FALSE(failure.contains(right));
    QFile::remove(Temp("pgpass"));
  }
}

// The move onto a server that asks for a password: the program takes it
// from the host context named with --context; without one the server
// refuses, and neither run shows the password.
TEST_F(ServerPasswordTest, TheMoveToTheServerTakesThePasswordFromTheHostContext) {
  const QString files = Temp("files");
  QDir().mkpath(files);
  const QString serverFile = Temp("server.ini");
  ASSERT_TRUE(WriteFreshServerFile(serverFile));
  platform::SetSharedDatabasePassword(QString());
  CreateDataFolder(files);
  ASSERT_FALSE(Database::IsServerBacked(QDir(files).filePath(kMainDb)));

  auto run = [&](const QStringList& extra) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSFILE", PasswordFile(false));
    env.remove("PGPASSWORD");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VELTRANE_PROGRAM), QStringList{"--migrate-to-server", files, serverFile} + extra);
    EXPECT_TRUE(program.waitForFinished(60000));
    return std::pair{program.exitCode(),
                     QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError())};
  };
  const auto [refused, refusal] = run({});
  EXPECT_NE(refused, 0) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains("password")) << refusal.toStdString();
  EXPECT_FALSE(Database::IsServerBacked(QDir(files).filePath(kMainDb)));

  const auto [moved, output] = run({"--context", ContextWith(ServerPassword())});
  EXPECT_EQ(moved, 0) << output.toStdString();
  EXPECT_TRUE(output.contains("Copied")) << output.toStdString();
  EXPECT_TRUE(Database::IsServerBacked(QDir(files).filePath(kMainDb)));
  EXPECT_FALSE(output.contains(ServerPassword()));
  EXPECT_FALSE(refusal.contains(ServerPassword()));
}

}  // namespace
}  // namespace veltrane::test
