/*
 * Lists, reads, saves, deletes and creates report definitions for the editor. Each operation opens
 * the database inside a retried block, and the writes also run in a transaction that counts only
 * once committed. StoredTitlesNamed turns the shown title into the stored spellings that the
 * statements bind, and the activity log is written after the block has succeeded.
 */
#include "customreports/report_editor_store.h"

#include <algorithm>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/main_db.h"
#include "common/retry.h"
#include "customreports/report_definitions.h"

namespace veltrane {
namespace {

constexpr int kTitleWidth = 80;

// Spaces only: a statement keeps the line breaks and tabs at its ends.
QString WithoutEndSpaces(const QString& text) {
  int from = 0;
  int to = int(text.size());
  while (from < to && text[from] == QLatin1Char(' ')) ++from;
  while (to > from && text[to - 1] == QLatin1Char(' ')) --to;
  return text.mid(from, to - from);
}

// Throwing leaves the retried block before any commit, so a missing row takes the same path as a
// database error.
[[noreturn]] void NotStored(const QString& title) {
  throw DbError(QStringLiteral("Veltrane"), 0, QStringLiteral("The report ") + title + " is no longer stored.");
}

}  // namespace

// The second trim is needed because the cut at 80 characters can fall just behind a space.
QString StoredReportTitle(const QString& typed) { return typed.trimmed().toUpper().left(kTitleWidth).trimmed(); }

std::optional<QStringList> ReadReportEditorTitles() {
  QStringList titles;
  const bool read = RetryRead(failure::RM128, [&] {
    // A repeated attempt must not add to titles gathered by one that broke off.
    titles.clear();
    Database db = OpenMainDb();
    Recordset rs = db.Query(QStringLiteral("SELECT RepTitle FROM Reports ORDER BY rowid"));
    while (rs.Next()) titles << ShownReportTitle(rs.Field(0));
  });
  if (!read) return std::nullopt;
  std::sort(titles.begin(), titles.end());
  return titles;
}

std::optional<ReportDefinition> ReadReportDefinition(const QString& title) {
  ReportDefinition def;
  const bool read = RetryRead(failure::RM131, [&] {
    Database db = OpenMainDb();
    const QStringList stored = StoredTitlesNamed(db, title);
    if (stored.isEmpty()) NotStored(title);
    Recordset rs = db.Query(QStringLiteral("SELECT RepSQL, MinAccess FROM Reports WHERE RepTitle = ?"), {stored[0]});
    if (!rs.Next()) NotStored(title);
    const QString statement = rs.Field(0);
    // The single blank that CreateReportDefinition stores comes back as an empty text.
    def.statement = statement.trimmed().isEmpty() ? QString() : QString(statement).replace('~', '\'');
    def.minAccess = rs.Field(1);
  });
  if (!read) return std::nullopt;
  return def;
}

bool SaveReportDefinition(const QString& title, const QString& shownStatement, const QString& minAccess) {
  const QString stored = WithoutEndSpaces(QString(shownStatement).replace('\'', '~'));
  const bool saved = RetryWrite(failure::RM129, [&] {
    Database db = OpenMainDb();
    Transaction unit(db);
    int rows = 0;
    // Every stored spelling of the title is updated in the one transaction, so either all its rows
    // change or none.
    for (const QString& storedTitle : StoredTitlesNamed(db, title)) {
      rows += db.Execute(QStringLiteral("UPDATE Reports SET RepSQL = ?, MinAccess = ? WHERE RepTitle = ?"),
                         {stored, minAccess, storedTitle});
    }
    if (rows == 0) NotStored(title);
    unit.Commit();
  });
  if (saved) LogActivity("Updated Report: " + title.trimmed().toUpper());
  return saved;
}

bool DeleteReportDefinition(const QString& title) {
  const bool deleted = RetryWrite(failure::RM130, [&] {
    Database db = OpenMainDb();
    Transaction unit(db);
    int rows = 0;
    for (const QString& storedTitle : StoredTitlesNamed(db, title)) {
      // The count adds up over all spellings; the deletion fails only when none of them removed a
      // row.
      rows += db.Execute(QStringLiteral("DELETE FROM Reports WHERE RepTitle = ?"), {storedTitle});
    }
    // Nothing removed is no deletion: another administrator was first.
    if (rows == 0) NotStored(title);
    unit.Commit();
  });
  if (deleted) LogActivity("Deleted Report: " + title);
  return deleted;
}

NewReport CreateReportDefinition(const QString& typed) {
  const QString title = StoredReportTitle(typed);
  bool duplicate = false;
  const bool written = RetryWrite(failure::RM134, [&] {
    // Reset for each attempt, so that the answer reflects the last one.
    duplicate = false;
    Database db = OpenMainDb();
    Transaction unit(db);
    if (!StoredTitlesNamed(db, title).isEmpty()) {
      duplicate = true;
      // A duplicate returns normally instead of throwing, which keeps it from being reported as a
      // failure; nothing has been written at this point.
      return;
    }
    db.Execute(QStringLiteral("INSERT INTO Reports (RepTitle, RepSQL, MinAccess) VALUES (?, ' ', '0')"), {title});
    unit.Commit();
  });
  // Failure is tested first, since the duplicate flag means something only when the block ran to
  // its end.
  if (!written) return NewReport::Failed;
  if (duplicate) return NewReport::Duplicate;
  LogActivity("Created Report: " + title);
  return NewReport::Created;
}

}  // namespace veltrane
