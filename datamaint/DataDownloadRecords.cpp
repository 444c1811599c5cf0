#include "datamaint/DataDownloadRecords.h"

#include <QtCore/QDate>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "foundation/MarketType.h"
#include "marketdata/LocalDataPaths.h"
#include "platform/AtomicFile.h"
#include "platform/AtomicFileBatch.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace datamaint {
namespace {

constexpr std::size_t kAnswerHeadBytes = 20;
constexpr std::size_t kMarketEntryBytes = 66;
constexpr std::size_t kMarketNameBytes = 64;
constexpr std::size_t kFileNameBytes = 256;
constexpr std::size_t kTrendHeadBytes = 170;
constexpr std::size_t kShortTrendHeadBytes = 122;
constexpr std::size_t kTrendCountOffset = 168;
constexpr std::size_t kTrendPointBytes = 20;
constexpr std::size_t kRealRecordBytes = 112;
constexpr std::size_t kTickBlockBytes = 14008;
// More than a server's answer ever holds; a stated length past it is not believed.
constexpr std::uint32_t kMaxAnswerData = 256u << 20;

void Put16(std::string& p, std::size_t at, std::uint16_t v) {
  p[at] = static_cast<char>(v & 0xFF);
  p[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& p, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint16_t Get16(std::span<const std::byte> b, std::size_t at) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(b[at]) | std::to_integer<unsigned>(b[at + 1]) << 8);
}
std::uint32_t Get32(std::span<const std::byte> b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | std::to_integer<std::uint32_t>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
void PutCode(std::string& p, std::size_t at, const foundation::StockCode& code) {
  const auto bytes = code.ToBytes();
  std::memcpy(p.data() + at, bytes.data(), bytes.size());
}
std::string WriteHead(std::uint32_t key, std::uint16_t sizeWord, std::size_t total) {
  std::string p(total, '\0');
  Put16(p, 0, kDataMaintainType);
  Put32(p, 4, key);
  Put16(p, 16, sizeWord);
  return p;
}

std::span<const std::byte> AsBytes(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }
std::string_view AsView(std::span<const std::byte> b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

std::string TodayFileName(const std::string& directory, foundation::MarketType type, const char* kind) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%hx", static_cast<unsigned short>(type));
  return directory + foundation::GetMarketGroupName(type) + "-" + kind + "." + hex;
}

std::int64_t FileSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

std::optional<std::uint32_t> PackMinuteTime(int year, int month, int day, int hour, int minute) {
  if (year <= 0 || !QDate::isValid(year, month, day) || hour < 0 || hour > 24 || minute < 0 || minute > 59) {
    return std::nullopt;
  }
  const std::uint64_t yy = year >= 2000 ? static_cast<std::uint64_t>(year % 100 + 10) : static_cast<std::uint64_t>(year % 10);
  const std::uint64_t stamp = (((yy * 100 + static_cast<std::uint64_t>(month)) * 100 + static_cast<std::uint64_t>(day)) * 100 +
                               static_cast<std::uint64_t>(hour)) * 100 + static_cast<std::uint64_t>(minute);
  // The end of a day is its stamp + 2400: that must fit too.
  if (stamp + 2400 > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<std::uint32_t>(stamp);
}

std::string BuildDataMaintainRequest(std::uint32_t key, const DataMaintainBody& body,
                                     std::span<const foundation::StockCode> codes) {
  const std::size_t n = codes.size();
  std::string p = WriteHead(key, static_cast<std::uint16_t>((34 + 8 * n) / 8 + 1), 62 + 8 * n);
  Put16(p, 20, body.operation);
  Put32(p, 22, body.dataKind);
  Put32(p, 26, body.start);
  Put32(p, 30, body.end);
  Put32(p, 34, body.password);
  p[38] = static_cast<char>(body.flags);
  Put16(p, 40, body.multiplier);
  Put32(p, 42, static_cast<std::uint32_t>(n));
  for (std::size_t i = 0; i < n; ++i) PutCode(p, kRequestHeadBytes + 8 * i, codes[i]);
  return p;
}

std::string BuildModificationRequest(std::uint32_t key, std::uint32_t password, std::uint32_t dataKind,
                                     std::uint16_t multiplier, const foundation::StockCode& code,
                                     std::span<const std::byte> bars) {
  const std::size_t whole = bars.size() / kBarBytes * kBarBytes;
  std::string p = WriteHead(key, 298, 325 + whole);
  Put16(p, 20, kOperationModify);
  Put32(p, 22, dataKind);
  Put32(p, 34, password);
  Put16(p, 40, multiplier);
  PutCode(p, kRequestHeadBytes, code);
  Put32(p, 304, static_cast<std::uint32_t>(whole));
  if (whole > 0) std::memcpy(p.data() + kModificationHeadBytes, bars.data(), whole);
  return p;
}

bool ParseDataMaintainAnswer(std::span<const std::byte> answer, DataMaintainAnswer& out) {
  if (answer.size() < kAnswerHeadBytes || Get16(answer, 0) != kDataMaintainType) return false;
  DataMaintainAnswer read;
  read.subCode = static_cast<std::int16_t>(Get16(answer, 16));
  read.multiplier = Get16(answer, 4);
  read.code = foundation::StockCode::FromBytes(answer.subspan(8).first<8>());
  switch (read.subCode) {
    case kAnswerMarketList: {
      if (answer.size() < 26) return false;
      const std::uint32_t count = Get32(answer, 22);
      if (count > (answer.size() - 26) / kMarketEntryBytes) return false;
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 26 + i * kMarketEntryBytes;
        read.markets.push_back({Get16(answer, at), platform::GbkFieldToUtf8(answer.subspan(at + 2, kMarketNameBytes))});
      }
      break;
    }
    case kAnswerBars:
    case kAnswerMergeBars: {
      if (answer.size() < 26) return false;
      read.dataKind = Get16(answer, 18);
      const std::uint32_t length = Get32(answer, 22);
      if (length > kMaxAnswerData || length > answer.size() - 26) return false;
      read.data = answer.subspan(26, length);
      break;
    }
    case kAnswerServerFile: {
      if (answer.size() < 26 + kFileNameBytes) return false;
      const std::uint32_t length = Get32(answer, 22);
      if (length > kMaxAnswerData || length > answer.size() - 26 - kFileNameBytes) return false;
      read.fileName = platform::GbkFieldToUtf8(answer.subspan(26, kFileNameBytes));
      read.data = answer.subspan(26 + kFileNameBytes, length);
      break;
    }
    default:
      break;
  }
  out = std::move(read);
  return true;
}

std::string ParseServerNotice(std::span<const std::byte> answer) {
  if (answer.size() < 20 || Get16(answer, 0) != kServerNoticeType) return {};
  const std::uint32_t length = std::min<std::uint32_t>(Get32(answer, 16), static_cast<std::uint32_t>(answer.size() - 20));
  std::string text = platform::GbkToUtf8(
      std::string_view(reinterpret_cast<const char*>(answer.data() + 20), length));
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t first = 0;
  while (first < text.size() && blank(text[first])) ++first;
  return text.substr(first);
}

std::optional<std::vector<std::byte>> MergeBars(std::span<const std::byte> stored, std::span<const std::byte> block) {
  if (stored.empty() || block.empty() || stored.size() % kBarBytes != 0 || block.size() % kBarBytes != 0) {
    return std::nullopt;
  }
  const auto date = [](std::span<const std::byte> bars, std::size_t i) { return Get32(bars, i * kBarBytes); };
  const std::size_t s = stored.size() / kBarBytes;
  const std::size_t k = block.size() / kBarBytes;
  const std::uint32_t first = date(block, 0);
  const std::uint32_t last = date(block, k - 1);
  if (last < first) return std::nullopt;
  std::vector<std::byte> out(stored.size() + block.size());
  std::byte* to = out.data();
  const auto append = [&to](std::span<const std::byte> bytes) {
    std::memcpy(to, bytes.data(), bytes.size());
    to += bytes.size();
  };
  if (last < date(stored, 0)) {
    append(block);
    append(stored);
  } else if (date(stored, s - 1) < first) {
    append(stored);
    append(block);
  } else {
    // Stored records before the block's first date stay where they are, those within its range
    // go, and the block takes the place of the first record from its first date on. Runs of
    // records that stay are copied whole.
    bool written = false;
    std::size_t run = 0;  // the first record of the run that stays
    for (std::size_t i = 0; i < s; ++i) {
      const std::uint32_t d = date(stored, i);
      if (d < first || (written && d > last)) continue;
      append(stored.subspan(run * kBarBytes, (i - run) * kBarBytes));
      if (!written) append(block);
      written = true;
      run = d <= last ? i + 1 : i;
    }
    append(stored.subspan(run * kBarBytes));
    if (!written) append(block);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

std::string DownloadFilePath(const DataMaintainAnswer& answer, bool withMultiplier, const std::string& afterCloseDirectory) {
  const std::int16_t units = static_cast<std::int16_t>(answer.multiplier);
  std::uint16_t kind = 0;
  switch (answer.dataKind) {
    case kKindMinute: kind = marketdata::kKindMinuteBars; break;
    case kKindFiveMinute: kind = marketdata::kKindFiveMinuteBars; break;
    case kKindDay: kind = marketdata::kKindDayBars; break;
    case kKindHistoryTrend: kind = marketdata::kKindHistoryTrend; break;
    default: return {};
  }
  std::string prefix;
  if (!afterCloseDirectory.empty()) {
    prefix = afterCloseDirectory + (afterCloseDirectory.back() == '/' ? "" : "/") +
             foundation::GetMarketGroupName(answer.code.marketType) + "/";
  }
  return marketdata::GetDataFilePath(&answer.code, kind, prefix.empty() ? 0 : 2, prefix,
                                     withMultiplier && units != 0 ? &units : nullptr);
}

void SwapRecordWords(std::span<std::byte> record) {
  for (std::size_t word = 0; word < 8 && (word + 1) * 4 <= record.size(); ++word) {
    std::reverse(record.begin() + static_cast<std::ptrdiff_t>(word * 4),
                 record.begin() + static_cast<std::ptrdiff_t>(word * 4 + 4));
  }
}

std::optional<std::string> ShortenHistoryTrend(std::span<const std::byte> data) {
  std::string out;
  std::size_t at = 0;
  while (at < data.size()) {
    if (data.size() - at < kTrendHeadBytes) return std::nullopt;
    const std::size_t points = Get16(data, at + kTrendCountOffset);
    const std::size_t body = points * kTrendPointBytes;
    if (body > data.size() - at - kTrendHeadBytes) return std::nullopt;
    out.append(reinterpret_cast<const char*>(data.data() + at), kShortTrendHeadBytes);
    out.append(reinterpret_cast<const char*>(data.data() + at + kTrendHeadBytes), body);
    at += kTrendHeadBytes + body;
  }
  return out;
}

bool CDownloadStore::Save(const DataMaintainAnswer& answer, const StoreOptions& options, std::string& path,
                          std::string* failure) {
  const auto fail = [failure](const char* why) {
    if (failure != nullptr) *failure = why;
    return false;
  };
  if (answer.data.empty()) return fail(kStoreFailEmpty);
  if (answer.dataKind != kKindFiveMinute && answer.dataKind != kKindDay && answer.dataKind != kKindMinute &&
      answer.dataKind != kKindHistoryTrend) {
    return fail(kStoreFailKind);
  }
  const std::string target = DownloadFilePath(answer, true, options.afterCloseDirectory);
  if (target.empty()) return fail(kStoreFailKind);
  bool staged = false;
  if (answer.dataKind == kKindHistoryTrend) {
    if (options.largeHistoryRecords) {
      staged = m_batch.Stage(target, AsView(answer.data));
    } else {
      std::optional<std::string> shortened = ShortenHistoryTrend(answer.data);
      if (!shortened) return fail(kStoreFailBroken);
      staged = m_batch.Stage(target, *shortened);
    }
  } else {
    if (answer.data.size() % kBarBytes != 0) return fail(kStoreFailBroken);
    if (options.otherPlatform) {
      std::string bars(AsView(answer.data));
      for (std::size_t i = 0; i < bars.size(); i += kBarBytes) {
        SwapRecordWords(std::as_writable_bytes(std::span(bars.data() + i, kBarBytes)));
      }
      staged = m_batch.Stage(target, bars);
    } else {
      return StageMerged(target, answer.data, path, failure);
    }
  }
  if (!staged) return fail(kStoreFailWrite);
  path = target;
  return true;
}

bool CDownloadStore::Merge(const DataMaintainAnswer& answer, std::string& path, std::string* failure,
                           const StoreOptions& options) {
  const auto fail = [failure](const char* why) {
    if (failure != nullptr) *failure = why;
    return false;
  };
  if (answer.data.empty()) return fail(kStoreFailEmpty);
  if (answer.data.size() % kBarBytes != 0) return fail(kStoreFailBroken);
  if (answer.dataKind != kKindFiveMinute && answer.dataKind != kKindDay && answer.dataKind != kKindMinute) {
    return fail(kStoreFailKind);
  }
  const std::string target = DownloadFilePath(answer, false, options.afterCloseDirectory);
  if (target.empty()) return fail(kStoreFailKind);
  return StageMerged(target, answer.data, path, failure);
}

bool CDownloadStore::StageMerged(const std::string& target, std::span<const std::byte> block, std::string& path,
                                 std::string* failure) {
  const auto fail = [failure](const char* why) {
    if (failure != nullptr) *failure = why;
    return false;
  };
  // The stored bars are those of an earlier answer of this download while it is not yet in place.
  std::string stored;
  const bool read = m_batch.IsStaged(target) ? m_batch.ReadStaged(target, stored)
                                             : platform::ReadWholeFile(target, stored) == platform::FileReadResult::kOk;
  if (read && !stored.empty() && stored.size() % kBarBytes == 0) {
    const auto merged = MergeBars(AsBytes(stored), block);
    // A block that cannot merge (it ends before it starts) leaves the file as it was, and the
    // answer counts as not stored.
    if (!merged) return fail(kStoreFailMerge);
    // Bars that are all stored already (a download of what the store holds) write nothing.
    if (merged->size() != stored.size() || std::memcmp(merged->data(), stored.data(), stored.size()) != 0) {
      if (!m_batch.Stage(target, AsView(*merged))) return fail(kStoreFailWrite);
    }
    path = target;
    return true;
  }
  if (!m_batch.Stage(target, AsView(block))) return fail(kStoreFailWrite);
  path = target;
  return true;
}

bool CDownloadStore::Flush() { return m_batch.Commit(); }

bool CDownloadStore::Pending() const { return !m_batch.Empty(); }

bool SaveDownload(const DataMaintainAnswer& answer, const StoreOptions& options, std::string& path) {
  CDownloadStore store;
  std::string target;
  if (!store.Save(answer, options, target) || !store.Flush()) return false;
  path = std::move(target);
  return true;
}

bool MergeDownload(const DataMaintainAnswer& answer, std::string& path) {
  CDownloadStore store;
  std::string target;
  if (!store.Merge(answer, target) || !store.Flush()) return false;
  path = std::move(target);
  return true;
}

bool SaveServerFile(const DataMaintainAnswer& answer, const std::string& directory, std::string& path) {
  if (answer.data.empty() || directory.empty()) return false;
  std::string name = answer.fileName;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (name.empty() || name == "." || name == "..") return false;
  const std::string target = directory + (directory.back() == '/' ? "" : "/") + name;
  if (!platform::WriteFileAtomically(target, answer.data)) return false;
  path = target;
  return true;
}

TodayFileCheck CheckTodayFiles(const std::string& directory, foundation::MarketType type, bool withTicks) {
  TodayFileCheck check;
  const auto name = [&](const char* kind) { return TodayFileName(directory, type, kind); };
  check.tickPath = name("tick");
  for (const char* kind : {"real", "tick", "bourseinfo", "trend", "stockinfo", "initinfo", "other"}) {
    if (std::strcmp(kind, "tick") == 0 && !withTicks) continue;
    if (!platform::IsRegularFile(name(kind))) return check;
  }
  for (const char* kind : {"real", "tick", "trend", "stockinfo", "bourseinfo", "initinfo", "other", "cdp", "broker",
                           "OrderQueue", "QueueCalc", "QueueToday"}) {
    check.names.push_back(std::filesystem::path(name(kind)).filename().string());
  }
  const std::int64_t trend = FileSize(name("trend"));
  check.realSize = FileSize(name("real"));
  const std::int64_t stockinfo = FileSize(name("stockinfo"));
  const std::int64_t initinfo = FileSize(name("initinfo"));
  const std::int64_t other = FileSize(name("other"));
  check.complete = check.realSize > 0 && check.realSize % 112 == 0 && trend > 0 && stockinfo > 0 &&
                   stockinfo % 1424 == 0 && initinfo > 0 && initinfo % 32 == 0 && other > 0 && other % 24 == 0;
  return check;
}

bool CreateEmptyTickFile(std::int64_t realSize, const std::string& tickPath) {
  if (realSize <= 0 || realSize % static_cast<std::int64_t>(kRealRecordBytes) != 0) return false;
  const std::size_t blocks = static_cast<std::size_t>(realSize) / kRealRecordBytes;
  return platform::WriteFileAtomically(tickPath, std::string(blocks * kTickBlockBytes, '\0'));
}

bool CopyTodayFiles(const std::string& downloadDirectory, const std::string& todayDirectory,
                    foundation::MarketType type, bool withTicks, std::string& message) {
  const TodayFileCheck check = CheckTodayFiles(downloadDirectory, type, withTicks);
  if (!check.complete) {
    message = "[" + foundation::GetMarketGroupName(type) + "] 文件下载不完整，需要重新下载...";
    return false;
  }
  if (!withTicks) CreateEmptyTickFile(check.realSize, check.tickPath);
  if (check.names.empty()) {
    message = "没有下载完成";
    return false;
  }
  // Every file that is there must arrive; the optional ones that were never sent do not count.
  std::vector<std::string> copied;
  bool allCopied = true;
  for (const std::string& name : check.names) {
    const std::string from = downloadDirectory + name;
    if (!platform::IsRegularFile(from)) continue;
    std::error_code error;
    std::filesystem::copy_file(from, todayDirectory + name, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      allCopied = false;
    } else {
      copied.push_back(from);
    }
  }
  if (!allCopied) {
    message = "文件复制错误，请手工复制！";
    return false;
  }
  for (const std::string& from : copied) {
    std::error_code error;
    std::filesystem::remove(from, error);
  }
  message = "复制文件...";
  return true;
}

}  // namespace datamaint
