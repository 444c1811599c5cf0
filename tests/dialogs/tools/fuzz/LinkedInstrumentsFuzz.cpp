// The files and answers of the linked-instrument windows may hold anything: the column file
// ("UniteAnalyseColName.def"), the pair files ("HACompare.txt", "UniteAnalyseStock.ini") and the
// 0x0201 and 0x0A02 answers must be read without a read past their bytes, an overflow or a crash.
// The first byte chooses the reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/tools/DlgUniteAnalysis.h"
#include "dialogs/tools/Stock2HKDlg.h"
#include "foundation/CStockRecord.h"
#include "platform/ProfileDocument.h"

namespace {

const foundation::CStockRecord* Known(std::string_view text) {
  static std::vector<foundation::CStockRecord> records = [] {
    std::vector<foundation::CStockRecord> made(2);
    made[0].SetCode(foundation::StockCode(0x1101, "600000"));
    made[1].SetCode(foundation::StockCode(0x2101, "00011"));
    return made;
  }();
  if (text == "600000") return &records[0];
  if (text == "00011") return &records[1];
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // A copy of exactly the input's length, so that a read past it is caught.
  const std::vector<std::byte> bytes(reinterpret_cast<const std::byte*>(data) + 1,
                                     reinterpret_cast<const std::byte*>(data) + size);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      std::vector<dialogs::UniteColumn> columns;
      if (dialogs::ReadUniteColumns(bytes, columns) && columns.size() > bytes.size()) __builtin_trap();
      break;
    }
    case 1: {
      const std::vector<dialogs::HAPair> pairs = dialogs::ReadHAComparePairs(text, &Known);
      if (pairs.size() > dialogs::kMaxHAPairs) __builtin_trap();
      dialogs::HAPriceBook book(pairs);
      const auto request = dialogs::BuildHARequest(1, 2, book.Pairs(), true);
      if (request.size() != 28 + 8 * pairs.size()) __builtin_trap();
      break;
    }
    case 2: {
      const std::vector<dialogs::HAPriceUpdate> updates = dialogs::ReadHAPrices(bytes);
      if (updates.size() > bytes.size() / 8) __builtin_trap();
      dialogs::HAPriceBook book(dialogs::ReadHAComparePairs("600000,00011", &Known));
      for (const std::size_t n : book.Apply(updates)) {
        const dialogs::HAPair& pair = book.Pairs()[n];
        (void)dialogs::HADifferenceText(pair);
        (void)dialogs::HADifferencePercentText(pair);
      }
      break;
    }
    default: {
      const platform::ProfileDocument document{text};
      const auto pairs = dialogs::ReadUnitePairs(
          [&document](const std::string& section, const char* key) { return document.Find(section, key).value_or(""); },
          [](const foundation::StockCode& code) -> const foundation::CStockRecord* {
            static foundation::CStockRecord record;
            record.SetCode(code);
            return &record;
          });
      (void)dialogs::BuildUniteRequest(3, pairs);
      break;
    }
  }
  return 0;
}
