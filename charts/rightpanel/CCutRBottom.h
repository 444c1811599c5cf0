#pragma once
// The right-hand panel of an instrument's page: the title table on top, the quote panel of the
// instrument's market under it, and under that the bottom panel of the current panel mode
// (40000-40056). Panel objects are made on first use and live as long as the cut; the panels of
// units not built yet are empty slots that every step skips.

#include <QtCore/QRect>
#include <cstdint>
#include <map>
#include <vector>

#include "charts/cuts/CCutBase.h"
#include "childframe/RequestBatch.h"
#include "platform/Window.h"

namespace charts {

class CDrawRIndexInfo;
class CDrawRStockName;
class CDrawRStockQuote;
class CDrawRStockTitle;
class CDrawRTable;
class CDrawRTickDetail;
class CCutStockTrend;
class CDrawOrderFlow;
class CCutSmallPicture;
class CDrawRStockPrice;
class CDrawRPriceInfo;
class CDrawRFuturesInfo;
class CDrawRFuturesHold;
class CDrawRStockBSTen;
class CDrawRStockInfo;
class CDrawRStockBSFive;
class CDrawRHKQuote;
class CDrawRHKStatic;
class CDrawRHKBuySell;
class CDrawRHKBroker;
class CDrawRHKRelated;
class CDrawRHKStatistics;
class CDrawRAveragePrice;

class CCutRBottom : public CCutBase {
 public:
  CCutRBottom();
  CCutRBottom(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view);
  ~CCutRBottom() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // --- Kind and mode ---
  // The panel kind from the manager; chooses the first mode of the kind while none is set, and
  // kinds 3, 15 and 17 switch to 40001 every time.
  void SetPanelKind(int kind);
  // Switches the mode, makes its object, asks for its data and lays out again. 0.
  int SetMode(int mode);
  int PanelKind() const { return m_panelKind; }
  int Mode() const { return m_mode; }
  bool IsExpanded(int mode) const;
  void SetExpanded(int mode, bool expanded);
  // The figure behind a command: the index chart for 40004 in mode 40004; null otherwise.
  CZQBase* GetModePane(int command) const;

  // --- Layout ---
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  // 1, or 0 while no mode is set.
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  void SelectTopPanel();
  CDrawRTable* TopPanel() const { return m_topPanel; }
  CDrawRTickDetail* DetailTable() const { return m_detail; }

  // --- Requests and answers ---
  // Sends the current mode's batch (nothing in an embedded view).
  void RequestModeData();
  // The current mode's request; `extra` (may be null) takes the further requests of the batch.
  childframe::RequestBuffer BuildModeRequest(std::int8_t tag, int modeArgument, childframe::RequestList* extra);
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void RequestData() override {}
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  // New code tables were built: the panel's record and every copy its tables and charts hold
  // take the instrument's new previous close (shown from the page's next answers). The small
  // intraday charts are left to the page's request, which carries the panel's.
  void OnCodeTablesBuilt() override;
  // Takes a new instrument; a record equal in all its bytes to the current one changes nothing. 0.
  int ChangeStock(const foundation::CStockRecord* record);
  void SetCutStock(const foundation::CStockRecord* stock) override { ChangeStock(stock); }
  const foundation::CStockRecord* GetStockRecord() const override;
  std::string GetNameAt(QPoint point) const override;

  // --- Input ---
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnMouseWheel(std::uint32_t flags, int delta, int x, int y, views::CZQView* view);
  int OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnSetCursor(int flag, QPoint point) override { return 0; }
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;

  // --- Panel objects, made on first use (null when the mode or view refuses them) ---
  CDrawRStockTitle* Title();
  CDrawRStockQuote* StockQuote(int variant);
  CDrawRIndexInfo* IndexInfo();
  CDrawRTickDetail* TickDetail(int which, int setupKind = 2);
  // The kind of the first trade list for the instrument: stock trades, or plain trades for Hong Kong.
  int FirstDetailKind() const;
  CCutStockTrend* TrendChart();
  CCutStockTrend* IndexChart();
  // The order-size flow picture (40035).
  CDrawOrderFlow* OrderFlow();
  CDrawRStockName* Label(int mode);
  const std::vector<CZQDrawObj*>& Owned() const { return m_owned; }

  // --- Small pictures (40008 cost distribution, 40051, 40055, 40056) ---
  // The picture cut of the id, made with its figure on first use; null for other ids.
  CCutSmallPicture* SmallPicture(int pictureId);
  // The volume-at-price chart (40002), compact form.
  CDrawRStockPrice* StockPrice();
  // The price table of a foreign-exchange instrument (in a layout-unit view only in mode 40027).
  CDrawRPriceInfo* PriceInfo();
  // The futures information table: the book shape for a market with a book, else the plain one
  // (in a layout-unit view only in modes 40000 and 40026).
  CDrawRFuturesInfo* FuturesInfo();
  // The ten-level book of panel kind 18.
  CDrawRStockBSTen* StockBSTen();
  // The stock information table of panel kind 19.
  CDrawRStockInfo* StockInfo();
  // The holdings table of a futures instrument (多空统计表, 40028).
  CDrawRFuturesHold* FuturesHold();

  // --- Hong Kong panels (charts/rightpanel/RightPanelHongKong.cpp) ---
  // The five-level book, the quote panel of a Hong Kong instrument.
  CDrawRStockBSFive* StockBSFive();
  // The text quote: 1 shares (40012), 0 warrants (40021).
  CDrawRHKQuote* HKQuote(int kind);
  CDrawRHKBuySell* HKBuySell();
  // The broker queues: side 1 buy, 0 sell; names (mode 1 or 2) or numbers (0).
  CDrawRHKBroker* HKBroker(int side, bool names);
  CDrawRHKRelated* HKRelated();
  // The static data page: 1 of 40019, 0 of 40022.
  CDrawRHKStatic* HKStatic(int kind);
  // The statistics table: variant 1 (40020) or 0 (40023).
  CDrawRHKStatistics* HKStatistics(int variant);
  CDrawRAveragePrice* AveragePrice();
  // The table of a Hong Kong or statistics mode (40012-40024), made on first use; null otherwise.
  CDrawRTable* HKModeTable(int mode);
  // Whether the table of a mode 40012-40024 exists yet.
  bool IsHKTableMade(int mode) const;

  // --- Hosted pages and broker commands (charts/rightpanel/RightPanelHostedPages.cpp) ---
  // The window the view made for mode 40007; null when there is none or it is gone.
  platform::Window* HostWindow() const;
  // The broker name commands 29988 "中文经纪名", 29989 "English Broker Name" and 29990 "经纪代码";
  // 0 (ids up to 29987 are not the cut's).
  int OnBrokerCommand(std::uint32_t command);
  int OnMenuCommand(std::uint32_t command) override { return OnBrokerCommand(command); }
  // The broker names display (1 Chinese, 2 English) the names panels show; 0 before a choice.
  int BrokerNameDisplay() const { return m_brokerDisplay; }

 private:
  bool InLayoutUnit() const;
  bool IsIndex() const;
  void Adopt(std::unique_ptr<CZQDrawObj> object);
  void GiveStock(CDrawRTable* table);
  void HideAllExcept(const CZQBase* keep);
  // Shows the quote panel and the object (hiding the rest) and tells the view the placed area
  // (`area`, else the object's or the quote panel's rectangle).
  void PlaceObject(CZQBase* quote, CZQBase* object, const QRect* area = nullptr);
  // Tells the view about a mode (code 0) with the instrument and the hosted window.
  void NotifyPageMode(int mode);
  // After a placement: the tick detail's rectangle (40001), the hosted window shown or hidden,
  // the area of the current hosted page (40029-40048) and null to every other one.
  void TellHostedPages(const QRect& area);
  // Lays out the hosted modes (40007 and the pages of 40030-40048 without an object of their
  // own); false for the other modes.
  bool PlaceHostedMode(const QRect& r0, const QRect& r, const QRect& l, views::CZQView* view);
  // Places the object of a fitted mode (40012-40025, 40028) at the top of the area with its fitted
  // height (all of it unless it fits or `grow`); false without an object.
  bool PlaceModeObject(CZQBase* quote, CDrawRTable* object, const QRect& area, bool grow, views::CZQView* view);
  // The request of a mode whose page the view builds (40031, 40033, 40034).
  childframe::RequestBuffer PageRequest(std::int8_t tag, childframe::RequestList* extra);
  // The object of the current mode under the quote panel (or over the whole area when expanded).
  CZQBase* ModeObject() const;
  childframe::RequestBuffer DetailRequest(std::int8_t tag, childframe::RequestList* extra);
  // The further request of the quote panel (the futures book, the Level-2 levels), once per batch.
  void AddTopPanelExtra(std::int8_t tag, childframe::RequestList* extra) const;
  // The figure of the current mode's small picture; null otherwise.
  CZQDrawObj* ModeFigure() const;
  // Places the small picture of the current mode; false when the mode has none.
  bool PlaceSmallPicture(const QRect& r0, const QRect& r, const QRect& l, const QRect& margined, views::CZQView* view);

  CDrawRStockTitle* m_title = nullptr;
  CDrawRStockQuote* m_stockQuote[4] = {};
  CDrawRIndexInfo* m_indexInfo = nullptr;
  CDrawRTickDetail* m_tickDetail[4] = {};
  CCutStockTrend* m_trendChart = nullptr;
  CCutStockTrend* m_indexChart = nullptr;
  CDrawOrderFlow* m_orderFlow = nullptr;
  // Small pictures of the modes 1, 2, 4 and 8.
  CCutSmallPicture* m_pictures[4] = {};
  CDrawRStockPrice* m_stockPrice = nullptr;
  CDrawRPriceInfo* m_priceInfo = nullptr;
  CDrawRFuturesInfo* m_futuresInfo = nullptr;
  CDrawRFuturesInfo* m_futuresInfoBoard = nullptr;
  CDrawRStockBSTen* m_stockBSTen = nullptr;
  CDrawRStockInfo* m_stockInfo = nullptr;
  CDrawRFuturesHold* m_futuresHold = nullptr;
  CDrawRStockBSFive* m_stockBSFive = nullptr;
  CDrawRHKQuote* m_hkQuote[2] = {};         // shares, warrants
  CDrawRHKBuySell* m_hkBuySell = nullptr;
  CDrawRHKBroker* m_hkBroker[4] = {};       // buy names, buy numbers, sell names, sell numbers
  CDrawRHKRelated* m_hkRelated = nullptr;
  CDrawRHKStatic* m_hkStatic[2] = {};       // 40019, 40022
  CDrawRHKStatistics* m_hkStatistics[2] = {};  // variant 1, variant 0
  CDrawRAveragePrice* m_averagePrice = nullptr;
  CDrawRTable* m_topPanel = nullptr;
  CDrawRTickDetail* m_detail = nullptr;
  CZQBase* m_modeCut = nullptr;
  std::map<int, CDrawRStockName*> m_labels;
  std::vector<CZQDrawObj*> m_owned;
  std::uint16_t m_expand = 0;
  int m_panelKind = -1;
  int m_mode = -1;
  platform::WindowHandle m_hostWindow = 0;
  int m_brokerDisplay = 0;
  QRect m_titleRect;
};

}  // namespace charts
