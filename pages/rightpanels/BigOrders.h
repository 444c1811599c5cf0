#pragma once
// The big orders of the market of the page's instrument: the table CGridMassData, whose rows are
// the trades of the server's answer (0x0901) and then of its pushed trade stream whose volume lies
// in the user's band, and the right-hand panel CDefMassData (40033, tab "单") that shows the table
// under a caption line with the band and a small button that opens the level dialog. The same
// table fills the big-order window (BigOrderDialogs.h). User-interface thread only.

#include <deque>
#include <memory>
#include <optional>

#include "controls/OrvButton.h"
#include "foundation/CStockRecord.h"
#include "grids/reports/CGridReportAnalysisBase.h"
#include "pages/rightpanels/BigOrderData.h"
#include "pages/rightpanels/RightPanels.h"
#include "platform/LiveTokens.h"

namespace pages::rightpanels {

// Column fields of the table.
inline constexpr int kMassTimeField = 11000;
inline constexpr int kMassNameField = 10047;
inline constexpr int kMassPriceField = 10049;
inline constexpr int kMassVolumeField = 10052;
inline constexpr int kMassTradesField = 11006;
// The single refresh, 100 s after the table was made.
inline constexpr int kMassRefreshMs = 100000;
inline constexpr int kMassSettingsButton = 4097;
inline constexpr int kMassSettingsBitmap = 10105;
inline constexpr const char* kMassSettingsTip = "大单级别设置";
inline constexpr int kMassCaptionHeight = 14;

class CGridMassData : public grids::CGridReportAnalysisBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CGridMassData();
  ~CGridMassData() override;

  // Creates the window and starts the refresh timer; 0 when the window was not made.
  int CreateMassGrid(const QRect& rect, QWidget* parent, int id);

  const MassLevels& Levels() const { return m_levels; }
  void SetLevels(const MassLevels& levels) { m_levels = levels; }
  bool Requested() const { return m_requested; }
  std::int16_t LastMarketType() const { return m_lastMarket; }
  // The live token that names the refresh timer; 0 once the timer fired or was killed.
  platform::TimerId RefreshTimer() const { return m_refreshTimer; }

  // The request for the instrument's market: empty at level 0, without an instrument, or (unless
  // forced) for the market of the last request. A request clears the rows.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, bool force);
  childframe::RequestBuffer MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                            childframe::RequestList* requests) override;
  // The active view's instrument; null without a frame or view.
  const foundation::CStockRecord* ActiveStock() const;
  // Builds the request of the active view's instrument (force: any non-zero) and sends it.
  void RequestData(int first, int count, int force, int spare) override;
  using grids::CGridReportAnalysisBase::RequestData;

  void OnCommData(const CommEvent& event) override;
  void OnListAnswer(std::span<const std::byte> answer, std::span<const std::byte> records, int count,
                    const CommEvent* event) override;
  // The rows of an answer's records, replacing the rows before.
  void TakeAnswer(const std::vector<MassTrade>& trades);
  // Pushed trades appended to the rows; the number that passed the band.
  int TakePushes(const std::vector<MassTrade>& trades);
  // The kept trades in the order they came (one row each).
  const std::deque<foundation::CStockRecord>& RowRecords() const { return m_records; }
  // The text of a cell of a kept trade's row; empty for none.
  std::string RowCellText(std::size_t index, int fieldId) const;

  void SetColumnSet(std::string_view name) override;
  // The caption's font ("图元内文本"): five columns fit the narrow panel.
  const QFont* GetCustomFont() const override;
  bool ShowHorzScrollBar() const override { return false; }
  void OnTimer(platform::TimerId id) override;
  void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
  void OnRButtonUp(std::uint32_t flags, QPoint point) override;
  // Opens a data row's instrument: in the page's split unit, as a sector's report, or in the view.
  void OpenRowStock(int row);
  std::vector<std::pair<int, std::string>> ReportMenuItems() const override { return {}; }

 protected:
  void OnDestroy() override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;

 private:
  void ClearRecords();
  // Sets the row's cells of a trade; false for a trade the band or the code tables refuse.
  bool AddTrade(const MassTrade& trade, bool pushed);
  void ShowRecords();
  void KeepHeadersWhole();
  void KillRefreshTimer();

  MassLevels m_levels;
  bool m_requested = false;
  std::int16_t m_lastMarket = -1;
  platform::TimerId m_refreshTimer = 0;
  platform::LiveToken m_timerToken = 0;
  std::deque<foundation::CStockRecord> m_records;
  mutable std::optional<QFont> m_font;
};

class CDefMassData : public CDefRightBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  ~CDefMassData() override;

  grids::CZQGridTable* GetGrid() override;
  void DeleteGrid() override;
  platform::LResult OnParentMsg(platform::WParam wParam, platform::LParam lParam) override;
  void RecalcLayout(const QRect& rect) override;
  void OnDraw(QPainter& painter, const QRect& rect) override;
  void SetStock(const foundation::CStockRecord* stock) override;
  // The settings button: the level dialog, and on OK the new band is kept, written and asked for.
  void OpenLevelDialog();
  CGridMassData* MassGrid() const;
  controls::COrvButton* SettingsButton() const { return m_pButton; }
  // The level dialog as the panel runs it (tests replace it): true on OK with the new levels.
  using LevelDialogRunner = std::function<bool(QWidget* parent, MassLevels& levels)>;
  static LevelDialogRunner InstallLevelDialogRunner(LevelDialogRunner runner);

 protected:
  bool OnCommand(std::uint32_t id) override;

 private:
  controls::COrvButton* m_pButton = nullptr;
};

}  // namespace pages::rightpanels
