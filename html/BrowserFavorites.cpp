#include "html/BrowserFavorites.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QString>

#include "foundation/DirectoryOps.h"
#include "foundation/ProgramPaths.h"
#include "html/CZQIEView.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/PopupMenu.h"
#include "platform/Registry.h"

namespace html {
namespace {

constexpr const char* kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr int kMaxFolderPathCharacters = 260;
constexpr int kMaxFavoriteNameCharacters = 100;
// Folders deeper than this are not entered (a link loop cannot run the menu away).
constexpr int kMaxFavoritesDepth = 16;

// "%NAME%" replaced by the environment's value (an unknown name stays as written).
QString ExpandEnvironmentText(const QString& text) {
  static const QRegularExpression kVariable(QStringLiteral("%([^%]+)%"));
  QString out;
  qsizetype at = 0;
  for (QRegularExpressionMatchIterator it = kVariable.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    out += text.mid(at, match.capturedStart() - at);
    const QByteArray value = qgetenv(match.captured(1).toLocal8Bit().constData());
    out += value.isNull() ? match.captured(0) : QString::fromLocal8Bit(value);
    at = match.capturedEnd();
  }
  return out + text.mid(at);
}

bool NameLess(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

int BuildFavoritesLevel(const QString& folder, int firstId, QMenu& menu, std::vector<std::string>& addresses,
                        int depth) {
  int next = firstId;
  const QDir dir(folder);
  std::vector<QString> names;  // this folder's shortcuts, in menu order
  const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& file : files) {
    if (file.isHidden()) continue;
    const QString fileName = file.fileName();
    if (!fileName.endsWith(QStringLiteral(".url"), Qt::CaseSensitive)) continue;
    const QString name = fileName.chopped(4);
    // Equal names keep the order in which they were found.
    std::size_t j = 0;
    while (j < names.size() && !NameLess(name, names[j])) ++j;
    names.insert(names.begin() + static_cast<std::ptrdiff_t>(j), name);
    addresses.insert(addresses.begin() + firstId + static_cast<std::ptrdiff_t>(j),
                     ReadShortcutUrl(file.absoluteFilePath().toStdString()));
    ++next;
  }
  for (std::size_t j = 0; j < names.size(); ++j) {
    QAction* item = menu.addAction(names[j]);
    platform::SetCommandId(item, static_cast<std::uint32_t>(firstId + static_cast<int>(j) + 1));
  }
  if (depth >= kMaxFavoritesDepth) return next;
  // The menu holds this folder's shortcuts alone so far; sub-folders go above them.
  QAction* firstShortcut = menu.actions().value(0);
  std::vector<QString> folders;  // sub-folders placed so far, in menu order
  std::vector<QMenu*> placed;
  const QFileInfoList subfolders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& sub : subfolders) {
    if (sub.isHidden()) continue;
    const QString name = sub.fileName();
    auto* popup = new QMenu(name, &menu);
    const int after = BuildFavoritesLevel(sub.absoluteFilePath(), next, *popup, addresses, depth + 1);
    if (after == next) {
      delete popup;
      continue;
    }
    next = after;
    std::size_t j = 0;
    while (j < folders.size() && !NameLess(name, folders[j])) ++j;
    QAction* before = j < placed.size() ? placed[j]->menuAction() : firstShortcut;
    menu.insertMenu(before, popup);
    folders.insert(folders.begin() + static_cast<std::ptrdiff_t>(j), name);
    placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(j), popup);
  }
  return next;
}

}  // namespace

std::string FavoritesFolder() {
  const std::optional<std::string> value =
      platform::RegistryReadString(platform::RegistryRoot::kCurrentUser, kShellFoldersKey, "Favorites");
  QString folder = value ? ExpandEnvironmentText(QString::fromStdString(*value)).left(kMaxFolderPathCharacters)
                         : QString();
  if (folder.trimmed().isEmpty()) {
    return foundation::GetPathByKind(foundation::path_kind::kSetting) + "Favorites/";
  }
  folder.replace(u'\\', u'/');
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder.toStdString();
}

int BuildFavoritesMenu(const std::string& folder, int firstId, QMenu& menu, std::vector<std::string>& addresses) {
  // The address array holds exactly the ids used before this folder.
  if (firstId < 0 || static_cast<std::size_t>(firstId) != addresses.size()) addresses.resize(static_cast<std::size_t>(std::max(firstId, 0)));
  return BuildFavoritesLevel(QString::fromStdString(folder), std::max(firstId, 0), menu, addresses, 0);
}

std::string FavoriteFileName(const std::string& name) {
  QString text = QString::fromStdString(name).trimmed();
  static const QRegularExpression kUnfit(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
  text.replace(kUnfit, QStringLiteral("_"));
  text = text.left(kMaxFavoriteNameCharacters);
  // A name of dots alone would name the folder or its parent.
  if (text.isEmpty() || text.count(u'.') == text.size()) return {};
  if (text.startsWith(u'.')) text.replace(0, 1, u'_');
  return text.toStdString();
}

bool WriteFavoriteShortcut(const std::string& folder, const std::string& name, const std::string& address) {
  const std::string file = FavoriteFileName(name);
  if (file.empty()) return false;
  // A line break in the address would start a line of its own in the file.
  std::string url = address;
  std::erase_if(url, [](char c) { return c == '\r' || c == '\n'; });
  const std::string path = folder + file + ".url";
  if (foundation::EnsureFileDirectory(path) == 0) return false;
  // Shortcut files are profiles: GBK on disk.
  return platform::WriteFileAtomically(path, platform::Utf8ToGbk("[InternetShortcut]\r\nURL=" + url + "\r\n"));
}

}  // namespace html
