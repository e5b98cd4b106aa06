// The host environment the program plays: the context file, the automation
// registry of installed add-ins, the sibling location, the preferences and
// the sample environment.

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>
#include <set>

#include "common/clock.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/pg_backend.h"
#include "host_fixture.h"
#include "lineitems/inventory_reads.h"
#include "lineitems/part_hierarchy.h"
#include "receiving/receipts.h"
#include "reports/received_on_date.h"
#include "search/cost_history.h"
#include "support/scripted_ui.h"

namespace veltrane::test {
namespace {

// Runs the host-facing code against real files and databases and checks what comes back. A context
// file is written, read into a HostEnvironment and installed; after that the platform lookups and
// the fields of State() answer from it, so installing comes before any check that relies on them.
// ReadHostContext fills gaps with blanks, while ReadCheckedHostContext refuses a context a start
// cannot work with. The later tests build a sample environment and query its databases directly
// with SQL. State() is shared by the code under test, so a test sets the fields it depends on
// before it calls.
class HostEnvironmentTest : public HostTest {};

// The README's indented example that starts with the line `heading`, as
// its lines stand there (without the indent).
QString ReadmeBlock(const QString& heading) {
  // An unreadable file gives an empty string, but a heading that is not found gives a lone
  // newline, because the newline is added after the join. Callers therefore also look for a "#" in
  // the block, which a lone newline does not have.
  QFile readme(QStringLiteral(VELTRANE_SOURCE_DIR "/README.md"));
  if (!readme.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList block;
  for (const QString& line : QString::fromUtf8(readme.readAll()).split('\n')) {
    // Lines are skipped until the trimmed line equals the heading. That line then has to pass the
    // indent test below as well, so a heading that stands without the four blanks ends the search
    // with an empty block. Once the block has begun, the first line without the indent closes it,
    // an empty line included.
    if (block.isEmpty() && line.trimmed() != heading) continue;
    if (!line.startsWith("    ")) break;
    block << line.mid(4);
  }
  return block.join('\n') + '\n';
}

TEST_F(HostEnvironmentTest, AContextFileKeepsEverythingTheHostHandsOver) {
  HostEnvironment env;
  env.programFolder = "/opt/Veltrane Program";
  // The sixth path is blank on purpose: the position of an entry is its meaning, so a blank one
  // has to come back in its place and not move "/h/info" up from seventh to sixth.
  env.paths = {"/h/sys", "/h/rem", "/h/mail", "/h/log", "/h/user", "", "/h/info", "/sites/north"};
  env.user = QStringList(17, QString());
  // The lists count from 0 and the items in the file from 1, so user[1] is item 2 of [R_USER],
  // user[13] is item 14 and flags[9] is item 10 of [R_FLAG].
  env.user[1] = "Dana Whitfield";
  env.user[13] = "2";
  env.flags = QStringList(11, "0");
  env.flags[9] = "DD/MM/YYYY";
  env.databasePassword = "qwerty";
  env.hostLibraryToken = "AB3CD";
  env.overrideKey = "$123456";
  env.mailRelay = {"smtp.plant.example", "2525", "tls", "purchasing"};
  env.mailPassword = "m41l-pw";
  env.addIns = {{"zelnmoor.clsMain", "/a/contacts/prog", "/a/contacts/data"},
                {"Sarvik.clsMain", "/a/mail/prog", "/a/mail/out"}};
  const QString file = Temp("context.ini");
  WriteHostContext(file, env);
  // The file holds passwords and keys in plain text, so neither the group nor other accounts may
  // read it. The mask covers both bits, and a single one of them left set makes the result
  // nonzero.
  EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

  const HostEnvironment read = ReadHostContext(file);
  EXPECT_EQ(read.programFolder, env.programFolder);
  EXPECT_EQ(read.paths, env.paths);
  EXPECT_EQ(read.user, env.user);
  EXPECT_EQ(read.flags, env.flags);
  EXPECT_EQ(read.databasePassword, "qwerty");
  EXPECT_EQ(read.hostLibraryToken, "AB3CD");
  EXPECT_EQ(read.overrideKey, "$123456");
  EXPECT_EQ(read.mailRelay.host, "smtp.plant.example");
  EXPECT_EQ(read.mailRelay.port, "2525");
  EXPECT_EQ(read.mailRelay.security, "tls");
  EXPECT_EQ(read.mailRelay.user, "purchasing");
  EXPECT_EQ(read.mailPassword, "m41l-pw");
  // The relay's password is one of the secrets, never part of its section.
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString text = QString::fromUtf8(written.readAll());
  // The first section() takes what follows "[Mail]", the second cuts it off at the next line that
  // begins with "[". What remains is the body of that one section, so a password in [Secrets]
  // further down does not count as a find here.
  const QString mailSection = text.section("[Mail]", 1).section("\n[", 0, 0);
  EXPECT_TRUE(mailSection.contains("host=smtp.plant.example")) << text.toStdString();
  EXPECT_FALSE(mailSection.contains("m41l-pw")) << text.toStdString();
  EXPECT_TRUE(text.section("[Secrets]", 1).section("\n[", 0, 0).contains("MailPassword=m41l-pw"));
  InstallHostEnvironment(read);
  EXPECT_EQ(platform::CurrentMailRelay().host, "smtp.plant.example");
  EXPECT_EQ(platform::MailRelayPassword(), "m41l-pw");
  ASSERT_EQ(read.addIns.size(), 2u);
  // Collected into a set, the add-ins are compared without regard to the order in which they are
  // read back. The size check above keeps a duplicate from hiding in the set.
  std::set<QString> ids;
  for (const auto& a : read.addIns) ids.insert(a.progId + "=" + a.programFolder + "|" + a.dataFolder);
  EXPECT_TRUE(ids.count("zelnmoor.clsMain=/a/contacts/prog|/a/contacts/data"));
  EXPECT_TRUE(ids.count("Sarvik.clsMain=/a/mail/prog|/a/mail/out"));
}

TEST_F(HostEnvironmentTest, AHandWrittenContextIsReadWithoutRegardToCase) {
  const QString file = Temp("hand.ini");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
  // Besides the lower-case section names this holds blanks around "=", a slash and a blank at the
  // end of the folder, and both kinds of comment line. The folder is expected back as "/opt/v",
  // without the slash and the blank.
  f.write(
      "; written by hand\n"
      "[program]\nfolder = /opt/v/ \n"
      "[r_user]\n2 = Ruth Baker\n14=0\n"
      "[r_flag]\n10=MM/DD/YYYY\n"
      "# no add-ins but one\n"
      "[addin hoskvar.clsMain]\nprogramfolder=/inv/p\ndatafolder=/inv/d\n");
  f.close();
  const HostEnvironment env = ReadHostContext(file);
  EXPECT_EQ(env.programFolder, "/opt/v");
  // Lists come back at full length however few items the file has: 17 entries for the user and 8
  // for the paths, blank where nothing was given. Code that indexes user[13] relies on this.
  EXPECT_EQ(env.user.size(), 17);
  EXPECT_EQ(env.user[1], "Ruth Baker");
  EXPECT_EQ(env.user[13], "0");
  EXPECT_EQ(env.flags[9], "MM/DD/YYYY");
  EXPECT_EQ(env.paths, QStringList(8, QString()));
  ASSERT_EQ(env.addIns.size(), 1u);
  EXPECT_EQ(env.addIns[0].progId, "hoskvar.clsMain");

  // A file that does not exist throws even from the unchecked reader, so a caller cannot take it
  // for a context in which all is blank.
  EXPECT_THROW(ReadHostContext(Temp("missing.ini")), HostContextError);
}

TEST_F(HostEnvironmentTest, AContextThatLacksWhatAStartNeedsIsRefusedWithOneMessage) {
  const QByteArray complete =
      "[Program]\nFolder=/opt/v\n"
      "[R_PATH]\n1=/h/sys\n4=/h/log\n5=/h/user\n"
      "[R_USER]\n2=Ruth Baker\n14=1\n"
      "[R_FLAG]\n10=MM/DD/YYYY\n";
  // The six items without which a start is refused. The [Program] section is not one of them: the
  // contexts of the tests below leave it out and are still accepted.
  const QStringList everything = {"[R_PATH] 1", "[R_PATH] 4", "[R_PATH] 5", "[R_USER] 2", "[R_USER] 14", "[R_FLAG] 10"};
  struct Case {
    const char* name;
    QByteArray content;
    QStringList named;  // what the message must name; empty: accepted
  };
  QByteArray randomBytes;
  // The factor 7919 is odd, so over 256 steps the formula gives each byte value once, and over 512
  // steps twice. The run starts 13, 252 and is the same each time, with zero bytes and invalid
  // UTF-8 among the values.
  for (int i = 0; i < 512; ++i) randomBytes.append(static_cast<char>((i * 7919 + 13) % 256));
  // Each row starts from the complete context and changes one thing, or stands alone. The database
  // header needs its explicit length of 20, since it holds zero bytes at which a plain literal
  // would end. Rows that expect "not a text file" also prove that no item is listed as missing
  // when the content cannot be read as text.
  const Case cases[] = {
      {"complete", complete, {}},
      {"complete, Windows line ends", QByteArray(complete).replace("\n", "\r\n"), {}},
      {"empty", "", everything},
      {"blank lines and comments only", "\n; nothing\n# here\n\n", everything},
      {"random bytes", randomBytes, {"not a text file"}},
      {"a database file", QByteArray("SQLite format 3\0\x10\0\x01\x01", 20) + complete, {"not a text file"}},
      {"text that is not UTF-8", "[R_USER]\n2=M\xfcller\n", {"not a text file"}},
      {"program section only", "[Program]\nFolder=/opt/v\n", everything},
      {"no R_FLAG section", QByteArray(complete).replace("[R_FLAG]\n10=MM/DD/YYYY\n", ""), {"[R_FLAG] 10"}},
      {"sections without the items", "[R_PATH]\n2=/h/rem\n[R_USER]\n1=rb\n[R_FLAG]\n9=0\n", everything},
      {"blank values",
       QByteArray(complete).replace("=/h/log", "=  ").replace("=Ruth Baker", "="),
       {"[R_PATH] 4", "[R_USER] 2"}},
      {"access level out of range", QByteArray(complete).replace("14=1", "14=5"), {"[R_USER] 14"}},
      {"a mail relay", complete + "[Mail]\nHost=smtp.plant.example\nPort=587\nSecurity=STARTTLS\nUser=buyer\n", {}},
      {"a mail relay of unknown security",
       complete + "[Mail]\nHost=smtp.plant.example\nSecurity=ssl\n",
       {"[Mail] security (starttls, tls or none)"}},
      {"a mail password that would travel unencrypted",
       complete + "[Mail]\nHost=smtp.plant.example\nSecurity=none\nUser=buyer\n",
       {"[Mail] security (starttls or tls"}},
      {"a mail port out of range", complete + "[Mail]\nHost=smtp.plant.example\nPort=70000\n", {"[Mail] port"}},
      {"a mail relay without its host", complete + "[Mail]\nPort=25\nSecurity=none\n", {"[Mail] host"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row's name becomes part of the file's path, and the path is part of the message. A name
    // must therefore not contain an item as the message writes it, such as "[R_PATH] 1", or the
    // search for wrongly reported items would find it there.
    const QString file = Temp(QString("context %1.ini").arg(c.name));
    QFile f(file);
    // Opened without the Text flag, so the bytes reach the disk as the row has them. Otherwise a
    // platform that translates line ends would alter the binary rows and the one with "\r\n".
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    f.close();
    // An empty list marks the rows to be accepted. Two values are checked as well, so that a
    // reader which accepts the file but loses its content, for example over the "\r" before each
    // line end, still fails.
    if (c.named.isEmpty()) {
      const HostEnvironment env = ReadCheckedHostContext(file);
      EXPECT_EQ(env.user[1], "Ruth Baker");
      EXPECT_EQ(env.flags[9], "MM/DD/YYYY");
      continue;
    }
    try {
      ReadCheckedHostContext(file);
      ADD_FAILURE() << "accepted";
    } catch (const HostContextError& e) {
      const QString message = QString::fromUtf8(e.what());
      EXPECT_TRUE(message.contains(file)) << message.toStdString();
      for (const QString& item : c.named) EXPECT_TRUE(message.contains(item)) << message.toStdString();
      // Nothing it has is reported as missing.
      for (const QString& item : everything) {
        // With the access level 5, "[R_USER] 14" is expected and the five other items must be
        // absent from the message. For the rows about mail all six must be absent.
        if (c.named.contains(item)) continue;
        EXPECT_FALSE(message.contains(item)) << message.toStdString();
      }
    }
  }
  // The checked reader has to name the path of a missing file too, since that path is what the
  // reader of the message needs in order to find the mistake.
  try {
    ReadCheckedHostContext(Temp("missing.ini"));
    ADD_FAILURE() << "a missing file was accepted";
  } catch (const HostContextError& e) { EXPECT_TRUE(QString::fromUtf8(e.what()).contains(Temp("missing.ini"))); }
}

// An item that is there but cannot be used is named as not valid, never
// as missing; one that is not there is missing.
TEST_F(HostEnvironmentTest, AValueThatIsThereButWrongIsNotValidRatherThanMissing) {
  const QByteArray complete =
      "[R_PATH]\n1=/h/sys\n4=/h/log\n5=/h/user\n[R_USER]\n2=Ruth Baker\n14=1\n[R_FLAG]\n10=MM/DD/YYYY\n";
  struct Case {
    const char* name;
    QByteArray content;
    QString missing;  // named after "it lacks"
    QString invalid;  // named before "is not valid"
  };
  // One of the last two columns is filled in each row, and the check below picks its branch by
  // whether `missing` is empty. The two rows on item 14 show the difference: "14=5" is not valid,
  // while the same line removed is missing.
  const Case cases[] = {
      {"access level out of range", QByteArray(complete).replace("14=1", "14=5"), {}, "[R_USER] 14"},
      {"access level left out", QByteArray(complete).replace("14=1\n", ""), "[R_USER] 14", {}},
      {"mail security unknown", complete + "[Mail]\nhost=m.example\nsecurity=ssl\n", {}, "[Mail] security"},
      {"mail password in the clear",
       complete + "[Mail]\nhost=m.example\nsecurity=none\nuser=b\n",
       {},
       "[Mail] security"},
      {"mail port not a number", complete + "[Mail]\nhost=m.example\nport=smtp\n", {}, "[Mail] port"},
      {"mail relay without its host", complete + "[Mail]\nport=25\n", "[Mail] host", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file name is the same for all rows, unlike in the test above, which keeps the row's name
    // out of the message. The check that "lacks" does not occur would otherwise depend on how a
    // row is named.
    const QString file = Temp("context.ini");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.content);
    f.close();
    try {
      ReadCheckedHostContext(file);
      ADD_FAILURE() << "accepted";
    } catch (const HostContextError& e) {
      const QString message = QString::fromUtf8(e.what());
      if (!c.missing.isEmpty()) {
        EXPECT_TRUE(message.contains("it lacks " + c.missing)) << message.toStdString();
        EXPECT_FALSE(message.contains("is not valid")) << message.toStdString();
      } else {
        EXPECT_FALSE(message.contains("lacks")) << message.toStdString();
        // The name is escaped because its brackets would otherwise form a character class. "[^;]*"
        // lets an explanation stand between the name and "is not valid" but does not cross a
        // semicolon, so the words have to belong to the same part of the message.
        const QRegularExpression named(QRegularExpression::escape(c.invalid) + "[^;]* is not valid");
        EXPECT_TRUE(named.match(message).hasMatch()) << message.toStdString();
      }
    }
  }
}

// The README's example of the mail relay's section, copied into a context
// as it stands there (its comments after the values included), is taken as
// meant. A "#" with no blank before it is part of the value.
TEST_F(HostEnvironmentTest, TheReadmesMailSectionWorksWhenCopied) {
  const QString block = ReadmeBlock("[Mail]");
  ASSERT_FALSE(block.isEmpty());
  ASSERT_TRUE(block.contains('#')) << "the README's example lost its comments";
  const QByteArray complete =
      "[R_PATH]\n1=/h/sys\n4=/h/log\n5=/h/user\n[R_USER]\n2=Ruth Baker\n14=1\n[R_FLAG]\n10=MM/DD/YYYY\n";
  const QString file = Temp("context.ini");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The block ends with a newline of its own, so [Secrets] begins on a fresh line and closes the
  // copied section. The password holds a blank before its "#", the very form that starts a comment
  // in [Mail].
  f.write(complete + block.toUtf8() + "\n[Secrets]\nMailPassword=pa ss #1\n");
  f.close();
  const HostEnvironment env = ReadCheckedHostContext(file);
  // These four values are those of the README's example. Whoever changes the example there has to
  // change them here.
  EXPECT_EQ(env.mailRelay.host, "mail.example.org");
  EXPECT_EQ(env.mailRelay.port, "587");
  EXPECT_EQ(env.mailRelay.security, "starttls");
  EXPECT_EQ(env.mailRelay.user, "purchasing");
  // Secrets are taken whole: a password may hold " #".
  EXPECT_EQ(env.mailPassword, "pa ss #1");

  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(complete + "[Mail]\nhost=relay#2.example   # the second one\nuser=buy#er\n");
  f.close();
  const HostEnvironment marked = ReadCheckedHostContext(file);
  EXPECT_EQ(marked.mailRelay.host, "relay#2.example");
  EXPECT_EQ(marked.mailRelay.user, "buy#er");
}

// The README's server file, copied as it stands, names the server; a file
// that lacks a value or holds one that cannot be used is refused for good
// (trying again reads the same file), naming the value.
TEST_F(HostEnvironmentTest, TheReadmesServerSectionWorksWhenCopied) {
  const QString block = ReadmeBlock("[Server]");
  ASSERT_TRUE(block.contains('#')) << "the README's example lost its comments";
  const QString folder = Temp("data");
  QDir().mkpath(folder);
  // The file object goes out of scope at the end of the lambda, which flushes and closes it. The
  // read that follows each call therefore finds the complete text, and Truncate leaves nothing of
  // the previous case behind.
  auto write = [&](const QString& text) {
    QFile f(QDir(folder).filePath(kServerFile));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
  };
  write(block);
  const std::optional<ServerConfig> config = ReadServerFile(folder);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->host, "db.example.org");
  EXPECT_EQ(config->port, 5432);
  EXPECT_EQ(config->database, "veltrane");
  EXPECT_EQ(config->user, "purchasing");

  struct Case {
    const char* name;
    QString text;
    QString named;  // what the message names
  };
  // A value that is only a comment counts as left out, not as the text "# fill in". "5432x" must
  // not pass as 5432, and 70000 lies above 65535, the highest port there is.
  const Case cases[] = {
      {"no user", "[Server]\nhost=/run/pg\ndatabase=v\n", "it lacks [Server] user"},
      {"a user that is only a comment", "[Server]\nhost=/run/pg\ndatabase=v\nuser=   # fill in\n",
       "it lacks [Server] user"},
      {"a port that is no number", "[Server]\nhost=/run/pg\nport=5432x\ndatabase=v\nuser=u\n", "is not valid"},
      {"a port out of range", "[Server]\nhost=/run/pg\nport=70000\ndatabase=v\nuser=u\n", "is not valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.text);
    try {
      ReadServerFile(folder);
      ADD_FAILURE() << "accepted";
    } catch (const DbError& e) {
      EXPECT_TRUE(e.description.contains(c.named)) << e.description.toStdString();
      EXPECT_TRUE(e.description.contains(QDir(folder).filePath(kServerFile))) << e.description.toStdString();
      EXPECT_TRUE(e.final);
    }
  }

  // What the program writes it reads back, a socket folder with a "#" in
  // its name included.
  ServerConfig written{"/run/pg#2", 5499, "veltrane", "purchasing", {}};
  WriteServerFile(folder, written);
  const std::optional<ServerConfig> back = ReadServerFile(folder);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->host, "/run/pg#2");
  EXPECT_EQ(back->port, 5499);
  EXPECT_EQ(back->user, "purchasing");
}

TEST_F(HostEnvironmentTest, EverySampleContextHasWhatAStartNeeds) {
  const SampleEnvironment sample = MakeSample();
  for (const QString& file : {sample.contextFile, sample.regularContextFile, sample.readOnlyContextFile}) {
    const HostEnvironment env = ReadHostContext(file);
    // The same check the refusal rests on, applied to an environment from the unchecked reader, so
    // that a failure prints the whole sentence about what is wrong and for which of the three
    // files.
    EXPECT_TRUE(ContextProblems(env).Empty()) << ContextProblems(env).Sentence().toStdString();
    // No relay, but the form of one is shown, commented out.
    EXPECT_TRUE(env.mailRelay.host.isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray text = f.readAll();
    // The search starts at a line break, so the semicolon has to be the first character of its
    // line. Reading with the Text flag turns "\r\n" into "\n", so the pattern fits files with
    // either line end.
    EXPECT_TRUE(text.contains("\n;[Mail]\n;host=") && text.contains(";security=starttls")) << file.toStdString();
  }
}

TEST_F(HostEnvironmentTest, OnlyInstalledAddInsCanBeCreated) {
  HostEnvironment env;
  env.programFolder = "/opt/v";
  env.overrideKey = "$246810";
  env.addIns = {{"hoskvar.clsMain", "/inv/prog", "/inv/data"}};
  InstallHostEnvironment(env);
  EXPECT_EQ(State().ProgramPath, "/opt/v");
  EXPECT_EQ(platform::SiblingOverrideKey(), "$246810");

  // The identifier was registered as "hoskvar.clsMain" and is found in capitals: case does not
  // count in the lookup.
  auto inventory = platform::CreateObjectAs<platform::SiblingAddIn>("HOSKVAR.CLSMAIN");
  EXPECT_EQ(inventory->CLOC(), "/inv/prog");
  EXPECT_EQ(inventory->DLOC(), "/inv/data");
  // The wrong key is tried first, while the data folder still has its installed value, so the next
  // line can show that a refused override changes nothing. The right key then takes effect, and
  // the blanks around the folder are dropped.
  EXPECT_FALSE(inventory->SetOverride("/sites/n", "$000000"));
  EXPECT_EQ(inventory->DLOC(), "/inv/data");
  EXPECT_TRUE(inventory->SetOverride(" /sites/n ", "$246810"));
  EXPECT_EQ(inventory->DLOC(), "/sites/n");

  EXPECT_THROW(platform::CreateObject(platform::kContactsProgId), platform::AutomationError);
}

TEST_F(HostEnvironmentTest, SiblingLocationStoresBothFoldersAndHandsOnTheSite) {
  HostEnvironment env;
  env.overrideKey = "$135790";
  env.addIns = {{platform::kContactsProgId, "/c/prog/", "/c/data"},
                {platform::kInventoryProgId, "/i/prog", "/i/data"},
                {platform::kMailerProgId, "/m/prog", "/m/out"}};
  InstallHostEnvironment(env);
  // A path left over from an earlier location must not outlive the add-in. The equipment add-in is
  // not in the list installed above, so locating has to blank this field and not merely skip it.
  State().EquipmentDataPath = "/stale";  // an add-in gone since the last location

  LocateSiblingAddIns();
  // A reference to the live state, not a copy, so the checks after the second location see the new
  // values through the same name.
  const ProcessState& s = State();
  EXPECT_EQ(s.ContactsProgramPath, "/c/prog");
  EXPECT_EQ(s.ContactsDataPath, "/c/data");
  EXPECT_EQ(s.InventoryDataPath, "/i/data");
  EXPECT_EQ(s.MailerProgramPath, "/m/prog");
  EXPECT_EQ(s.MailerDataPath, "/m/out");
  EXPECT_EQ(s.EquipmentDataPath, "");
  EXPECT_EQ(s.MaintenanceDataPath, "");

  // With a site folder set, the data folders of the add-ins follow it, while their program folders
  // stay as installed. The first location ran without one, which is why it gave "/c/data".
  State().SiteDataPath = "/sites/north";
  LocateSiblingAddIns();
  EXPECT_EQ(s.ContactsDataPath, "/sites/north");
  EXPECT_EQ(s.InventoryDataPath, "/sites/north");
  EXPECT_EQ(s.ContactsProgramPath, "/c/prog");
}

TEST_F(HostEnvironmentTest, RetryLimitAndSiteComeFromTheHostsSystemDatabase) {
  const SampleEnvironment sample = MakeSample();
  clsMain main;
  HandOverHostContext(Install(sample.contextFile), main);
  EXPECT_EQ(ReadRetryLimit(), 10);
  EXPECT_EQ(LookUpHostSiteId(), 0);  // no site folder

  // A site is looked up once a site folder is set; before that the answer is 0, the same as for a
  // name that is not found. The name is accepted in lower case and with blanks around it.
  State().SiteDataPath = "/sites/main";
  State().HostSiteName = " north warehouse ";
  EXPECT_EQ(LookUpHostSiteId(), 2);
  State().HostSiteName = "NO SUCH SITE";
  EXPECT_EQ(LookUpHostSiteId(), 0);

  const QString systemDb = QDir(State().HostSystemDataPath).filePath(kHostSystemDb);
  // Both ways of having no limit end in 50: a table without rows here, and a folder without the
  // database below. Neither may throw. The 10 read earlier came from the sample's table, so that
  // check has to stand before this deletion.
  Exec(systemDb, "DELETE FROM tKeys");
  EXPECT_EQ(ReadRetryLimit(), 50);
  State().HostSystemDataPath = Temp("nowhere");
  EXPECT_EQ(ReadRetryLimit(), 50);
}

TEST_F(HostEnvironmentTest, TheRegionalPatternDecidesTheDateOrder) {
  struct Case {
    const char* pattern;
    bool monthFirst;
  };
  // Month first means that the pattern opens with the month. "yyyy-MM-dd" has the month before the
  // day and still gives false, as does an empty pattern.
  for (const Case& c : {Case{"M/d/yy", true}, Case{"MM/dd/yyyy", true}, Case{"dd/MM/yyyy", false},
                        Case{"d.M.yy", false}, Case{"yyyy-MM-dd", false}, Case{"", false}}) {
    EXPECT_EQ(MonthFirstFromPattern(c.pattern), c.monthFirst) << c.pattern;
  }
  struct Rule {
    const char* preferred;
    int16_t monthFirst;
    bool disagrees;
  };
  // The two sides are compared as month first or not. " DD/MM/YYYY" with 0 agrees, and its blanks
  // do not matter; "mm/dd/yyyy" with 0 disagrees, whatever its case. "YYYY-MM-DD" counts as not
  // month first, so it disagrees with -1. Any nonzero value stands for true here.
  for (const Rule& r : {Rule{"MM/DD/YYYY", -1, false}, Rule{"mm/dd/yyyy", 0, true}, Rule{" DD/MM/YYYY", 0, false},
                        Rule{"DD/MM/YYYY", -1, true}, Rule{"", 0, false}, Rule{"YYYY-MM-DD", -1, true}}) {
    State().PreferredDateFormat = r.preferred;
    State().MonthFirstDates = r.monthFirst != 0;
    EXPECT_EQ(DateFormatDisagrees(), r.disagrees) << r.preferred << " " << r.monthFirst;
  }
  // 800 by 600 is the smallest screen that passes, and one side that falls short is enough: 1024
  // by 599 is refused for its height alone.
  EXPECT_TRUE(ScreenTooSmall(799, 600));
  EXPECT_TRUE(ScreenTooSmall(1024, 599));
  EXPECT_FALSE(ScreenTooSmall(800, 600));
}

TEST_F(HostEnvironmentTest, PreferencesAreReadAndWrittenUnderTheKey) {
  ProcessState& s = State();
  // A value that is not found sets the flag and leaves the old text in place, so callers have to
  // look at the flag and not at the text.
  s.RegistryValue = "earlier";
  ReadRegistrySetting(kPreferencesSubKey, "Pr_VertBar");
  EXPECT_TRUE(s.RegistryValueMissing.On());
  EXPECT_EQ(s.RegistryValue, "earlier");

  s.RegistryKeyName = kPreferencesKeyName;
  s.RegistryValueName = "Pr_VertBar";
  s.RegistryValueData = "0.4542857";
  SaveRegistrySetting();
  // The flag is still set from the first read, so it is cleared before the read that is expected
  // to find the value.
  s.RegistryValueMissing = false;
  ReadRegistrySetting("Software\\TovuConsole", "Pr_VertBar");
  EXPECT_FALSE(s.RegistryValueMissing.On());
  EXPECT_EQ(s.RegistryValue, "0.4542857");
  EXPECT_EQ(s.RegistryKeyName, "TovuConsole");  // the hand-over values stay
  ReadRegistrySetting("Software\\Elsewhere", "Pr_VertBar");
  EXPECT_TRUE(s.RegistryValueMissing.On());
}

TEST_F(HostEnvironmentTest, TheSampleHasEveryKindOfItemAndTheHostsAccounts) {
  const SampleEnvironment sample = MakeSample(2);
  const QDir root(sample.root);
  Database main = Database::OpenSeparate(root.filePath(QString("data/") + kMainDb));
  QStringList kinds;
  // A comparison yields 0 or 1 in SQLite, so the last part of the key tells whether the item has
  // an order date. MakeSample(2) makes two items of each kind, hence "=2" throughout; a new kind
  // in the sample needs its entry here, in sorted order.
  Recordset rs = main.Query(
      "SELECT ItemType || '/' || Status || '/' || ApprovalStatus || '/' || (OrderedOn <> '') AS k, COUNT(*) AS n "
      "FROM Header GROUP BY k ORDER BY k");
  while (rs.Next()) kinds << rs.Field("k") + "=" + rs.Field("n");
  EXPECT_EQ(kinds, QStringList({"INVOICE/CLOSED/COMPLETE/0=2", "INVOICE/OPEN/APPROVED/0=2",
                                "PURCHASE ORDER/CLOSED/CANCELLED/0=2", "PURCHASE ORDER/CLOSED/COMPLETE/1=2",
                                "PURCHASE ORDER/CLOSED/INCOMPLETE/1=2", "PURCHASE ORDER/OPEN/APPROVED/0=2",
                                "PURCHASE ORDER/OPEN/APPROVED/1=2", "PURCHASE ORDER/OPEN/NOT APPROVED/0=2",
                                "PURCHASE ORDER/OPEN/SUBMITTED/0=2", "QUOTE/OPEN/NOT APPROVED/0=2",
                                "REQUISITION/OPEN/NOT APPROVED/0=2", "REQUISITION/OPEN/SUBMITTED/0=2"}));
  // Every item has lines numbered 1..n, each line belongs to an item, and no
  // item repeats a manufacturer's number.
  EXPECT_EQ(main.Scalar("SELECT COUNT(*) FROM Header h WHERE NOT EXISTS "
                        "(SELECT 1 FROM Details d WHERE d.ReqHeaderID = h.ID)")
                .toInt(),
            0);
  EXPECT_EQ(main.Scalar("SELECT COUNT(*) FROM Details d WHERE NOT EXISTS "
                        "(SELECT 1 FROM Header h WHERE h.ID = d.ReqHeaderID)")
                .toInt(),
            0);
  // For an item with three lines the highest number has to be 3 and the three manufacturer's
  // numbers distinct. COUNT(DISTINCT ...) passes over NULL, so a line without such a number is
  // reported as well.
  EXPECT_EQ(main.Scalar("SELECT COUNT(*) FROM (SELECT ReqHeaderID FROM Details GROUP BY ReqHeaderID "
                        "HAVING MAX(LineItem) <> COUNT(*) OR COUNT(DISTINCT ItemMFGPN) <> COUNT(*))")
                .toInt(),
            0);
  // The counters propose numbers after the sample's.
  EXPECT_EQ(main.Scalar("SELECT ReqCounter || POCounter FROM Counters").toString(), "00000050000015");
  // The two counters stand joined above, 0000005 and 0000015. Two kinds of requisition and seven
  // of purchase order, two items each, make 4 and 14 items, so the next numbers are 5 and 15, and
  // PO0000015 must still be free.
  EXPECT_FALSE(main.Scalar("SELECT 1 FROM Header WHERE ItemNumber = 'PO0000015'").isValid());

  Database user = Database::OpenSeparate(root.filePath(QString("host/user/") + kHostUserDb));
  EXPECT_EQ(user.Scalar("SELECT group_concat(DISTINCT Role) FROM (SELECT Role FROM EMPS ORDER BY Role)").toString(),
            "0,1,2");
  // Account, name and role of each context have to match one row of the host's accounts, or the
  // program would start as a user the host does not know.
  for (const QString& file : {sample.contextFile, sample.regularContextFile, sample.readOnlyContextFile}) {
    const HostEnvironment env = ReadHostContext(file);
    EXPECT_TRUE(user.Scalar("SELECT 1 FROM EMPS WHERE Account = ? AND EmpName = ? AND Role = ?",
                            {env.user[0], env.user[1], env.user[13]})
                    .isValid())
        << file.toStdString();
    EXPECT_EQ(env.addIns.size(), 5u);
  }
  EXPECT_EQ(ReadHostContext(sample.readOnlyContextFile).user[13], "0");
  EXPECT_EQ(ReadHostContext(sample.regularContextFile).user[13], "1");
  EXPECT_EQ(ReadHostContext(sample.contextFile).user[13], "2");

  // A folder that is in use is refused.
  EXPECT_THROW(CreateSampleEnvironment(sample.root, {}), std::runtime_error);
}

TEST_F(HostEnvironmentTest, TheHostLibraryFilesRemindersAndAlertsAndAnswersItsLines) {
  const SampleEnvironment sample = MakeSample();
  Install(sample.contextFile);
  const QString userFolder = QDir(sample.root).filePath("host/user");

  // The library compares BSLMS with the installed token and throws on a mismatch, so the object
  // used below gets its token before anything else is called on it.
  platform::clsTovu wrongToken;
  wrongToken.BSLMS = "WRONG";
  EXPECT_THROW(wrongToken.compinfo(1), std::runtime_error);

  platform::clsTovu tovu;
  tovu.BSLMS = platform::HostLibraryToken();
  tovu.TovuPath(QDir(sample.root).filePath("host/system"));
  EXPECT_EQ(tovu.compinfo(1), "RIVERSIDE PROCESSING CO.");
  EXPECT_EQ(tovu.tSupport(4), "support@riverside.example");
  EXPECT_EQ(tovu.compinfo(12), "");

  tovu.DetUser("Dana Whitfield", "dana@x", "Manager", "DWHITFIELD");
  {
    // The host's reminder window opens filled in; what the user writes there
    // is filed, and a cancelled window files nothing.
    ScriptedUiScope ui;
    // The request is passed by reference: what the callback writes into it is what gets filed. The
    // due date goes in as May 8 and is moved to May 11, which is the date expected in the table
    // below. Returning false stands for a cancelled window and makes RemCreate return false.
    ui->ExpectReminder([](ReminderRequest& r) {
      EXPECT_EQ(r.forWhom, "Marco Ortega");
      EXPECT_EQ(r.regarding, "RQ0000001");
      EXPECT_EQ(r.subject, "REJECTED: RQ0000001");
      EXPECT_EQ(r.start, QDate(2026, 5, 1));
      EXPECT_EQ(r.due, QDate(2026, 5, 8));
      r.text = "Quote two suppliers,\nthen submit again.";
      r.due = QDate(2026, 5, 11);
      return true;
    });
    ui->ExpectReminder([](ReminderRequest& r) {
      r.text = "never filed";
      return false;
    });
    EXPECT_TRUE(tovu.RemCreate(userFolder, "Marco Ortega", "05/01/2026", "05/08/2026", "REJECTED: RQ0000001", 1,
                               "KORVANTE.CLSMAIN", "RQ0000001", "DWHITFIELD", "/h/rem"));
    EXPECT_FALSE(tovu.RemCreate(userFolder, "Marco Ortega", "05/01/2026", "05/08/2026", "", 1, "KORVANTE.CLSMAIN",
                                "RQ0000002", "DWHITFIELD", "/h/rem"));
  }
  // A date that cannot be read throws and files nothing. The count of 1 further down covers this
  // call and the cancelled one together.
  EXPECT_THROW(tovu.RemCreate(userFolder, "Marco Ortega", "05/01/2026", "not a date", "", 1, "KORVANTE.CLSMAIN",
                              "RQ0000001", "DWHITFIELD", "/h/rem"),
               std::runtime_error);
  tovu.CAlert("/h/rem", userFolder, "DWHITFIELD", "Dana Whitfield", "VELTRANE", "LIN CHEN", "05/08/2026", 2,
              "Item PO0000002 was added.", "KORVANTE.CLSMAIN", "PO0000002");
  Database user = Database::OpenSeparate(QDir(userFolder).filePath(kHostUserDb));
  EXPECT_EQ(
      user.Scalar("SELECT RemUser || '|' || DueDate || '|' || ItemRef || '|' || CreatedBy FROM tReminders").toString(),
      "Marco Ortega|05/11/2026|RQ0000001|Dana Whitfield");
  EXPECT_EQ(user.Scalar("SELECT Subject || '|' || RemText FROM tReminders").toString(),
            "REJECTED: RQ0000001|Quote two suppliers,\nthen submit again.");
  EXPECT_EQ(user.Scalar("SELECT COUNT(*) FROM tReminders").toInt(), 1);
  EXPECT_EQ(user.Scalar("SELECT Recipient || '|' || Priority || '|' || ItemRef FROM tAlerts").toString(),
            "LIN CHEN|2|PO0000002");

  // The calendar answers in the system's day order.
  State().MonthFirstDates = false;
  // With the month-first setting off, the calendar takes and gives dates with the day first:
  // December 31 comes back as "31/12/2026". A calendar closed without a choice gives an empty
  // string, not the date it opened with.
  tovu.curDate = QString("24/12/2026");
  {
    ScriptedUiScope ui;
    ui->ExpectDate(QDate(2026, 12, 31));
    EXPECT_EQ(tovu.tLoadCal(3), "31/12/2026");
    ui->ExpectDate(std::nullopt);
    EXPECT_EQ(tovu.tLoadCal(2), "");
  }
}

}  // namespace
}  // namespace veltrane::test

namespace veltrane::test {
namespace {

// The sample as the program makes it by default, in either regional date
// order, gives every report something to show: the lines picked from the
// inventory read as the line editor writes them, every received quantity has
// the receipts that make it (the last of them yesterday or before, none
// before the order or after the closing, some yesterday for the receipts
// report's proposed day), some parts changed their cost over the months, and
// nothing is closed after today.
TEST_F(HostEnvironmentTest, TheSampleGivesEveryReportSomethingToShow) {
  // A fixed clock makes "yesterday" December 17, 2026 in each run. It is set before the sample is
  // made, because the sample's dates are laid out relative to today.
  SetClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
  for (const char* pattern : {"M/d/yyyy", "dd/MM/yyyy"}) {
    SCOPED_TRACE(pattern);
    SetSystemShortDatePattern(QString(pattern));
    const bool monthFirst = MonthFirstFromPattern(pattern);
    // The flag becomes part of the folder's name, giving env-1 and then env-0. Each round needs a
    // folder of its own, since one that is already in use is refused.
    const SampleEnvironment sample = CreateSampleEnvironment(Temp(QString("env-%1").arg(monthFirst)), {});
    // The preferred format is taken from the context just made and the day order from the pattern.
    // Both have to be in State() before the stored dates are parsed and the report is built, since
    // the two rounds write the same day differently.
    State().PreferredDateFormat = ReadHostContext(sample.contextFile).flags[9];
    State().MonthFirstDates = monthFirst;
    EXPECT_EQ(State().PreferredDateFormat, monthFirst ? "MM/DD/YYYY" : "DD/MM/YYYY");
    State().ActivePath = QDir(sample.root).filePath("data");
    Database main = Database::OpenSeparate(QDir(State().ActivePath).filePath(kMainDb));
    const QDate yesterday = Today().addDays(-1);

    int inventoried = 0, received = 0, receivedYesterday = 0;
    Recordset rs = main.Query(
        "SELECT h.ItemNumber, h.Status, h.CreatedOn, h.ClosedOn, d.ItemType, d.ItemPN, d.Desc1, d.RQty, d.RecvHist "
        "FROM Header h INNER JOIN Details d ON d.ReqHeaderID = h.ID ORDER BY d.DetailID");
    while (rs.Next()) {
      const QString where = rs.Field("ItemNumber") + " " + rs.Field("ItemPN");
      SCOPED_TRACE(where.toStdString());
      if (rs.Field("ItemType") == "INVENTORIED ITEM") {
        ++inventoried;
        EXPECT_TRUE(rs.Field("Desc1").startsWith(rs.Field("ItemPN") + " : ")) << rs.Field("Desc1").toStdString();
      }
      const std::vector<ReceiptEntry> receipts = ParseReceiptHistory(rs.Field("RecvHist"));
      const double quantity = Val(rs.Field("RQty"));
      double sum = 0;
      for (const ReceiptEntry& r : receipts) {
        ASSERT_TRUE(r.date.has_value()) << r.stamp.toStdString();
        EXPECT_TRUE(r.hasQuantity);
        sum += r.quantity;
        EXPECT_GT(*r.date, *ParseStoredDate(rs.Field("CreatedOn")));
        EXPECT_LE(*r.date, yesterday);
        if (rs.Field("Status") == "CLOSED") EXPECT_LE(*r.date, *ParseStoredDate(rs.Field("ClosedOn")));
        if (*r.date == yesterday) ++receivedYesterday;
      }
      // This also covers lines without receipts: their sum stays 0, so a received quantity with no
      // history behind it fails. The comparison allows for the rounding of added fractions.
      EXPECT_DOUBLE_EQ(sum, quantity) << "the receipts make the received quantity";
      if (quantity > 0) ++received;
    }
    EXPECT_GT(inventoried, 20);
    EXPECT_GT(received, 20);
    EXPECT_GT(receivedYesterday, 0);

    // The receipts report on its proposed day lists them.
    QStringList day;
    BuildReceivedOnDate(38, {ReceivedDatePrompt().text, {}, {}}, day);
    ASSERT_FALSE(day.isEmpty());
    // The total stands on the last line but one of the report. It has to differ from 0.0, because
    // a report with no receipts in it could still have its frame and its total line.
    EXPECT_EQ(day[day.size() - 2].startsWith("Total Quantity: "), true);
    EXPECT_NE(day[day.size() - 2], "Total Quantity: 0.0") << day.join("\n").toStdString();

    // Parts whose cost history has more than one point.
    int changing = 0;
    Recordset parts = main.Query("SELECT DISTINCT ItemPN FROM Details WHERE ItemPN <> '' ORDER BY ItemPN");
    while (parts.Next()) {
      const CostHistory h = ReadCostHistory(main, parts.Field(0), CostPartKind::ItemPart, QString());
      if (h.listed > 1) ++changing;
    }
    EXPECT_GE(changing, 2);

    Recordset closings = main.Query("SELECT ClosedOn FROM Header WHERE ClosedOn <> ''");
    while (closings.Next()) {
      const QString closed = closings.Field(0);
      ASSERT_TRUE(ParseStoredDate(closed).has_value()) << closed.toStdString();
      EXPECT_LT(*ParseStoredDate(closed), Today()) << closed.toStdString();
    }
  }
}

TEST_F(HostEnvironmentTest, TheSampleInventoryHoldsEveryFieldAndCaseTheLineEditorReads) {
  const SampleEnvironment sample = MakeSample(1);
  Database inv = Database::OpenSeparate(QDir(sample.root).filePath(QString("addins/inventory/data/") + kInventoryDb));
  // Names are compared without regard to case, as SQLite itself treats column names. A column the
  // line editor newly reads belongs in one of these two lists.
  const QStringList itemColumns = inv.ColumnNames("tItems");
  for (const char* column :
       {"Item", "Desc", "ACTIVE", "UnitofMeasure", "Currency", "UseWHCC", "costcenter", "ImagePath", "OrderDetails"}) {
    EXPECT_TRUE(itemColumns.contains(column, Qt::CaseInsensitive)) << column;
  }
  const QStringList linkColumns = inv.ColumnNames("MfgVend");
  for (const char* column : {"mItem", "CompName", "ACTIVE", "Type", "CPU", "OrgPartNo", "Model"}) {
    EXPECT_TRUE(linkColumns.contains(column, Qt::CaseInsensitive)) << column;
  }
  // The argument holds the table and the condition together, as they follow FROM. A NULL satisfies
  // neither "<>" nor "NOT IN", so the cases counted below have to be present as real values.
  auto count = [&](const char* where) { return inv.Scalar(QString("SELECT COUNT(*) FROM ") + where).toInt(); };
  EXPECT_GT(count("tItems WHERE ACTIVE = 'YES'"), 0);
  EXPECT_GT(count("tItems WHERE ACTIVE = 'CON'"), 0);
  EXPECT_GT(count("tItems WHERE ACTIVE NOT IN ('YES', 'CON')"), 0);
  EXPECT_GT(count("MfgVend WHERE Active <> '1'"), 0);
  EXPECT_GT(count("MfgVend WHERE trim(CPU) = ''"), 0);
  EXPECT_GT(count("MfgVend WHERE Type NOT IN ('1', '2')"), 0);
  EXPECT_GT(count("MfgVend WHERE Model <> ''"), 0);
  EXPECT_GT(count("tItems WHERE UseWHCC = 'NO'"), 0);
  EXPECT_GT(count("tItems WHERE UseWHCC <> 'NO'"), 0);

  // Pictures: some files are there, one path names a file that is not.
  int present = 0, missing = 0;
  // The conditional picks which of the two counters goes up. Items with a blank path are left out
  // beforehand, so they do not count as missing pictures.
  Recordset rs = inv.Query("SELECT ImagePath FROM tItems WHERE ImagePath <> ''");
  while (rs.Next()) (QFileInfo(rs.Field(0)).isFile() ? present : missing)++;
  EXPECT_GT(present, 0);
  EXPECT_EQ(missing, 1);

  // The picker's tree: parts nobody supplies sit under the no-supplier group.
  const std::vector<HierarchyGroup> groups = ReadPartHierarchy(inv);
  // front() on an empty vector is undefined, so the test stops here if there are no groups. The
  // no-supplier group is expected first in the list.
  ASSERT_FALSE(groups.empty());
  EXPECT_TRUE(groups.front().noSupplier);
  EXPECT_EQ(groups.front().parts.size(), 2u);
  EXPECT_GT(ReadSupplierPartEntries(inv, "NORTHFIELD BEARING CO").size(), 3);
}

}  // namespace
}  // namespace veltrane::test
