#pragma once
// Folder texts as the system keeps them: trimmed and without a trailing
// separator. Letter case is kept, since it matters to the file system here;
// paths are compared with both sides upper-cased.

#include <QString>

namespace veltrane {

// The text trimmed, with trailing "/" and "\" dropped (a lone "/" stays).
QString FolderPath(const QString& text);

// The token a stored folder may hold for the program's own folder.
inline const QString kProgramFolderToken = QStringLiteral("$APP");

// "$APP" (trimmed, any case) becomes the program folder; anything else is
// taken as a folder.
QString ResolveProgramFolderToken(const QString& stored, const QString& programFolder);

// The network path behind a drive letter such as "X:". Folders here are
// never reached through drive letters, so no drive matches and the answer
// is always "~", the answer for an unknown drive.
QString GetDriveUncName(const QString& drive);

}  // namespace veltrane
