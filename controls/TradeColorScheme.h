#pragma once
// CTradeColorScheme: the one colour scheme of the report lists and the trading windows: 41 named
// colours and the button shadow state, read from section "界面设置" of the current scheme's file
// "Exchange/FaceDir/<name>/<name>.ini" below the program folder. The current scheme's name is kept
// in "Exchange/JySetting/JiaoYi.ini" ("界面", "当前方案"). Loading writes every colour back, so a
// scheme file always holds all 41 keys after its first load.
//
// Colours are 0x00BBGGRR values (red in the low byte). A scheme name is only ever a plain folder
// and file name inside "FaceDir"; any other name read from the settings stands for "默认".

#include <QtGui/QBrush>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace controls {

using SchemeColour = std::uint32_t;

inline constexpr int kTradeColourCount = 41;
inline constexpr const char* kDefaultSchemeName = "默认";
inline constexpr const char* kSchemeSection = "界面设置";

class CTradeColorScheme;

struct TradeColorItem {
  std::string key;
  SchemeColour CTradeColorScheme::*field = nullptr;
  std::string defaultText;  // "%i,%i,%i"
};

class CTradeColorScheme {
 public:
  CTradeColorScheme();

  // The one scheme of the program.
  static CTradeColorScheme& Instance();

  std::string GetSchemeFilePath();
  void LoadScheme();
  bool SaveScheme() const;
  // Makes the name current (a name that is not a plain file name is refused) and loads it.
  bool SelectScheme(const std::string& name);
  // Deletes the current scheme file and loads again, which writes the defaults back.
  void ResetScheme();
  void CopyScheme(const CTradeColorScheme& other);

  const std::string& SchemeName() const { return m_schemeName; }
  const std::vector<TradeColorItem>& Items() const { return m_items; }
  const QBrush& BackgroundBrush() const { return m_brush; }

  // "%i,%i,%i" of a colour, and a colour of such a text (each part's low 8 bits; missing parts 0).
  static std::string ColourText(SchemeColour colour);
  static SchemeColour ParseColourText(std::string_view text);

  // The colours, in the order of the scheme.
  SchemeColour windowBackground = 0;
  SchemeColour buySellRising = 0;
  SchemeColour buySellFalling = 0;
  SchemeColour buySellVolume = 0;
  SchemeColour buySellCanOpen = 0;
  SchemeColour buySellCanClose = 0;
  SchemeColour buySellFunds = 0;
  SchemeColour windowText = 0;
  SchemeColour buySellOpen = 0;
  SchemeColour buySellCloseToday = 0;
  SchemeColour buySellClose = 0;
  SchemeColour listHeaderText = 0;
  SchemeColour listHeaderBackground = 0;
  SchemeColour listText = 0;
  SchemeColour listTextBackground = 0;
  SchemeColour listBackground = 0;
  SchemeColour listSelectedBackground = 0;
  SchemeColour listGridLines = 0;
  SchemeColour listAlternateBackground = 0;
  SchemeColour listAlternateText = 0;
  SchemeColour listCurrentSelectedText = 0;
  SchemeColour listTipText = 0;
  SchemeColour listVerticalScrollBar = 0;
  SchemeColour listHorizontalScrollBar = 0;
  SchemeColour buttonHighlightBase = 0;
  SchemeColour buttonBackgroundBase = 0;
  SchemeColour buttonShadowBase = 0;
  SchemeColour buttonText = 0;
  SchemeColour buttonBackground = 0;
  SchemeColour listFundsText = 0;
  SchemeColour tenLevelCode = 0;
  SchemeColour titleAccountText = 0;
  SchemeColour titlePromptText = 0;
  SchemeColour quickOrderBuy = 0;
  SchemeColour quickOrderSell = 0;
  SchemeColour quickOrderBackground = 0;
  SchemeColour accountText = 0;
  SchemeColour accountSelectedStart = 0;
  SchemeColour accountSelectedEnd = 0;
  SchemeColour accountBackgroundStart = 0;
  SchemeColour accountBackgroundEnd = 0;
  int buttonShadowState = 6;

 private:
  std::string ExchangeFolder() const;
  void MakeItems();

  QBrush m_brush;
  std::vector<TradeColorItem> m_items;
  std::string m_schemeName;
};

}  // namespace controls
