#include "common/ini_text.h"

#include <QStringList>

namespace veltrane {

IniText ParseIni(const QString& content) {
  IniText ini;
  QString current;
  for (const QString& raw : content.split('\n')) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      const QString name = line.mid(1, line.size() - 2).trimmed();
      current = name.toUpper();
      ini.writtenNames[current] = name;
      continue;
    }
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    ini.sections[current][line.left(eq).trimmed().toUpper()] = line.mid(eq + 1).trimmed();
  }
  return ini;
}

QString IniText::Value(const QString& section, const QString& key) const {
  const auto s = sections.find(section.toUpper());
  if (s == sections.end()) return QString();
  const auto v = s->second.find(key.toUpper());
  return v == s->second.end() ? QString() : v->second;
}

QString WithoutComment(const QString& value) {
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] == '#' && (i == 0 || value[i - 1].isSpace())) return value.left(i).trimmed();
  }
  return value.trimmed();
}

}  // namespace veltrane
