#include "marketdata/DataFolders.h"

#include <QtCore/QString>

#include "foundation/ProgramPaths.h"

namespace marketdata {

using namespace foundation;

namespace datafolders {

std::string FolderOfKind(int kind, MarketType marketType) {
  return foundation::GetPathByKind(static_cast<foundation::PathKind>(kind), marketType);
}

std::string PlainFileName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  std::string plain(slash == std::string_view::npos ? name : name.substr(slash + 1));
  if (plain == "." || plain == "..") plain.clear();
  return plain;
}

bool SamePathIgnoringCase(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                      Qt::CaseInsensitive) == 0;
}

}  // namespace datafolders

}  // namespace marketdata
