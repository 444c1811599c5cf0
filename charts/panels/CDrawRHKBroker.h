#pragma once
// The broker queue of one side of a Hong Kong instrument "[港股-经纪龙虎榜]": the brokers standing
// in the bid (side 1) or ask (side 0) queue, grouped under level lines by how many price spreads
// their orders lie from the best price, as broker numbers in four columns (mode 0) or as Chinese
// (mode 1) or English names (other modes) in two. It asks for its queue (0x0A05) itself and keeps
// a copy of the last queue record of its instrument.

#include <cstddef>
#include <span>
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
};

}  // namespace charts
