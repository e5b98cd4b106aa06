/*
 * Gives each test its own temporary folder with the databases under data, and sets the process
 * state the records code reads. A derived SetUp calls the one here before it uses a helper,
 * because the helpers find the main database through that state. Each helper call opens its own
 * connection, so a test can act as another user beside the code it is testing.
 */
#pragma once
// A data folder with complete databases, the process state pointing at it,
// and helpers that write items the way the program stores them.

#include <gtest/gtest.h>

#include "support/server_test.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/ui_service.h"
#include "platform/host_library.h"
#include "records/item_numbering.h"
#include "records/item_types.h"
#include "schema/schema.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {

class RecordsTest : public ScopedTest {
 protected:
  void SetUp() override {
    data_ = tmp_.Path() + "/data";
    test::UseServerIfAsked(data_);
    CreateDataFolder(data_);
    State().ActivePath = data_;
    // The log goes to the temporary folder itself, not to the data folder below it; Log() reads it
    // from there.
    State().HostLogPath = tmp_.Path();
    State().UserName = "Dana Reyes";
    State().RetryLimit = 1;
  }
  QString DataFolder() const { return data_; }
  QString MainDb() const { return MainDbPath(); }

  int Exec(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(MainDb());
    return db.Execute(sql, params);
  }
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(MainDb());
    return db.Scalar(sql, params);
  }
  // Another user draws the type's next number, for a document not written yet.
  QString DrawNumber(int typeCode) {
    Database db = Database::OpenSeparate(MainDb());
    // The number is drawn and committed as one unit, and is handed back only after the commit.
    Transaction unit(db);
    const QString number = TakeNextNumberInUnit(db, typeCode);
    unit.Commit();
    return number;
  }
  // Table and condition are pasted into the SQL as they stand, so they must be valid SQL; only
  // params are bound. An empty condition counts the whole table.
  qint64 Count(const QString& table, const QString& where = QString(), const QVariantList& params = {}) {
    return Scalar("SELECT count(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where), params)
        .toLongLong();
  }

  // A Header row with the given fields (ItemType, ItemNumber and any others);
  // returns its ID.
  qint64 AddItem(const QString& type, const QString& number, QMap<QString, QString> fields = {}) {
    // Type and number replace entries of the same name in fields, while the two status defaults
    // below give way to what the caller passed.
    fields["ItemType"] = type;
    fields["ItemNumber"] = number;
    if (!fields.contains("Status")) fields["Status"] = "OPEN";
    if (!fields.contains("ApprovalStatus")) fields["ApprovalStatus"] = "NOT APPROVED";
    QStringList names, marks;
    QVariantList values;
    // Names, marks and values grow in the same pass and so stay in step. With no extra fields the
    // map's key order gives ApprovalStatus, ItemNumber, ItemType, Status and four marks.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      names << it.key();
      marks << "?";
      values << it.value();
    }
    Database db = Database::OpenSeparate(MainDb());
    db.Execute("INSERT INTO Header (" + names.join(",") + ") VALUES (" + marks.join(",") + ")", values);
    // The ID must be read from the connection that did the insert, which is why this does not go
    // through Exec().
    return db.LastInsertId();
  }
  void AddLine(qint64 headerId, int lineItem, QMap<QString, QString> fields = {}) {
    QStringList names{"ReqHeaderID", "LineItem"}, marks{"?", "?"};
    QVariantList values{headerId, lineItem};
    if (!fields.contains("ItemType")) fields["ItemType"] = "GENERAL ITEM";
    if (!fields.contains("ItemMFGPN")) fields["ItemMFGPN"] = "P" + QString::number(lineItem);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      names << it.key();
      marks << "?";
      values << it.value();
    }
    Exec("INSERT INTO Details (" + names.join(",") + ") VALUES (" + marks.join(",") + ")", values);
  }
  void AddAttachment(const QString& number, const QString& title, const QString& path, int pic) {
    Exec("INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) VALUES (?, ?, ?, ?)",
         {number, title, path, pic});
  }

  // There is no WHERE clause: the update applies to every row of Counters.
  void SetCounter(const QString& field, const QString& value) {
    Exec("UPDATE Counters SET " + field + " = ?", {value});
  }
  QString Counter(const QString& field) { return Scalar("SELECT " + field + " FROM Counters").toString(); }
  void SetPrefix(const QString& field, const QString& value) { Exec("UPDATE Prefixes SET " + field + " = ?", {value}); }

  // A log that does not exist or cannot be opened reads as empty text, so tests can check that
  // nothing was logged.
  QString Log() const {
    QFile f(tmp_.File(kActivityLogFile));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  TempFolder tmp_;
  QString data_;
};

}  // namespace veltrane::test
