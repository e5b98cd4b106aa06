/*
 * Checks the table of failure codes against what users see and against the program's own source.
 * Scan splits a source into code and literals, and ProgramSources applies it once to everything
 * under src, except the table, for the three tests at the end. Those tests search the code for
 * uses of each code and the literals for codes spelled by hand, so the source tree must be present
 * when they run. The others check the table's texts and, with a failing operation, the message box
 * and log line made by the retry helpers.
 */
#include "common/failure_codes.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <set>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "support/test_env.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {

// One source file split into what the compiler reads: the code with comments
// and literals blanked out, and the text of every string literal.
struct ScannedSource {
  QString path;
  // Comments leave nothing here and each literal leaves only its pair of quotes, so a name found
  // in this text is really used by the code.
  QString code;
  // Contents without the outer quotes, in order of appearance and with escapes as written.
  // Character literals are blanked in the code but not collected.
  QStringList literals;
};

// One pass from left to right, in which each branch moves past a whole comment or literal. Raw
// strings must be tried before ordinary ones, or the first quote inside them would be taken for
// their end.
ScannedSource Scan(const QString& path, const QString& text) {
  ScannedSource out{path, {}, {}};
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = text[i];
    const QChar next = i + 1 < n ? text[i + 1] : QChar();
    if (c == '/' && next == '/') {
      while (i < n && text[i] != '\n') ++i;
    } else if (c == '/' && next == '*') {
      const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
      // A block comment that is never closed runs to the end of the text.
      i = end < 0 ? n : end + 2;
    } else if (c == 'R' && next == '"' && (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == '_'))) {
      const qsizetype open = text.indexOf('(', i + 2);
      // The closing mark is built from the opening one: R"sql( ends only at )sql", so quotes and
      // brackets inside the raw text do not end it.
      const QString close = ')' + text.mid(i + 2, open - i - 2) + '"';
      const qsizetype end = text.indexOf(close, open);
      out.literals << text.mid(open + 1, end - open - 1);
      i = end + close.size();
      out.code += QStringLiteral("\"\"");
    } else if (c == '"' || c == '\'') {
      QString literal;
      ++i;
      while (i < n && text[i] != c) {
        // Takes the backslash together with the character after it, so an escaped quote does not
        // close the literal.
        if (text[i] == '\\' && i + 1 < n) literal += text[i++];
        literal += text[i++];
      }
      ++i;
      if (c == '"') out.literals << literal;
      out.code += QString(2, c);
    } else {
      out.code += c;
      ++i;
    }
  }
  return out;
}

// Every C++ source of the program except the table itself.
const std::vector<ScannedSource>& ProgramSources() {
  // Filled on the first call and shared afterwards, so the tree is read and scanned once per test
  // run.
  static const std::vector<ScannedSource> sources = [] {
    std::vector<ScannedSource> all;
    QDirIterator it(QStringLiteral(VELTRANE_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // The table has to spell the codes, so scanning it would break the rule that no literal
      // names one.
      if (path.contains(QStringLiteral("common/failure_codes."))) continue;
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) continue;
      all.push_back(Scan(path, QString::fromUtf8(f.readAll())));
    }
    return all;
  }();
  return sources;
}

}  // namespace

TEST(FailureCodes, TheScannerSeesLiteralsButNotComments) {
  // RM2 and RM3 stand in comments and must vanish. The character literal holding a double quote
  // must not open a string, and RM4 and RM5 sit beside inner quotes that must not end theirs.
  const ScannedSource s = Scan("x.cpp",
                               "a(\"RM1\", 'x', '\"'); // \"RM2\"\n"
                               "/* \"RM3\" */ b(R\"sql(SELECT \"RM4\")sql\", \"q\\\"RM5\");");
  EXPECT_EQ(s.literals, (QStringList{"RM1", "SELECT \"RM4\"", "q\\\"RM5"}));
  EXPECT_FALSE(s.code.contains("RM"));
  EXPECT_TRUE(s.code.contains("b("));
}

TEST(FailureCodes, EachCodeIsWellFormedAndUniqueWithATitle) {
  const QRegularExpression shape(QStringLiteral("^RM[0-9]{3}$"));
  std::set<QString> seen;
  ASSERT_FALSE(failure::AllCodes().empty());
  for (const failure::Code& code : failure::AllCodes()) {
    SCOPED_TRACE(code.Id().toStdString());
    EXPECT_TRUE(shape.match(code.Id()).hasMatch());
    EXPECT_TRUE(seen.insert(code.Id()).second) << "listed twice";
    EXPECT_FALSE(code.Title().trimmed().isEmpty());
    EXPECT_EQ(code.Title(), code.Title().trimmed());
    // This fixes the spacing for all listed codes. RM218Listing, with two blanks before its colon,
    // could not pass, so such a variant cannot be a row of AllCodes.
    EXPECT_EQ(code.Message(), code.Id() + " : " + code.Title());
  }
}

TEST(FailureCodes, TheTextsCarryTheCodeAsUsersSeeIt) {
  const struct {
    failure::Code code;
    const char* message;
  } cases[] = {
      {failure::RM122, "RM122 : Update Failed"},
      {failure::RM103, "RM103 : DLL Call Failure"},
      {failure::RM236, "RM236 : Archive Process Failed"},
      // shown otherwise at one call site, as it always has been
      {failure::RM208Accounts, "RM208 : Retrieval Error"},
      {failure::RM232Read, "RM232 : Retrieval Error"},
      {failure::RM218Listing, "RM218  : Retrieval Failed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.code.Message(), QString::fromLatin1(c.message));
    EXPECT_EQ(c.code.LogLine(), "ERROR: " + QString::fromLatin1(c.message));
  }
  // The plain codes keep their own titles beside the variants checked above: RM232 is "Update
  // Failed" while RM232Read is "Retrieval Error".
  EXPECT_EQ(failure::RM208.Message(), "RM208 : Retrieval Failed");
  EXPECT_EQ(failure::RM232.Message(), "RM232 : Update Failed");
}

namespace {
class FailureReports : public test::ScopedTest {
 protected:
  void SetUp() override {
    // Sends the activity log to the test's own folder, where Log() reads it back.
    State().HostLogPath = tmp.Path();
    State().UserName = "Dana Reyes";
    State().RetryLimit = 2;
  }
  QString Log() const {
    QFile f(tmp.File(kActivityLogFile));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  test::TempFolder tmp;
};
}  // namespace

TEST_F(FailureReports, TheRetryHelpersTitleTheirReportFromTheCodesRow) {
  // Throws on every try, so the helpers use up their retries, report and return false.
  const auto fail = [] { throw DbError("DAO.Database", 3024, "gone"); };
  const struct {
    std::function<void()> run;
    const char* text;
    const char* title;
  } cases[] = {
      {[&] { EXPECT_FALSE(RetryRead(failure::RM180, fail)); }, "Could not retrieve data from database.",
       "RM180 : Retrieval Error"},
      {[&] { EXPECT_FALSE(RetryWrite(failure::RM122, fail)); }, "Could not update database.", "RM122 : Update Failed"},
      {[&] { EXPECT_FALSE(RunWithRetry(failure::RM218Listing, "Could not load alert listing.", fail)); },
       "Could not load alert listing.", "RM218  : Retrieval Failed"},
      {[] { ReportFailure(failure::RM410, "Error in sending data to printer."); }, "Error in sending data to printer.",
       "RM410 : Printer Error"},
  };
  for (const auto& c : cases) {
    // Must come before the run, which raises the box and needs an answer waiting.
    ui->ExpectOk();
    c.run();
    ASSERT_FALSE(ui->Asked().empty());
    // Only the start is compared, since the helper may add the error's details after it.
    EXPECT_TRUE(ui->Asked().back().text.startsWith(QString::fromLatin1(c.text))) << c.title;
    EXPECT_EQ(ui->Asked().back().title, QString::fromLatin1(c.title));
    EXPECT_TRUE(Log().contains("\tDana Reyes\tERROR: " + QString::fromLatin1(c.title) + " (Veltrane)\n"))
        << Log().toStdString();
  }
}

TEST(FailureCodes, EveryCodeIsUsedByTheProgram) {
  ASSERT_FALSE(ProgramSources().empty()) << VELTRANE_SOURCE_DIR;
  for (const failure::Code& code : failure::AllCodes()) {
    // A use of the code itself or of a variant of it (failure::RM232Read).
    const QString name = "failure::" + code.Id();
    bool used = false;
    for (const ScannedSource& s : ProgramSources()) {
      // A hit that turns out to be a longer number does not end the search; it goes on from the
      // next character.
      for (qsizetype at = s.code.indexOf(name); at >= 0 && !used; at = s.code.indexOf(name, at + 1)) {
        const qsizetype after = at + name.size();
        // A digit after the name means another code, while a letter, as in failure::RM232Read, is
        // a variant and counts as a use.
        used = after >= s.code.size() || !s.code[after].isDigit();
      }
      if (used) break;
    }
    EXPECT_TRUE(used) << code.Id().toStdString() << " is in the table but no code names it";
  }
}

TEST(FailureCodes, NoSourceSpellsACodeOutsideTheTable) {
  // Not anchored, so a code inside a longer message is found too. Comments may still name codes,
  // as they never reach the literals.
  const QRegularExpression spelled(QStringLiteral("RM[0-9]{3}"));
  for (const ScannedSource& s : ProgramSources()) {
    for (const QString& literal : s.literals) {
      EXPECT_FALSE(spelled.match(literal).hasMatch())
          << s.path.toStdString() << ": \"" << literal.toStdString() << "\" names a code without the table";
    }
  }
}

TEST(FailureCodes, ReadsAndWritesUseCodesOfTheirKind) {
  // A read code handed to a write (or the other way round) is a code copied
  // from the wrong operation.
  std::map<QString, failure::Kind> kinds;
  for (const failure::Code& code : failure::AllCodes()) kinds[code.Id()] = code.kind;
  // The boundary after the three digits passes over variants such as RM232Read, whose kind may
  // differ from that of the row with the same number. Line breaks survive the scan, so a call
  // split after its bracket still matches.
  const QRegularExpression call(QStringLiteral("\\bRetry(Read|Write)\\(\\s*failure::(RM[0-9]{3})\\b"));
  int seen = 0;
  for (const ScannedSource& s : ProgramSources()) {
    for (auto m = call.globalMatch(s.code); m.hasNext();) {
      const auto hit = m.next();
      const failure::Kind expected = hit.captured(1) == "Read" ? failure::Kind::Read : failure::Kind::Write;
      // A code that is not in the table makes at() throw, which also fails the test.
      EXPECT_EQ(kinds.at(hit.captured(2)), expected)
          << s.path.toStdString() << ": Retry" << hit.captured(1).toStdString() << " with "
          << hit.captured(2).toStdString();
      ++seen;
    }
  }
  // Without this the test would pass unnoticed if the pattern no longer matched any call, for
  // instance after the helpers were renamed.
  EXPECT_GT(seen, 0);
}
