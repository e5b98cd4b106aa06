/*
 * Checks a start-up size against the two minimums and stores a size as two settings rows.
 * SaveStartupSize does not run the check itself, so a caller runs CheckStartupSize first.
 */
#include "admin/startup_size.h"

#include "common/database.h"
#include "common/retry.h"
#include "common/settings_store.h"

namespace veltrane {

StartupSizeCheck CheckStartupSize(int width, int height) {
  StartupSizeCheck check{QString(), width, height};
  // 13000 by 8000 comes back as 13875 by 8000 with the width message; the height is refused when
  // that corrected size is checked again.
  if (width < kStartupMinWidth) {
    check.message = QStringLiteral("The minimum allowable width is %1.").arg(kStartupMinWidth);
    check.width = kStartupMinWidth;
  } else if (height < kStartupMinHeight) {
    check.message = QStringLiteral("The minimum allowable height is %1.").arg(kStartupMinHeight);
    check.height = kStartupMinHeight;
  }
  return check;
}

bool SaveStartupSize(int width, int height) {
  const bool saved = TryOnce([&] {
    Database db = OpenSettingsDb();
    Transaction unit(db);
    WriteSettingRows(
        db, {{QStringLiteral("_WSIZ"), QString::number(width)}, {QStringLiteral("_HSIZ"), QString::number(height)}});
    unit.Commit();
  });
  if (!saved) ReportFailure(failure::RM268, kUpdateFailed);
  return saved;
}

}  // namespace veltrane
