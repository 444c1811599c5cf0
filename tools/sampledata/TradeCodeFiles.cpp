#include "tools/sampledata/TradeCodeFiles.h"

#include <array>
#include <bit>
#include <cstring>

#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"

namespace sampledata {
namespace {

constexpr std::size_t kRecordSize = 476;

void PutText(std::string& record, std::size_t offset, std::size_t width, const std::string& utf8) {
  const std::string gbk = platform::Utf8ToGbkField(utf8, width - 1);
  record.replace(offset, std::min(gbk.size(), width - 1), gbk.substr(0, width - 1));
}

void PutI32(std::string& record, std::size_t offset, std::int32_t value) {
  for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

void PutF64(std::string& record, std::size_t offset, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < 8; ++i) record[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::string Record(const SampleTradeCode& code) {
  std::string record(kRecordSize, '\0');
  PutText(record, 0, 40, code.code);
  PutText(record, 40, 21, code.name);
  PutText(record, 61, 87, code.code);
  PutI32(record, 148, code.multiplier);
  PutF64(record, 152, code.priceStep);
  PutI32(record, 208, code.decimals);
  PutF64(record, 296, code.marginRatio);
  PutF64(record, 312, code.marginRatio);
  PutI32(record, 464, code.decimals);
  return record;
}

}  // namespace

bool WriteTradeCodeFile(const std::vector<SampleTradeCode>& stocks, std::string* error) {
  std::vector<SampleTradeCode> codes = stocks;
  // The sample's futures with their exchanges' contract sizes and price steps.
  codes.push_back({"a2503", "豆一2503", 10, 1.0, 0, 0.12});
  codes.push_back({"m2505", "豆粕2505", 10, 1.0, 0, 0.12});
  codes.push_back({"c2505", "玉米2505", 10, 1.0, 0, 0.12});
  codes.push_back({"au2506", "黄金2506", 1000, 0.02, 2, 0.15});
  std::string bytes;
  for (const SampleTradeCode& code : codes) bytes += Record(code);
  const std::string path = foundation::GetAppDirectory() + "Exchange/JySetting/MoniCodeData.dat";
  if (!platform::WriteFileAtomically(path, std::string_view(bytes))) {
    if (error != nullptr) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace sampledata
