#pragma once
// The panels of the right-hand page beside a chart: child windows that each own one small grid of
// the page's instrument. CDefRightBase owns and lays out the grid, hands keys and double clicks on
// to the page and answers "ORV_PARENT_MSG" in its two forms: a key its grid offers (wParam the
// grid's identity, lParam the 28-byte key record) and a data request the host asks for (wParam the
// panel id, lParam a views::PanelPageCommand whose code is that id; the panel puts its request into
// the record's request and its further requests into the record's list). The rights-issue
// (40032), finance (40030), bid/ask (40031) and value (40034) panels derive from it.
// User-interface thread only.

#include <QtCore/QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/CStockRecord.h"
#include "grids/framework/CZQGridTable.h"
#include "marketdata/FinanceData.h"
#include "pages/rightpanels/RightPanelTexts.h"
#include "platform/Window.h"
#include "views/CZQView.h"

namespace childframe {
class CZQChildFrame;
}

namespace pages {
class CViewCutPage;
}

namespace pages::rightpanels {

// The registered message of the panels and their grids.
platform::MessageId ParentMessage();
// The answer of a complete and current "ORV Comm Data" event; empty otherwise.
std::span<const std::byte> CurrentAnswer(const CommEvent& event);
// The packet type at the start of an answer; 0 for fewer than 2 bytes.
std::uint16_t AnswerType(std::span<const std::byte> answer);

// Panel ids.
inline constexpr int kFinancePanel = 40030;
inline constexpr int kBidAskPanel = 40031;
inline constexpr int kPlacingPanel = 40032;
inline constexpr int kBigOrderPanel = 40033;
inline constexpr int kValuePanel = 40034;
inline constexpr int kFirstActivePanel = 40029;
inline constexpr int kLastActivePanel = 40048;

class CDefRightBase;

// The grid of a right-hand panel: the font "右边小图表格字体", no lines and columns fitted to the
// width, no scroll bars, no row selection, no title, no column-set switching; "+" and "-" of the
// keypad and double clicks go to the panel. Its current stock is the active page view's.
class CGridRightBase : public grids::CZQGridTable {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CGridRightBase();

  const QFont* GetCustomFont() const override;
  std::uint32_t ReadGridLineStyle() override;
  std::string GetPrintTitle() const override { return {}; }
  bool ShowVertScrollBar() const override { return false; }
  bool ShowHorzScrollBar() const override { return false; }
  bool CanSwitchColumnSet() const override { return false; }
  void OnLButtonDown(std::uint32_t flags, QPoint point) override;
  void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
  // The active page view's instrument; null without a frame or view.
  virtual const foundation::CStockRecord* GetCurrentStock() const;
  CDefRightBase* ParentPanel() const;
  // Creates the window with the grid's own styles applied.
  int CreateGrid(QWidget* parent, int id);

 protected:
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;

 private:
  mutable std::optional<QFont> m_font;
};

class CDefRightBase : public platform::Window, public platform::CObject {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CDefRightBase();
  ~CDefRightBase() override;

  // Creates the window as a visible child of the parent with the panel id as control id; the grid
  // is made at once. false without a parent.
  bool Create(QWidget* parent, int panelId);
  int PanelId() const { return m_panelId; }

  virtual void DeleteGrid();
  virtual void OnPanelKeyDown(std::uint32_t key);
  virtual void OnLButtonDblClk(std::uint32_t flags, QPoint point);
  virtual void OnActivatePanel(int panelId, const foundation::CStockRecord* stock);
  virtual void SetStock(const foundation::CStockRecord* stock);
  virtual grids::CZQGridTable* GetGrid() { return m_pGrid; }
  virtual platform::LResult OnParentMsg(platform::WParam wParam, platform::LParam lParam);
  virtual void RecalcLayout(const QRect& rect);
  virtual void OnDraw(QPainter& painter, const QRect& rect) {}

  const foundation::CStockRecord* Stock() const { return m_pStock; }
  grids::CZQGridTable* Grid() const { return m_pGrid; }
  pages::CViewCutPage* FindParentCutPage() const;
  childframe::CZQChildFrame* FindParentChildFrame() const;
  int ActivateInChildFrame(platform::Window* view);

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnSize(int width, int height) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  void OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  // A data request the record asks of this panel: its code and wParam are the panel's id.
  bool IsOwnRequest(platform::WParam wParam, platform::LParam lParam) const;
  // Gives a new grid its window and columns: control id, rows, fixed rows.
  void InitGrid(grids::CZQGridTable* grid, int controlId, int rows, int fixedRows);
  // The grid's identity is stored when the grid is made, so that an offered key is recognised.
  const foundation::CStockRecord* m_pStock = nullptr;
  grids::CZQGridTable* m_pGrid = nullptr;
  int m_panelId = 0;
};

// --- 配: the rights-issue panel ---
class CGridRightPlacing : public CGridRightBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CGridRightPlacing();
  void SetColumnSet(std::string_view name) override;
};

class CDefRightPlacing : public CDefRightBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  ~CDefRightPlacing() override;
  grids::CZQGridTable* GetGrid() override;
  void SetStock(const foundation::CStockRecord* stock) override;
};

// --- 财 and 值: the finance and value panels ---
class CGridFinance : public CGridRightBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CGridFinance();
  ~CGridFinance() override;
  void SetColumnSet(std::string_view name) override;
  std::string GetPrintTitle() const override { return "财务报表"; }
  // The limit-price request into the list (when given), the statistics request returned.
  childframe::RequestBuffer MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                            childframe::RequestList* requests) override;
  void OnCommData(const CommEvent& event) override;
  void OnDataList(std::span<const std::byte> answer, std::span<const std::byte> records, int count,
                  const CommEvent* event) override;
  // The answers of the value panel, as they arrive (tests hand them over directly).
  void OnValueAnswer(std::span<const std::byte> answer);
  // A real-time record of the instrument (32-byte head and now part).
  void OnValuePush(std::span<const std::byte> record);
  // Rows 2-17 from the stored statistics.
  void RewriteValueRows();
  const DayStatistics* Statistics() const { return m_pValues.get(); }
  // The instrument the requests were built for.
  const foundation::CStockRecord* RequestStock() const;

 protected:
  void OnGridChar(std::uint32_t, std::uint32_t) override {}
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;

 private:
  bool UnderValuePanel() const;
  void SetRow(int row, const std::string& caption, const std::string& text);
  std::unique_ptr<DayStatistics> m_pValues;
};

class CDefFinance : public CDefRightBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  ~CDefFinance() override;
  grids::CZQGridTable* GetGrid() override;
  void SetStock(const foundation::CStockRecord* stock) override;

 private:
  std::optional<marketdata::FinanceRecord> m_finance;
};

class CDefRightChartValue : public CDefRightBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  ~CDefRightChartValue() override;
  grids::CZQGridTable* GetGrid() override;
  void SetStock(const foundation::CStockRecord* stock) override;
  platform::LResult OnParentMsg(platform::WParam wParam, platform::LParam lParam) override;
};

// --- 盘: the bid/ask panel ---
class CGridBuySellOrder : public CGridRightBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CGridBuySellOrder();
  ~CGridBuySellOrder() override;

  void SetColumnSet(std::string_view name) override;
  std::uint32_t ReadGridLineStyle() override;
  // The request for the instrument, or empty: another market class, or the same instrument while
  // rows are shown (the grid then only scrolls to its last row).
  childframe::RequestBuffer MakeBidAskRequest(const foundation::CStockRecord* stock, std::int8_t tag);
  void RequestData(int, int, int, int) override {}
  void OnListAnswer(std::span<const std::byte>, std::span<const std::byte>, int, const CommEvent*) override {}
  void OnCommData(const CommEvent& event) override;
  // An answer of the grid's own request (0x0602, 0x0607, 0x0608).
  void OnTicksAnswer(std::span<const std::byte> answer);
  // A real-time record of the panel's instrument appended as a row; false when it adds none.
  bool OnPushRecord(std::span<const std::byte> record);
  void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
  void OnContextMenu(QPoint) override {}
  // Every cell, the data cells included (the grid paints those through its text-cell painter),
  // is drawn as lines coloured by their markers.
  int DrawCell(charts::CChartDC& dc, const PaintArgs& args) override;
  int DrawTextCell(charts::CChartDC& dc, const PaintArgs& args, const grids::CGridItem& item,
                   const grids::CellHighlightStyle* highlight) override;
  int GetDefaultRowHeight() const override;
  int DataRowCount() const { return GetRowCount() - GetFixedRowCount(); }

 private:
  const foundation::CStockRecord* PanelStock() const;
  // The cell's lines, each in the colour of its marker; the row grows to hold them.
  int DrawLines(charts::CChartDC& dc, const PaintArgs& args, std::string text);
  TickContext ContextOf(const foundation::CStockRecord& stock) const;
  void SetRowCells(int row, const TickRow& cells);

  int m_mode = 3;
  int m_rowHeight = 86;
  std::optional<foundation::CStockRecord> m_stock;
  std::int32_t m_lastOpenInterest = 0;
};

class CDefBuySellOrder : public CDefRightBase {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  ~CDefBuySellOrder() override;
  grids::CZQGridTable* GetGrid() override;
  platform::LResult OnParentMsg(platform::WParam wParam, platform::LParam lParam) override;
};

// The panel of an id (40030-40034), its window
// created as a child of the parent; null for another id or without a parent.
CDefRightBase* CreateRightPanel(int panelId, QWidget* parent);

}  // namespace pages::rightpanels
