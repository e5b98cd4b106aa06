#pragma once
// Opening a file with the program the desktop associates with its type.
// Tests replace the opener so nothing is launched.

#include <QString>
#include <functional>

namespace veltrane {

// true when a program took the file.
bool OpenWithDesktop(const QString& path);

// Opens a web address with the desktop's browser; true when one took it.
// Goes through the same replaceable opener, which then receives the address.
bool OpenAddressWithDesktop(const QString& address);

// Replaces the desktop's opener; an empty function restores it.
void SetDesktopOpener(std::function<bool(const QString& path)> opener);

}  // namespace veltrane
