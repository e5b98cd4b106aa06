/*
 * Turns a zip package into name and content pairs held in memory, and such pairs back into a
 * package. ReadZip finds the end record, follows it to the central directory and from each entry
 * there reaches the member's local header and data; one bad member fails the whole read. WriteZip
 * grows the member data and the directory side by side, so every offset it stores is the size of
 * what was appended before.
 */
#include "common/zip_archive.h"

#include <zlib.h>
#include <QFile>
#include <QSaveFile>

namespace veltrane {
namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;

// The cast to quint8 stops bytes of 0x80 and above from being sign-extended into the upper bits.
// The low byte comes first: 0x50, 0x4b reads as 0x4b50. The caller makes sure that both bytes
// exist.
quint32 U16(const QByteArray& b, qsizetype at) { return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8; }
quint32 U32(const QByteArray& b, qsizetype at) { return U16(b, at) | U16(b, at + 2) << 16; }

void Put16(QByteArray& b, quint32 v) {
  b.append(char(v & 0xff));
  b.append(char((v >> 8) & 0xff));
}
void Put32(QByteArray& b, quint32 v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}

std::optional<QByteArray> Inflate(const QByteArray& data, quint32 size) {
  // The buffer has exactly the size the directory states, so one inflate call with Z_FINISH must
  // reach the end of the stream. Data that unpacks to more never gets to Z_STREAM_END; data that
  // unpacks to less fails the total_out test.
  QByteArray out(qsizetype(size), Qt::Uninitialized);
  z_stream zs{};
  // Negative window bits select raw deflate, since zip members carry no zlib header or checksum.
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return std::nullopt;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  zs.avail_in = uInt(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  const int result = inflate(&zs, Z_FINISH);
  inflateEnd(&zs);
  if (result != Z_STREAM_END || zs.total_out != size) return std::nullopt;
  return out;
}

}  // namespace

std::optional<ZipMembers> ReadZip(const QString& path, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = path + QStringLiteral(": ") + file.errorString();
    return std::nullopt;
  }
  const QByteArray all = file.readAll();
  const auto broken = [&] {
    error = path + QStringLiteral(": not a zip package");
    return std::nullopt;
  };
  // The end record stands in the last 22 bytes plus a comment of up to 64 KB.
  qsizetype end = -1;
  // The search runs backwards from the last place a 22-byte record fits. A file shorter than that
  // starts below zero and is refused without a read.
  for (qsizetype at = all.size() - 22; at >= 0 && at >= all.size() - 22 - 0xffff; --at) {
    if (U32(all, at) == kEndOfDirectory) {
      end = at;
      break;
    }
  }
  if (end < 0) return broken();
  const quint32 count = U16(all, end + 10);
  qsizetype at = U32(all, end + 16);
  ZipMembers members;
  for (quint32 i = 0; i < count; ++i) {
    if (at + 46 > all.size() || U32(all, at) != kCentralHeader) return broken();
    const quint32 method = U16(all, at + 10);
    const quint32 crc = U32(all, at + 16);
    // Sizes and checksum come from the directory, because a local header may leave them zero when
    // the writer only knew them afterwards.
    const quint32 packed = U32(all, at + 20);
    const quint32 size = U32(all, at + 24);
    const quint32 nameLength = U16(all, at + 28);
    const quint32 local = U32(all, at + 42);
    const QString name = QString::fromUtf8(all.mid(at + 46, nameLength));
    // Steps to the next entry past name, extra field and comment: an 8-byte name with neither of
    // the others moves 54 bytes.
    at += 46 + nameLength + U16(all, at + 30) + U16(all, at + 32);
    if (qsizetype(local) + 30 > all.size() || U32(all, local) != kLocalHeader) return broken();
    // The local header has its own name and extra lengths, and the extra field may differ from the
    // directory's, so the data start is worked out from these.
    const qsizetype data = qsizetype(local) + 30 + U16(all, local + 26) + U16(all, local + 28);
    if (data + qsizetype(packed) > all.size()) return broken();
    const QByteArray raw = all.mid(data, packed);
    // Stays empty for a method other than 0 or 8, which then ends in the same error as a failed
    // checksum.
    std::optional<QByteArray> content;
    if (method == 0) content = raw;
    if (method == 8) content = Inflate(raw, size);
    if (!content || crc32(0, reinterpret_cast<const Bytef*>(content->constData()), uInt(content->size())) != crc) {
      error = path + QStringLiteral(": the member ") + name + QStringLiteral(" cannot be read");
      return std::nullopt;
    }
    members.emplace_back(name, *content);
  }
  return members;
}

bool WriteZip(const QString& path, const ZipMembers& members, QString& error) {
  QByteArray body;
  QByteArray directory;
  for (const auto& [name, content] : members) {
    const QByteArray encoded = name.toUtf8();
    const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size()));
    const quint32 offset = quint32(body.size());
    // Version 2.0, UTF-8 names (bit 11), stored, 1 January 1980.
    QByteArray common;
    Put16(common, 20);
    Put16(common, 0x0800);
    Put16(common, 0);
    Put16(common, 0);
    Put16(common, 0x21);
    Put32(common, crc);
    Put32(common, quint32(content.size()));
    Put32(common, quint32(content.size()));
    Put16(common, quint32(encoded.size()));
    Put16(common, 0);
    Put32(body, kLocalHeader);
    body += common + encoded + content;
    Put32(directory, kCentralHeader);
    Put16(directory, 20);
    directory += common;
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += encoded;
  }
  QByteArray end;
  Put32(end, kEndOfDirectory);
  Put16(end, 0);
  Put16(end, 0);
  Put16(end, quint32(members.size()));
  Put16(end, quint32(members.size()));
  Put32(end, quint32(directory.size()));
  Put32(end, quint32(body.size()));
  Put16(end, 0);
  QSaveFile file(path);
  // The directory offset in the end record equals the body size only because the body is written
  // first. Until commit succeeds, an earlier file at the path stays as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(body + directory + end) < 0 || !file.commit()) {
    error = path + QStringLiteral(": ") + file.errorString();
    return false;
  }
  return true;
}

}  // namespace veltrane
