#pragma once
// The program's settings: an INI file at ("KOV Software", "KOV") with the program's sections as
// groups "PC/<section>" and the class library's own sections (the recent files, the docking
// layout) beside them. Value names compare without regard to case, as the program spells some
// of them two ways. Tests point the store at a folder of their own.

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

class QSettings;

class Settings {
 public:
  // The settings of the program (the folder set by UseFolder, else the user's own).
  static Settings& Instance();
  // Keeps every later instance's file in the folder (empty: the user's configuration folder).
  static void UseFolder(const QString& folder);

  Settings();
  ~Settings();

  // The program's sections: "Display Settings" and the like, stored under "PC/".
  int GetInt(const QString& section, const QString& name, int fallback);
  QString GetString(const QString& section, const QString& name, const QString& fallback);
  void WriteInt(const QString& section, const QString& name, int value);
  void WriteString(const QString& section, const QString& name, const QString& value);

  // Sections without the prefix (the class library's own: "Workspace/BasePane-105").
  int GetRawInt(const QString& section, const QString& name, int fallback);
  void WriteRawInt(const QString& section, const QString& name, int value);

  // The most-recently-used files, newest first, at most `count`.
  QStringList RecentFiles(int count);
  void AddRecentFile(const QString& path, int count);

  void Sync();
  QString FileName() const;

 private:
  // The stored key of a value whose name matches without regard to case, or the name itself.
  QString FindKey(const QString& group, const QString& name);
  QVariant Read(const QString& group, const QString& name);
  void Write(const QString& group, const QString& name, const QVariant& value);

  std::unique_ptr<QSettings> m_store;
};
