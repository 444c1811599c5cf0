#include "marketdata/DataFolders.h"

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

}  // namespace datafolders

}  // namespace marketdata
