#pragma once
// A complete sample host installation, so that Veltrane starts on a machine
// without the host: Veltrane's program folder (locator and print
// templates), its data folder with items of every type and status and their
// lines, the host's system and user databases (a site, accounts at access
// levels 0, 1 and 2), the five sibling add-ins' databases (suppliers and
// contacts, parts and stock, equipment, projects and work orders) and the
// context files that start Veltrane as one of the accounts.
//
// The content is fixed (the same every time, dated relative to today); the
// secrets are drawn anew for each environment.

#include <QString>

#include "host/host_environment.h"

namespace veltrane {

struct SampleOptions {
  // Items of each of the twelve kinds (type, status, approval state); the
  // default gives 60 items, tests use 1.
  int itemsPerKind = 5;
  // Files copied into the program folder (the print templates); empty or
  // missing copies nothing.
  QString templatesFolder;
  // A server file (the form of pg_backend.h): the sample's main and settings
  // databases are made on that server instead of as files.
  QString serverFile;
  // The environment's database password. Empty draws one for a sample on
  // files; a sample on a server keeps it empty then, so its connections take
  // the password from libpq's password file.
  QString databasePassword;
};

struct SampleEnvironment {
  QString root;
  QString contextFile;          // the administrator (level 2)
  QString regularContextFile;   // a regular account (level 1)
  QString readOnlyContextFile;  // a read-only account (level 0)
  // A second administrator whose approvals are capped by an approval limit.
  QString limitedApproverContextFile;
  HostEnvironment environment;  // the administrator's context
};

// The context files of an environment in `root`.
inline constexpr const char* kSampleContextFile = "context.ini";
inline constexpr const char* kSampleRegularContextFile = "context-regular.ini";
inline constexpr const char* kSampleReadOnlyContextFile = "context-readonly.ini";
inline constexpr const char* kSampleLimitedApproverContextFile = "context-engineer.ini";

// Builds the environment in `folder`, which must be missing or empty.
// Throws DbError, HostContextError or std::runtime_error on failure.
SampleEnvironment CreateSampleEnvironment(const QString& folder, const SampleOptions& options = {});

}  // namespace veltrane
