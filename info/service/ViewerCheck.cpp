#include "info/service/ViewerCheck.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeDatabase>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTextStream>

#include "childframe/CZQChildFrame.h"
#include "frame/AppProfile.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "platform/Profile.h"

namespace info {
namespace {

ViewerLookup& LookupSlot() {
  static ViewerLookup lookup;
  return lookup;
}

// The values of a key in a section of a desktop-entry style file ("a;b;" → a, b).
QStringList EntryValues(const QString& path, const QString& section, const QString& key) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QTextStream in(&file);
  QString current;
  // Bounded: such files are small; a huge one is not read to its end.
  for (int lines = 0; !in.atEnd() && lines < 100000; ++lines) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      current = line.mid(1, line.size() - 2);
      continue;
    }
    if (current != section) continue;
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0 || line.left(equals).trimmed() != key) continue;
    return line.mid(equals + 1).trimmed().split(u';', Qt::SkipEmptyParts);
  }
  return {};
}

// The command of a desktop entry found in the applications folders; empty when none.
QString ExecOf(const QString& desktopId, const QStringList& dataFolders) {
  if (desktopId.contains(u'/') || desktopId.startsWith(u'.')) return {};
  for (const QString& folder : dataFolders) {
    const QString path = QDir(folder).filePath(QStringLiteral("applications/") + desktopId);
    if (!QFile::exists(path)) continue;
    const QStringList exec = EntryValues(path, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    return exec.join(u';');
  }
  return {};
}

QStringList FoldersOf(const char* variable, const QString& home, const QString& fallback) {
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QStringList folders;
  const QString own = environment.value(QString::fromLatin1(variable) + QStringLiteral("_HOME"));
  folders << (own.isEmpty() ? QDir::homePath() + home : own);
  const QString shared = environment.value(QString::fromLatin1(variable) + QStringLiteral("_DIRS"));
  folders << (shared.isEmpty() ? fallback : shared).split(u':', Qt::SkipEmptyParts);
  return folders;
}

std::string DesktopLookup(const std::string& mimeType) {
  return DesktopViewerCommand(mimeType, FoldersOf("XDG_CONFIG", QStringLiteral("/.config"), QStringLiteral("/etc/xdg")),
                              FoldersOf("XDG_DATA", QStringLiteral("/.local/share"),
                                        QStringLiteral("/usr/local/share:/usr/share")));
}

}  // namespace

ViewerLookup InstallViewerLookup(ViewerLookup lookup) {
  ViewerLookup before = std::move(LookupSlot());
  LookupSlot() = std::move(lookup);
  return before;
}

std::string DesktopViewerCommand(const std::string& mimeType, const QStringList& configFolders,
                                 const QStringList& dataFolders) {
  const QString type = QString::fromStdString(mimeType);
  QStringList lists;
  for (const QString& folder : configFolders) lists << QDir(folder).filePath(QStringLiteral("mimeapps.list"));
  for (const QString& folder : dataFolders) {
    lists << QDir(folder).filePath(QStringLiteral("applications/mimeapps.list"));
  }
  QStringList candidates;
  for (const QString& list : lists) {
    candidates << EntryValues(list, QStringLiteral("Default Applications"), type);
    candidates << EntryValues(list, QStringLiteral("Added Associations"), type);
  }
  for (const QString& folder : dataFolders) {
    candidates << EntryValues(QDir(folder).filePath(QStringLiteral("applications/mimeinfo.cache")),
                              QStringLiteral("MIME Cache"), type);
  }
  for (const QString& id : candidates) {
    const QString exec = ExecOf(id, dataFolders);
    // A command of one character or none opens nothing.
    if (exec.toUtf8().size() >= 2) return exec.toStdString();
  }
  return {};
}

int IsViewerInstalled(std::string_view fileName) {
  // The extension is the part after the last ".": "report.2024.pdf" is a ".pdf" file.
  const std::size_t dot = fileName.rfind('.');
  if (fileName.empty() || dot == std::string_view::npos || dot + 1 >= fileName.size()) return 0;
  const std::string_view extension = fileName.substr(dot + 1);
  if (extension.find('/') != std::string_view::npos) return 0;
  static const QMimeDatabase database;
  const QMimeType type = database.mimeTypeForFile(QStringLiteral("file.") + QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size())),
                                                  QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault()) return 0;
  const ViewerLookup& lookup = LookupSlot();
  const std::string command = lookup ? lookup(type.name().toStdString()) : DesktopLookup(type.name().toStdString());
  return command.size() >= 2 ? 1 : 0;
}

bool IsFrameOfId(const QWidget* window, std::int32_t command) {
  if (window == nullptr) return false;
  const pages::CZQDoc* document = pages::CZQDoc::OfFrame(window);
  return document != nullptr && document->Template() != nullptr && document->Template()->CommandId() == command;
}

ColorRef ParseProfileColor(std::string_view value, ColorRef defaultColor) {
  if (value.empty()) return defaultColor;
  const QStringList parts = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())).split(u',');
  if (parts.isEmpty()) return defaultColor;
  ColorRef color = 0;
  for (int i = 0; i < 3; ++i) {
    const int part = i < parts.size() ? platform::ParseProfileInt(parts[i].trimmed().toStdString()) : 0;
    color |= (static_cast<ColorRef>(part) & 0xFF) << (8 * i);
  }
  return color;
}

ColorRef ReadProfileColor(const QWidget* window, std::string_view section, std::string_view key, ColorRef defaultColor) {
  if (!IsFrameOfId(window, kInfoBrowsePageCommand)) return defaultColor;
  return ParseProfileColor(platform::ReadProfileString(frame::AppProfilePath(), section, key, ""), defaultColor);
}

}  // namespace info
