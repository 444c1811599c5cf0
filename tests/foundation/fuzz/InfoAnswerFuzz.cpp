// The readers of information-server answers: the packet validation into the map form and every
// table's answer parse, on the input and on each of its prefixes (a short input is what a cut
// answer looks like). No read past the bytes, no unbounded allocation, and a table that took an
// answer hands out only cells inside it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/InfoPackets.h"
#include "foundation/ZiXunTables.h"

namespace {

std::vector<std::unique_ptr<foundation::CZiXunTable>> AllTables() {
  std::vector<std::unique_ptr<foundation::CZiXunTable>> tables;
  tables.push_back(std::make_unique<foundation::CZiXunOperatorTable>());
  tables.push_back(std::make_unique<foundation::CZiXunRankTable>());
  tables.push_back(std::make_unique<foundation::CZiXunServiceTable>());
  tables.push_back(std::make_unique<foundation::CZiXunOperatorLoginTable>());
  tables.push_back(std::make_unique<foundation::CZiXunDepartTable>());
  tables.push_back(std::make_unique<foundation::CZiXunApplyRankTable>());
  tables.push_back(std::make_unique<foundation::CZiXunRankServiceTable>());
  tables.push_back(std::make_unique<foundation::CZiXunUserServiceTable>());
  tables.push_back(std::make_unique<foundation::CZiXunUserInfoTable>());
  tables.push_back(std::make_unique<foundation::CZiXunOperatorServiceTable>());
  tables.push_back(std::make_unique<foundation::CZiXunSendIndexTable>());
  tables.push_back(std::make_unique<foundation::CZiXunAdviceTable>());
  tables.push_back(std::make_unique<foundation::CZiXunReservationTable>());
  tables.push_back(std::make_unique<foundation::CZiXunReservationInfoTable>());
  tables.push_back(std::make_unique<foundation::CZiXunRankByIndexTable>());
  return tables;
}

void ReadAll(std::span<const std::byte> data, std::vector<std::unique_ptr<foundation::CZiXunTable>>& tables) {
  foundation::InfoColumnMap map;
  std::string error;
  foundation::ValidatePacket(map, data, error);
  std::span<const std::byte> packet;
  // The tables take the information packet behind a frame, and also the raw bytes.
  const bool framed = foundation::UnwrapZiXunAnswer(data, packet, error) == 0;
  for (auto& table : tables) {
    for (std::span<const std::byte> input : {data, packet}) {
      if (input.data() == packet.data() && !framed) continue;
      if (table->ParseAnswer(input) != 1) continue;
      const int rows = table->GetRowCount();
      const int cols = table->GetColCount();
      if (table->HasData() && (rows <= 0 || cols <= 0)) __builtin_trap();
      for (int r = -1; r <= rows && r < 4; ++r) {
        for (int c = -1; c <= cols && c < 4; ++c) table->GetCell(r, c);
      }
      std::vector<std::string> values;
      table->GetColumnValues(0, values);
      table->GetRowValues(0, values);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::vector<std::unique_ptr<foundation::CZiXunTable>> tables = AllTables();
  const auto bytes = std::span<const std::byte>(reinterpret_cast<const std::byte*>(data), size);
  ReadAll(bytes, tables);
  // Every prefix of a small input, as an answer cut short would arrive.
  if (size <= 1024) {
    for (std::size_t n = 0; n < size; ++n) ReadAll(bytes.first(n), tables);
  }
  return 0;
}
