#include "pages/CommandPageNames.h"

#include "foundation/MarketType.h"

namespace pages {
namespace {

// The three names of a command, one per naming mode: A, B and plain.
struct NameSet {
  const char* a;
  const char* b;
  const char* plain;
};

bool IsGoldFutures(foundation::MarketType type) {
  return (type & 0xFFF0) == 0x4400 && foundation::GetMarketSubType(type) == 1;
}

// The Hong Kong names: warrants (sub-type 3), the index types (0x300), the others.
const char* HongKongName(foundation::MarketType type, const char* warrant, const char* other) {
  if (foundation::GetMarketSubType(type) == 3) return warrant;
  if ((type & 0x0F00) == 0x0300) return "港股指数";
  return other;
}

std::string IntradayName(const foundation::StockCode* code, int mode) {
  const bool a = mode == 0;
  const bool b = mode == 1;
  if (code == nullptr) return a ? "股票大利市" : b ? "期货分时页" : "股票分时";
  const foundation::MarketType type = code->marketType;
  const foundation::MarketType market = foundation::GetMarketClass(type);
  if (market == foundation::kMarketClassHongKong) {
    return a ? HongKongName(type, "股证大利市", "港股大利市")
             : b ? HongKongName(type, "股证分时页", "港股分时页") : HongKongName(type, "股证实时", "港股实时");
  }
  if (a) {
    if (market == foundation::kMarketClassFutures || market == foundation::kMarketClassForeign) return "期货大利市";
    return market == foundation::kMarketClassForex ? "外汇大利市" : "股票大利市";
  }
  if (b) {
    if (market == foundation::kMarketClassStock) return "股票分时页";
    return market == foundation::kMarketClassForex ? "外汇分时页" : "期货分时页";
  }
  if (IsGoldFutures(type)) return "黄金期货分时";
  if (market == foundation::kMarketClassFutures || market == foundation::kMarketClassForeign) return "期货分时";
  return market == foundation::kMarketClassForex ? "外汇分时" : "股票分时";
}

std::string TechnicalName(const foundation::StockCode* code, int mode) {
  if (mode == 0) return "技术分析图";
  const bool b = mode == 1;
  if (code == nullptr) return b ? "期货技术页" : "期货技术";
  const foundation::MarketType type = code->marketType;
  const foundation::MarketType market = foundation::GetMarketClass(type);
  if (b) {
    if (market == foundation::kMarketClassHongKong) return HongKongName(type, "股证技术页", "港股技术页");
    if (market == foundation::kMarketClassStock) return "股票技术页";
    return market == foundation::kMarketClassForex ? "外汇技术页" : "期货技术页";
  }
  if (IsGoldFutures(type)) return "黄金期货分时";
  if (market == foundation::kMarketClassHongKong) return "港股技术";
  if (market == foundation::kMarketClassStock) return "股票技术";
  return market == foundation::kMarketClassForex ? "外汇技术" : "期货技术";
}

}  // namespace

std::string CommandPageName(const foundation::StockCode* code, int command, std::int32_t modeWord) {
  if (code != nullptr && foundation::IsIndexOrOtherStock(code->marketType)) return {};
  int mode = 2;
  if ((modeWord & kModeNamesA) != 0) {
    mode = 0;
  } else if ((modeWord & kModeNamesB) != 0) {
    mode = 1;
  } else if ((modeWord & kModeNoNames) != 0) {
    return {};
  }
  auto pick = [mode](const NameSet& set) { return std::string(mode == 0 ? set.a : mode == 1 ? set.b : set.plain); };
  switch (command) {
    case 30013: return IntradayName(code, mode);
    case 30012: return TechnicalName(code, mode);
    case 30014: return pick({"个股资料图", "个股资料页", "资料"});
    case 26201: return pick({"报价图", "报价页", "报价"});
    case 28402: return pick({"成交明细图", "成交明细页", "成交明细"});
    case 28407: return pick({"分价图", "分价页", "分价"});
    default: return {};
  }
}

}  // namespace pages
