#pragma once
// The label panel of the panel modes whose content the view hosts (40036 "预", 40037 "选股",
// 40038 "异动"): holds the instrument, keeps its rectangle free of chart drawing, and in 40038 asks
// once for the abnormal-movement list, filtered by a kind mask the list window changes.

#include <cstdint>

#include "charts/draw/CZQDrawObj.h"

namespace charts {

class CDrawRStockName : public CZQDrawObj {
 public:
  explicit CDrawRStockName(int mode);

  // Copies the record whole (code, both names, the two integers); null keeps the instrument. 0.
  int ChangeStock(const foundation::CStockRecord* record);
  const foundation::CStockRecord* GetStockRecord() const override { return &m_stock; }
  // Nothing is painted inside the rectangle: it is cut out of the clipping region.
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // The list request of mode 40038 on the first call only; empty otherwise.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  // Stores the mask (bit i = kind i) and, in mode 40038, sends the list request with it at once,
  // so a changed filter always reaches the list.
  void SetKindMask(std::uint32_t mask);
  // Answers go to the list window, not here.
  void OnCommData(const CommEvent* event, views::CZQView* view) override {}

  int LabelMode() const { return m_labelMode; }
  std::uint32_t KindMask() const { return m_kindMask; }
  bool RequestPending() const { return m_requestPending; }

 private:
  childframe::RequestBuffer MakeListRequest(std::int8_t tag) const;

  foundation::CStockRecord m_stock;
  int m_labelMode = 0;
  std::uint32_t m_kindMask = 0xFFFFFFFFu;
  bool m_requestPending = true;
};

}  // namespace charts
