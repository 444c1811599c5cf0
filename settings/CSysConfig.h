#pragma once
// CSysConfig: the one configuration object of the program. Every window reads its colours, fonts,
// options and display-option flags here; the page style, the display schemes, the INI routines
// and the formula host table are operations of the same object. GetSysConfig gives the program's
// instance. After LoadDefaults the set of items and their ids never change; only values do.
//
// Objects of higher subsystems (the formula data source, the trade link) are held as opaque
// objects that those subsystems install at start-up, so this library links nothing above it.
// User-interface thread only.

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QtGui/QBrush>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QCursor>

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"

#include "settings/CColorItem.h"
#include "settings/CFontItem.h"
#include "settings/CPageStyle.h"
#include "settings/CSysOptionItem.h"
#include "settings/CUserRights.h"
#include "settings/DisplayFlags.h"
#include "settings/FormulaHostTable.h"

class QPainter;

namespace platform {
class Archive;
}

namespace marketdata {
class CMarketTable;
}

namespace settings {

class CFocusImageList;
class BlockListControl;
enum class BlockOperation : int;

// An object of a higher subsystem, destroyed through the function it was installed with.
using OpaqueObject = std::unique_ptr<void, void (*)(void*)>;

// The colours and font of the report tables' dynamic tips; the same record marks the changed
// cells of the quote tables (their text box, text and font).
struct DynamicTipStyle {
  CColorItem* background = nullptr;
  CColorItem* text = nullptr;
  CFontItem* font = nullptr;
};
using CellHighlightStyle = DynamicTipStyle;

class CSysConfig {
 public:
  static constexpr int kCursorSlots = 17;
  static constexpr int kIndicatorLineCount = 23;
  static constexpr std::int16_t kFirstIndicatorLineId = 97;
  static constexpr double kMinFontZoom = 0.7;
  static constexpr double kMaxFontZoom = 1.3;

  // Every item unset, the lists empty; reads the font zoom from the registry.
  CSysConfig();
  // Frees the items and writes a changed font zoom back to the registry.
  virtual ~CSysConfig();
  CSysConfig(const CSysConfig&) = delete;
  CSysConfig& operator=(const CSysConfig&) = delete;

  // Gives every item its id, name and default (once, at start-up); always 1.
  int LoadDefaults();
  // The settings dialog's restore-defaults: colour, pen style and width from each default colour
  // copy to the listed item of its id, each listed font made anew from its copy, each option's
  // value text from its copy, and the default flags into the flags.
  void RestoreDefaults();

  // Item look-ups. Colours: the list element at index id when its id matches, else the first of
  // that id. Fonts and options: the first of that id in their lists. Null when none matches.
  ColorItemList& GetColorList() { return m_colorList; }
  FontItemList& GetFontList() { return m_fontList; }
  OptionItemList& GetOptionList() { return m_optionList; }
  CColorItem* FindColorItem(int id);
  CFontItem* FindFontItem(int id);
  CSysOptionItem* FindOptionItem(int id);
  // The first option of the key, null when none; its value as a decimal number, 0 when none.
  CSysOptionItem* GetOptionItem(std::uint32_t key);
  int GetOptionInt(std::uint32_t key);

  // Direct access to the items by id, as drawing code names them: colours 2 to 140 (97 to 119
  // are the indicator lines), fonts 2000 to 2030. An id outside these gives an unset item.
  CColorItem& Color(int id);
  CFontItem& Font(int id);
  // The four colour items and the font item that are never set: code still reads them.
  CColorItem& UnnamedColor(int index);
  CFontItem& UnnamedFont() { return m_unnamedFont; }
  CFontItem& F10TabFont() { return m_fontF10Tab; }
  CFontItem& SmallTitleFont() { return m_fontSmallTitle; }
  // The two title-bar fonts of the main frame (id 0, no name).
  CFontItem& TitleBarMainFont() { return m_fontTitleMain; }
  CFontItem& TitleBarSubFont() { return m_fontTitleSub; }
  // Line colour `index` (0 = "缺省指标线1"); null for a negative 16-bit index or one past the end.
  CColorItem* GetIndicatorLineColor(int index);
  std::vector<CColorItem*>& IndicatorLineColors() { return m_indicatorLineColors; }
  const DynamicTipStyle& GetDynamicTipStyle() const { return m_dynamicTipStyle; }
  // The highlight of changed price cells: "报表动态提示背景颜色", "报表动态提示前景颜色" and
  // "报表动态提示文本".
  const CellHighlightStyle* GetCellHighlightStyle() const { return &m_dynamicTipStyle; }
  // The change-hint records: the standard one, and the alternate one that a table in the large
  // quote font uses while it fills its rows (the same colours in "表格大字报价字体").
  const CellHighlightStyle* GetChangeHintStyle() const { return m_useAlternateHint ? &m_alternateHint : &m_dynamicTipStyle; }
  void UseAlternateChangeHint(bool alternate) { m_useAlternateHint = alternate; }
  const CellHighlightStyle& AlternateChangeHint() const { return m_alternateHint; }

  // Display-option flags.
  DisplayFlags& Flags() { return m_flags; }
  void SetFlags(std::uint32_t low, std::uint32_t high) { m_flags.Set(low, high); }
  void ClearFlags(std::uint32_t low, std::uint32_t high) { m_flags.Clear(low, high); }
  bool TestFlags(std::uint32_t low, std::uint32_t high) const { return m_flags.Test(low, high); }
  void AssignFlags(std::uint32_t low, std::uint32_t high) { m_flags.Assign(low, high); }

  // Font zoom, 0.7 to 1.3. GetFontZoom gives 1.0 for a stored 0.
  double GetFontZoom() const;
  float RawFontZoom() const { return m_fFontZoom; }
  void SetRawFontZoom(float zoom) { m_fFontZoom = zoom; }
  bool IsFontZoomAtLimit(bool larger) const;
  // 0 steps: back to 1.0. Otherwise adds steps * 0.1 (in 32-bit floats) when the sum stays within
  // 0.7 and 1.3. Returns whether the zoom changed.
  bool StepFontZoom(int steps);

  // A font of the face, character height and style bits (see MakeLogFont); null on failure.
  static std::unique_ptr<CItemFont> MakeFont(std::string_view face, int height, int style);
  // An underlined copy of the font, 2 units smaller, kept until the next call; null on failure.
  const CItemFont* MakeUnderlinedFont(const CItemFont* font);
  // The digits font of a cell font: the same face ("宋体" for an empty or "System" face),
  // underlined, 2 pixels smaller.
  static QFont MakeDecimalFont(const QFont& font);

  // Drawing helpers of the cells (DrawHelpers.h does the work). Rectangles: QRect(left, top,
  // width, height).
  // A number with its digits after the point in the second font; the x where the text starts.
  static int DrawDecimalText(QPainter& painter, std::string_view text, int length, const QRect& rect,
                             std::uint32_t format, const QFont* second, bool textOut);
  // A filled arrow: style low 16 bits the direction (1 up, 0 down), high 16 bits the shape (0 the
  // 8-pixel triangle of values, 3 the sort mark), at the rectangle's top-left corner.
  static void DrawArrow(QPainter& painter, const QRect& rect, ColorRef colour, std::uint32_t style);
  // A horizontal value bar: the colour, lit towards its middle by `light` (0 to 255).
  static void DrawHorzBar(QPainter& painter, const QRect& rect, float light, ColorRef colour);
  // A vertical value bar: style 1 a column with a 3D top and side, otherwise a plain gradient.
  static void DrawVertBar(QPainter& painter, const QRect& rect, int style, ColorRef colour);

  // A solid brush of the colour, valid until the next call.
  const QBrush& GetSolidBrush(ColorRef colour);
  // The cursor of a slot; null for an empty slot or one outside 0 to 16.
  const QCursor* GetCursor(int slot) const;

  // Page style and scheme names ("windowstyle.ini").
  bool LoadPageStyle();
  CPageStyle& PageStyle() { return m_pageStyle; }
  void GetPageStyleName(std::string& out) const { out = m_pageStyle.styleName; }
  std::int32_t TestModeBits(std::int32_t mask) const { return m_pageStyle.styleId & mask; }
  const std::vector<std::string>& GetPageStyleNames();
  // The outside function files whose newer versions the servers send (one text per file, the
  // file name before any ':'); filled by the formula settings.
  std::vector<std::string>& OutsideFunctionFiles() { return m_outsideFunctionFiles; }
  bool ReadTemplateNames(std::string& colour, std::string& font, std::string& shortcut) const;
  bool SaveTemplateNames(std::string_view colour, std::string_view font, std::string_view shortcut);

  // INI routines. An empty file means the profile file; a non-empty second file is read after
  // the first (its non-empty values win) or written as well.
  bool GetIniKeys(const std::string* section, std::vector<std::string>& out, std::string_view file,
                  std::string_view secondFile = {});
  bool GetIniString(std::string_view section, std::string_view key, std::string& out,
                    std::string_view file = {}, std::string_view secondFile = {});
  bool GetIniInt(std::string_view section, std::string_view key, int& out, std::string_view file = {});
  // A null key deletes the section, a null value the key.
  bool WriteIniString(std::string_view section, const std::string* key, const std::string* value,
                      std::string_view file = {}, std::string_view secondFile = {});
  // Operations of EditIniEntry.
  enum class IniEdit : std::int8_t { kAddEmpty = 2, kDeleteEverywhere = 3, kDelete = 4, kRename = 6 };
  bool EditIniEntry(const std::string* key, std::string_view section, const std::string* file,
                    std::int8_t operation, std::string_view newKey = {},
                    const std::string* secondFile = nullptr);
  bool GetIniIntList(std::string_view section, std::string_view key, std::vector<int>& out);
  // The code text of a stock code, "" without one.
  static void FormatStockCode(std::string& out, const foundation::StockCode* stock);
  // Width and height of the first `length` bytes of the text (-1: all) in the painter's font.
  static QSize GetTextExtent(const QPainter& painter, std::string_view text, int length = -1);

  // Formula host members (FormulaHostTable.h).
  FormulaHostTable& HostTable() { return m_hostTable; }
  void* FormulaMap(int index) const;
  CFocusImageList* FormulaIcons() const { return m_formulaIcons.get(); }
  // Installs the formula runtime's data source (entry 4 of the host table) and the runtime's
  // shared pointer that registering it returned.
  void InstallDataSource(OpaqueObject source, void* runtimeShared);
  void* DataSource() const { return m_dataSource.get(); }
  void* RuntimeShared() const { return m_runtimeShared; }
  // The outside trading window's link object, installed by the trading-link subsystem.
  void InstallTradeLink(OpaqueObject link) { m_tradeLink = std::move(link); }
  void* TradeLink() const { return m_tradeLink.get(); }

  // Sector definitions (BlockDefinitions.cpp). Names of a kind mask (BlockStore.h), appended to
  // names and to the list when given; kind 243 with a name answers 1 as soon as a member file of
  // that name exists.
  int GetBlockNames(int kindMask, std::vector<std::string>* names, BlockListControl* list = nullptr,
                    std::string_view name = {});
  bool BlockExists(std::string_view name);
  int LoadSystemBlockNames();
  std::string GetSystemBlockName(int index) const;
  // Rebuilds "block.def" (all keys, empty values) from the newly installed one, kept as
  // "block.def.def", and "UsrDefblock.def"; always 1.
  int BuildUserBlockInfo();
  // Build or extend the sector quote table (market 0x1400) and the former-name table (0xF000).
  int LoadUserBlockDefs(int force);
  int MakeBlockCode(marketdata::CMarketTable* table);
  int LoadFormerNames(int force);
  int AddFormerNames(const std::vector<std::string>& keys, std::string_view section, const std::string& file,
                     foundation::MarketType marketClass, marketdata::CMarketTable* table);
  // Sector members (BlockMembers.cpp, BlockOperations.cpp). Read mode (findMode 0): the known
  // members, appended to the outputs given; find mode: 1 when the code is a member, else 0.
  int ReadBlockMembers(std::vector<foundation::CStockRecord*>* records, std::string_view name, int findMode,
                       const foundation::StockCode* code = nullptr, BlockListControl* list = nullptr,
                       std::vector<std::string>* names = nullptr);
  // The one writer of sectors: for kAdd and kAddList the size of the list (0 when the file is of
  // another form or cannot be written), for kReplaceList the size of the list (0, the members as
  // they were, when the file cannot be written), 1 for kClear and kDelete, 0 for the category
  // operations and for a name that IsValidBlockName refuses.
  int UpdateBlock(std::string_view name, BlockOperation operation,
                  std::span<const foundation::CStockRecord* const> records = {}, std::string_view category = {},
                  bool systemFile = false);
  void ToggleFavourite(const foundation::CStockRecord* record);
  int FindBlocksWithStock(const foundation::CStockRecord* stock, std::vector<std::string>& out,
                          std::string_view section = {});
  // Market-type command numbers of the market menus; -1 when none.
  int GetMarketTypeOfCommand(int command) const;
  int GetCommandOfMarketType(foundation::MarketType group, foundation::MarketType type) const;

  CUserRights& UserRights() { return *m_userRights; }
  std::vector<std::string>* BlockNameCache() { return m_blockNameCache.get(); }
  std::vector<std::string>& EnsureBlockNameCache();
  const std::string& GetFavouritesName() const { return m_strFavouritesBlock; }
  const std::string& DefaultIndexCode() const { return m_strDefaultIndexCode; }
  std::uint8_t MultiDayLimit() const { return m_nMultiDayLimit; }

  // Login values written by the application shell.
  std::array<std::uint8_t, 14> m_ServerInfo{};
  std::string m_strAccountPlace;
  std::int32_t m_nLoginA = -1;
  std::int32_t m_nLoginB = 0;
  std::int64_t m_tLogin = 0;
  std::int32_t m_nLoginC = 0;

  // The object's archive form holds nothing.
  virtual void Serialize(platform::Archive& archive);
  // The font-size step commands: reads "system"/"Font_Add_Size" and changes nothing; always 0.
  int OnFontSizeCommand(int commandId, int ignored);

 private:
  friend int BuildFormulaHostTable(CSysConfig& config, std::initializer_list<void*> extras);
  void SetDefaultColors();
  void SetDefaultFonts();
  void SetDefaultOptions();
  void LoadCursors();

  static constexpr int kColorSlots = 141;
  static constexpr int kFontSlots = 31;
  std::array<CColorItem, kColorSlots> m_colors{};  // by id; 97-119 unused (heap items)
  std::array<CColorItem, 4> m_unnamedColors{};
  std::array<CFontItem, kFontSlots> m_fonts{};     // by id - 2000
  CFontItem m_fontF10Tab;
  CFontItem m_fontSmallTitle;
  CFontItem m_fontTitleMain;
  CFontItem m_fontTitleSub;
  CFontItem m_unnamedFont;
  CColorItem m_unsetColor;
  CFontItem m_unsetFont;

  std::array<std::optional<QCursor>, kCursorSlots> m_hCursors{};
  float m_fFontZoom = 0.0f;
  float m_loadedZoom = 0.0f;
  QBrush m_brSolid;
  DynamicTipStyle m_dynamicTipStyle;
  DynamicTipStyle m_alternateHint;
  bool m_useAlternateHint = false;

  FormulaHostTable m_hostTable{};
  std::array<OpaqueObject, 3> m_formulaMaps;
  std::unique_ptr<CFocusImageList> m_formulaIcons;
  OpaqueObject m_dataSource;
  void* m_runtimeShared = nullptr;

  std::vector<std::unique_ptr<CColorItem>> m_indicatorLineItems;  // owns ids 97-119
  std::vector<CColorItem*> m_indicatorLineColors;
  std::unique_ptr<std::vector<std::string>> m_blockNameCache;
  std::string m_strFavouritesBlock = "自选板块";
  std::string m_strDefaultIndexCode;
  std::uint8_t m_nMultiDayLimit = 0;
  DisplayFlags m_flags;
  std::unique_ptr<CItemFont> m_fontUnderline;
  ColorItemList m_colorList;
  FontItemList m_fontList;
  OptionItemList m_optionList;
  CPageStyle m_pageStyle;
  std::vector<std::string> m_pageStyleNames;
  std::vector<std::string> m_outsideFunctionFiles;
  std::unique_ptr<CUserRights> m_userRights;
  OpaqueObject m_tradeLink;
};

// The program's configuration object (never null); made on first use.
CSysConfig* GetSysConfig();

// Makes GetSysConfig answer another instance while it lives (tests, tools); restores the one
// before on destruction.
class ScopedSysConfig {
 public:
  explicit ScopedSysConfig(CSysConfig* config);
  ~ScopedSysConfig();
  ScopedSysConfig(const ScopedSysConfig&) = delete;
  ScopedSysConfig& operator=(const ScopedSysConfig&) = delete;

 private:
  CSysConfig* m_previous;
};

// The text shown for a missing value: a blank and a full-width minus.
const std::string& GetEmptyValueText();
inline constexpr std::string_view kEmptyValueText = " \xEF\xBC\x8D";

// The registered messages of the configuration module.
std::uint32_t OrvGetOrvMainMessage();      // "ORV_GET_ORVMAIN"
std::uint32_t OrvOpenDetailReportMessage();  // "ORV_OPEN_DETAIL_REPORT"

// The application profile ("FennoStar.ini" in the settings folder unless the start-up set another).
std::string GetProfileFilePath();
void SetProfileFilePath(std::string path);

// Run by LoadDefaults with the dialog-tip style: body font, title font, and the colour items of
// the body background, body text, title background and title text.
struct DialogTipStyle {
  const CFontItem* bodyFont = nullptr;
  const CFontItem* titleFont = nullptr;
  const CColorItem* bodyBackground = nullptr;
  const CColorItem* bodyText = nullptr;
  const CColorItem* titleBackground = nullptr;
  const CColorItem* titleText = nullptr;
};
// The dialog-tip window takes its fonts and colours from here once the display settings, which
// change them, install this sink at start-up; until then the tips keep their own.
using DialogTipStyleSink = std::function<void(const DialogTipStyle&)>;
void InstallDialogTipStyleSink(DialogTipStyleSink sink);

}  // namespace settings
