#pragma once
// Page styles: named sets of display choices (colour template, shortcut-key template, default
// page, index bar, default instrument) in the settings file "windowstyle.ini", one section per
// style, with the current style named in the section "页面风格".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/IniStore.h"
#include "foundation/StockCode.h"

namespace foundation {

// One page style as read from the file.
struct PageStyle {
  std::string styleName;
  std::string colorTemplate;
  std::string shortcutTemplate;
  std::string defaultPage;
  // The default instrument; left as it was when the style has none.
  StockCode defaultStock;
  std::uint16_t indexBar = 0;
};

class CWindowStyleFile : public CIniStore {
 public:
  static constexpr std::string_view kFileName = "windowstyle.ini";
  static constexpr std::string_view kStyleSection = "页面风格";
  static constexpr std::string_view kCurrentStyleKey = "当前风格";
  static constexpr std::string_view kColorTemplateKey = "配色模板";
  static constexpr std::string_view kShortcutTemplateKey = "快键模板";
  static constexpr std::string_view kDefaultPageKey = "默认页面";
  static constexpr std::string_view kIndexBarKey = "指数条";
  static constexpr std::string_view kDefaultStockKey = "默认股票";
  static constexpr std::string_view kDefaultPage = "动态显示牌";
  static constexpr int kDefaultIndexBar = 4096;

  // With an empty name the file is "windowstyle.ini" in the settings folder.
  explicit CWindowStyleFile(std::string fileName = {});

  std::string GetFileName() const override;

  // The name of the current style (empty when there is none).
  void GetCurrentStyleName(std::string& name) const;
  // Reads a style into the record: 0 for an empty name (record untouched) or an empty default
  // page (the fields read so far stay filled), else 1.
  int ReadStyle(std::string_view styleName, PageStyle& style) const;
  int ReadCurrentStyle(PageStyle& style) const;

 private:
  std::string m_fileName;
};

// The program's one accessor of "windowstyle.ini" in the settings folder.
CWindowStyleFile& GetWindowStyleFile();

}  // namespace foundation
