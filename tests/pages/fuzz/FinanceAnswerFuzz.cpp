// The reading of a 0x0802 answer over whatever it holds: only whole 160-byte records its bytes
// hold, never more than its count says, and of them the latest report of each year, in year order.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "pages/CZQGraphicFinanceView.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::byte> answer(reinterpret_cast<const std::byte*>(data), size);
  const auto records = pages::FinanceAnswerRecords(answer);
  std::int16_t count = 0;
  if (size >= 18) std::memcpy(&count, data + 16, 2);
  const std::size_t held = size < pages::kFinanceAnswerRecordsAt ? 0 : (size - pages::kFinanceAnswerRecordsAt) / 160;
  if (records.size() > held || (count <= 0 && !records.empty()) ||
      (count > 0 && records.size() > static_cast<std::size_t>(count))) {
    std::abort();
  }
  std::vector<pages::FinanceRecord> copies;
  for (const std::span<const std::byte> record : records) {
    if (record.size() != 160 || record.data() < answer.data() || record.data() + 160 > answer.data() + size) std::abort();
    pages::FinanceRecord copy{};
    std::memcpy(copy.data(), record.data(), 160);
    copies.push_back(copy);
  }
  const std::vector<pages::FinanceRecord> kept = pages::KeepLatestReportOfEachYear(copies);
  if (kept.size() > copies.size() || (!copies.empty() && kept.empty())) std::abort();
  for (std::size_t i = 1; i < kept.size(); ++i) {
    if (pages::FinanceRecordDate(kept[i - 1]) / 10000 >= pages::FinanceRecordDate(kept[i]) / 10000) std::abort();
  }
  return 0;
}
