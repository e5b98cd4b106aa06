#include "archive/archive_view.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"

namespace veltrane {
namespace {

const char* const kFilterColumns[kArchiveFilterColumns] = {"Supplier", "OrgReqNum", "ApprovalStatus", "ClosedBy"};

// The file behind a path, links followed; the path itself when it does not
// exist (nothing can be the same file as it then).
QString RealFile(const QString& path) {
  const QString real = QFileInfo(path).canonicalFilePath();
  return real.isEmpty() ? QFileInfo(path).absoluteFilePath() : real;
}

}  // namespace

bool IsLiveDatabase(const QString& path) {
  const QString name = QFileInfo(path.trimmed()).fileName();
  for (const char* live : {kMainDb, kSettingsDb}) {
    if (name.compare(QLatin1String(live), Qt::CaseInsensitive) == 0) return true;
  }
  // The same file reached through a link or another name.
  if (!QFileInfo::exists(path) || State().ActivePath.isEmpty()) return false;
  const QString file = RealFile(path);
  for (const QString& live : {MainDbPath(), QDir(State().ActivePath).filePath(QLatin1String(kSettingsDb))}) {
    if (QFileInfo::exists(live) && RealFile(live) == file) return true;
  }
  return false;
}

Database OpenArchive(const QString& path) {
  if (path.trimmed().isEmpty()) throw DbError("Veltrane.Archive", 3044, "No archive database is selected.");
  if (IsLiveDatabase(path)) {
    throw DbError("Veltrane.Archive", 3051, "'" + path + "' is a working database, not an archive.");
  }
  Database db = Database::OpenReadOnly(path);
  // SQLite reads a file only when first asked: a file that is no database
  // fails here, at its opening, and not half-way through a reading.
  db.TableNames();
  return db;
}

QString ArchiveFilterColumnName(int column) { return QString::fromLatin1(kFilterColumns[column]); }

bool ArchiveFilter::Empty() const {
  for (const auto& v : values) {
    if (v) return false;
  }
  return true;
}

QString ArchiveFilter::Where(const QString& alias, QVariantList& params) const {
  QStringList terms;
  const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  for (int c = 0; c < kArchiveFilterColumns; ++c) {
    if (!values[c]) continue;
    // The boxes offer trimmed values; the program's NOCASE collation makes
    // the comparison blind to letter case, accented letters included.
    terms << "COALESCE(TRIM(" + prefix + ArchiveFilterColumnName(c) + "), '') = ? COLLATE NOCASE";
    params << values[c]->trimmed();
  }
  return terms.isEmpty() ? QString() : QStringLiteral("WHERE ") + terms.join(QStringLiteral(" AND "));
}

QString ArchiveFilter::Described() const {
  QStringList terms;
  for (int c = 0; c < kArchiveFilterColumns; ++c) {
    if (!values[c]) continue;
    QString quoted = *values[c];
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    terms << ArchiveFilterColumnName(c) + " = '" + quoted + "'";
  }
  return terms.isEmpty() ? QString() : QStringLiteral("where ") + terms.join(QStringLiteral(" and "));
}

std::array<QStringList, kArchiveFilterColumns> ReadArchiveFilterValues(const QString& path) {
  Database db = OpenArchive(path);
  std::array<QStringList, kArchiveFilterColumns> lists;
  for (int c = 0; c < kArchiveFilterColumns; ++c) {
    // Letter case and blanks do not make a value of their own: the box
    // shows each value once as it matches.
    QSet<QString> seen;
    Recordset rs = db.Query("SELECT " + ArchiveFilterColumnName(c) + " FROM Header ORDER BY ID");
    while (rs.Next()) {
      const QString value = rs.Field(0).trimmed().toUpper();
      if (seen.contains(value)) continue;
      seen.insert(value);
      lists[c] << value;
    }
  }
  return lists;
}

QStringList ReadArchiveListing(const QString& path, const ArchiveFilter& filter) {
  Database db = OpenArchive(path);
  QVariantList params;
  const QString where = filter.Where(QString(), params);
  Recordset rs = db.Query("SELECT ItemNumber, Supplier FROM Header " + where + " ORDER BY ID", params);
  QStringList rows;
  while (rs.Next()) rows << rs.Field(0).trimmed() + QStringLiteral(" : ") + rs.Field(1).trimmed();
  return rows;
}

QString ListedItemNumber(const QString& row) { return row.section(QLatin1Char(':'), 0, 0).trimmed(); }

std::vector<AttachmentRow> ReadArchivedAttachments(const QString& path, const QString& number) {
  Database db = OpenArchive(path);
  return ReadAttachments(db, number);
}

}  // namespace veltrane
