#include "foundation/MarketType.h"

#include <array>
#include <cstdio>

namespace foundation {

namespace {

struct NamedMarket {
  MarketType key;
  std::string_view name;
};

constexpr std::array<NamedMarket, 5> kClassNames{{
    {0x1000, "股票"},
    {0x2000, "港股"},
    {0x4000, "期货"},
    {0x5000, "外盘"},
    {0x8000, "外汇"},
}};

constexpr std::array<NamedMarket, 69> kGroupNames{{
    {0x1100, "国内股票-上证证券"},
    {0x1200, "国内股票-深证证券"},
    {0x2100, "港股-主板市场"},
    {0x2200, "港股-创业板市场"},
    {0x2300, "港股-指数市场"},
    {0x4100, "期货-大连期货"},
    {0x4200, "期货-上海期货"},
    {0x4300, "期货-郑州期货"},
    {0x4400, "期货-黄金期货"},
    {0x4410, "期货-lme盘"},
    {0x4420, "期货-lme电子盘"},
    {0x4500, "期货-股指期货"},
    {0x4600, "期货-自定义"},
    {0x4610, "期货-大宗钢铁"},
    {0x4620, "期货-大连套利"},
    {0x4630, "期货-有色金属"},
    {0x4640, "期货-渤海石油"},
    {0x4650, "期货-开发式基金"},
    {0x4660, "期货-板块指数"},
    {0x4670, "期货-三类指数"},
    {0x4680, "期货-B股转港股"},
    {0x4800, "期货-黄金白银"},
    {0x4900, "期货-现货"},
    {0x5110, "国际指数-澳洲"},
    {0x5120, "国际指数-欧洲"},
    {0x5130, "国际指数-美洲"},
    {0x5140, "国际指数-泰国"},
    {0x5150, "国际指数-印尼"},
    {0x5160, "国际指数-日韩"},
    {0x5170, "国际指数-新加坡"},
    {0x5180, "国际指数-菲律宾"},
    {0x5190, "国际指数-中国大陆"},
    {0x51A0, "国际指数-中国台湾"},
    {0x51B0, "国际指数-马来西亚"},
    {0x5210, "外盘-场内铜"},
    {0x5220, "外盘-场内铝"},
    {0x5230, "外盘-场内镍"},
    {0x5240, "外盘-场内铅"},
    {0x5250, "外盘-场内锌"},
    {0x5260, "外盘-场外铝"},
    {0x5270, "外盘-场外"},
    {0x5300, "外盘-CBOT"},
    {0x5400, "外盘-NYMEX"},
    {0x5500, "外盘-COMEX"},
    {0x5600, "外盘-TOCOM"},
    {0x5700, "外盘-IPE"},
    {0x5800, "外盘-NYBOT"},
    {0x5900, "外盘-贵金属"},
    {0x5A00, "外盘-期指"},
    {0x5B00, "外盘-SICOM"},
    {0x5C00, "外盘-LIBOR"},
    {0x5E10, "外盘-ICE1"},
    {0x5E20, "外盘-ICE2"},
    {0x5E30, "外盘-CME"},
    {0x5E40, "外盘-纳斯达克交易所"},
    {0x5E50, "外盘-纽约商品交易所"},
    {0x5E60, "外盘-纽约商品交易所电子盘"},
    {0x5E70, "外盘-CME电子盘"},
    {0x5E80, "外盘-CBOT电子盘"},
    {0x5E90, "外盘-伦敦证券交易所"},
    {0x5EA0, "外盘-东京证券交易所"},
    {0x5EB0, "外盘-港股"},
    {0x5F10, "外盘-黄金期货"},
    {0x5F20, "外盘-金凯讯"},
    {0x5F30, "外盘-新加坡"},
    {0x5F40, "外盘-纽约交易所"},
    {0x8100, "外汇-基本汇率"},
    {0x8200, "外汇-交叉汇率"},
    {0x8300, "外汇-期汇"},
}};

template <std::size_t N>
std::string_view Find(const std::array<NamedMarket, N>& table, MarketType key) {
  for (const NamedMarket& entry : table) {
    if (entry.key == key) return entry.name;
  }
  return {};
}

}  // namespace

std::string_view GetMarketClassName(MarketType type) {
  return Find(kClassNames, GetMarketClass(type));
}

std::string_view FindMarketGroupName(MarketType type) {
  return Find(kGroupNames, GetMarketGroup(type));
}

std::string GetMarketGroupName(MarketType type) {
  const std::string_view name = FindMarketGroupName(type);
  if (!name.empty()) return std::string(name);
  // A group without a name: the market type itself, so that 0x7001 and 0x7002 keep apart.
  char text[8];
  std::snprintf(text, sizeof text, "%hx", static_cast<unsigned short>(type));
  return text;
}

std::string_view GetMarketClassWord(MarketType type) {
  switch (GetMarketClass(type)) {
    case kMarketClassForex:
      return "货币";
    case kMarketClassFutures:
    case kMarketClassForeign:
      return "合约";
    default:
      return "股票";
  }
}

}  // namespace foundation
