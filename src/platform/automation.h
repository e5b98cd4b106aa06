#pragma once
// The automation registry: what stands in for creating another program's
// automation class by its program id. Which sibling add-ins are installed,
// with their folders, comes from the host environment; an id that is not
// installed fails to create, as a missing automation server does.
//
// Every installed add-in answers the members the whole family shares
// (CLOC, DLOC, SetOverride). A later part of the system that calls more of
// one add-in registers a richer stand-in class for its id.

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace veltrane::platform {

// Program ids of the sibling add-ins.
inline constexpr const char* kContactsProgId = "zelnmoor.clsMain";
inline constexpr const char* kEquipmentProgId = "brastvek.clsMain";
inline constexpr const char* kMaintenanceProgId = "drolvasp.clsMain";
inline constexpr const char* kInventoryProgId = "hoskvar.clsMain";
inline constexpr const char* kMailerProgId = "Sarvik.clsMain";

// An add-in as the host environment lists it.
struct InstalledAddIn {
  QString progId;
  QString programFolder;
  QString dataFolder;
};

class AutomationObject {
 public:
  virtual ~AutomationObject() = default;
};

// The members every add-in of the family answers.
class SiblingAddIn : public AutomationObject {
 public:
  explicit SiblingAddIn(InstalledAddIn installed);

  // Program folder.
  QString CLOC() const;
  // Data folder; the site folder once SetOverride has accepted one.
  QString DLOC() const;
  // Takes `sitePath` as the data folder when `key` is the family's override
  // key (trimmed, any case); true when accepted.
  bool SetOverride(const QString& sitePath, const QString& key);

  const InstalledAddIn& Installed() const { return installed_; }

 private:
  InstalledAddIn installed_;
  QString sitePath_;
};

struct AutomationError : std::runtime_error {
  explicit AutomationError(const QString& progId);
  QString progId;
};

using AutomationFactory = std::function<std::unique_ptr<AutomationObject>(const InstalledAddIn&)>;

// Installs an add-in (replacing an earlier entry of the same id) or removes
// them all. Ids compare without regard to case.
void InstallAddIn(const InstalledAddIn& addIn);
void UninstallAllAddIns();
std::vector<InstalledAddIn> InstalledAddIns();

// The stand-in class created for an installed id; without one, an installed
// add-in is a plain SiblingAddIn.
void RegisterAutomationClass(const QString& progId, AutomationFactory factory);

// Creates the object of an installed add-in; throws AutomationError when the
// id is not installed.
std::unique_ptr<AutomationObject> CreateObject(const QString& progId);

// CreateObject for a caller that needs the members of T; throws
// AutomationError when the object is not a T.
template <class T>
std::unique_ptr<T> CreateObjectAs(const QString& progId) {
  std::unique_ptr<AutomationObject> object = CreateObject(progId);
  if (auto* typed = dynamic_cast<T*>(object.get())) {
    object.release();
    return std::unique_ptr<T>(typed);
  }
  throw AutomationError(progId);
}

}  // namespace veltrane::platform
