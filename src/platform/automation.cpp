#include "platform/automation.h"

#include <QHash>

#include "platform/host_secrets.h"

namespace veltrane::platform {
namespace {
struct Registry {
  std::vector<InstalledAddIn> installed;
  QHash<QString, AutomationFactory> classes;  // by upper-cased id
};
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
QString Key(const QString& progId) { return progId.trimmed().toUpper(); }
}  // namespace

SiblingAddIn::SiblingAddIn(InstalledAddIn installed) : installed_(std::move(installed)) {}

QString SiblingAddIn::CLOC() const { return installed_.programFolder; }

QString SiblingAddIn::DLOC() const { return sitePath_.isEmpty() ? installed_.dataFolder : sitePath_; }

bool SiblingAddIn::SetOverride(const QString& sitePath, const QString& key) {
  if (!IsSiblingOverrideKey(key)) return false;
  sitePath_ = sitePath.trimmed();
  return true;
}

AutomationError::AutomationError(const QString& id)
    : std::runtime_error(("Cannot create object '" + id + "'.").toStdString()), progId(id) {}

void InstallAddIn(const InstalledAddIn& addIn) {
  auto& installed = TheRegistry().installed;
  for (InstalledAddIn& existing : installed) {
    if (Key(existing.progId) == Key(addIn.progId)) {
      existing = addIn;
      return;
    }
  }
  installed.push_back(addIn);
}

void UninstallAllAddIns() { TheRegistry().installed.clear(); }

std::vector<InstalledAddIn> InstalledAddIns() { return TheRegistry().installed; }

void RegisterAutomationClass(const QString& progId, AutomationFactory factory) {
  TheRegistry().classes.insert(Key(progId), std::move(factory));
}

std::unique_ptr<AutomationObject> CreateObject(const QString& progId) {
  for (const InstalledAddIn& addIn : TheRegistry().installed) {
    if (Key(addIn.progId) != Key(progId)) continue;
    const auto factory = TheRegistry().classes.constFind(Key(progId));
    if (factory != TheRegistry().classes.constEnd() && *factory) return (*factory)(addIn);
    return std::make_unique<SiblingAddIn>(addIn);
  }
  throw AutomationError(progId);
}

}  // namespace veltrane::platform
