// Every report offered is run on the fifteen items in both date orders and
// compared with its golden text (trailing blanks kept). The same golden
// serves both back ends, so the server must give every line the files give.

#include <QDir>

#include "reports/report_run.h"
#include "reports/reports_fixture.h"

namespace veltrane::test {
namespace {

const QString kGoldenFolder = QStringLiteral(VELTRANE_SOURCE_DIR "/tests/reports/golden");

// The value each report's prompt is answered with.
QString AnswerFor(const ReportEntry& entry, bool monthFirst) {
  if (entry.menu == 31) return monthFirst ? "03/14/2005" : "14/03/2005";
  if (entry.menu == 37) return "BLT-2";
  if (entry.menu == 38) return "AC-BLT2";
  switch (entry.prompt) {
    case ReportPrompt::Supplier: return "ACME SUPPLY";
    case ReportPrompt::User: return "DANA REYES";
    case ReportPrompt::Code: return "MAINT";
    case ReportPrompt::Project: return "PUMP OVERHAUL";
    default: return QString();
  }
}

class ReportGolden : public ReportsTest {};

TEST_F(ReportGolden, EveryOfferedReportMatchesItsGoldenInBothDateOrders) {
  AddFifteenItems();
  AddCostLines();
  const bool update = qEnvironmentVariableIsSet("VELTRANE_UPDATE_GOLDEN");
  int compared = 0;
  for (const bool monthFirst : {true, false}) {
    UseDateOrder(monthFirst);
    for (const ReportEntry& entry : ReportCatalogue()) {
      if (!entry.build) continue;
      QList<ReportPrompt> asked;
      const ReportRun run = RunReport(entry, entry.Text(), [&](ReportPrompt p) {
        asked << p;
        return PromptAnswer(ReportAnswers{AnswerFor(entry, monthFirst), "03/01/2005", "03/31/2005"});
      });
      ASSERT_EQ(run.outcome, ReportRun::Outcome::Done) << entry.text;
      EXPECT_EQ(asked.size(), entry.prompt == ReportPrompt::None ? 0 : 1) << entry.text;
      const QString name =
          QStringLiteral("%1_%2.txt").arg(entry.menu, 2, 10, QLatin1Char('0')).arg(monthFirst ? "mdy" : "dmy");
      const QString text = run.lines.join('\n') + '\n';
      const QString path = QDir(kGoldenFolder).filePath(name);
      if (update) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
      }
      EXPECT_EQ(text, ReadFile(path)) << name.toStdString();
      ++compared;
    }
  }
  // Every report offered, in both orders.
  EXPECT_EQ(compared, 2 * 38);
}

}  // namespace
}  // namespace veltrane::test
