/*
 * Reads and writes go through Read and Write, which first ask FindKey for the spelling already
 * stored and then hand QSettings a full "group/name" path. The calls for the program's sections
 * and the raw ones differ only in the group they pass down. The folder and the shared instance are
 * file-level state, so UseFolder has to run before the Settings object it is meant for is
 * constructed.
 */
#include "Settings.h"

#include <QDir>
#include <QSettings>

namespace {

QString g_folder;
std::unique_ptr<Settings> g_instance;

QString ProgramGroup(const QString& section) {
  return "PC/" + section;
}

}  // namespace

Settings& Settings::Instance() {
  if (!g_instance) g_instance = std::make_unique<Settings>();
  return *g_instance;
}

void Settings::UseFolder(const QString& folder) {
  // Dropping the shared instance makes the next Instance() call build one on the new folder. A
  // reference obtained earlier must not be used after this.
  g_folder = folder;
  g_instance.reset();
}

Settings::Settings() {
  if (g_folder.isEmpty()) {
    m_store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "KOV Software", "KOV");
  } else {
    QDir().mkpath(g_folder + "/KOV Software");
    m_store = std::make_unique<QSettings>(g_folder + "/KOV Software/KOV.ini", QSettings::IniFormat);
  }
}

Settings::~Settings() = default;

QString Settings::FindKey(const QString& group, const QString& name) {
  m_store->beginGroup(group);
  const QStringList keys = m_store->childKeys();
  // The group must be closed before the caller uses the store, since an open group would be
  // prefixed to the full path a second time.
  m_store->endGroup();
  for (const QString& key : keys)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return key;
  return name;
}

QVariant Settings::Read(const QString& group, const QString& name) {
  return m_store->value(group + "/" + FindKey(group, name));
}

void Settings::Write(const QString& group, const QString& name, const QVariant& value) {
  // One value per name whatever its spelling: the spelling stored first stays.
  m_store->setValue(group + "/" + FindKey(group, name), value);
}

int Settings::GetInt(const QString& section, const QString& name, int fallback) {
  return GetRawInt(ProgramGroup(section), name, fallback);
}

QString Settings::GetString(const QString& section, const QString& name, const QString& fallback) {
  const QVariant v = Read(ProgramGroup(section), name);
  return v.isValid() ? v.toString() : fallback;
}

void Settings::WriteInt(const QString& section, const QString& name, int value) {
  WriteRawInt(ProgramGroup(section), name, value);
}

void Settings::WriteString(const QString& section, const QString& name, const QString& value) {
  Write(ProgramGroup(section), name, value);
}

int Settings::GetRawInt(const QString& section, const QString& name, int fallback) {
  const QVariant v = Read(section, name);
  if (!v.isValid()) return fallback;
  bool ok = false;
  // " 12 " gives 12, while "junk" or an empty value fails the conversion and gives the fallback,
  // as a missing value does.
  const int value = v.toString().trimmed().toInt(&ok);
  return ok ? value : fallback;
}

void Settings::WriteRawInt(const QString& section, const QString& name, int value) {
  Write(section, name, value);
}

QStringList Settings::RecentFiles(int count) {
  QStringList files;
  for (int i = 1; i <= count; ++i) {
    const QVariant v = Read("Recent File List", QString("File%1").arg(i));
    // Empty slots are skipped, so the list closes up over gaps.
    if (v.isValid() && !v.toString().isEmpty()) files << v.toString();
  }
  return files;
}

void Settings::AddRecentFile(const QString& path, int count) {
  QStringList files = RecentFiles(count);
  // Removing the path first moves a reopened file to the front: A, B, C with C added becomes C, A,
  // B.
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > count) files.removeLast();
  // Slots past the end of the list are overwritten with an empty string, so no old entry lingers
  // there.
  for (int i = 1; i <= count; ++i)
    Write("Recent File List", QString("File%1").arg(i), i <= files.size() ? files[i - 1] : QString());
}

void Settings::Sync() {
  m_store->sync();
}

QString Settings::FileName() const {
  return m_store->fileName();
}
