#include "settings/CSysConfig.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "foundation/ProgramPaths.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "settings/CFocusImageList.h"
#include "settings/CommonFormulas.h"
#include "settings/ConfigInternal.h"
#include "settings/SchemeFiles.h"
#include "settings/StringTable.h"

namespace settings {
namespace {

constexpr std::string_view kZoomKey = "Software\\Varlo\\Client Software\\岚桥股票分析软件\\Font Settings";
constexpr std::string_view kZoomValue = "Font Zoom";

CSysConfig* g_override = nullptr;

std::string& ProfilePathSetting() {
  static std::string path;
  return path;
}

float ReadFontZoom() {
  // The zoom is kept as the bits of a 32-bit float.
  const std::optional<std::uint32_t> bits =
      platform::RegistryReadDword(platform::RegistryRoot::kCurrentUser, kZoomKey, kZoomValue);
  float zoom = bits ? std::bit_cast<float>(*bits) : 0.0f;
  if (zoom == 0.0f || !std::isfinite(zoom)) zoom = 1.0f;
  return zoom;
}

void DeleteOpaque(void*) {}

}  // namespace

CSysConfig::CSysConfig()
    : m_formulaMaps{OpaqueObject(nullptr, DeleteOpaque), OpaqueObject(nullptr, DeleteOpaque),
                    OpaqueObject(nullptr, DeleteOpaque)},
      m_dataSource(nullptr, DeleteOpaque),
      m_userRights(std::make_unique<CUserRights>()),
      m_tradeLink(nullptr, DeleteOpaque) {
  m_tLogin = static_cast<std::int64_t>(std::time(nullptr));
  m_fFontZoom = ReadFontZoom();
  m_loadedZoom = m_fFontZoom;
  OrvGetOrvMainMessage();
  OrvOpenDetailReportMessage();
}

CSysConfig::~CSysConfig() {
  DestroyCommonFormulaMap();
  // The maps belong to the formula library: it made them and it frees them.
  for (OpaqueObject& map : m_formulaMaps) map.reset();
  if (m_fFontZoom != m_loadedZoom) {
    platform::RegistryWriteDword(platform::RegistryRoot::kCurrentUser, kZoomKey, kZoomValue,
                                 std::bit_cast<std::uint32_t>(m_fFontZoom));
  }
}

CColorItem* CSysConfig::FindColorItem(int id) {
  const auto wanted = static_cast<std::int16_t>(id);
  const std::vector<CColorItem*>& items = m_colorList.items;
  if (wanted >= 0 && static_cast<std::size_t>(wanted) < items.size() && items[static_cast<std::size_t>(wanted)]->id == wanted) {
    return items[static_cast<std::size_t>(wanted)];
  }
  for (CColorItem* item : items) {
    if (item->id == wanted) return item;
  }
  return nullptr;
}

CFontItem* CSysConfig::FindFontItem(int id) {
  const auto wanted = static_cast<std::int16_t>(id);
  for (CFontItem* item : m_fontList.items) {
    if (item->id == wanted) return item;
  }
  return nullptr;
}

CSysOptionItem* CSysConfig::FindOptionItem(int id) {
  const auto wanted = static_cast<std::int16_t>(id);
  for (const std::unique_ptr<CSysOptionItem>& item : m_optionList.items) {
    if (item->id == wanted) return item.get();
  }
  return nullptr;
}

CSysOptionItem* CSysConfig::GetOptionItem(std::uint32_t key) {
  const auto found = m_optionList.byKey.find(key);
  return found == m_optionList.byKey.end() ? nullptr : found->second;
}

int CSysConfig::GetOptionInt(std::uint32_t key) {
  const CSysOptionItem* item = GetOptionItem(key);
  return item == nullptr ? 0 : platform::ParseProfileInt(item->value);
}

CColorItem& CSysConfig::Color(int id) {
  if (id >= kFirstIndicatorLineId && id < kFirstIndicatorLineId + kIndicatorLineCount) {
    CColorItem* line = GetIndicatorLineColor(id - kFirstIndicatorLineId);
    if (line != nullptr) return *line;
    m_unsetColor = CColorItem();
    return m_unsetColor;
  }
  if (id < 0 || id >= kColorSlots) {
    m_unsetColor = CColorItem();
    return m_unsetColor;
  }
  return m_colors[static_cast<std::size_t>(id)];
}

CFontItem& CSysConfig::Font(int id) {
  if (id < 2000 || id >= 2000 + kFontSlots) {
    m_unsetFont.id = -1;
    m_unsetFont.font.reset();
    m_unsetFont.name.clear();
    return m_unsetFont;
  }
  return m_fonts[static_cast<std::size_t>(id - 2000)];
}

CColorItem& CSysConfig::UnnamedColor(int index) {
  if (index < 0 || index >= static_cast<int>(m_unnamedColors.size())) {
    m_unsetColor = CColorItem();
    return m_unsetColor;
  }
  return m_unnamedColors[static_cast<std::size_t>(index)];
}

CColorItem* CSysConfig::GetIndicatorLineColor(int index) {
  const auto index16 = static_cast<std::uint16_t>(index);
  if ((index16 & 0x8000) != 0 || index < 0 || index16 >= m_indicatorLineColors.size()) return nullptr;
  return m_indicatorLineColors[index16];
}

void CSysConfig::RestoreDefaults() {
  RestoreDefaultColours(*this);
  for (const std::unique_ptr<CFontItem>& copy : m_fontList.defaults) {
    for (CFontItem* item : m_fontList.items) {
      if (item->id != copy->id) continue;
      item->SetItemFont(copy->font ? CItemFont::Create(copy->font->Logical()) : nullptr);
    }
  }
  RestoreDefaultOptions(*this);
  m_flags = DefaultFlags();
}

void RestoreDefaultColours(CSysConfig& config) {
  ColorItemList& colours = config.GetColorList();
  for (const std::unique_ptr<CColorItem>& copy : colours.defaults) {
    for (CColorItem* item : colours.items) {
      if (item->id != copy->id) continue;
      item->colour = copy->colour;
      item->penStyle = copy->penStyle;
      item->penWidth = copy->penWidth;
    }
  }
}

void RestoreDefaultOptions(CSysConfig& config) {
  for (const std::unique_ptr<CSysOptionItem>& copy : config.GetOptionList().defaults) {
    if (CSysOptionItem* item = config.FindOptionItem(copy->id)) item->value = copy->value;
  }
}

void RestoreDefaultFontsOfFontItems(CSysConfig& config) {
  for (const std::unique_ptr<CFontItem>& copy : config.GetFontList().defaults) {
    CFontItem* item = config.FindFontItem(copy->id);
    if (item == nullptr || item->GetItemFont() == nullptr || copy->GetItemFont() == nullptr) continue;
    // A font that cannot be made again keeps the one the item has.
    if (std::unique_ptr<CItemFont> font = CItemFont::Create(copy->GetItemFont()->Logical())) item->SetItemFont(std::move(font));
  }
}

double CSysConfig::GetFontZoom() const { return m_fFontZoom == 0.0f ? 1.0 : m_fFontZoom; }

bool CSysConfig::IsFontZoomAtLimit(bool larger) const {
  const double zoom = m_fFontZoom;
  return larger ? !(zoom + 0.1 < kMaxFontZoom) : zoom - 0.1 <= kMinFontZoom;
}

bool CSysConfig::StepFontZoom(int steps) {
  if (steps == 0) {
    const bool changed = m_fFontZoom != 1.0f;
    m_fFontZoom = 1.0f;
    return changed;
  }
  const auto delta = static_cast<float>(steps * 0.1);
  const double exact = static_cast<double>(m_fFontZoom) + static_cast<double>(delta);
  if (exact < kMinFontZoom || exact > kMaxFontZoom) return false;
  const float next = m_fFontZoom + delta;
  const bool changed = next != m_fFontZoom;
  m_fFontZoom = next;
  return changed;
}

std::unique_ptr<CItemFont> CSysConfig::MakeFont(std::string_view face, int height, int style) {
  return CItemFont::Create(MakeLogFont(face, height, style));
}

const CItemFont* CSysConfig::MakeUnderlinedFont(const CItemFont* font) {
  if (font == nullptr) return nullptr;
  LogFont logical = font->Logical();
  m_fontUnderline.reset();
  if (logical.height == 0) {
    // The stock system font.
    logical = LogFont{};
    logical.height = 16;
    logical.weight = 700;
    logical.faceName = "System";
  }
  if (logical.faceName.empty() || QString::fromStdString(logical.faceName).compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0) {
    logical.faceName = "宋体";
    logical.height = -logical.height;
    logical.width = 0;
    logical.charSet = 1;
  }
  logical.height += logical.height < 0 ? 2 : -2;
  logical.underline = 1;
  m_fontUnderline = CItemFont::Create(logical);
  return m_fontUnderline.get();
}

const QBrush& CSysConfig::GetSolidBrush(ColorRef colour) {
  m_brSolid = QBrush(ToQColor(colour), Qt::SolidPattern);
  return m_brSolid;
}

const QCursor* CSysConfig::GetCursor(int slot) const {
  if (slot < 0 || slot >= kCursorSlots) return nullptr;
  const std::optional<QCursor>& cursor = m_hCursors[static_cast<std::size_t>(slot)];
  return cursor ? &*cursor : nullptr;
}

void* CSysConfig::FormulaMap(int index) const {
  if (index < 0 || index >= static_cast<int>(m_formulaMaps.size())) return nullptr;
  return m_formulaMaps[static_cast<std::size_t>(index)].get();
}

void CSysConfig::InstallDataSource(OpaqueObject source, void* runtimeShared) {
  m_dataSource = std::move(source);
  m_runtimeShared = runtimeShared;
  if (m_hostTable.count > kHostDataSource) m_hostTable.entries[kHostDataSource] = m_dataSource.get();
}

std::vector<std::string>& CSysConfig::EnsureBlockNameCache() {
  if (!m_blockNameCache) m_blockNameCache = std::make_unique<std::vector<std::string>>();
  return *m_blockNameCache;
}

void CSysConfig::Serialize(platform::Archive&) {}

int CSysConfig::OnFontSizeCommand(int, int) {
  // What these commands should change is not settled; the setting is read and nothing changes.
  platform::ReadProfileInt(GetProfileFilePath(), "system", "Font_Add_Size", 4);
  return 0;
}

CSysConfig* GetSysConfig() {
  if (g_override != nullptr) return g_override;
  static CSysConfig config;
  return &config;
}

ScopedSysConfig::ScopedSysConfig(CSysConfig* config) : m_previous(g_override) { g_override = config; }
ScopedSysConfig::~ScopedSysConfig() { g_override = m_previous; }

const std::string& GetEmptyValueText() {
  static const std::string text(kEmptyValueText);
  return text;
}

std::uint32_t OrvGetOrvMainMessage() {
  static const std::uint32_t message = platform::RegisterMessage("ORV_GET_ORVMAIN");
  return message;
}

std::uint32_t OrvOpenDetailReportMessage() {
  static const std::uint32_t message = platform::RegisterMessage("ORV_OPEN_DETAIL_REPORT");
  return message;
}

std::string GetProfileFilePath() {
  const std::string& set = ProfilePathSetting();
  if (!set.empty()) return set;
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "FennoStar.ini";
}

void SetProfileFilePath(std::string path) { ProfilePathSetting() = std::move(path); }

}  // namespace settings

namespace settings {
namespace {

DialogTipStyleSink& InstalledTipStyleSink() {
  static DialogTipStyleSink sink;
  return sink;
}

}  // namespace

void InstallDialogTipStyleSink(DialogTipStyleSink sink) {
  InstalledTipStyleSink() = std::move(sink);
}

void RunDialogTipStyleSink(const DialogTipStyle& style) {
  if (InstalledTipStyleSink()) InstalledTipStyleSink()(style);
}

}  // namespace settings
