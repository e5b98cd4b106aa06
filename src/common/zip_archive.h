#pragma once
// Reading and writing the zip packages that office files are made of. Reads
// stored and deflated members; writes every member stored (uncompressed),
// which every reader takes. Packages over 4 GB (zip64) are not read.

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace veltrane {

// The members of a package, in the order of its central directory.
using ZipMembers = std::vector<std::pair<QString, QByteArray>>;

// The members of the package at `path`; nullopt with the reason in `error`
// when the file cannot be read or is no zip package this reads.
std::optional<ZipMembers> ReadZip(const QString& path, QString& error);

// Writes the members as a package at `path`; false with the reason.
bool WriteZip(const QString& path, const ZipMembers& members, QString& error);

}  // namespace veltrane
