#include "foundation/WindowStyleFile.h"

#include "foundation/ProgramPaths.h"

namespace foundation {

CWindowStyleFile::CWindowStyleFile(std::string fileName) : m_fileName(std::move(fileName)) {}

std::string CWindowStyleFile::GetFileName() const {
  // Bound to the settings folder when no name was given (looked up when used, so the accessor
  // follows the program folder).
  if (!m_fileName.empty()) return m_fileName;
  return GetPathByKind(path_kind::kSetting) + std::string(kFileName);
}

void CWindowStyleFile::GetCurrentStyleName(std::string& name) const {
  name = ReadString(kStyleSection, kCurrentStyleKey, "");
}

int CWindowStyleFile::ReadStyle(std::string_view styleName, PageStyle& style) const {
  if (styleName.empty()) return 0;
  style.styleName = std::string(styleName);
  style.colorTemplate = ReadString(kStyleSection, kColorTemplateKey, "");
  style.shortcutTemplate = ReadString(styleName, kShortcutTemplateKey, "");
  style.defaultPage = ReadString(styleName, kDefaultPageKey, kDefaultPage);
  style.indexBar = static_cast<std::uint16_t>(ReadInt(styleName, kIndexBarKey, kDefaultIndexBar));
  if (style.defaultPage.empty()) return 0;
  std::vector<std::byte> stock;
  if (ReadBinary(styleName, kDefaultStockKey, stock) && stock.size() == StockCode::kSize) {
    style.defaultStock = StockCode::FromBytes(std::span<const std::byte, StockCode::kSize>(stock.data(), StockCode::kSize));
  }
  return 1;
}

int CWindowStyleFile::ReadCurrentStyle(PageStyle& style) const {
  std::string name;
  GetCurrentStyleName(name);
  return ReadStyle(name, style);
}

CWindowStyleFile& GetWindowStyleFile() {
  static CWindowStyleFile file;
  return file;
}

}  // namespace foundation
