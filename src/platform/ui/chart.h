#pragma once
// The chart the statistics windows draw: a grid of series (columns) by points
// (rows), each series with its label, each row with its label, one value per
// cell, a title and a legend. The grid is the chart's model: windows write
// it, tests read it back, and the drawing is made from it. A bar chart draws
// every series as its own coloured bar beside the others in each row, named
// in the legend; a line chart draws every series as a line through its
// points. A click on a bar or near a line's point reports that series and
// point. A chart without points draws its axes and grid but writes no
// values on them.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QChart;
class QChartView;

namespace veltrane {

class Chart : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { Bars, Lines };

  explicit Chart(QWidget* parent = nullptr);

  void SetKind(Kind kind);
  Kind ChartKind() const { return kind_; }

  // The grid's size. Growing keeps the cells there are and adds empty ones
  // (value 0, no label); shrinking drops the cells beyond the new size.
  void SetColumnCount(int columns);
  void SetRowCount(int rows);
  int ColumnCount() const { return static_cast<int>(labels_.size()); }
  int RowCount() const { return static_cast<int>(rowLabels_.size()); }

  // Columns and rows count from 1; a cell outside the grid is left alone
  // (and reads as empty or 0).
  void SetColumnLabel(int column, const QString& label);
  QString ColumnLabel(int column) const;
  void SetRowLabel(int row, const QString& label);
  QString RowLabel(int row) const;
  void SetData(int row, int column, double value);
  double Data(int row, int column) const;

  void SetTitle(const QString& title);
  QString Title() const { return title_; }

  // The legend names every series; it stands below the chart.
  void SetLegendVisible(bool visible);
  bool LegendVisible() const { return legendVisible_; }
  void SetLegendColors(const QColor& text, const QColor& back);
  QColor LegendTextColor() const { return legendText_; }
  QColor LegendBackColor() const { return legendBack_; }

  // The value written on each of a series' bars or points, in a font of
  // this point size; 0 writes none.
  void SetPointLabelSize(int column, int pointSize);
  int PointLabelSize(int column) const;

  // As a click on a series' point does: reports it through PointSelected.
  void SelectPoint(int column, int row);

  // The drawing, rebuilt from the grid before it is next shown.
  QChart* Drawing() const;

 signals:
  // The series (column) and the point (row) the user selected, from 1.
  void PointSelected(int column, int row);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Changed();
  void Rebuild();
  bool Inside(int row, int column) const;

  Kind kind_ = Kind::Bars;
  QStringList labels_;                       // per column
  QStringList rowLabels_;                    // per row
  std::vector<std::vector<double>> values_;  // [column][row]
  std::vector<int> pointLabelSizes_;         // per column
  QString title_;
  bool legendVisible_ = true;
  QColor legendText_{0, 0, 0};
  QColor legendBack_;
  bool rebuildPending_ = false;
  QChartView* view_ = nullptr;
};

}  // namespace veltrane
