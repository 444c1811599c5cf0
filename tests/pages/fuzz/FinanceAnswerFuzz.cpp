// The finance graphics page over whatever a 0x0802 answer holds: it keeps only whole 160-byte
// records its bytes hold, never more than the count says, one a year, and its charts take them.

#include <QtWidgets/QApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "foundation/CStockRecord.h"
#include "pages/CZQGraphicFinanceView.h"
#include "tests/support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  testsupport::MakeFuzzApplication<QApplication>("finance_answer_fuzz");
  return 0;
}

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
  static pages::CZQGraphicFinanceView* page = [] {
    auto* made = new pages::CZQGraphicFinanceView;
    made->resize(400, 500);
    foundation::CStockRecord stock;
    stock.SetCode(foundation::StockCode(0x1101, "600000"));
    made->SetStock(&stock, 1);
    return made;
  }();
  page->ClearRecords();
  page->StoreFinanceRecords(answer);
  if (page->Records().size() > records.size()) std::abort();
  for (std::size_t i = 1; i < page->Records().size(); ++i) {
    if (pages::FinanceRecordDate(page->Records()[i - 1]) / 10000 >= pages::FinanceRecordDate(page->Records()[i]) / 10000) {
      std::abort();
    }
  }
  return 0;
}
