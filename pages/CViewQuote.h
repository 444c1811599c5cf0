#pragma once
// The quote page: the page that shows one instrument as an intraday trend or a K-line chart (the
// view of the default page and of every command that shows an instrument without naming a page).
// Beside the page view's own behaviour it keeps one tab strip per chart kind under the chart (the
// indicator and template tabs of the K-line, the intraday indicators of the trend, the markets and
// chart commands of the star field and the Gann analysis), flips between trend and K-line on a
// double click and hands the shown instrument to the frame's information bar.

#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <span>

#include "pages/CViewCutPage.h"

namespace charts {
class CTechAnalysisObj;
}

namespace grids {
class COrvCoolTab;
}

namespace pages {

// What a quote page's strip is filled with: the bottom indicator list of the daily analysis, the
// formula templates of "技术-Tab公式分组", the intraday indicator list.
enum class QuoteTabFill { kIndicators, kTemplates, kTrendIndicators };
// Fills a strip of a quote page in place of the page view's own fills (the indicator list, the
// templates, the intraday indicators), when one is installed.
using QuoteTabFiller = std::function<void(CViewCutPage& page, grids::COrvCoolTab& strip, QuoteTabFill fill)>;
void InstallQuoteTabFiller(QuoteTabFiller filler);
// Hands the instrument a page shows to its frame's information bar (the child window 4097 of the
// frame, while shown). Installed with that bar; until then there is no bar to tell.
using InfoMineBarNotifier =
    std::function<void(QWidget* frame, const foundation::CStockRecord* stock, const settings::CodeRecord& record)>;
void InstallInfoMineBarNotifier(InfoMineBarNotifier notifier);

// The colour dialog of an indicator's lines (28707 "修改颜色..."), run modally over the page for the
// indicator of its current pane. Installed with the tool dialogs at start-up; without it the command says
// "「修改颜色」暂不可用".
using IndicatorColourDialog = std::function<void(CViewCutPage& page, charts::CTechAnalysisObj* indicator)>;
void InstallIndicatorColourDialog(IndicatorColourDialog dialog);
inline constexpr std::uint32_t kCommandIndicatorColours = 28707;
// 28707 of a page view: the indicator of the current pane of the page's K-line chart, when it has
// one, in the colour dialog. Always taken (true).
bool RunIndicatorColourCommand(CViewCutPage& page);

// The chart commands of the star field's and the Gann analysis's strips (星空图, 江恩正方, 江恩六角,
// 技术分析, 分时走势), every one a command the quote page answers.
struct QuoteMenuTab {
  const char* text;
  std::uint32_t command;
};
std::span<const QuoteMenuTab> QuoteMenuTabs();
inline constexpr int kQuoteMenuTabsMenu = 31912;

class CViewQuote : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewQuote(QWidget* parent = nullptr);
  ~CViewQuote() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // The change of instrument or chart kind of the page view, then the strip of the new kind.
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  // Rebuilds and shows or hides the strip of the current display kind: none in page mode 2, with
  // view flag 2 or for a kind without a strip (0); otherwise the result of ShowTabStrip.
  virtual QWidget* UpdateTabStrip();
  // The strip of the current display kind (null for none); every other strip is hidden.
  grids::COrvCoolTab* GetTabStrip();
  // The strip of a display kind, or null.
  grids::COrvCoolTab* StripOfKind(int kind) const;
  // The strip shown under the chart is the page's second bar.
  QWidget* GetSecondBar() const override;
  void LayoutBars() override;
  // The chart pane beside the side pane is a page of this page's own class: it shows the strips.
  CViewCutPage* MakeChartPane() const override;
  // The star field's markets and chart commands are in the page's own strip of kind 114.
  bool ShowStarFieldCut(const foundation::CStockRecord* stock) override;

  // The chart first; then, outside kinds 80 and 114-116, the switch between trend and K-line (F5)
  // unless the page is a split unit, in the equivolume mode or in page mode 2.
  void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
  // An instrument of the page's market class picked in the keyboard entry is taken by the page's
  // Enter (1); another class is left to the frame (4096).
  int OnCodeChosen(int kind, const foundation::StockCode* choice) override;
  // Tells the frame's information bar the instrument shown.
  void NotifyInfoMineBar();
  platform::LResult SendPageMessage(platform::MessageId message, platform::WParam wParam,
                                    platform::LParam lParam) override;
  bool OnCommand(std::uint32_t id) override;
  // The page view's own strip is not shown on a chart kind that has a strip of this page: the
  // page's strip of the kind is updated instead (null). Given strips are shown or hidden.
  QWidget* ShowTabStrip(std::uint32_t flags, QWidget* strip) override;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void showEvent(QShowEvent* event) override;

 private:
  void HideStrip(grids::COrvCoolTab* strip);
  void FillStrip(int kind, grids::COrvCoolTab& strip);
  // The installed filler, else the page view's own fill of the indicator list, the templates or the
  // intraday indicators.
  void FillStripWith(grids::COrvCoolTab& strip, QuoteTabFill fill);
  int ActiveMarketClass() const;

  std::map<std::uint16_t, QPointer<grids::COrvCoolTab>> m_strips;
  int m_fillMarketClass = 0;
  QPointer<grids::COrvCoolTab> m_lastFilled;
};

// 29881 "10%分时图坐标": the quote page that the command acts on, the frame's page view when it is a
// quote page or shows an intraday chart, else the first of the frame's page views that does; null
// for none.
CViewCutPage* TenPercentScalePage(childframe::CZQChildFrame& frame);
inline constexpr std::uint32_t kCommandTenPercentScale = 29881;
// Its main chart switches the fixed 10 % scale of the intraday chart on or off and the page
// redraws; false without a quote page.
bool RunTenPercentScaleCommand(childframe::CZQChildFrame& frame);
// The item is checked while that chart shows the fixed 10 % scale, greyed where no page shows an
// intraday chart.
void UpdateTenPercentScaleCommand(childframe::CZQChildFrame& frame, frame::CommandUi& ui);

// The quote page of Level-2 quotes: F5 opens the technical-analysis page (30012) whatever it shows.
class CViewLevel2Quote : public CViewQuote {
  Q_OBJECT
 public:
  explicit CViewLevel2Quote(QWidget* parent = nullptr) : CViewQuote(parent) {}
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  int OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) override;
};

}  // namespace pages
