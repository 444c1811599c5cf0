// The row fillers of Hong Kong, futures and foreign-market, forex and price-offer rows.

#include <cmath>
#include <optional>
#include <string>

#include "foundation/ProgramPaths.h"
#include "grids/framework/RowFillerFrame.h"
#include "marketdata/HKStaticData.h"
#include "marketdata/NegativeIndexOptions.h"
#include "marketdata/QuoteHelpers.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"

namespace grids {

using namespace filler;

namespace {

// The price step of a market at a price in price units, in price units.
std::int32_t PriceStepUnits(std::int32_t price, std::int32_t priceUnit, foundation::MarketType type) {
  const std::int32_t unit = priceUnit > 0 ? priceUnit : 1;
  const float step = marketdata::GetPriceStep(static_cast<float>(price) / static_cast<float>(unit), type);
  return Round32(static_cast<double>(step) * unit);
}

// The text of a code number in a section of "PriceOffer_Code.ini", at most 126 bytes of the
// code page; the empty-value text when the file, section or key is missing or the text empty.
std::string PriceOfferCodeText(std::string_view section, std::int32_t code) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "PriceOffer_Code.ini";
  const std::optional<std::string> value = platform::ReadProfileValue(path, section, std::to_string(code));
  if (!value.has_value() || value->empty()) return settings::GetEmptyValueText();
  constexpr std::size_t kMaxBytes = 126;
  const std::string gbk = platform::Utf8ToGbk(*value);
  if (gbk.size() <= kMaxBytes) return *value;
  return platform::GbkToUtf8(platform::Utf8ToGbkField(*value, kMaxBytes));
}

}  // namespace

int CZQGridTable::FillHKRow(const RowFillArgs& args) {
  const RecordBytes now(args.nowData, args.nowDataSize);
  if (args.stock == nullptr || now.Size() < kHKNowBytes) return 0;
  RowFrame f(*this, args);
  const TradeFields trade = ReadTradeFields(args.tradeData);
  const foundation::CStockRecord& stock = f.Stock();
  const std::int32_t ref = args.prevClose;
  const std::int32_t unit = args.priceUnit;
  const std::int16_t dec = args.priceDecimals;
  const auto [open, high, low, latest] = OpeningPrices(now);
  const std::uint32_t volume = now.U32(16);
  const float amount = now.F32(20);
  const std::int32_t bestBid = now.I32(24);
  const std::int32_t bestAsk = now.I32(28);
  const std::int32_t third = now.I32(32);
  const auto bidVolume = [&](int k) { return now.I32(36 + 4 * static_cast<std::size_t>(k)); };
  const auto askVolume = [&](int k) { return now.I32(56 + 4 * static_cast<std::size_t>(k)); };
  const std::int64_t change = latest != 0 ? std::int64_t{latest} - ref : 0;
  int col = -1;

  // The Hong Kong panels read the board lot from the static data.
  marketdata::UpdateHKStaticRecord(&stock.Code(), now.I32(104));

  if ((col = f.Column(10076)) >= 0) f.Text(col, DirectionMark(latest, ref));
  if ((col = f.Column(10077)) >= 0) f.Reciprocal(col, latest, ref);
  if ((col = f.Column(10048)) >= 0) f.Price(col, open, ref);
  if ((col = f.Column(10049)) >= 0) f.Price(col, latest, ref);
  if ((col = f.Column(10050)) >= 0) f.Value(col, Clamp32(change), 0, unit, dec);
  if ((col = f.Column(10051)) >= 0) f.Count(col, volume, 1);
  if ((col = f.Column(10052)) >= 0) f.Value(col, trade.current, 0, 1, 0);
  if ((col = f.Column(10053)) >= 0) f.Price(col, high, ref);
  if ((col = f.Column(10054)) >= 0) f.Price(col, low, ref);
  if ((col = f.Column(10055)) >= 0) f.Price(col, bestBid, ref);
  if ((col = f.Column(10056)) >= 0) f.Price(col, bestAsk, ref);
  if ((col = f.Column(10057)) >= 0) f.ChangePercent(col, change, ref, false);
  if ((col = f.Column(10059)) >= 0) f.Price(col, stock.PreviousClose(), ref);
  if ((col = f.Column(10060)) >= 0) {
    const auto average = static_cast<std::uint32_t>(stock.BaseVolume());
    if (average > 0) f.Value(col, VolumeRatio(volume, average, f.Type(), trade.minute), 0, 100, 2);
  }
  if ((col = f.Column(10062)) >= 0) f.Value(col, bidVolume(0), 0, 1, 0);
  if ((col = f.Column(10061)) >= 0) f.Price(col, bestBid, ref);
  if ((col = f.Column(10063)) >= 0) f.Price(col, bestAsk, ref);
  if ((col = f.Column(10064)) >= 0) f.Value(col, askVolume(0), 0, 1, 0);
  if ((col = f.Column(10065)) >= 0) f.Value(col, trade.inner, 0, 1, 0);
  if ((col = f.Column(10066)) >= 0) f.Value(col, trade.outer, 0, 1, 0);
  // The whole part of the amount, without the 32-bit limit a day's turnover can pass.
  if ((col = f.Column(10067)) >= 0) f.Double(col, std::trunc(static_cast<double>(amount)), 0, 10000, 2);
  if ((col = f.Column(10069)) >= 0) {
    const std::int32_t average =
        volume != 0 ? Truncate32(static_cast<double>(amount) * unit / static_cast<double>(volume)) : 0;
    f.Price(col, average, ref);
  }
  if ((col = f.Column(10070)) >= 0) f.Amplitude(col, high, low);
  std::int64_t bids = 0;
  std::int64_t asks = 0;
  for (int k = 0; k < 5; ++k) {
    bids += bidVolume(k);
    asks += askVolume(k);
  }
  if ((col = f.Column(10071)) >= 0) f.Value(col, OrderRatio(bids, asks), 0, 100, 2);
  if ((col = f.Column(10072)) >= 0) f.Value(col, Clamp32(bids - asks), 0, 1, 0);
  // The book carries the best prices only: the other levels lie a market step apart.
  const std::int32_t bidStep = PriceStepUnits(bestBid, unit, f.Type());
  const std::int32_t askStep = PriceStepUnits(bestAsk, unit, f.Type());
  for (int k = 0; k < 5; ++k) {
    if ((col = f.Column(10102 + 2 * k)) >= 0) f.Price(col, Clamp32(std::int64_t{bestBid} - std::int64_t{k} * bidStep), ref);
    if ((col = f.Column(10103 + 2 * k)) >= 0) f.Value(col, bidVolume(k), 0, 1, 0);
  }
  for (int k = 0; k < 5; ++k) {
    if ((col = f.Column(10112 + 2 * k)) >= 0) f.Price(col, Clamp32(std::int64_t{bestAsk} + std::int64_t{k} * askStep), ref);
    if ((col = f.Column(10113 + 2 * k)) >= 0) f.Value(col, askVolume(k), 0, 1, 0);
  }
  if ((col = f.Column(10126)) >= 0) f.Empty(col);
  if ((col = f.Column(10127)) >= 0) f.Empty(col);
  if ((col = f.Column(10122)) >= 0) f.Price(col, third, 0);
  if ((col = f.Column(10123)) >= 0) f.Count(col, static_cast<std::uint32_t>(stock.BaseVolume()), 1);
  if ((col = f.Column(10124)) >= 0) f.Value(col, trade.peRatio, 0, 100, 2);
  return 1;
}

int CZQGridTable::FillFuturesRow(const RowFillArgs& args) {
  const RecordBytes now(args.nowData, args.nowDataSize);
  if (args.stock == nullptr || now.Size() < kFuturesNowBytes) return 0;
  RowFrame f(*this, args);
  const TradeFields trade = ReadTradeFields(args.tradeData);
  const foundation::CStockRecord& stock = f.Stock();
  const std::int32_t unit = args.priceUnit;
  const std::int16_t dec = args.priceDecimals;
  const auto [open, high, low, latest] = OpeningPrices(now);
  const std::int32_t volume = now.I32(16);
  const std::int32_t interest = now.I32(20);
  const std::int32_t bid = now.I32(24);
  const std::int32_t bidVolume = now.I32(28);
  const std::int32_t ask = now.I32(32);
  const std::int32_t askVolume = now.I32(36);
  const std::int32_t prevSettle = now.I32(40);
  const std::int32_t settle = now.I32(44);
  const std::int32_t volumeUnit = now.I32(68) != 0 ? now.I32(68) : 1;
  const std::int32_t prevInterest = now.I32(72);
  // The previous settlement is the reference of the whole row when there is one.
  const std::int32_t ref = prevSettle > 0 ? prevSettle : args.prevClose;
  const std::int64_t change = latest != 0 ? std::int64_t{latest} - ref : 0;
  const auto changeCell = [&](int c) { f.Value(c, ref > 0 ? Clamp32(change) : 0, 0, unit, dec); };
  const auto percentCell = [&](int c) {
    if (ref > 0) {
      f.Value(c, Clamp32(change * 100), 0, ref, 2);
    } else {
      f.Empty(c);
    }
  };
  const auto price = [&](int field, std::int32_t value) {
    if (const int c = f.Column(field); c >= 0) f.Price(c, value, ref);
  };
  const auto count = [&](int field, std::int64_t value) {
    if (const int c = f.Column(field); c >= 0) f.Value(c, Clamp32(value), 0, 1, 0);
  };
  const auto lots = [&](int field, std::int32_t value) {
    if (const int c = f.Column(field); c >= 0) f.Value(c, value, 0, volumeUnit, 0);
  };
  int col = -1;

  if ((col = f.Column(10076)) >= 0) f.Text(col, DirectionMark(latest, ref));
  price(10048, open);
  price(10049, latest);
  if ((col = f.Column(10050)) >= 0) changeCell(col);
  count(10051, volume);
  count(10052, trade.current);
  price(10053, high);
  price(10054, low);
  price(10055, bid);
  price(10056, ask);
  if ((col = f.Column(10057)) >= 0) percentCell(col);
  price(10059, ref);
  if ((col = f.Column(10060)) >= 0) f.Empty(col);
  count(10062, bidVolume);
  price(10061, bid);
  price(10063, ask);
  count(10064, askVolume);
  count(10065, trade.inner);
  count(10066, trade.outer);
  if ((col = f.Column(10067)) >= 0) f.Empty(col);
  count(10182, std::int64_t{interest} - prevInterest);
  price(10069, now.I32(88));
  if ((col = f.Column(10070)) >= 0) {
    if (ref > 0) {
      f.Value(col, Clamp32((std::int64_t{high} - low) * 100), 0, ref, 2);
    } else {
      f.Empty(col);
    }
  }
  price(10154, open);
  price(10155, stock.PreviousClose());
  price(10170, latest);
  if ((col = f.Column(10177)) >= 0) changeCell(col);
  lots(10171, volume);
  lots(10175, trade.current);
  price(10156, high);
  price(10157, low);
  price(10158, bid);
  lots(10160, bidVolume);
  price(10159, ask);
  lots(10161, askVolume);
  if ((col = f.Column(10178)) >= 0) percentCell(col);
  count(10176, interest);
  price(10180, prevSettle);
  price(10186, now.I32(52));
  price(10187, now.I32(56));
  price(10188, now.I32(60));
  price(10189, now.I32(64));
  // Without a previous settlement there is no settlement change to show.
  const std::int64_t settleChange = settle != 0 && prevSettle > 0 ? std::int64_t{settle} - prevSettle : 0;
  if ((col = f.Column(10190)) >= 0) f.Value(col, Clamp32(settleChange), 0, unit, dec);
  if ((col = f.Column(10191)) >= 0) {
    if (marketdata::IsNegativeIndexFlag(f.Type(), "SHOWTIME")) {
      // The quote time counts seconds since 1970.
      f.Text(col, QuoteTimeText(now.I32(76), false));
    } else {
      f.Value(col, Clamp32(settleChange * 100), 0, prevSettle, 2);
    }
  }
  if ((col = f.Column(10126)) >= 0) f.Empty(col);
  if ((col = f.Column(10127)) >= 0) f.Empty(col);
  return 1;
}

int CZQGridTable::FillForexRow(const RowFillArgs& args) {
  const RecordBytes now(args.nowData, args.nowDataSize);
  if (args.stock == nullptr || now.Size() < kForexNowBytes) return 0;
  RowFrame f(*this, args);
  const foundation::CStockRecord& stock = f.Stock();
  const std::int32_t ref = args.prevClose;
  const std::int32_t unit = args.priceUnit;
  const std::int16_t dec = args.priceDecimals;
  const auto [open, high, low, latest] = OpeningPrices(now);
  const std::int32_t bid = now.I32(16);
  const std::int32_t ask = now.I32(20);
  const std::int64_t change = latest != 0 ? std::int64_t{latest} - ref : 0;
  const auto price = [&](int field, std::int32_t value) {
    if (const int c = f.Column(field); c >= 0) f.Price(c, value, ref);
  };
  const auto empty = [&](int field) {
    if (const int c = f.Column(field); c >= 0) f.Empty(c);
  };
  int col = -1;

  if ((col = f.Column(10076)) >= 0) f.Text(col, DirectionMark(latest, ref));
  if ((col = f.Column(10077)) >= 0) {
    if (latest == 0) {
      f.Empty(col);
    } else {
      // The decimals follow the size of the reciprocal.
      const double whole = std::trunc(static_cast<double>(unit) / latest);
      const std::int16_t decimals = whole >= 10000 ? 0 : whole >= 1000 ? 1 : whole >= 100 ? 2 : whole >= 10 ? 3 : 4;
      const std::int64_t square = static_cast<std::int64_t>(std::trunc(static_cast<double>(unit) * unit));
      f.Value(col, Clamp32(square / latest), ref, unit, decimals);
    }
  }
  price(10048, open);
  price(10049, latest);
  if ((col = f.Column(10050)) >= 0) f.Value(col, ref > 0 ? Clamp32(change) : 0, 0, unit, dec);
  empty(10051);
  empty(10052);
  price(10053, high);
  price(10054, low);
  price(10055, bid);
  price(10056, ask);
  if ((col = f.Column(10057)) >= 0) {
    if (ref > 0) {
      f.Value(col, Clamp32(change * 100), 0, ref, 2);
    } else {
      f.Empty(col);
    }
  }
  price(10059, stock.PreviousClose());
  empty(10060);
  empty(10062);
  price(10061, bid);
  price(10063, ask);
  for (const int field : {10064, 10065, 10066, 10067, 10069}) empty(field);
  if ((col = f.Column(10070)) >= 0) {
    if (ref > 0 && stock.PreviousClose() > 0) {
      f.Value(col, Clamp32((std::int64_t{high} - low) * 100), 0, stock.PreviousClose(), 2);
    } else {
      f.Empty(col);
    }
  }
  empty(10071);
  empty(10072);
  for (int field = 10102; field <= 10121; ++field) empty(field);
  for (const int field : {10126, 10127, 10122, 10123, 10124}) empty(field);
  return 1;
}

namespace {

// The two price-offer fillers differ in a few fields: which codes they show, and the time with
// or without the clock.
void FillOffer(CZQGridTable& table, const RowFillArgs& args, bool detail) {
  const RecordBytes record(args.nowData, args.nowDataSize);
  RowFrame f(table, args);
  const std::int32_t ref = args.prevClose;
  const auto price = [&](int field, std::size_t offset) {
    if (const int c = f.Column(field); c >= 0) f.Price(c, record.I32(offset), ref);
  };
  const auto code = [&](int field, std::string_view section, std::size_t offset) {
    if (const int c = f.Column(field); c >= 0) f.Text(c, PriceOfferCodeText(section, record.I32(offset)));
  };
  if (const int c = f.Column(10076); c >= 0) f.Text(c, DirectionMark(record.I32(12), ref));
  price(10048, 0);
  price(10049, 12);
  price(10053, 4);
  price(10054, 8);
  price(10171, 16);
  if (!detail) price(10172, 20);
  price(10158, 24);
  if (!detail) price(10160, 28);
  price(10159, 32);
  if (!detail) price(10161, 36);
  price(10179, 40);
  price(10180, 44);
  price(10173, 48);
  price(10186, 52);
  price(10187, 56);
  price(10188, 60);
  price(10189, 64);
  price(10190, 72);
  if (const int c = f.Column(10191); c >= 0) f.Text(c, QuoteTimeText(record.I32(76), detail));
  if (detail) {
    code(10182, "PLACE", 80);
    code(10160, "COMMERCE", 28);
    code(10161, "CONDITION1", 36);
    code(10176, "CONDITION2", 20);
  } else {
    code(10182, "CODE", 80);
  }
  price(10183, 84);
  price(10184, 88);
  price(10059, 92);
}

}  // namespace

int CZQGridTable::FillPriceOfferRow(const RowFillArgs& args) {
  if (args.stock == nullptr || args.nowData == nullptr || args.nowDataSize < kPriceOfferBytes) return 0;
  FillOffer(*this, args, false);
  return 1;
}

int CZQGridTable::FillPriceOfferDetailRow(const RowFillArgs& args) {
  if (args.stock == nullptr || args.nowData == nullptr || args.nowDataSize < kPriceOfferBytes) return 0;
  FillOffer(*this, args, true);
  return 1;
}

}  // namespace grids
