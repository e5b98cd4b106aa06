#pragma once
// Archive files for the viewer's tests, made as the archive run leaves them:
// the main database's layout with its shipped rows gone, holding only the
// archived items' rows, in the rollback-journal mode of a finished file.
// The data folder beside them is the administrator's (on the server in the
// server run); archives are SQLite files either way.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>
#include <vector>

#include "admin/admin_fixture.h"
#include "archive/ui/frm_archive_viewer.h"
#include "common/database.h"
#include "records/attachment_rows.h"
#include "schema/schema.h"

namespace veltrane::test {

struct ArchivedItem {
  QVariantMap header;                     // ItemNumber, ItemType, Supplier ...
  std::vector<QVariantMap> lines = {};    // Details columns; ReqHeaderID and LineItem are added
  QStringList projects = {};              // Assoc rows
  std::vector<AttachmentRow> links = {};  // Attach rows
};

inline QString Marks(qsizetype n) {
  QStringList marks;
  for (qsizetype i = 0; i < n; ++i) marks << "?";
  return marks.join(',');
}

// Makes the archive at `path` holding the items, keys rising in their order.
inline void MakeArchive(const QString& path, const std::vector<ArchivedItem>& items) {
  CreateMainDatabase(path);
  Database::CloseConnections();
  {
    Database db = Database::OpenSeparate(path);
    for (const char* table : {"Counters", "Prefixes", "Reports", "LCode", "LFOB", "LPmtTerms", "LShipMethod"}) {
      if (db.TableExists(table)) db.Execute(QString("DELETE FROM ") + table);
    }
    for (const ArchivedItem& item : items) {
      const QStringList names = item.header.keys();
      QVariantList values;
      for (const QString& n : names) values << item.header.value(n);
      db.Execute("INSERT INTO Header (" + names.join(',') + ") VALUES (" + Marks(names.size()) + ")", values);
      const qint64 id = db.LastInsertId();
      int lineItem = 0;
      for (const QVariantMap& line : item.lines) {
        QStringList lineNames{"ReqHeaderID", "LineItem"};
        QVariantList lineValues{id, ++lineItem};
        for (auto it = line.begin(); it != line.end(); ++it) {
          lineNames << it.key();
          lineValues << it.value();
        }
        db.Execute("INSERT INTO Details (" + lineNames.join(',') + ") VALUES (" + Marks(lineNames.size()) + ")",
                   lineValues);
      }
      const QString number = item.header.value("ItemNumber").toString();
      for (const QString& project : item.projects) {
        db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {number, project});
      }
      for (const AttachmentRow& link : item.links) {
        db.Execute("INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) VALUES (?, ?, ?, ?)",
                   {number, link.title, link.path, link.picture});
      }
    }
    db.ExecuteScript("PRAGMA journal_mode=DELETE;");
  }
  Database::CloseConnections();
}

// A header of the columns every archived item has, with `more` on top.
inline QVariantMap Header(const QString& number, const QString& type, const QString& supplier, QVariantMap more = {}) {
  QVariantMap h{
      {"ItemNumber", number},         {"ItemType", type},         {"Supplier", supplier},    {"Status", "CLOSED"},
      {"ApprovalStatus", "APPROVED"}, {"ClosedBy", "DANA REYES"}, {"ClosedOn", "01/15/2024"}};
  for (auto it = more.begin(); it != more.end(); ++it) h[it.key()] = it.value();
  return h;
}

// The bytes of a file, to show that reading left it as it was.
inline QString FileHash(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

class ArchiveViewTest : public AdminTest {
 protected:
  QString ArchivePath(const QString& name = "PO_ARCHIVE_01312024_020124_153045.MDB") const {
    return QDir(DataFolder()).filePath(name);
  }

  static QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
  }
  static QStringList Entries(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    return entries;
  }

  // The path chosen through Browse, then Connect, as the user does it.
  void Connect(frmArchiveViewer& w, const QString& path) {
    ui->ExpectFile(path);
    w.Command1_Click();
    w.Command4_Click();
  }

  // Chooses an entry of a filter box as the user does.
  static void Choose(QComboBox* box, const QString& entry) {
    const int i = box->findText(entry, Qt::MatchExactly);
    ASSERT_GE(i, 0) << entry.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
  }
};

}  // namespace veltrane::test
