/*
 * Keeps a grid of labelled series and points and draws it as a Qt bar or line chart. The setters
 * write the grid and call Changed(), which queues one rebuild on the event loop; Rebuild() then
 * makes a whole new QChart from the grid and swaps it into the view. A hidden chart leaves the
 * rebuild pending until showEvent() or Drawing() needs it, so the drawing can lag behind the grid
 * while the getters read the grid itself. Clicks on the drawing come back through SelectPoint()
 * with numbers counted from 1.
 */
#include "platform/ui/chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace veltrane {

Chart::Chart(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QChartView(this);
  view_->setRenderHint(QPainter::Antialiasing);
  layout->addWidget(view_);
  // Both calls queue a rebuild, but the direct Rebuild() below clears the pending flag, so the
  // timer finds nothing left to do. view_ has to exist first, because Rebuild() puts the chart
  // into it.
  SetColumnCount(1);
  SetRowCount(1);
  Rebuild();
}

void Chart::SetKind(Kind kind) {
  kind_ = kind;
  Changed();
}

void Chart::SetColumnCount(int columns) {
  columns = std::max(columns, 0);
  // labels_, pointLabelSizes_ and values_ must keep one length, and each inner vector the length
  // of rowLabels_: Inside() compares only with the label counts before the cells are indexed.
  labels_.resize(columns);
  pointLabelSizes_.resize(columns, 0);
  values_.resize(columns, std::vector<double>(rowLabels_.size(), 0.0));
  Changed();
}

void Chart::SetRowCount(int rows) {
  rows = std::max(rows, 0);
  rowLabels_.resize(rows);
  for (auto& column : values_) column.resize(rows, 0.0);
  Changed();
}

bool Chart::Inside(int row, int column) const {
  return column >= 1 && column <= ColumnCount() && row >= 1 && row <= RowCount();
}

void Chart::SetColumnLabel(int column, const QString& label) {
  if (column < 1 || column > ColumnCount()) return;
  labels_[column - 1] = label;
  Changed();
}

QString Chart::ColumnLabel(int column) const {
  return column >= 1 && column <= ColumnCount() ? labels_[column - 1] : QString();
}

void Chart::SetRowLabel(int row, const QString& label) {
  if (row < 1 || row > RowCount()) return;
  rowLabels_[row - 1] = label;
  Changed();
}

QString Chart::RowLabel(int row) const { return row >= 1 && row <= RowCount() ? rowLabels_[row - 1] : QString(); }

void Chart::SetData(int row, int column, double value) {
  if (!Inside(row, column)) return;
  values_[column - 1][row - 1] = value;
  Changed();
}

double Chart::Data(int row, int column) const { return Inside(row, column) ? values_[column - 1][row - 1] : 0.0; }

void Chart::SetTitle(const QString& title) {
  title_ = title;
  Changed();
}

void Chart::SetLegendVisible(bool visible) {
  legendVisible_ = visible;
  Changed();
}

void Chart::SetLegendColors(const QColor& text, const QColor& back) {
  legendText_ = text;
  legendBack_ = back;
  Changed();
}

void Chart::SetPointLabelSize(int column, int pointSize) {
  if (column < 1 || column > ColumnCount()) return;
  pointLabelSizes_[column - 1] = std::max(pointSize, 0);
  Changed();
}

int Chart::PointLabelSize(int column) const {
  return column >= 1 && column <= ColumnCount() ? pointLabelSizes_[column - 1] : 0;
}

void Chart::SelectPoint(int column, int row) {
  if (Inside(row, column)) emit PointSelected(column, row);
}

QChart* Chart::Drawing() const {
  // The caller gets a drawing that matches the grid even when the timer has not run or the chart
  // is hidden. The pointer holds only until the next rebuild, which deletes this chart.
  if (rebuildPending_) const_cast<Chart*>(this)->Rebuild();
  return view_->chart();
}

void Chart::showEvent(QShowEvent* event) {
  if (rebuildPending_) Rebuild();
  QWidget::showEvent(event);
}

// Many settings come one after another (a value per cell): the drawing is
// made once they are done, not after each.
void Chart::Changed() {
  // A set flag means that a timer is queued or that a hidden chart waits for showEvent(); in both
  // cases a further change needs no timer of its own.
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (rebuildPending_ && isVisible()) Rebuild();
  });
}

void Chart::Rebuild() {
  rebuildPending_ = false;
  auto* chart = new QChart();
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setTitle(title_);
  QFont titleFont = chart->titleFont();
  titleFont.setBold(true);
  titleFont.setPointSize(11);
  chart->setTitleFont(titleFont);

  QLegend* legend = chart->legend();
  legend->setVisible(legendVisible_);
  legend->setAlignment(Qt::AlignBottom);
  legend->setLabelColor(legendText_);
  // Without a valid back colour the legend keeps Qt's own look; with one, its border is a darker
  // shade of the same colour.
  if (legendBack_.isValid()) {
    legend->setBackgroundVisible(true);
    legend->setBrush(legendBack_);
    legend->setPen(QPen(legendBack_.darker(130)));
  }

  double low = 0.0;
  double high = 0.0;
  bool whole = true;
  for (const auto& column : values_) {
    for (double v : column) {
      low = std::min(low, v);
      high = std::max(high, v);
      whole = whole && std::floor(v) == v;
    }
  }

  // Rows are categories; their labels must differ for the axis to keep them
  // all, so unlabelled rows take their number and the axis hides them.
  QStringList categories;
  bool anyRowLabel = false;
  for (int r = 0; r < RowCount(); ++r) {
    anyRowLabel = anyRowLabel || !rowLabels_[r].isEmpty();
    // An empty or repeated label gives way to the row's number: "A", "", "A" become "A", "2", "3".
    // Such numbers do show as soon as one row has a label, since the axis hides its labels only
    // when no row has any.
    categories << (rowLabels_[r].isEmpty() || categories.contains(rowLabels_[r]) ? QString::number(r + 1)
                                                                                 : rowLabels_[r]);
  }
  auto* xAxis = new QBarCategoryAxis();
  xAxis->append(categories);
  xAxis->setLabelsVisible(anyRowLabel);
  if (RowCount() > 12) xAxis->setLabelsAngle(-90);
  auto* yAxis = new QValueAxis();
  // Zero is in the range because low and high start there. Values from 20 to 200 give 0 to 220
  // before the rounding to nice numbers, values from -50 to -10 give -50 to 0, and all zeros give
  // 0 to 1 so that the axis keeps a height.
  yAxis->setRange(low, high > low ? high * 1.1 : low + 1.0);
  yAxis->applyNiceNumbers();
  yAxis->setLabelFormat(whole ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
  // A short chart leaves the labels little room; they are short numbers.
  yAxis->setTruncateLabels(false);
  // Without a point the range above is only a frame for the grid lines: its
  // numbers would be values nobody charted, so the axis shows none.
  yAxis->setLabelsVisible(RowCount() > 0 && ColumnCount() > 0);
  // The axes join the chart before the series do, as attachAxis() works only between a series and
  // an axis that the same chart already holds.
  chart->addAxis(xAxis, Qt::AlignBottom);
  chart->addAxis(yAxis, Qt::AlignLeft);

  if (kind_ == Kind::Bars) {
    auto* series = new QBarSeries();
    bool anyLabels = false;
    for (int c = 0; c < ColumnCount(); ++c) {
      auto* set = new QBarSet(labels_[c]);
      for (double v : values_[c]) *set << v;
      if (pointLabelSizes_[c] > 0) {
        QFont f = set->labelFont();
        f.setPointSize(pointLabelSizes_[c]);
        set->setLabelFont(f);
        set->setLabelColor(Qt::black);
        anyLabels = true;
      } else {
        // Labels are switched on for the whole bar series, not per set, so a column without a
        // label size hides its values by drawing them transparent.
        set->setLabelColor(Qt::transparent);
      }
      connect(set, &QBarSet::clicked, this, [this, c](int index) { SelectPoint(c + 1, index + 1); });
      series->append(set);
    }
    series->setLabelsVisible(anyLabels);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    chart->addSeries(series);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
  } else {
    for (int c = 0; c < ColumnCount(); ++c) {
      auto* series = new QLineSeries();
      series->setName(labels_[c]);
      // Points lie at x = 0, 1, 2 and so on, the positions the category axis gives its categories,
      // so row r + 1 stands over its own label.
      for (int r = 0; r < RowCount(); ++r) series->append(r, values_[c][r]);
      series->setPointsVisible(RowCount() <= 60);
      if (pointLabelSizes_[c] > 0) {
        QFont f = series->pointLabelsFont();
        f.setPointSize(pointLabelSizes_[c]);
        series->setPointLabelsFont(f);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        series->setPointLabelsVisible(true);
      }
      // The click reports a place on the line, so x is rounded to the nearest point: 2.4 becomes
      // 2, which is row 3. SelectPoint() drops a result outside the grid.
      connect(series, &QLineSeries::clicked, this,
              [this, c](const QPointF& at) { SelectPoint(c + 1, static_cast<int>(std::lround(at.x())) + 1); });
      chart->addSeries(series);
      series->attachAxis(xAxis);
      series->attachAxis(yAxis);
    }
  }

  // setChart() hands the previous chart back to the caller, so it is deleted here, and only after
  // the view has let go of it.
  QChart* old = view_->chart();
  view_->setChart(chart);
  delete old;
}

}  // namespace veltrane
