// A server that asks for a password (the test server does) is reached with
// the host environment's database password, or with libpq's password file
// when that is empty; the password never shows in a message or the log.

#include <QDir>
#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/pg_backend.h"
#include "common/process_state.h"
#include "common/retry.h"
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
  // It names the file given, not a copy of it.
  EXPECT_TRUE(refusal.contains(serverFile)) << refusal.toStdString();
  EXPECT_FALSE(Database::IsServerBacked(QDir(files).filePath(kMainDb)));

  const auto [moved, output] = run({"--context", ContextWith(ServerPassword())});
  EXPECT_EQ(moved, 0) << output.toStdString();
  EXPECT_TRUE(output.contains("Copied")) << output.toStdString();
  EXPECT_TRUE(Database::IsServerBacked(QDir(files).filePath(kMainDb)));
  EXPECT_FALSE(output.contains(ServerPassword()));
  EXPECT_FALSE(refusal.contains(ServerPassword()));
}

// Opens the main database of `folder` under the retry convention, as the
// program's reads do; how many tries it took.
int TriesToOpen(const QString& folder) {
  int tries = 0;
  Database::CloseConnections();
  RetryRead(failure::RM180, [&] {
    ++tries;
    Database::Open(QDir(folder).filePath(kMainDb)).Scalar("SELECT count(*) FROM Header");
  });
  return tries;
}

// A sign-in the server refuses is refused again on every try, and a server
// that counts failed sign-ins locks the account: one try, and the message
// says what to mend.
TEST_F(ServerPasswordTest, ARefusedSignInIsTriedOnceAndSaysWhatToMend) {
  struct Case {
    const char* name;
    QString handedOver;
    QString named;
  };
  const Case cases[] = {
      {"a wrong password", "wrong-" + ServerPassword(), "refused the sign-in of user"},
      {"no password, and no password file", QString(), "fill in DatabasePassword under [Secrets]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv passFile("PGPASSFILE", PasswordFile(false).toUtf8());
    ScopedEnv noVariable("PGPASSWORD", QByteArray());
    InstallHostEnvironment(ReadHostContext(ContextWith(c.handedOver)));
    State().RetryLimit = 10;
    ui->ExpectMsgBox(MsgResult::OK, c.named, "RM180");
    EXPECT_EQ(TriesToOpen(data_), 1);
    ASSERT_FALSE(ui->Asked().empty());
    EXPECT_FALSE(ui->Asked().back().text.contains(ServerPassword()));
  }
}

// A user that may sign in but has no rights on the data is told so, not
// that the database is missing; trying again changes nothing.
TEST_F(ServerPasswordTest, AUserWithoutRightsIsToldThatTheRightsAreMissing) {
  const QString role = QString("norights_%1").arg(QCoreApplication::applicationPid());
  const QString password = "pw-" + role;
  platform::SetSharedDatabasePassword(ServerPassword());
  {
    Database db = Database::Open(QDir(data_).filePath(kMainDb));
    db.Execute("DROP ROLE IF EXISTS " + role);
    db.Execute("CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'");
  }
  ServerConfig config = *ReadServerFile(data_);
  config.user = role;
  const QString folder = Temp("norights");
  QDir().mkpath(folder);
  WriteServerFile(folder, config);
  platform::SetSharedDatabasePassword(password);
  State().RetryLimit = 10;
  ui->ExpectMsgBox(MsgResult::OK, "has no rights on the database '" + QString(kMainDb) + "'", "RM180");
  EXPECT_EQ(TriesToOpen(folder), 1);
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_FALSE(ui->Asked()[0].text.contains("Could not find"));
  EXPECT_TRUE(ui->Asked()[0].text.contains(role));

  platform::SetSharedDatabasePassword(ServerPassword());
  Database::CloseConnections();
  Database::Open(QDir(data_).filePath(kMainDb)).Execute("DROP ROLE " + role);
}

// A server that takes the connection and never answers holds an operation
// for its one wait budget, not for a fixed time on each of its tries.
TEST_F(ServerPasswordTest, AServerThatNeverAnswersHoldsAnOperationForOneWaitBudget) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(listener, 16), 0);  // connections are taken, never answered
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const QString folder = Temp("silent");
  QDir().mkpath(folder);
  WriteServerFile(folder, ServerConfig{"127.0.0.1", ntohs(address.sin_port), "veltrane", "purchasing", {}});
  constexpr int kBudgetMs = 800;
  dbwait::SetOperationWaitForTests(kBudgetMs);
  State().RetryLimit = 10;
  ui->ExpectMsgBox(MsgResult::OK, "did not answer", "RM180");
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(TriesToOpen(folder), 1);
  EXPECT_LT(clock.elapsed(), kBudgetMs + 2000);
  EXPECT_EQ(ui->Asked().size(), 1u);
  ::close(listener);
}

}  // namespace
}  // namespace veltrane::test
