// The right-hand panel cut's Hong Kong panels: the five-level book beside a Hong Kong instrument,
// and the tables of the modes 40012-40024 (text quote, bid/ask queue, broker queues, related
// securities, static data, statistics and average prices), each made on first use.

#include "charts/panels/CDrawRHKBroker.h"
#include "charts/panels/CDrawRHKBuySell.h"
#include "charts/panels/CDrawRHKQuote.h"
#include "charts/panels/CDrawRHKRelated.h"
#include "charts/panels/CDrawRHKStatistics.h"
#include "charts/panels/CDrawRStockBSFive.h"
#include "charts/rightpanel/CCutRBottom.h"
#include "views/CZQView.h"

namespace charts {

namespace {

// Makes a table once: adopted by the cut, given the view, laid out and given the instrument.
template <typename Table, typename Make, typename Layout>
Table* MakeOnce(Table*& slot, Make make, Layout layout, const std::function<void(std::unique_ptr<CZQDrawObj>)>& adopt,
                views::CZQView* view, const std::function<void(CDrawRTable*)>& giveStock) {
  if (slot == nullptr) {
    std::unique_ptr<Table> table = make();
    slot = table.get();
    slot->SetView(view);
    adopt(std::move(table));
    layout(*slot);
    giveStock(slot);
  }
  return slot;
}

}  // namespace

CDrawRStockBSFive* CCutRBottom::StockBSFive() {
  return MakeOnce(
      m_stockBSFive, [] { return std::make_unique<CDrawRStockBSFive>(QRect()); },
      [this](CDrawRStockBSFive& t) { t.BuildLayout(OwnView()); }, [this](auto o) { Adopt(std::move(o)); }, OwnView(),
      [this](CDrawRTable* t) { GiveStock(t); });
}

CDrawRHKQuote* CCutRBottom::HKQuote(int kind) {
  const int slot = kind == 1 ? 0 : 1;
  return MakeOnce(
      m_hkQuote[slot], [kind] { return std::make_unique<CDrawRHKQuote>(QRect(), kind == 1 ? 1 : 0); },
      [this](CDrawRHKQuote& t) { t.BuildLayout(OwnView()); }, [this](auto o) { Adopt(std::move(o)); }, OwnView(),
      [this](CDrawRTable* t) { GiveStock(t); });
}

CDrawRHKBuySell* CCutRBottom::HKBuySell() {
  return MakeOnce(
      m_hkBuySell, [] { return std::make_unique<CDrawRHKBuySell>(QRect()); },
      [this](CDrawRHKBuySell& t) { t.BuildLayout(OwnView()); }, [this](auto o) { Adopt(std::move(o)); }, OwnView(),
      [this](CDrawRTable* t) { GiveStock(t); });
}

CDrawRHKBroker* CCutRBottom::HKBroker(int side, bool names) {
  const int slot = (side == 1 ? 0 : 2) + (names ? 0 : 1);
  const int mode = names ? (m_brokerDisplay == 2 ? 2 : 1) : 0;
  return MakeOnce(
      m_hkBroker[slot], [side] { return std::make_unique<CDrawRHKBroker>(QRect(), side == 1 ? 1 : 0); },
      [this, mode](CDrawRHKBroker& t) { t.BuildLayout(OwnView(), mode); }, [this](auto o) { Adopt(std::move(o)); },
      OwnView(), [this](CDrawRTable* t) { GiveStock(t); });
}

CDrawRHKRelated* CCutRBottom::HKRelated() {
  return MakeOnce(
      m_hkRelated, [] { return std::make_unique<CDrawRHKRelated>(QRect()); },
      [this](CDrawRHKRelated& t) { t.BuildLayout(OwnView(), 3); }, [this](auto o) { Adopt(std::move(o)); }, OwnView(),
      [this](CDrawRTable* t) { GiveStock(t); });
}

CDrawRHKStatic* CCutRBottom::HKStatic(int kind) {
  const int slot = kind == 1 ? 0 : 1;
  return MakeOnce(
      m_hkStatic[slot], [kind] { return std::make_unique<CDrawRHKStatic>(QRect(), kind); },
      [this](CDrawRHKStatic& t) { t.BuildLayout(OwnView()); }, [this](auto o) { Adopt(std::move(o)); }, OwnView(),
      [this](CDrawRTable* t) { GiveStock(t); });
}

CDrawRHKStatistics* CCutRBottom::HKStatistics(int variant) {
  const int slot = variant == 1 ? 0 : 1;
  return MakeOnce(
      m_hkStatistics[slot], [] { return std::make_unique<CDrawRHKStatistics>(QRect()); },
      [this, variant](CDrawRHKStatistics& t) { t.BuildLayout(OwnView(), variant == 1 ? 1 : 0); },
      [this](auto o) { Adopt(std::move(o)); }, OwnView(), [this](CDrawRTable* t) { GiveStock(t); });
}

CDrawRAveragePrice* CCutRBottom::AveragePrice() {
  return MakeOnce(
      m_averagePrice, [] { return std::make_unique<CDrawRAveragePrice>(QRect()); },
      [this](CDrawRAveragePrice& t) { t.BuildLayout(OwnView()); }, [this](auto o) { Adopt(std::move(o)); }, OwnView(),
      [this](CDrawRTable* t) { GiveStock(t); });
}

CDrawRTable* CCutRBottom::HKModeTable(int mode) {
  switch (mode) {
    case 40012: return HKQuote(1);
    case 40013: return HKBuySell();
    case 40014: return HKBroker(1, false);
    case 40015: return HKBroker(0, false);
    case 40016: return HKBroker(1, true);
    case 40017: return HKBroker(0, true);
    case 40018: return HKRelated();
    case 40019: return HKStatic(1);
    case 40020: return HKStatistics(1);
    case 40021: return HKQuote(0);
    case 40022: return HKStatic(0);
    case 40023: return HKStatistics(0);
    case 40024: return AveragePrice();
    default: return nullptr;
  }
}

}  // namespace charts

namespace charts {

bool CCutRBottom::IsHKTableMade(int mode) const {
  switch (mode) {
    case 40012: return m_hkQuote[0] != nullptr;
    case 40013: return m_hkBuySell != nullptr;
    case 40014: return m_hkBroker[1] != nullptr;
    case 40015: return m_hkBroker[3] != nullptr;
    case 40016: return m_hkBroker[0] != nullptr;
    case 40017: return m_hkBroker[2] != nullptr;
    case 40018: return m_hkRelated != nullptr;
    case 40019: return m_hkStatic[0] != nullptr;
    case 40020: return m_hkStatistics[0] != nullptr;
    case 40021: return m_hkQuote[1] != nullptr;
    case 40022: return m_hkStatic[1] != nullptr;
    case 40023: return m_hkStatistics[1] != nullptr;
    case 40024: return m_averagePrice != nullptr;
    default: return false;
  }
}

}  // namespace charts
