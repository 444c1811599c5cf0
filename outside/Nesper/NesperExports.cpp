// The one export of the information library: GetOutData with the decoding command turns an item
// list of the information connection into the caller's records. Other commands do nothing.

#include <cstdint>
#include <span>

#include "foundation/OutDataLibrary.h"
#include "outside/Nesper/InfoListReader.h"

extern "C" __attribute__((visibility("default"))) std::int32_t GetOutData(void* in, void* out, std::int32_t command) {
  if (command != foundation::kInfoDecodeCommand || in == nullptr || out == nullptr) return 0;
  const auto* input = static_cast<const foundation::CDataBuffer*>(in);
  foundation::CDataBuffer* place = *static_cast<foundation::CDataBuffer* const*>(out);
  if (!input->IsValid() || place == nullptr || place->Data() == nullptr ||
      place->Length() < static_cast<std::int32_t>(sizeof(foundation::InfoRecordTarget))) {
    return 0;
  }
  auto* target = reinterpret_cast<foundation::InfoRecordTarget*>(place->Data());
  return nesper::AppendListItems(
      std::span<const std::byte>(input->Data(), static_cast<std::size_t>(input->Length())), *target);
}
