#pragma once
// The scrolling list of an instrument's latest trades beside its chart: one row per trade with
// time, price and volume, and by market the trade count (stocks) or the open-interest change and
// an open/close label (futures); for an index, up to twenty member stocks with their last price
// and change. A list table: one row descriptor serves every row and rows are appended as trades
// arrive, the newest shown at the bottom.

#include <span>

#include "charts/tables/CDrawRTable.h"

namespace charts {

inline constexpr std::size_t kTickRecordBytes = 24;
// The trades a 0x0305 answer shows at most (its newest ones).
inline constexpr int kSnapshotTickLimit = 18;

// One trade as the tick answers carry it.
struct TickTrade {
  std::int16_t timeIndex = 0;
  std::uint8_t mark = 0;
  std::uint8_t seconds = 0;
  std::int32_t price = 0;
  std::uint32_t volume = 0;  // cumulative
  std::int32_t bid = 0;
  std::int32_t ask = 0;
  std::uint32_t count = 0;  // cumulative trade count, or open interest

  // False (trade unchanged) when the bytes hold fewer than 24.
  bool Read(std::span<const std::byte> bytes);
};

class CDrawRTickDetail : public CDrawRTable {
 public:
  CDrawRTickDetail();
  explicit CDrawRTickDetail(const QRect& rect);

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // Kinds: 1 stock trades, 2 futures trades, 3 price changes, 4 price list, 5 index members, other
  // plain trades. 0 when the kind is already set.
  virtual int SetupTable(views::CZQView* view, int kind);
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  int OnEnterKey(int flag, views::CZQView* view) override { return 0; }
  // Inside the table each notch of 120 acts as Up (positive) or Down: 1; outside 0.
  int OnMouseWheel(std::uint32_t flags, int delta, int x, int y, views::CZQView* view);
  // For an index: a 0x0201 request of its members; other instruments ask nothing here.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  // The rows of another day than the page shows are emptied first.
  void OnDraw(CChartDC& dc, const QRect& rect) override;

  // Adds one trade through the filters (row -1 appends); `answerType` is the type of the answer it
  // came in (0 for none). True when a row was written.
  bool AddTick(const TickTrade* trade, int row, std::int32_t previousClose, std::uint16_t answerType);
  // The member's row (by name, else code text), appended when new: name, last price and change.
  void SetMemberRow(const foundation::CStockRecord& member, std::span<const std::byte> now);

  int Kind() const { return m_kind; }
  void SetDisplayByte(std::uint8_t value) { m_display = value; }
  std::uint32_t LastTotal() const { return m_lastTotal; }
  int LotSize() const { return m_lot; }

 private:
  void ResetLast();
  void RestartList(const TickTrade& first);
  void ShowNewest(views::CZQView* view);
  std::string TimeText(const TickTrade& trade, bool numbered) const;
  void TakePush(AnswerBytes answer);
  void TakeTradeList(AnswerBytes answer, std::size_t countOffset, std::size_t firstOffset, std::uint16_t type);
  void TakeHistoryTrades(AnswerBytes answer);
  void TakePerStock(AnswerBytes answer);
  void TakeMembers(AnswerBytes answer, bool needClose);
  bool SkipsTradesWithoutVolume() const;
  bool HongKongBlocked() const;
  // The rows belong to the day the page shows: today (0) or the past day of its history-day form.
  // When that day changes the rows of the other day go (a past day gets its own trades or none).
  void FollowShownDay(views::CZQView* view);

  std::uint32_t m_lastTotal = 0;
  std::int32_t m_lastPrice = 0;
  std::int32_t m_unit = 1000;
  std::int16_t m_decimals = 2;
  std::int32_t m_lot = 100;
  std::uint32_t m_lastCount = 0;
  std::int32_t m_lastBid = 0;
  std::int32_t m_lastAsk = 0;
  std::int16_t m_lastTime = -1;
  int m_kind = -1;
  std::uint8_t m_display = 0;
  std::int32_t m_rowsDay = 0;
};

}  // namespace charts
