#pragma once
// CFLHomeView: the category home view. It shows the sector indexes and their members side by side
// with two intraday charts, in a static grid of two rows and two columns of pane pages
// (CViewBlockPage):
//
//   (0, 0) the sector indexes (market 0x110E)    (0, 1) the intraday chart of the chosen sector
//   (1, 0) the members of the chosen sector      (1, 1) the intraday chart of the chosen member
//
// A double click on a sector opens its members below it and shows its index beside it; the member
// table hands its chosen member to the chart beside it after each answer it takes. The view itself
// shows nothing but the panes: it hands every answer to them and asks for nothing of its own. Once
// built it asks its frame's pages for their data after 1 s; 1 s after the first answer from a
// server that follows, the sector table's chosen sector is linked into the member table.

#include <QtCore/QPointer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "foundation/StockCode.h"
#include "pages/CViewBlockPage.h"
#include "pages/CViewCutPage.h"

namespace controls {
class ST_SplitterWnd;
}  // namespace controls

namespace grids {
class CZQGridTable;
}  // namespace grids

namespace pages {

inline constexpr const char* kHomeViewClass = "CFLHomeView";
// The column set of the sector table.
inline constexpr const char* kSectorIndexColumnSet = "板块指数列分组";
// The splitter style of the view (with the display settings of page splitters).
inline constexpr int kHomeSplitterStyle = 4;
// The start states: built, every page asked for its data, a server's answer arrived since.
inline constexpr std::uint8_t kHomeStateBuilt = 0;
inline constexpr std::uint8_t kHomeStateRequested = 2;
inline constexpr std::uint8_t kHomeStateServerAnswered = 3;
// The start-up timers' delay.
inline constexpr int kHomeStartDelayMs = 1000;

class CFLHomeView : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CFLHomeView(QWidget* parent = nullptr);
  ~CFLHomeView() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Builds the splitter and its four panes with their records and links (once), then starts the
  // 1 s start-up timer. Without the splitter or a pane the view stays empty and starts nothing.
  void OnInitialUpdate() override;
  // Every complete answer goes to each pane, row by row; the first answer from a server after the
  // start-up request arms the link of the chosen sector. 0 without panes, a page frame or a
  // complete answer, else -2.
  int OnPageCommData(platform::WParam wParam, const CommEvent* event) override;
  // The panes ask for their data through their own links: the view sends nothing. 0.
  int RequestPageData(int reason, const foundation::CStockRecord* stock, bool send, bool frameViews) override;
  // A page file loads the view's part first and builds the panes after it (a view read from a
  // unit's tabs is given no other initial update).
  bool Serialize(platform::Archive& archive) override;

  // The pane at a row and column (0 or 1 each); null outside the grid or before the panes exist.
  CViewBlockPage* GetPane(int row, int column) const;
  // The report table of a pane's table window; null without one.
  static grids::CZQGridTable* PaneTable(const CViewCutPage* pane);
  controls::ST_SplitterWnd* Splitter() const { return m_pSplitter; }
  std::uint8_t StartState() const { return m_nStartState; }
  // The timer ids of the two start-up steps: the page's own and the one after it.
  platform::TimerId RequestTimerId() const { return RefreshTimerId(); }
  platform::TimerId LinkTimerId() const { return RefreshTimerId() + 1; }
  // Runs a timer's step as if it fired (the view's own timers and any other id the base takes).
  void FireTimer(platform::TimerId id) { OnTimer(id); }

 protected:
  void OnTimer(platform::TimerId id) override;
  void OnSize(int width, int height) override;

 private:
  // Creates the splitter and its panes; false (and nothing kept) when one could not be made.
  bool BuildPanes();
  // Gives the panes their records, table windows and links.
  void FillPanes();
  // The panes step through the view's instrument lists (once it has them).
  void ShareCodeList();
  // Asks for the data of every pane in one batch.
  void RequestPanes();
  // Asks for the data of both charts in one batch, under one new tag.
  void RequestCharts();
  // Whether an answer is a minute answer for the sector chart's index that a later request made
  // out of date (the member chart's own, asked once the members' list came).
  bool IsStaleSectorChartAnswer(std::span<const std::byte> answer);
  void DropPanes();

  std::uint8_t m_nStartState = kHomeStateBuilt;
  // The sector index the charts were asked for again, so that they are asked once per index.
  std::optional<foundation::StockCode> m_chartsAskedAgain;
  controls::ST_SplitterWnd* m_pSplitter = nullptr;
  // The two columns of the splitter, each a splitter of two rows.
  std::array<controls::ST_SplitterWnd*, 2> m_columns{};
  std::array<std::array<QPointer<CViewBlockPage>, 2>, 2> m_panes{};
};

}  // namespace pages
