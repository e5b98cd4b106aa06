#pragma once
// The plain INI files the program reads by hand: the host context file and
// the server file. "[Section]" lines open a section; "key=value" lines give
// a value, taken after the first "=" and trimmed; lines beginning with ";"
// or "#" are comments. Sections and keys are found without regard to case.
//
// A "#" at the start of a value or after a blank begins a comment that runs
// to the end of the line ("port=587   # the usual one"), in the sections
// whose values never hold such a mark: the server file and the mail relay's
// section. Secrets and folders are taken whole: a password or a folder may
// hold " #".

#include <QString>
#include <map>

namespace veltrane {

struct IniText {
  // Values by section and key, both upper-cased.
  std::map<QString, std::map<QString, QString>> sections;
  // Each section's name as written, by its upper-cased name.
  std::map<QString, QString> writtenNames;

  // The value, "" when the section or key is missing.
  QString Value(const QString& section, const QString& key) const;
};

IniText ParseIni(const QString& content);

// The value without a trailing comment, trimmed.
QString WithoutComment(const QString& value);

}  // namespace veltrane
