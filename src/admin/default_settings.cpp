/*
 * Reads and writes the administrator's default settings, additional defaults and attachment
 * printing defaults. Each save turns its struct into key and value rows, passes them to
 * StoreSettingsThenApply under its own failure code, and confirms only when that succeeds. The
 * item numbering is kept in the main database instead, so SaveDefaultSettings adds a callback that
 * writes it there. The two readers return nullopt for a failed read, which keeps it apart from an
 * empty result.
 */
#include "admin/default_settings.h"

#include <QDir>
#include <utility>
#include <vector>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/settings_store.h"
#include "common/settings_table.h"
#include "common/ui_service.h"
#include "lineitems/inventory_reads.h"

namespace veltrane {
namespace {

QString Number(int value) { return QString::number(value); }

// The counter as the number it spells, leading zeros dropped.
QString CounterShown(const QString& stored) { return QString::number(static_cast<qlonglong>(Val(stored.trimmed()))); }

// Sets the given fields of the table's one row, adding the row when the
// table has none; a field left out keeps what is stored.
void StoreNumberingRow(Database& db, const QString& table, const std::vector<std::pair<QString, QString>>& fields) {
  // An empty list would give an UPDATE with nothing after SET. SaveDefaultSettings passes one when
  // neither counter was set.
  if (fields.empty()) return;
  QStringList sets, names;
  QVariantList values;
  // Both statements share one value list, so `sets`, `names` and `values` are filled in the same
  // pass to keep their order equal.
  for (const auto& [field, value] : fields) {
    sets << field + " = ?";
    names << field;
    values << value;
  }
  // A result of 0 means that no row was there to update, so the row is inserted. The UPDATE has no
  // WHERE and relies on the table holding a single row.
  if (db.Execute("UPDATE " + table + " SET " + sets.join(", "), values) == 0) {
    db.Execute("INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" + ValueMarks(names.size()) + ")",
               values);
  }
}

// The success box of the settings windows shows in quiet mode too.
void Confirm(const QString& text) { MsgBox(text, MsgIcon::Information, QStringLiteral("Success")); }

}  // namespace

// The position ties a key to its colour: SaveDefaultSettings stores colors[i] under entry i, so
// reordering this list alone would save colours under the wrong keys.
const std::array<const char*, 5> kReportColorKeys = {"OUTBG", "OUTFG", "OUTBG2", "OUTFG2", "REPBG"};
// Paired by position with OtherDefaults::lineColors in SaveOtherDefaults.
const std::array<const char*, 3> kLineColorKeys = {"LItemBG1", "LItemBG2", "LItemBG3"};

std::optional<NumberingDefaults> ReadNumberingDefaults() {
  NumberingDefaults numbering;
  const bool read = TryOnce([&] {
    // Starting from the defaults means a table without a row leaves empty prefixes and "0"
    // counters.
    numbering = NumberingDefaults();
    Database db = OpenMainDb();
    Recordset prefixes = db.Query("SELECT ReqPrefix, POPrefix FROM Prefixes LIMIT 1");
    if (prefixes.Next()) {
      numbering.reqPrefix = prefixes.Field(0).toUpper().trimmed();
      numbering.poPrefix = prefixes.Field(1).toUpper().trimmed();
    }
    Recordset counters = db.Query("SELECT ReqCounter, POCounter FROM Counters LIMIT 1");
    if (counters.Next()) {
      // A stored "00123" is shown as "123".
      numbering.reqCounter = CounterShown(counters.Field(0));
      numbering.poCounter = CounterShown(counters.Field(1));
    }
  });
  if (!read) return std::nullopt;
  return numbering;
}

bool SaveDefaultSettings(const DefaultSettings& d) {
  SettingValues rows = {{QStringLiteral("OUTFONT"), d.fontSize.trimmed()},
                        {QStringLiteral("OUTCELLWIDTH"), d.columnWidth.trimmed()}};
  // One row is added for each colour, so OUTBG takes colors[0] and REPBG takes colors[4].
  for (size_t i = 0; i < kReportColorKeys.size(); ++i) {
    rows.emplace_back(QString::fromLatin1(kReportColorKeys[i]), Number(d.colors[i]));
  }
  const SettingValues rest = {
      {QStringLiteral("FILT1"), d.statusFilter},
      {QStringLiteral("FILT2"), d.approvalFilter},
      SwitchRow("SLOCK", d.detailsLocked),
      SwitchRow("DefTax", d.taxable),
      {QStringLiteral("DefRate"), d.taxRate.trimmed().toUpper()},
      {QStringLiteral("DaysOut"), d.daysNeeded.trimmed().toUpper()},
      SwitchRow("SacO", d.costCenterOnView),
      SwitchRow("SacP", d.costCenterOnPrint),
      SwitchRow("MultiKey", d.multiKeySearch),
      SwitchRow("RECEXD", d.overReceipt),
      SwitchRow("ALLOWORALL", d.anyReceiverOverride),
      SwitchRow("SUPPLYENFORCE", d.enforceSupplier),
      SwitchRow("LGFONTPRINT", d.largeFonts),
      SwitchRow("AUTOGENPO", d.requestsAsOrders),
  };
  rows.insert(rows.end(), rest.begin(), rest.end());
  const NumberingChange& n = d.numbering;
  std::vector<std::pair<QString, QString>> counters;
  // Only a counter that was set gets into the list. With reqCounter alone, the UPDATE names just
  // ReqCounter and POCounter keeps its stored value.
  if (n.reqCounter) counters.emplace_back(QStringLiteral("ReqCounter"), n.reqCounter->trimmed().toUpper());
  if (n.poCounter) counters.emplace_back(QStringLiteral("POCounter"), n.poCounter->trimmed().toUpper());
  // The numbering belongs to another database than the settings rows, so it has its own
  // transaction, which makes Prefixes and Counters change together or not at all.
  const bool saved = StoreSettingsThenApply(failure::RM132, rows, [&] {
    Database db = OpenMainDb();
    Transaction unit(db);
    StoreNumberingRow(db, QStringLiteral("Prefixes"),
                      {{QStringLiteral("ReqPrefix"), n.reqPrefix.trimmed().toUpper()},
                       {QStringLiteral("POPrefix"), n.poPrefix.trimmed().toUpper()}});
    StoreNumberingRow(db, QStringLiteral("Counters"), counters);
    unit.Commit();
  });
  if (!saved) return false;
  LogActivity(QStringLiteral("Default settings updated."));
  Confirm(QStringLiteral("Default settings updated successfully."));
  return true;
}

// All values here are settings rows, so no callback is passed along; unlike SaveDefaultSettings,
// this function makes no LogActivity call itself.
bool SaveOtherDefaults(const OtherDefaults& d) {
  SettingValues rows;
  for (size_t i = 0; i < kLineColorKeys.size(); ++i) {
    rows.emplace_back(QString::fromLatin1(kLineColorKeys[i]), Number(d.lineColors[i]));
  }
  const SettingValues rest = {
      SwitchRow("FRMAUTO", d.autoSizeForms),
      SwitchRow("DELTO", d.deliverToRequester),
      SwitchRow("bConf", d.bypassConfirmations),
      SwitchRow("UIFONTS", d.uiEnhancements),
      SwitchRow("DEFSORT", d.sortDescending),
      {QStringLiteral("DefCurr"), d.currency},
      {QStringLiteral("LCFormat"), d.lineNumberFormat},
  };
  rows.insert(rows.end(), rest.begin(), rest.end());
  if (!StoreSettingsThenApply(failure::RM215, rows)) return false;
  Confirm(QStringLiteral("Defaults have been successfully saved."));
  return true;
}

std::optional<QStringList> LoadDefaultCurrencies() {
  QStringList currencies;
  const QString folder = State().EquipmentDataPath.trimmed();
  // A blank folder gives an empty list, not nullopt, so the caller can tell a missing add-in from
  // a failed read.
  if (folder.isEmpty()) return currencies;
  const bool read = RetryRead(failure::RM214, [&] {
    Database db = Database::Open(QDir(folder).filePath(kEquipmentDb));
    // The list is assigned, not appended to, so a repeated try cannot double its entries.
    currencies = ReadReferenceList(db, ReferenceList::Currencies);
  });
  if (!read) return std::nullopt;
  return currencies;
}

bool SaveAttachmentPrintDefaults(const AttachmentPrintDefaults& d) {
  const SettingValues rows = {
      {QStringLiteral("ATTACHPRINT"), Number(d.mode)},
      SwitchRow("UGLOBAL", d.includeGlobal),
      {QStringLiteral("ATTACHTYPES"), d.types},
  };
  // The confirmation below must stay behind this check, or a failed save would be announced as a
  // success.
  if (!StoreSettingsThenApply(failure::RM221, rows)) return false;
  Confirm(QStringLiteral("Attachment defaults have been successfully saved."));
  return true;
}

}  // namespace veltrane
