/*
 * Gives the tests derived from it a complete workstation in a temporary folder, so that templates
 * can be filled against known data. SetUp writes the company and support lines into a host
 * database, then points the shared process state at that folder and at a copy of the shipped
 * templates. Fill reads the host lines afresh on each call, so a test may change them first.
 * TearDown restores the cache variable before the base fixture ends.
 */
#pragma once
// A data folder with the host's company lines, a program folder with the
// shipped templates, the printout settings at their usual values and a
// pinned clock; helpers to fill the item template and read printed PDFs.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "common/clock.h"
#include "common/file_names.h"
#include "platform/platform_databases.h"
#include "printing/item_printout.h"
#include "printing/print_files.h"
#include "records/records_fixture.h"
#include "support/qt_app.h"

namespace veltrane::test {

class PrintoutTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    EnsureQtApp();
    // Page files of their own: test programs run side by side.
    keptCache_ = qgetenv("XDG_CACHE_HOME");
    // The old value has to be read before this line, because TearDown needs it to undo a change
    // that affects the whole process.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(tmp_.Path() + "/cache"));
    ProcessState& s = State();
    const QString host = tmp_.Path() + "/host";
    QDir().mkpath(host);
    platform::CreateHostSystemDatabase(QDir(host).filePath(kHostSystemDb));
    {
      Database db = Database::Open(QDir(host).filePath(kHostSystemDb));
      const char* company[] = {"NORTHWIND PLANT", "1 MILL ROAD", "UNIT 4",   "SPRINGFIELD",      "IL",
                               "62701",           "555-0100",    "555-0101", "northwind.example"};
      // InfoNo counts from 1 while the array counts from 0, so NORTHWIND PLANT gets number 1 and
      // northwind.example number 9.
      for (int i = 0; i < 9; ++i) {
        db.Execute("INSERT INTO CompInfo (InfoNo, InfoText) VALUES (?, ?)", {i + 1, company[i]});
      }
      const char* support[] = {"PAT ADMIN", "555-0199", "555-0198", "help@northwind.example"};
      for (int i = 0; i < 4; ++i) {
        db.Execute("INSERT INTO SupportInfo (InfoNo, InfoText) VALUES (?, ?)", {i + 1, support[i]});
      }
    }
    s.HostInfoPath = host;
    s.ProgramPath = tmp_.Path() + "/program";
    QDir().mkpath(TemplateFolder());
    const QDir shipped(QStringLiteral(VELTRANE_SOURCE_DIR "/resources/templates"));
    for (const QString& name : shipped.entryList(QDir::Files)) {
      QFile::copy(shipped.filePath(name), TemplatePath(name));
    }
    s.PrintTableWidth = "660";
    s.LineNumberFormat = "00#";
    s.PreferredDateFormat = "DD/MM/YYYY";
    s.MonthFirstDates = false;
    s.PrintFontSize = 9;
    s.UserName = "Dana Reyes";
    s.UserAccount = "DREYES";
    s.AttachmentPrintTypes = "0000";
    SetClock(QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9)));
  }

  void TearDown() override {
    // Null means the variable was not set at all. One set to an empty text gives an empty but
    // non-null array and is put back as empty.
    if (keptCache_.isNull()) {
      qunsetenv("XDG_CACHE_HOME");
    } else {
      qputenv("XDG_CACHE_HOME", keptCache_);
    }
    RecordsTest::TearDown();
  }

  QString Fill(const QString& templateText, const QString& number, const HeaderImageSource& header = {}) {
    return FillItemTemplate(templateText, number, ReadHostLines(), header);
  }

  // The text of a PDF file, through pdftotext.
  static QString PdfText(const QString& pdf) {
    QProcess p;
    // The closing dash makes pdftotext write to standard output, which is read below; -layout
    // keeps columns side by side.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QByteArray keptCache_;
  static bool CanReadPdf() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }
};

}  // namespace veltrane::test
