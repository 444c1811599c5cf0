// The row fillers of every market class over random rows: now-data of any length, trade data or
// none, any price unit, decimals, previous close and cell flags, and a mode in which every 32-bit
// field of the now-data is one of the extremes (0, -1, INT_MIN, INT_MAX, a float NaN or
// infinity). Whatever the bytes, no filler may read outside them nor compute anything undefined.
//
// Input: byte 0 the filler (by market class, then the two price-offer fillers), byte 1 the mode,
// bytes 2-3 the price unit's exponent and the decimals, bytes 4-7 the previous close, byte 8 the
// cell flags, byte 9 whether the trade data follows (24 bytes), then the now-data.

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/CStockRecord.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/framework/CZQGridTable.h"
#include "settings/CSysConfig.h"
#include "tests/support/FuzzSupport.h"

namespace {

// Every field some filler knows.
class FuzzTable : public grids::CZQGridTable {
 public:
  void SetColumnSet(std::string_view name) override {
    for (const int field : {10058, 10047}) AddFieldColumn(field);
    for (int field = 10048; field <= 10191; ++field) {
      if (field != 10058 && field != 10047 && grids::IsValidFieldId(field)) AddFieldColumn(field);
    }
    for (const int field : {10076, 10077, 10126, 10127}) AddFieldColumn(field);
    CZQGridTable::SetColumnSet(name);
  }
};

FuzzTable* Table() {
  static FuzzTable* table = [] {
    testsupport::FuzzProgramFolder("row_fillers_fuzz");
    testsupport::MakeFuzzApplication<QApplication>("row_fillers_fuzz");
    grids::InitColumnPropertyTable();
    auto* parent = new QWidget();
    parent->resize(800, 200);
    auto* made = new FuzzTable();
    made->SetAutoDelete(false);
    made->Create(QRect(0, 0, 800, 200), parent, 0);
    grids::CTableInitParam param;
    param.mask = grids::init_mask::kColumns;
    made->InitTable(&param);
    made->SetRowCount(3);
    return made;
  }();
  return table;
}

constexpr foundation::MarketType kTypes[] = {0x1101, 0x1100, 0x2101, 0x2103, 0x4101, 0x5000, 0x8100};

std::int32_t Extreme(std::uint8_t choice) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  float inf = std::numeric_limits<float>::infinity();
  std::int32_t nanBits = 0;
  std::int32_t infBits = 0;
  std::memcpy(&nanBits, &nan, 4);
  std::memcpy(&infBits, &inf, 4);
  const std::int32_t values[] = {0, -1, INT_MIN, INT_MAX, nanBits, infBits, 1, -infBits};
  return values[choice % 8];
}

}  // namespace

// The font configuration library keeps caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  FuzzTable& table = *Table();
  const int filler = data[0] % 9;
  const bool extremes = (data[1] & 1) != 0;
  std::int32_t prevClose = 0;
  std::memcpy(&prevClose, data + 4, 4);
  std::vector<std::byte> trade;
  std::size_t at = 10;
  if ((data[9] & 1) != 0 && size - at >= 24) {
    trade.assign(reinterpret_cast<const std::byte*>(data + at), reinterpret_cast<const std::byte*>(data + at + 24));
    at += 24;
  }
  std::vector<std::byte> now(reinterpret_cast<const std::byte*>(data + at), reinterpret_cast<const std::byte*>(data + size));
  if (extremes) {
    for (std::size_t i = 0; i + 4 <= now.size(); i += 4) {
      const std::int32_t v = Extreme(static_cast<std::uint8_t>(now[i]));
      std::memcpy(now.data() + i, &v, 4);
    }
    if (data[1] & 2) prevClose = Extreme(data[1] >> 2);
  }
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(kTypes[filler % 7], "600000"));
  stock.SetPreviousClose(prevClose);
  stock.SetBaseVolume(static_cast<std::int32_t>(data[2]) * 1000 - 1);
  grids::RowFillArgs args;
  args.row = 1 + data[8] % 3;  // the last row is beyond the grid
  args.stock = &stock;
  args.priceUnit = static_cast<int>(grids::IntPowerF(10, static_cast<int>(data[2] % 12) - 1));
  args.priceDecimals = static_cast<std::int16_t>(static_cast<std::int8_t>(data[3]));
  args.prevClose = prevClose;
  args.nowData = now.data();
  args.nowDataSize = now.size();
  args.tradeData = trade.empty() ? nullptr : trade.data();
  args.cellFlags = static_cast<std::uint16_t>(data[8]);
  args.hintStyle = &settings::GetSysConfig()->GetDynamicTipStyle();
  switch (filler) {
    case 7: table.FillPriceOfferRow(args); break;
    case 8: table.FillPriceOfferDetailRow(args); break;
    default: table.FillRowByMarket(args); break;
  }
  return 0;
}
