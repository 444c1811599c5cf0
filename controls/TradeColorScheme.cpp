#include "controls/TradeColorScheme.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include <filesystem>
#include <optional>

#include "controls/skin/DrawGuards.h"
#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"

namespace controls {
namespace {

// A scheme file holds one section of some forty lines; a much larger one is damaged.
constexpr std::size_t kMaxSchemeFileBytes = std::size_t{1} << 20;

constexpr SchemeColour SchemeRgb(int r, int g, int b) {
  return static_cast<SchemeColour>(r) | (static_cast<SchemeColour>(g) << 8) | (static_cast<SchemeColour>(b) << 16);
}

SchemeColour SchemeWindowText() {
  const QColor colour = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
  return SchemeRgb(colour.red(), colour.green(), colour.blue());
}

// Where a default comes from: a fixed colour or a system colour taken at load time.
enum class SchemeSource { kFixed, kFace, kWindowText, kWindow, kHighlight, kButtonText, kButtonHighlight, kButtonShadow };

struct SchemeItemSpec {
  const char* key;
  SchemeColour CTradeColorScheme::*field;
  SchemeSource source;
  SchemeColour fixed;
};

using TCS = CTradeColorScheme;

// The items in the order of the file.
const SchemeItemSpec kSchemeItemSpecs[kTradeColourCount] = {
    {"窗口-背景颜色", &TCS::windowBackground, SchemeSource::kFace, 0},
    {"窗口-文本颜色", &TCS::windowText, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"买卖-上涨文本颜色", &TCS::buySellRising, SchemeSource::kFixed, SchemeRgb(220, 0, 0)},
    {"买卖-下跌文本颜色", &TCS::buySellFalling, SchemeSource::kFixed, SchemeRgb(0, 0, 255)},
    {"买卖-成交手数文本颜色", &TCS::buySellVolume, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"买卖-可开文本颜色", &TCS::buySellCanOpen, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"买卖-可平文本颜色", &TCS::buySellCanClose, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"买卖-可用资金文本颜色", &TCS::buySellFunds, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"买卖-开仓文本颜色", &TCS::buySellOpen, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"买卖-平今文本颜色", &TCS::buySellCloseToday, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"买卖-平仓文本颜色", &TCS::buySellClose, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"列表抬头-文本颜色", &TCS::listHeaderText, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"列表抬头-背景颜色", &TCS::listHeaderBackground, SchemeSource::kFace, 0},
    {"列表-文本颜色", &TCS::listText, SchemeSource::kWindowText, 0},
    {"列表-文本背景颜色", &TCS::listTextBackground, SchemeSource::kWindow, 0},
    {"列表-背景颜色", &TCS::listBackground, SchemeSource::kWindow, 0},
    {"列表-选中背景颜色", &TCS::listSelectedBackground, SchemeSource::kHighlight, 0},
    {"列表-线颜色", &TCS::listGridLines, SchemeSource::kFixed, SchemeRgb(192, 192, 192)},
    {"列表-交叉背景颜色", &TCS::listAlternateBackground, SchemeSource::kFixed, SchemeRgb(240, 240, 240)},
    {"列表-交叉文本颜色", &TCS::listAlternateText, SchemeSource::kWindowText, 0},
    {"列表-当前选中文本颜色", &TCS::listCurrentSelectedText, SchemeSource::kButtonText, 0},
    {"列表-提示文本颜色", &TCS::listTipText, SchemeSource::kFixed, SchemeRgb(200, 0, 0)},
    {"列表-竖向滚动条颜色", &TCS::listVerticalScrollBar, SchemeSource::kWindow, 0},
    {"列表-横向滚动条颜色", &TCS::listHorizontalScrollBar, SchemeSource::kWindow, 0},
    {"按钮-效果高亮基色", &TCS::buttonHighlightBase, SchemeSource::kButtonHighlight, 0},
    {"按钮-效果背景基色", &TCS::buttonBackgroundBase, SchemeSource::kFace, 0},
    {"按钮-效果阴影基色", &TCS::buttonShadowBase, SchemeSource::kButtonShadow, 0},
    {"按钮-文本颜色", &TCS::buttonText, SchemeSource::kButtonText, 0},
    {"按钮-背景颜色", &TCS::buttonBackground, SchemeSource::kFace, 0},
    {"标题条内-账号信息显示颜色 ", &TCS::titleAccountText, SchemeSource::kFixed, SchemeRgb(0, 0, 255)},
    {"标题条内-提示信息颜色 ", &TCS::titlePromptText, SchemeSource::kFixed, SchemeRgb(255, 0, 0)},
    {"闪电下单-买入颜色", &TCS::quickOrderBuy, SchemeSource::kFixed, SchemeRgb(255, 0, 0)},
    {"闪电下单-卖出颜色", &TCS::quickOrderSell, SchemeSource::kFixed, SchemeRgb(0, 0, 255)},
    {"闪电下单-背景颜色", &TCS::quickOrderBackground, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"账号-文本颜色", &TCS::accountText, SchemeSource::kFixed, SchemeRgb(0, 0, 0)},
    {"账号-背景开始颜色", &TCS::accountBackgroundStart, SchemeSource::kFixed, SchemeRgb(192, 192, 192)},
    {"账号-背景终止颜色", &TCS::accountBackgroundEnd, SchemeSource::kFixed, SchemeRgb(192, 192, 192)},
    {"账号-选中开始颜色", &TCS::accountSelectedStart, SchemeSource::kFixed, SchemeRgb(240, 199, 73)},
    {"账号-选中终止颜色", &TCS::accountSelectedEnd, SchemeSource::kFixed, SchemeRgb(240, 199, 73)},
    {"其他-列表里资金文本颜色", &TCS::listFundsText, SchemeSource::kFixed, SchemeRgb(0, 0, 255)},
    {"其他-10档代码颜色", &TCS::tenLevelCode, SchemeSource::kFixed, SchemeRgb(255, 0, 0)},
};

SchemeColour SchemeDefaultOf(const SchemeItemSpec& spec) {
  switch (spec.source) {
    case SchemeSource::kFixed:
      return spec.fixed;
    case SchemeSource::kFace:
      return GetSysColor(SysColor::ButtonFace);
    case SchemeSource::kWindowText:
      return SchemeWindowText();
    case SchemeSource::kWindow:
      return GetSysColor(SysColor::Window);
    case SchemeSource::kHighlight:
      return GetSysColor(SysColor::Highlight);
    case SchemeSource::kButtonText:
      return GetSysColor(SysColor::ButtonText);
    case SchemeSource::kButtonHighlight:
      return GetSysColor(SysColor::ButtonHighlight);
    case SchemeSource::kButtonShadow:
      return GetSysColor(SysColor::ButtonShadow);
  }
  return 0;
}

// The profile's own key matching trims blanks, so the keys that end in one are looked up and
// written without it (a file that has the blank before '=' reads the same).
std::string SchemeProfileKey(std::string_view key) {
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  return std::string(key);
}

// A decimal integer as the C library reads one: blanks, a sign, digits up to the first other
// character; the value wraps in 32 bits instead of overflowing.
std::uint32_t ParseSchemeDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  return negative ? 0u - value : value;
}

}  // namespace

CTradeColorScheme::CTradeColorScheme() = default;

CTradeColorScheme& CTradeColorScheme::Instance() {
  static CTradeColorScheme scheme;
  return scheme;
}

std::string CTradeColorScheme::ColourText(SchemeColour colour) {
  return std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
         std::to_string((colour >> 16) & 0xFF);
}

SchemeColour CTradeColorScheme::ParseColourText(std::string_view text) {
  std::uint32_t parts[3] = {0, 0, 0};
  std::size_t start = 0;
  for (int part = 0; part < 3 && start <= text.size(); ++part) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    parts[part] = ParseSchemeDecimal(piece) & 0xFF;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return SchemeRgb(static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]));
}

std::string CTradeColorScheme::ExchangeFolder() const { return foundation::GetAppDirectory() + "Exchange/"; }

std::string CTradeColorScheme::GetSchemeFilePath() {
  const std::string base = ExchangeFolder();
  const std::string settings = base + "JySetting/JiaoYi.ini";
  if (platform::IsRegularFile(settings)) {
    m_schemeName = platform::ReadProfileString(settings, "界面", "当前方案", kDefaultSchemeName);
  }
  // Without the settings file the default scheme is meant, and a name that is not a plain name
  // must not lead out of the scheme folder (the file is deleted by ResetScheme).
  if (!foundation::IsPlainFileName(m_schemeName)) m_schemeName = kDefaultSchemeName;
  return base + "FaceDir/" + m_schemeName + "/" + m_schemeName + ".ini";
}

void CTradeColorScheme::MakeItems() {
  m_items.clear();
  m_items.reserve(kTradeColourCount);
  for (const SchemeItemSpec& spec : kSchemeItemSpecs) m_items.push_back({spec.key, spec.field, ColourText(SchemeDefaultOf(spec))});
}

void CTradeColorScheme::LoadScheme() {
  MakeItems();
  const std::string path = GetSchemeFilePath();
  std::string bytes;
  const bool exists = platform::ReadWholeFile(path, bytes, kMaxSchemeFileBytes) == platform::FileReadResult::kOk;
  const platform::ProfileDocument document(exists ? bytes : std::string());
  for (const TradeColorItem& item : m_items) {
    std::string text = item.defaultText;
    if (exists) {
      const std::optional<std::string> value = document.Find(kSchemeSection, SchemeProfileKey(item.key));
      if (value && !value->empty()) text = *value;
    }
    this->*item.field = ParseColourText(text);
  }
  buttonShadowState = 6;
  if (exists) {
    const std::optional<std::string> value = document.Find(kSchemeSection, "按钮阴影状态");
    if (value && !value->empty()) buttonShadowState = platform::ParseProfileInt(*value);
  }
  m_brush = QBrush(QColor(static_cast<int>(windowBackground & 0xFF), static_cast<int>((windowBackground >> 8) & 0xFF),
                          static_cast<int>((windowBackground >> 16) & 0xFF)));
  SaveScheme();
}

bool CTradeColorScheme::SaveScheme() const {
  if (m_items.empty()) return false;
  const std::string name = foundation::IsPlainFileName(m_schemeName) ? m_schemeName : kDefaultSchemeName;
  const std::string folder = ExchangeFolder() + "FaceDir/" + name;
  const std::string file = folder + "/" + name + ".ini";
  std::error_code error;
  // A scheme's folder is made when the scheme is installed; a missing one is not created here.
  if (!std::filesystem::is_directory(folder, error)) return false;
  std::string bytes;
  switch (platform::ReadWholeFile(file, bytes, kMaxSchemeFileBytes)) {
    case platform::FileReadResult::kOk:
    case platform::FileReadResult::kMissing:
      break;
    default:
      return false;
  }
  platform::ProfileDocument document(bytes);
  for (const TradeColorItem& item : m_items) {
    document.Set(kSchemeSection, SchemeProfileKey(item.key), ColourText(this->*item.field));
  }
  return platform::WriteFileAtomically(file, std::string_view(document.Serialize()));
}

bool CTradeColorScheme::SelectScheme(const std::string& name) {
  if (!foundation::IsPlainFileName(name)) return false;
  const std::string settings = ExchangeFolder() + "JySetting/JiaoYi.ini";
  if (!platform::WriteProfileString(settings, "界面", "当前方案", name)) return false;
  m_schemeName = name;
  LoadScheme();
  return true;
}

void CTradeColorScheme::ResetScheme() {
  std::error_code error;
  std::filesystem::remove(GetSchemeFilePath(), error);
  LoadScheme();
}

void CTradeColorScheme::CopyScheme(const CTradeColorScheme& other) {
  for (const SchemeItemSpec& spec : kSchemeItemSpecs) this->*spec.field = other.*spec.field;
  buttonShadowState = other.buttonShadowState;
  m_brush = QBrush(QColor(static_cast<int>(windowBackground & 0xFF), static_cast<int>((windowBackground >> 8) & 0xFF),
                          static_cast<int>((windowBackground >> 16) & 0xFF)));
}

}  // namespace controls
