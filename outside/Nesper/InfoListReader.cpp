#include "outside/Nesper/InfoListReader.h"

#include <cstring>

namespace nesper {

std::size_t ListItemCount(std::span<const std::byte> list) {
  if (list.size() < kListHeadBytes) return 0;
  const auto low = static_cast<std::uint8_t>(list[kListCountAt]);
  const auto high = static_cast<std::uint8_t>(list[kListCountAt + 1]);
  const auto count = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
  if (count < 1) return 0;
  const std::size_t carried = (list.size() - kListHeadBytes) / kListItemBytes;
  return static_cast<std::size_t>(count) < carried ? static_cast<std::size_t>(count) : carried;
}

std::int32_t AppendListItems(std::span<const std::byte> list, foundation::InfoRecordTarget& target) {
  if (target.allocate == nullptr) return 0;
  const std::size_t count = ListItemCount(list);
  std::int32_t appended = 0;
  for (std::size_t n = 0; n < count; ++n) {
    void* block = target.allocate(reinterpret_cast<std::intptr_t>(&target.records), foundation::kHostBlock256);
    if (block == nullptr) break;
    std::memcpy(block, list.data() + kListHeadBytes + n * kListItemBytes, kListItemBytes);
    ++appended;
  }
  return appended;
}

}  // namespace nesper
