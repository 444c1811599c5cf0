#include "views/ViewTypes.h"

#include <algorithm>
#include <cstring>

#include "marketdata/StockLookup.h"
#include "platform/Archive.h"

namespace views {

bool SerializeCodeRecord(platform::Archive& archive, settings::CodeRecord& record) {
  if (archive.IsStoring()) {
    bool ok = archive.WriteLong(record.kind) && archive.WriteLong(record.flags) &&
              archive.WriteWord(record.code.marketType) && archive.WriteString(record.code.GetCodeText());
    for (char byte : record.name) ok = ok && archive.WriteByte(static_cast<std::uint8_t>(byte));
    for (std::uint16_t word : record.marketList) ok = ok && archive.WriteWord(word);
    return ok;
  }
  settings::CodeRecord read = record;
  std::uint16_t type = 0;
  std::string code;
  if (!archive.ReadLong(read.kind) || !archive.ReadLong(read.flags) || !archive.ReadWord(type) ||
      !archive.ReadString(code)) {
    return false;
  }
  read.code.marketType = type;
  read.code.code.fill(0);
  std::copy_n(code.begin(), std::min(code.size(), foundation::StockCode::kCodeLength), read.code.code.begin());
  for (char& byte : read.name) {
    std::uint8_t value = 0;
    if (!archive.ReadByte(value)) return false;
    byte = static_cast<char>(value);
  }
  if (archive.LoadVersion() > 0) {
    for (std::uint16_t& word : read.marketList) {
      if (!archive.ReadWord(word)) return false;
    }
  }
  record = read;
  return true;
}

bool IsSameRecord(const settings::CodeRecord& a, const settings::CodeRecord& b) {
  return a.kind == b.kind && a.flags == b.flags && a.code == b.code && a.name == b.name &&
         a.marketList == b.marketList;
}

bool IsSameStockCode(const settings::CodeRecord* a, const settings::CodeRecord* b) {
  if (a == nullptr || b == nullptr) return false;
  return a->code.marketType == b->code.marketType && a->code.GetCodeText() == b->code.GetCodeText();
}

int GetIndexPageKind(const foundation::CStockRecord& stock) {
  return marketdata::GetIndexKind(stock.Code());
}

int PageModeOfKind(int kind) {
  switch (kind) {
    // 40, the intraday page of an index that is not one of the built-in ones, shows the same
    // index trend cut as 16 and the others (ChangeCode): its page is a chart page with a side pane.
    case 16: case 17: case 19: case 20: case 25: case 26: case 28: case 29: case 40: return 6;
    case 18: case 27: return 9;
    case 21: case 22: case 23: case 30: case 31: case 32: return 7;
    case kKindIndexKLine: return 5;
    case 96: case 113: case 115: return 3;
    case kKindKLine: return 4;
    case 114: return 15;
    case 116: return 17;
    default: return 0;
  }
}

// The cycle of every period, 180 minutes (10) between 60 minutes and the day.
int NextPeriodOf(int period) {
  switch (period) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: return period + 1;
    case 5: return 10;
    case 9: return 1;
    default: return 6;
  }
}

int PreviousPeriodOf(int period) {
  switch (period) {
    case 1: return 9;
    case 6: return 10;
    case 10: return 5;
    case 2: case 3: case 4: case 5: case 8: case 9: return period - 1;
    default: return 6;
  }
}

}  // namespace views
