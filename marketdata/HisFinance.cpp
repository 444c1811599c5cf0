#include "marketdata/HisFinance.h"

#include <QtCore/QFile>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

#include "foundation/AsciiText.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/InstrumentKey.h"
#include "foundation/RecordSort.h"
#include "marketdata/DataFolders.h"
#include "marketdata/FinanceData.h"
#include "platform/ByteReader.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kDateOffset = 6;
constexpr std::size_t kStampOffset = 10;
constexpr std::size_t kValuesOffset = 14;
// A history of 100,000 reports is far more than any stock has.
constexpr std::int64_t kMaxHistoryBytes = 100000 * static_cast<std::int64_t>(kHisFinanceRecordBytes);

// The field codes in id order, 50000 to 50118.
constexpr std::string_view kFieldCodes[] = {
    "ZGB", "GJG", "FQRG", "FRG", "NBZGG", "LTAG", "ZPG", "HG", "BG", "YXG",
    "HBZJ", "DQTZJE", "YSZKJE", "YSZK", "YSPJ", "YSGL", "YSLX", "CHJE", "LDZC", "CQTZJE",
    "GDZCHJ", "GDZCJZ", "WXZC", "WXJQTZC", "ZZC", "DQJK", "YFZK", "LDFZ", "CQFZ", "FZHJ",
    "SSGDQY", "GDQYHJ", "GB", "ZBGJ", "YYGJ", "WFPLR", "FZHGDQYZJ", "ZYYWSR", "ZYYWSRJE", "ZYYWCB",
    "ZYYWLR", "QTYWLR", "BTSR", "YYWSR", "YYWZC", "YYFY", "GLFY", "CWFY", "YYLR", "TZSY",
    "LRZE", "SDS", "JLR", "KGFPLR", "KCFJCXSYHDJLR", "JYHDXJLR", "JYHDXJLC", "JYHDXJJE", "TZXJLR", "TZXJLC",
    "TZXJJE", "CCXJLR", "CCXJLC", "CCXJJE", "XJJDJWJZJE", "XSSPSDDXJ", "YSZKZE", "HZZB", "YSZKJEZZCZEBL", "YSZK1",
    "YSZK2", "YSZK3", "YSZK4", "QTYSZKZE", "QTYSK1", "QTYSK2", "QTYSK3", "QTYSK4", "MGSYKC", "MGTBSY",
    "MGJQSY", "MGSY", "MGJZC", "TZHMGJZC", "MGZBGJJ", "MGWFPLR", "MGXJJLL", "MGJYHDXJLL", "XSMLL", "ZYYWLRL",
    "XSJLL", "ZZCSYL", "JZCSYL", "JQJZCSYL", "YSZKZZL", "CHZZL", "GDZCZZL", "GDQYZZL", "ZZCZZL", "LDBL",
    "SDBL", "LXBZBS", "GDQYYGDZCBL", "CQFZYYYZJBL", "ZCFZBL", "GDQYBL", "GDZCBL", "ZYYWSRZZL", "YYLRZZL", "SHLRZZL",
    "JZCZZL", "LRZEZZL", "ZZCZZHANGL", "ZGDS", "LJZJ", "YLZD1", "YLZD2", "YLZD3", "RQ",
};
static_assert(std::size(kFieldCodes) == 119);

struct FieldMapState {
  std::mutex mutex;
  bool built = false;
  std::map<std::string, FinanceFieldEntry, std::less<>> entries;
};

FieldMapState& FieldMap() {
  static FieldMapState state;
  return state;
}

std::int32_t RecordI32At(HisFinanceRecordView record, std::size_t offset) {
  platform::ByteReader reader(record);
  std::int32_t value = 0;
  reader.Seek(offset);
  reader.ReadI32LE(value);
  return value;
}

float F32At(HisFinanceRecordView record, std::size_t offset) {
  platform::ByteReader reader(record);
  float value = 0;
  reader.Seek(offset);
  reader.ReadF32LE(value);
  return value;
}

RecordArrayDesc DateKeyDesc(const HisFinanceSet& set, int first, int last) {
  RecordArrayDesc desc;
  desc.base = const_cast<std::byte*>(set.block.Data());
  desc.recordSize = static_cast<std::int16_t>(kHisFinanceRecordBytes);
  desc.keyOffset = static_cast<std::int16_t>(kDateOffset);
  desc.keyType = kKeyU32Alt;
  desc.first = first;
  desc.last = last;
  return desc;
}

}  // namespace

std::string HisFinanceCode(HisFinanceRecordView record) {
  if (record.size() < kHisFinanceRecordBytes) return {};
  std::string code;
  for (std::size_t i = 0; i < 6 && record[i] != std::byte{0}; ++i) {
    code.push_back(static_cast<char>(record[i]));
  }
  return code;
}

std::int32_t HisFinanceDate(HisFinanceRecordView record) { return RecordI32At(record, kDateOffset); }
std::int32_t HisFinanceStamp(HisFinanceRecordView record) { return RecordI32At(record, kStampOffset); }

std::string GetFinanceDataPath(std::string_view code) {
  const std::string folder = GetPathByKind(path_kind::kFinancialData);
  if (code.empty()) return folder;
  const std::string name(code);
  if (datafolders::PlainFileName(name) != name) return {};
  return folder + name + ".dat";
}

int LoadHisFinanceFile(std::string_view code, HisFinanceSet& set) {
  std::string key(code.substr(0, 6));
  if (key.starts_with("003")) {
    key[0] = '6';
    key[2] = '0';
  }
  set.block.Free();
  const std::string path = GetFinanceDataPath(key);
  if (key.empty() || path.empty()) return 0;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const qint64 length = file.size();
  if (length <= 0 || length % static_cast<qint64>(kHisFinanceRecordBytes) != 0 ||
      length > kMaxHistoryBytes || !set.block.Allocate(length)) {
    return 0;
  }
  if (file.read(reinterpret_cast<char*>(set.block.Data()), length) != length) {
    set.block.Free();
    return 0;
  }
  SortHisFinanceSet(set);
  return 1;
}

bool HasFinanceHistory(const StockCode& code) {
  return code.marketType == 0 || TakesUnmarketedData(code.marketType);
}

int LoadHisFinanceFile(const StockCode& code, HisFinanceSet& set) {
  if (!HasFinanceHistory(code)) {
    set.block.Free();
    return 0;
  }
  return LoadHisFinanceFile(code.GetCodeText(), set);
}

void InitHisFinanceSet(HisFinanceSet& set) {
  set.block.Free();
  set.descriptor.reset();
}

void ReleaseHisFinanceDescriptor(HisFinanceSet& set) {
  set.descriptor.reset();
  set.block.Free();
}

void SetHisFinanceDescriptor(HisFinanceSet& set, std::int32_t first, std::int32_t last,
                             std::string_view codes) {
  if (!set.descriptor) set.descriptor.emplace();
  set.descriptor->firstDate = first;
  set.descriptor->lastDate = last;
  set.descriptor->codes = std::string(codes.substr(0, 31));
}

bool HisFinanceDescriptorMatches(const HisFinanceSet& set, std::int32_t first, std::int32_t last,
                                 std::string_view codes) {
  return set.descriptor && set.descriptor->lastDate == last && set.descriptor->codes == codes;
}

int GetHisFinanceCount(const HisFinanceSet& set) {
  return set.block.Length() / static_cast<std::int32_t>(kHisFinanceRecordBytes);
}

HisFinanceRecordView GetHisFinanceRecord(const HisFinanceSet& set, int i) {
  if (i < 0 || i >= GetHisFinanceCount(set)) return {};
  return set.block.Bytes().subspan(static_cast<std::size_t>(i) * kHisFinanceRecordBytes,
                                   kHisFinanceRecordBytes);
}

bool HisFinanceSetLacks(const HisFinanceSet& set, std::string_view code) {
  const HisFinanceRecordView first = GetHisFinanceRecord(set, 0);
  if (first.empty()) return true;
  if (!code.empty() && HisFinanceCode(first) != code.substr(0, 6)) return true;
  return HisFinanceDate(first) < 19710101;
}

void SortHisFinanceSet(HisFinanceSet& set) {
  const int count = GetHisFinanceCount(set);
  if (count < 2) return;
  const RecordArrayDesc desc = DateKeyDesc(set, 0, count - 1);
  QuickSortRecords(&desc);
}

int FindHisFinanceByDate(const HisFinanceSet& set, std::int32_t date, int from, int to,
                         HisFinanceSearch mode) {
  const int count = GetHisFinanceCount(set);
  if (count == 0) return -1;
  if (from < 0) from = 0;
  if (to < 0 || to > count) to = count;
  auto dateAt = [&](int i) { return static_cast<std::uint32_t>(HisFinanceDate(GetHisFinanceRecord(set, i))); };
  const auto target = static_cast<std::uint32_t>(date);
  switch (mode) {
    case HisFinanceSearch::kBisect: {
      int lo = from;
      int hi = to - 1;
      int result = -1;
      while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        result = mid;
        const std::uint32_t d = dateAt(mid);
        if (d == target) break;
        if (target < d) {
          if (mid > from + 1 && dateAt(mid - 1) < target) break;
          hi = mid - 1;
        } else {
          lo = mid + 1;
        }
      }
      return result;
    }
    case HisFinanceSearch::kExact: {
      if (to - 1 < from) return -1;
      const RecordArrayDesc desc = DateKeyDesc(set, from, to - 1);
      std::uint32_t key = target;
      return BinarySearchRecords(&desc, &key, true);
    }
    case HisFinanceSearch::kLinear:
      for (int i = from; i < to; ++i) {
        if (dateAt(i) == target) return i;
      }
      return -1;
  }
  return -1;
}

void GetHisFinanceRange(const HisFinanceSet& set, std::int32_t date1, std::int32_t date2,
                        int& first, int& last) {
  const int count = GetHisFinanceCount(set);
  first = 0;
  last = count;
  if (date1 != date2) {
    if (date1 > 0) first = FindHisFinanceByDate(set, date1, 0, -1, HisFinanceSearch::kBisect);
    if (date1 < date2) last = FindHisFinanceByDate(set, date2, first, -1, HisFinanceSearch::kBisect);
  } else if (date1 == -1) {
    first = count - 1;
  } else if (date1 > 0) {
    const int found = FindHisFinanceByDate(set, date1, 0, -1, HisFinanceSearch::kExact);
    first = found;
    last = found + 1;
  }
}

// The field-code map as the formula host table hands it on (null while not built); written under
// the map's lock.
namespace {
const void* g_fieldMapPointer = nullptr;
}  // namespace

void BuildFinanceFieldMap() {
  FieldMapState& state = FieldMap();
  std::lock_guard lock(state.mutex);
  if (state.built) return;
  for (std::size_t i = 0; i < std::size(kFieldCodes); ++i) {
    FinanceFieldEntry entry;
    entry.id = kFirstFinanceFieldId + static_cast<int>(i);
    entry.code = std::string(kFieldCodes[i]);
    state.entries.emplace(entry.code, entry);
  }
  state.built = true;
  g_fieldMapPointer = &state.entries;
}

bool HasFinanceFieldMap() {
  FieldMapState& state = FieldMap();
  std::lock_guard lock(state.mutex);
  return state.built;
}

void ReleaseFinanceFieldMap() {
  FieldMapState& state = FieldMap();
  std::lock_guard lock(state.mutex);
  g_fieldMapPointer = nullptr;
  state.entries.clear();
  state.built = false;
}

const void* const* FinanceFieldMapPointer() { return &g_fieldMapPointer; }

int GetFinanceFieldId(std::string_view text, FinanceFieldEntry* entry) {
  if (entry) *entry = FinanceFieldEntry{};
  const std::string_view trimmed = TrimWhiteSpace(text);
  {
    FieldMapState& state = FieldMap();
    std::lock_guard lock(state.mutex);
    if (state.built) {
      std::string upper(trimmed);
      std::transform(upper.begin(), upper.end(), upper.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      const auto it = state.entries.find(upper);
      if (it != state.entries.end()) {
        if (entry) *entry = it->second;
        return it->second.id;
      }
    }
  }
  int id = -1;
  if (!trimmed.empty() && trimmed[0] >= '0' && trimmed[0] <= '9') {
    std::int64_t n = 0;
    for (char c : trimmed) {
      if (c < '0' || c > '9') break;
      n = n * 10 + (c - '0');
      if (n > 999) break;
    }
    if (n <= 999) id = kFirstFinanceFieldId + static_cast<int>(n);
  }
  if (entry) entry->id = id;
  return id;
}

std::string_view GetFinanceFieldCode(int id) {
  const int index = id - kFirstFinanceFieldId;
  if (index < 0 || index >= static_cast<int>(std::size(kFieldCodes))) return {};
  return kFieldCodes[index];
}

double GetHisFinanceValueById(HisFinanceRecordView record, int id) {
  return GetHisFinanceValueByIndex(record, id - kFirstFinanceFieldId);
}

double GetHisFinanceValueByIndex(HisFinanceRecordView record, int index) {
  if (record.size() < kHisFinanceRecordBytes) return kNoFinanceValue;
  if (index >= 0 && index < kHisFinanceValueCount) {
    return F32At(record, kValuesOffset + 4 * static_cast<std::size_t>(index));
  }
  if (index == kHisFinanceValueCount) return HisFinanceDate(record);
  return kNoFinanceValue;
}

double GetHisFinanceValue(HisFinanceRecordView record, std::string_view text) {
  const int id = GetFinanceFieldId(text);
  return id < 0 ? kNoFinanceValue : GetHisFinanceValueById(record, id);
}

int GetReportPeriod(std::int32_t date) {
  switch (date % 1000) {
    case 331: return 1;
    case 630: return 2;
    case 930: return 3;
    default: return 0;
  }
}

}  // namespace marketdata
