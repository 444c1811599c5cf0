#include "marketdata/CDadFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <limits>

#include "foundation/MarketType.h"
#include "foundation/PackedDate.h"
#include "platform/ByteReader.h"

namespace marketdata {

namespace {

constexpr std::int64_t kCacheBytes = 64 * 1024;

bool EndsWithNoCase(const std::string& text, const char* tail) {
  const std::string end(tail);
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

std::int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::uint32_t TruncateToUInt32(double value) {
  if (std::isnan(value) || value <= 0.0) return 0;
  if (value >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(value);
}

CDadFileReader::CDadFileReader() = default;
CDadFileReader::~CDadFileReader() { Close(); }

std::string CDadFileReader::CodeKey(const foundation::StockCode& code) {
  std::string text = code.GetCodeText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Shanghai and Shenzhen share code texts (000001 is an index in one and a share in the other),
  // so the market group is part of the key.
  return std::to_string(foundation::GetMarketGroup(code.marketType)) + ":" + text;
}

void CDadFileReader::Close() {
  m_file.reset();
  m_length = 0;
  m_cache.clear();
  m_cacheStart = 0;
}

bool CDadFileReader::Open(const std::string& path, const std::atomic<int>* keepRunning) {
  Close();
  m_complete = true;
  if (path.empty()) {
    m_index.clear();
    return true;
  }
  m_index.clear();
  const QString name = QString::fromStdString(path);
  if (!QFileInfo(name).isFile() || !EndsWithNoCase(path, Extension())) return false;
  auto file = std::make_unique<QFile>(name);
  if (!file->open(QIODevice::ReadOnly)) return false;
  m_file = std::move(file);
  m_length = m_file->size();
  if (!AcceptFile()) {
    Close();
    return false;
  }
  BuildIndex(keepRunning, QFileInfo(name).fileName().toStdString());
  return true;
}

bool CDadFileReader::AcceptFile() {
  m_headSize = 32;
  m_recordSize = 32;
  return true;
}

bool CDadFileReader::ReadAt(std::int64_t offset, std::span<std::byte> out) {
  const auto n = static_cast<std::int64_t>(out.size());
  if (!m_file || offset < 0 || n > m_length || offset > m_length - n) return false;
  if (n > kCacheBytes) {
    return m_file->seek(offset) && m_file->read(reinterpret_cast<char*>(out.data()), n) == n;
  }
  const std::int64_t cacheEnd = m_cacheStart + static_cast<std::int64_t>(m_cache.size());
  if (offset < m_cacheStart || offset + n > cacheEnd) {
    const std::int64_t take = std::min(kCacheBytes, m_length - offset);
    m_cache.assign(static_cast<std::size_t>(take), std::byte{0});
    if (!m_file->seek(offset) || m_file->read(reinterpret_cast<char*>(m_cache.data()), take) != take) {
      m_cache.clear();
      return false;
    }
    m_cacheStart = offset;
  }
  std::copy_n(m_cache.begin() + (offset - m_cacheStart), n, out.begin());
  return true;
}

bool CDadFileReader::ReadWordAt(std::int64_t offset, std::int32_t& out) {
  std::byte bytes[4];
  if (!ReadAt(offset, bytes)) return false;
  platform::ByteReader reader(std::span<const std::byte>(bytes, 4));
  return reader.ReadI32LE(out);
}

void CDadFileReader::BuildIndex(const std::atomic<int>* keepRunning, const std::string& name) {
  std::int64_t position = -1;
  std::int32_t word = 0;
  for (std::int64_t at = 0; at + 4 <= m_length; at += 4) {
    if (ReadWordAt(at, word) && word == kBlockMarker) {
      position = at;
      break;
    }
  }
  if (position < 0) {  // no block at all: an empty index
    m_complete = IsCompleteWithoutBlocks();
    return;
  }
  DataTaskProgress progress;
  progress.kind = 5;
  progress.mode = 2;
  progress.total = static_cast<std::int32_t>(std::min<std::int64_t>(m_length, 0x7FFFFFFF));
  progress.text = name;
  if (m_progress) m_progress(progress);
  progress.text.clear();
  while (position < m_length) {
    if (keepRunning && keepRunning->load() == 0) {
      m_complete = false;
      return;
    }
    const std::int64_t offset = position;
    const std::int64_t length = NextBlock(position);
    foundation::StockCode code;
    std::int32_t next = 0;
    const std::int64_t end = offset + m_headSize + length;
    if (length < 0 || !ReadBlockCode(offset, code) ||
        (end != m_length && (!ReadWordAt(end, next) || next != kBlockMarker))) {
      position = offset;
      break;
    }
    progress.done = static_cast<std::int32_t>(std::min<std::int64_t>(position, 0x7FFFFFFF));
    if (m_progress) m_progress(progress);
    m_index[CodeKey(code)] = BlockIndexEntry{offset, length};
  }
  m_complete = IsEndOfData(position);
}

bool CDadFileReader::IsEndOfData(std::int64_t position) { return position == m_length; }

std::int64_t CDadFileReader::NextBlock(std::int64_t& position) {
  std::int32_t word = 0;
  if (position + m_headSize > m_length || !ReadWordAt(position, word) || word != kBlockMarker) return -1;
  std::int64_t at = position + m_headSize;
  while (at + m_recordSize <= m_length && ReadWordAt(at, word) && word != kBlockMarker) at += m_recordSize;
  const std::int64_t length = at - position - m_headSize;
  position = at;
  return length;
}

bool CDadFileReader::ReadBlockCode(std::int64_t offset, foundation::StockCode& out) {
  std::byte raw[8];
  if (!ReadAt(offset + 4, raw)) return false;
  std::string text(reinterpret_cast<const char*>(raw), 8);
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() < 2) return false;
  std::string prefix = text.substr(0, 2);
  for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string rest = text.substr(2);
  foundation::StockCode code;
  if (prefix == "SH") {
    code.marketType = 0x1100;
  } else if (prefix == "SZ") {
    code.marketType = 0x1200;
    if (rest.size() < 6) rest = "00" + rest;
  } else {
    return false;
  }
  code.code.fill('\0');
  std::copy_n(rest.begin(), std::min<std::size_t>(rest.size(), 6), code.code.begin());
  out = code;
  return true;
}

const CDadFileReader::BlockIndexEntry* CDadFileReader::FindEntry(const foundation::StockCode& code) const {
  const auto it = m_index.find(CodeKey(code));
  return it == m_index.end() ? nullptr : &it->second;
}

bool CDadFileReader::GetBlock(const foundation::StockCode& code, std::vector<std::byte>& out) {
  out.clear();
  const BlockIndexEntry* entry = FindEntry(code);
  if (!entry || entry->length <= 0) return false;
  std::vector<std::byte> bytes(static_cast<std::size_t>(entry->length));
  if (!ReadAt(entry->offset + m_headSize, bytes)) return false;
  out = std::move(bytes);
  return true;
}

bool CDadFileReader::ReadBars(const foundation::StockCode& code, int priceUnit, std::vector<DayRecord>& out) {
  out.clear();
  std::vector<std::byte> block;
  if (!GetBlock(code, block)) return false;
  const double unit = priceUnit <= 0 ? 1.0 : priceUnit;
  const bool integerAmount = foundation::IsIndexOrOtherStock(code.marketType);
  const std::size_t count = block.size() / static_cast<std::size_t>(m_recordSize);
  platform::ByteReader reader{std::span<const std::byte>(block)};
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    reader.Seek(i * static_cast<std::size_t>(m_recordSize));
    std::uint32_t seconds = 0;
    float open = 0, high = 0, low = 0, close = 0, volume = 0, amount = 0;
    std::int32_t amountWord = 0;
    reader.ReadU32LE(seconds);
    reader.ReadF32LE(open);
    reader.ReadF32LE(high);
    reader.ReadF32LE(low);
    reader.ReadF32LE(close);
    reader.ReadF32LE(volume);
    reader.ReadI32LE(amountWord);
    std::memcpy(&amount, &amountWord, sizeof amount);
    if (!reader.Ok()) break;
    DayRecord bar;
    bar.date = static_cast<std::uint32_t>(foundation::CTimeToDate(seconds));
    bar.open = TruncateToInt32(unit * open);
    bar.high = TruncateToInt32(unit * high);
    bar.low = TruncateToInt32(unit * low);
    bar.close = TruncateToInt32(unit * close);
    bar.amount = integerAmount ? amountWord : TruncateToInt32(amount);
    bar.volume = TruncateToUInt32(volume);
    out.push_back(bar);
  }
  return !out.empty();
}

bool CDadFileReader::GetTransferRecords(const foundation::StockCode& code, std::vector<std::byte>& out) {
  out.clear();
  std::vector<std::byte> block;
  if (!GetBlock(code, block)) return false;
  const std::size_t count = block.size() / static_cast<std::size_t>(m_recordSize);
  out.assign(count * 30, std::byte{0});
  for (std::size_t i = 0; i < count; ++i) {
    const std::byte* record = block.data() + i * static_cast<std::size_t>(m_recordSize);
    platform::ByteReader reader(std::span<const std::byte>(record, 4));
    std::uint32_t seconds = 0;
    reader.ReadU32LE(seconds);
    const auto date = static_cast<std::uint32_t>(foundation::CTimeToDate(seconds));
    std::byte* target = out.data() + i * 30;
    for (int k = 0; k < 4; ++k) target[k] = static_cast<std::byte>((date >> (8 * k)) & 0xFF);
    std::copy_n(record + 4, 24, target + 4);
  }
  return true;
}

}  // namespace marketdata
