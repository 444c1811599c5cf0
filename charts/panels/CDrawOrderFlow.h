#pragma once
// The order-size flow picture of the bottom panel: asks the server for the amounts traded in four
// order sizes (super-large, large, medium, small) on the buy and on the sell side of its
// instrument and hands them, with the eight category colours of "龙虎榜颜色", to the pie-chart
// window of the page. The panel itself draws nothing and saves nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "charts/draw/CZQDrawObj.h"
#include "childframe/RequestBatch.h"
#include "foundation/CStockRecord.h"
#include "settings/CColorItem.h"

namespace charts {

inline constexpr std::uint16_t kOrderFlowRequest = 0x0B07;
inline constexpr std::uint16_t kOrderFlowListRequest = 0x0A0E;
// The picture id of the panel (and of its pie-chart window).
inline constexpr int kOrderFlowPicture = 40035;

// What the pie chart receives: four buy and four sell amounts (super-large to small) and their
// colours.
struct OrderFlowData {
  static constexpr int kSizes = 4;
  std::array<std::int32_t, kSizes> buy{};
  std::array<std::int32_t, kSizes> sell{};
  std::array<settings::ColorRef, kSizes> buyColours{};
  std::array<settings::ColorRef, kSizes> sellColours{};
};

// The pie-chart window of a view: takes the answer type (0 after a change of instrument) and the
// data. Installed by the page that shows the window; empty until then, and the panel sends
// nothing.
using OrderFlowSinkHook = std::function<void(views::CZQView* view, std::uint16_t type, const OrderFlowData& data)>;
void InstallOrderFlowSink(OrderFlowSinkHook hook);

// The category texts (also the keys in "AdvanceFile.cfg") and the program-wide colour table, read
// again by every new panel: a missing or empty value keeps the colour, missing components are 0.
extern const std::array<const char*, 8> kOrderFlowCategories;
const std::array<settings::ColorRef, 8>& OrderFlowColours();
void LoadOrderFlowColours(const std::string& path);

class CDrawOrderFlow : public CZQDrawObj {
 public:
  explicit CDrawOrderFlow(const QRect& rect);
  ~CDrawOrderFlow() override;

  const foundation::CStockRecord* GetStockRecord() const override { return &m_stock; }
  // The 0x0B07 request of the instrument (and its record in the items).
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  // The main request 0x0A0E; the 0x0B07 request goes into `extra`.
  childframe::RequestBuffer BuildRequests(std::int8_t tag, childframe::RequestList& extra) const;
  void OnCommData(const CommEvent* event, views::CZQView* view) override;
  // A new instrument clears the values and tells the pie chart. 0.
  int SetStock(const foundation::CStockRecord* stock, views::CZQView* view);
  bool Serialize(platform::Archive& archive) override { return true; }
  // The panel draws nothing itself: it keeps the view's pie-chart window over its rectangle.
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // A hidden panel hides the pie-chart window with it.
  void SetVisible(bool visible, views::CZQView* view, bool recurse = false) override;

  // Super-large, large, medium and small buy, then the same sell.
  const std::array<std::int32_t, 8>& Values() const { return m_values; }

 private:
  childframe::RequestBuffer BuildOne(std::uint16_t type, std::int8_t tag) const;
  // The answer's record of the instrument; empty when it has none within its bytes.
  std::span<const std::byte> FindRecord(std::span<const std::byte> answer) const;
  void Send(views::CZQView* view, std::uint16_t type) const;

  foundation::CStockRecord m_stock;
  std::array<std::int32_t, 8> m_values{};
};

}  // namespace charts
