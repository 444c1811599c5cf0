#pragma once
// CViewMulti: the multi-chart page. Its style word picks what its grid of equal panes shows: the
// nine rankings of one market (256, one ranking table per pane, refreshed every 5 s in trading
// hours), consecutive instruments of a stock list (512, 多股票组合) or one instrument in eight
// periods (2048, 多周期组合). For 512 and 2048 every pane is itself a CViewMulti with the same
// style that hands the page its paging keys. Each page keeps its own pane list and refresh timer.

#include <QtCore/QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "pages/COrvGridTableSpe.h"
#include "pages/CViewCutPage.h"

namespace pages {

inline constexpr std::uint32_t kMultiStyleRanking = 256;
inline constexpr std::uint32_t kMultiStyleStock = 512;
inline constexpr std::uint32_t kMultiStylePeriod = 2048;
// The commands that build the nine-ranking grid.
inline constexpr std::int32_t kGridRankingA = 26227;
inline constexpr std::int32_t kGridRankingB = 27331;
// The refresh of the nine-ranking grid.
inline constexpr platform::TimerId kMultiRefreshTimer = 0x4D52;
inline constexpr int kMultiRefreshMs = 5000;
// The ex-rights commands the page takes.
inline constexpr std::uint32_t kAdjustForward = 29925;
inline constexpr std::uint32_t kAdjustBackward = 29926;
inline constexpr std::uint32_t kAdjustNone = 29928;

// The key record a pane offers the page ("ORV_PARENT_MSG", lParam its address, wParam the pane's
// handle): 28 bytes.
struct ParentKeyRecord {
  std::uint32_t message = 0x100;
  std::uint32_t key = 0;
  std::uint32_t keyData = 0;
  std::array<std::uint32_t, 4> rest{};
};
platform::MessageId ParentKeyMessage();

// The ex-rights data of a pane's instrument reloaded with the adjustment on or off; installed
// with the ex-rights commands.
using PaneExRightsReload = std::function<void(views::CZQBaseView& pane, bool on)>;
void InstallPaneExRightsReload(PaneExRightsReload reload);

class CViewMulti : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewMulti(QWidget* parent = nullptr);
  ~CViewMulti() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // --- The grid ---
  void SetMultiStyle(std::uint32_t style) override { m_style = style; }
  std::uint32_t HasPageStyle(std::uint32_t bits) const { return m_style & bits; }
  std::uint32_t Style() const { return m_style; }
  QWidget* CreateGridPane(const char* viewClass, std::int32_t command) override;
  int FillMultiGrid(std::int32_t command, const settings::CodeRecord* record,
                    const std::vector<foundation::CStockRecord*>* stocks) override;
  void ResetMultiGrid() override;
  int OnPageRecordCommand(const settings::CodeRecord& record, int command, int a, int b) override;
  bool HasPageCapability(int capability) const override { return capability == kCapabilityMultiChart; }
  // The panes of the grid in row-major order (512 and 2048), and the ranking tables (256).
  const std::vector<QPointer<CViewCutPage>>& Panes() const { return m_panes; }
  std::vector<COrvGridTableSpe*> RankingTables() const;
  const std::vector<foundation::CStockRecord*>& StockList() const { return m_stockList; }
  int ListOffset() const { return m_offset; }
  int RequestMode() const { return m_requestMode; }
  bool IsRefreshArmed() const { return m_refreshArmed; }
  std::int8_t RankingTag() const { return m_rankingTag; }
  // The pane of the grid the user works in: the frame's current view (the first pane once the grid
  // is filled, then the pane pressed last); null when that is none of the panes (the rankings).
  CViewCutPage* ActivePane() const;
  // The instrument the page's commands work on: its active pane's, else (the rankings) the focus
  // row's of the frame's current ranking table; null for none.
  const foundation::CStockRecord* WorkedStock();
  // The page that holds this pane's grid; null for a page (or a pane outside a grid).
  CViewMulti* GridPage() const;

  // --- Data ---
  void RequestData() override;
  int CollectRequests(std::int8_t tag, int mode, childframe::StockItemList& items) override;
  // The nine-ranking request as sent (the period at byte 26); empty without tables.
  std::vector<std::byte> BuildRankingRequest(std::int8_t tag) const;
  int OnPageCommData(platform::WParam wParam, const CommEvent* event) override;
  // Takes a complete comprehensive answer: fills the tables of its kinds; true when it held the
  // last kind (the refresh is armed then, unless it came from the local provider).
  bool TakeRankingAnswer(std::span<const std::byte> answer, bool local);

  // --- Keys ---
  // A key a pane offers ("ORV_PARENT_MSG"): 1 when the page took it.
  int OnParentKey(std::uint32_t key);
  int OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) override;
  // F3/F4 of a multi-period page: opens or activates the default page, hands it the current
  // instrument and sends it the key; false when no other page could be opened.
  bool OpenDefaultPageWithKey(int key);
  void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
  // A pane pressed becomes the frame's current view, as the first pane is when the grid is filled:
  // the page's commands go by the pane's instrument from then on.
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  // A code typed on a multi-period page shows that instrument in every pane.
  int OnCodeChosen(int kind, const foundation::StockCode* choice) override;
  // 29925, 29926, 29928: the adjustment of the panes; the number of panes.
  int OnAdjustCommand(std::uint32_t command);

  // --- Titles, page file ---
  std::string GetPageTitle() const override;
  const foundation::CStockRecord* GetCurrentStock() override;
  bool Serialize(platform::Archive& archive) override;
  // Rebuilds the grid of the loaded style.
  void ReloadAfterLoad();

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnTimer(platform::TimerId id) override;
  void OnSize(int width, int height) override;
  void OnDestroy() override;

 private:
  void FillRankingGrid();
  bool FillStockGrid(const std::vector<foundation::CStockRecord*>* stocks);
  bool FillPeriodGrid();
  // Pane n shows list entry (offset + n) modulo the list's length.
  void RefillFromOffset();
  void ShowInstrumentInPanes(const foundation::CStockRecord* stock);
  std::vector<CViewCutPage*> GridPanes() const;
  bool InActiveFrame() const;
  void ArmRefresh();

  std::uint8_t m_requestMode = 1;
  std::uint32_t m_style = 0;
  foundation::MarketType m_rankingMarket = 0;
  std::vector<foundation::CStockRecord*> m_stockList;
  int m_offset = 0;
  bool m_resizeRequest = true;
  foundation::CStockRecord m_saved;
  std::vector<QPointer<CViewCutPage>> m_panes;
  bool m_refreshArmed = false;
  // The tag of the page's last ranking request: its answers are the page's whatever other pages
  // asked since.
  std::int8_t m_rankingTag = 0;
  bool m_rankingAsked = false;
};

}  // namespace pages
