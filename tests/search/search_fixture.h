#pragma once
// The main window's data folder and window (its dozen items) with a way to
// add items of one's own: any header columns, and lines with any columns.

#include <QVariantMap>
#include <vector>

#include "../mainwindow/main_window_fixture.h"

namespace veltrane::test {

class SearchTest : public MainWindowTest {
 protected:
  // Adds an item: its number, type, status and supplier, further header
  // columns by name, and one line per map (ReqHeaderID and LineItem added).
  qint64 AddItem(const QString& number, const QString& type, const QString& status, const QVariant& supplier,
                 const QVariantMap& header = {}, const std::vector<QVariantMap>& lines = {}) {
    Database db = Database::Open(MainDb());
    QStringList names{"ItemNumber", "ItemType", "Status", "ApprovalStatus", "Supplier"};
    QVariantList values{number, type, status, "NOT APPROVED", supplier};
    for (auto it = header.begin(); it != header.end(); ++it) {
      names << it.key();
      values << it.value();
    }
    db.Execute("INSERT INTO Header (" + names.join(',') + ") VALUES (" + Marks(names.size()) + ")", values);
    const qint64 id = db.LastInsertId();
    int n = 0;
    for (const QVariantMap& line : lines) {
      QStringList lineNames{"ReqHeaderID", "LineItem"};
      QVariantList lineValues{id, ++n};
      for (auto it = line.begin(); it != line.end(); ++it) {
        lineNames << it.key();
        lineValues << it.value();
      }
      db.Execute("INSERT INTO Details (" + lineNames.join(',') + ") VALUES (" + Marks(lineNames.size()) + ")",
                 lineValues);
    }
    return id;
  }

 private:
  static QString Marks(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) marks << "?";
    return marks.join(',');
  }
};

}  // namespace veltrane::test
