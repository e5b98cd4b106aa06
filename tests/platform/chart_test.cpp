/*
 * Sets up a Chart widget through its grid of values and checks the Qt Charts objects it builds
 * from them. Values and labels go in first, counted from 1, then show() is called, and the tests
 * read series, legend and axes from Drawing(). A grid column ends up as one bar set or one line,
 * and a grid row as one point in it. A click travels the other way, from a Qt bar set back to a
 * grid column and row.
 */
#include "platform/ui/chart.h"

#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>
#include <string>
#include <utility>
#include <vector>

#include "support/qt_app.h"

using namespace veltrane;

namespace {

class ChartTest : public ::testing::Test {
 protected:
  // Two series of one point, as a count per category is charted.
  void TwoBars() {
    chart.SetColumnCount(2);
    chart.SetRowCount(1);
    chart.SetColumnLabel(1, "QUOTE");
    chart.SetData(1, 1, 3);
    chart.SetColumnLabel(2, "INVOICE");
    // The row comes first and the column second, so this is row 1 of column 2: INVOICE gets 1.
    chart.SetData(1, 2, 1);
  }

  struct App {
    App() { test::EnsureQtApp(); }
  } app;  // before the chart, which needs the application
  Chart chart;
};

TEST_F(ChartTest, TheDrawingShowsEverySeriesOfTheGridAsANamedBar) {
  TwoBars();
  chart.SetTitle("Counts");
  chart.SetLegendColors(Qt::black, QColor(0, 180, 180));
  chart.show();
  QChart* drawing = chart.Drawing();
  EXPECT_EQ(drawing->title(), "Counts");
  EXPECT_TRUE(drawing->legend()->isVisible());
  EXPECT_EQ(drawing->legend()->alignment(), Qt::AlignBottom);
  // Both columns share a single QBarSeries, so the list holds one entry and the two columns are
  // its bar sets. Qt counts sets and values from 0, the grid from 1.
  ASSERT_EQ(drawing->series().size(), 1);
  auto* bars = qobject_cast<QBarSeries*>(drawing->series()[0]);
  ASSERT_NE(bars, nullptr);
  ASSERT_EQ(bars->count(), 2);
  EXPECT_EQ(bars->barSets()[0]->label(), "QUOTE");
  EXPECT_EQ(bars->barSets()[0]->at(0), 3.0);
  EXPECT_EQ(bars->barSets()[1]->label(), "INVOICE");
  EXPECT_EQ(bars->barSets()[1]->at(0), 1.0);
}

TEST_F(ChartTest, AClickOnABarReportsItsSeriesAndPoint) {
  TwoBars();
  chart.show();
  std::vector<std::pair<int, int>> selected;
  QObject::connect(&chart, &Chart::PointSelected, [&](int column, int row) { selected.emplace_back(column, row); });
  auto* bars = qobject_cast<QBarSeries*>(chart.Drawing()->series()[0]);
  ASSERT_NE(bars, nullptr);
  // Raises Qt's own signal in place of a mouse press: set 1 and index 0 must come out as column 2
  // and row 1.
  emit bars->barSets()[1]->clicked(0);
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0], std::make_pair(2, 1));
  // A point outside the grid reports nothing.
  chart.SelectPoint(3, 1);
  EXPECT_EQ(selected.size(), 1);
}

TEST_F(ChartTest, ResizingKeepsTheCellsThatRemainAndALineChartDrawsEveryPoint) {
  TwoBars();
  chart.SetRowCount(3);
  chart.SetData(3, 2, 7.5);
  EXPECT_EQ(chart.Data(1, 1), 3.0);
  EXPECT_EQ(chart.Data(2, 1), 0.0);
  EXPECT_EQ(chart.Data(3, 2), 7.5);
  EXPECT_EQ(chart.Data(4, 2), 0.0);  // outside: nothing
  chart.SetColumnCount(1);
  EXPECT_EQ(chart.ColumnLabel(2), "");
  chart.SetKind(Chart::Kind::Lines);
  chart.show();
  ASSERT_EQ(chart.Drawing()->series().size(), 1);
  auto* line = qobject_cast<QLineSeries*>(chart.Drawing()->series()[0]);
  ASSERT_NE(line, nullptr);
  // Only row 1 was given a value in column 1, yet rows 2 and 3 are drawn too, as points.
  EXPECT_EQ(line->count(), 3);
  EXPECT_EQ(line->at(0).y(), 3.0);
}

// The value axis writes numbers only when there is a point to read them
// against; the scale of a chart with points is its values'.
TEST_F(ChartTest, OnlyAChartWithPointsWritesValuesOnItsAxis) {
  const struct {
    const char* what;
    int columns, rows;
    bool values;
  } cases[] = {
      {"no rows", 3, 0, false},
      {"no series", 0, 2, false},
      {"a point of 0", 1, 1, true},
      {"points", 2, 1, true},
  };
  for (Chart::Kind kind : {Chart::Kind::Bars, Chart::Kind::Lines}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (kind == Chart::Kind::Bars ? " (bars)" : " (lines)"));
      // A fresh chart for each case keeps sizes and values of the case before out of this one.
      Chart drawn;
      drawn.SetKind(kind);
      drawn.SetColumnCount(c.columns);
      drawn.SetRowCount(c.rows);
      // Only the last case has two columns, so the column count picks it out; its 40 must lie
      // within the axis range checked below.
      if (c.columns == 2) drawn.SetData(1, 2, 40);
      drawn.show();
      const QList<QAbstractAxis*> axes = drawn.Drawing()->axes(Qt::Vertical);
      ASSERT_EQ(axes.size(), 1);
      auto* axis = qobject_cast<QValueAxis*>(axes[0]);
      ASSERT_NE(axis, nullptr);
      EXPECT_TRUE(axis->isVisible());
      EXPECT_EQ(axis->labelsVisible(), c.values);
      if (c.columns == 2) EXPECT_GE(axis->max(), 40.0);
    }
  }
}

}  // namespace
