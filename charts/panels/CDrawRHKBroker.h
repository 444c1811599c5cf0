#pragma once
// The broker queue of one side of a Hong Kong instrument "[港股-经纪龙虎榜]": the brokers standing
// in the bid (side 1) or ask (side 0) queue, grouped under level lines by how many price spreads
// their orders lie from the best price, as broker numbers in four columns (mode 0) or as Chinese
// (mode 1) or English names (other modes) in two. It asks for its queue (0x0A05) itself and keeps
// a copy of the last queue record of its instrument.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "charts/panels/CDrawRListTable.h"

namespace charts {

class CDrawRHKBroker : public CDrawRListTable {
 public:
  static constexpr int kMaxEntries = 80;
  static constexpr std::size_t kQueueHeadBytes = 20;
  static constexpr std::size_t kEntryBytes = 8;

  CDrawRHKBroker(const QRect& rect, int side);

  int BuildLayout(views::CZQView* view, int mode);
  void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view) override;
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  // Takes the instrument's record of a 0x0A05 answer; records whose entries run past the bytes
  // received are not read.
  void TakeBrokerAnswer(std::span<const std::byte> answer);
  void RebuildList();
  // Takes the queue of a panel of the same side (the name and number variants switch); given
  // itself, only rebuilds.
  void CopyFrom(const CDrawRHKBroker& other);
  void OnDraw(CChartDC& dc, const QRect& clip) override;
  // The seat number of the broker entry under a point on the page shown; empty over a level
  // line, an empty cell or the title row. In the name modes the entry still names its seat.
  std::string SeatAt(QPoint point) const;
  // A double click on a broker entry names its seat to the page frame ("Compile Drag Data" 4111),
  // which opens the broker window at that broker: 1 when a seat was sent.
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // The arrows turn the page; a press on a broker entry shows who the broker is in the tip window
  // ("经纪信息": names and seats) at the cursor until the button is released.
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnLButtonUp(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  // The tip's text for a seat: "经纪名：…\r\nName:…\r\n代码：" and the broker's seats, each with a
  // blank behind it ("无" for a name the broker table lacks).
  static std::string BrokerTipText(const std::string& seat);

  int Side() const { return m_side; }
  int Mode() const { return m_mode; }
  void SetMode(int mode) { m_mode = mode; }
  std::span<const std::byte> QueueRecord() const { return m_queue; }
  // The list rows of every broker panel: 10 with the page-style bits 0x84, else 7.
  static int ListRowCount();

 private:
  int m_side = 0;
  int m_mode = 0;
  std::vector<std::byte> m_queue;
  // The seat of each list entry (empty for level lines), by list position.
  std::vector<std::string> m_seats;
};

}  // namespace charts
