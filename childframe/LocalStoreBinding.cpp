#include "childframe/LocalStoreBinding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "childframe/RequestSender.h"
#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "platform/ByteWriter.h"

namespace childframe {

int CLocalStoreBinding::Open(platform::WindowHandle owner) {
  if (m_handle != 0) return 1;
  CommParams params;
  params.siteName = "行情站点信息";
  constexpr std::string_view kTransports = "Socket/Http/Https";
  std::memcpy(params.unused128.data(), kTransports.data(), std::min(kTransports.size(), params.unused128.size()));
  params.ownerWindow = owner;
  std::int32_t handle = 0;
  params.handleSlot = &handle;
  if (m_library.Open(&params) == 0 || handle == 0) return 0;
  m_handle = handle;
  SetLocalProviderHandle(m_handle);
  InstallLocalAnswerStore([this](std::span<const std::byte> answer, std::uint32_t marketDate) {
    marketdata::LocalSendBlock block;
    block.command = foundation::ToWord(foundation::PacketType::LocalStore);
    block.tradingDate = marketDate;
    block.length = static_cast<std::uint32_t>(answer.size());
    block.data = answer.data();
    block.value = static_cast<std::uint32_t>(answer.size());
    return Request(block);
  });
  return 1;
}

void CLocalStoreBinding::Close() {
  if (m_handle == 0) return;
  InstallLocalAnswerStore({});
  if (GetLocalProviderHandle() == m_handle) SetLocalProviderHandle(0);
  m_library.Close(m_handle);
  m_handle = 0;
}

int CLocalStoreBinding::Request(const marketdata::LocalSendBlock& block) {
  if (m_handle == 0) return 0;
  return m_library.Send(m_handle, &block, 4);
}

bool CLocalStoreBinding::AnswerIndexOverview() {
  marketdata::CLocalDataProvider* provider = m_handle != 0 ? m_library.Provider(m_handle) : nullptr;
  if (provider == nullptr) return false;
  std::array<std::byte, foundation::kRequestHeadBytes> request{};
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.WriteU16LE(0x0101);
  return provider->AnswerIndexOverview(request);
}

CLocalStoreBinding& GetLocalStoreBinding() {
  // Never destroyed: the library's own state may be gone at exit; the run's end closes the handle.
  static CLocalStoreBinding* binding = new CLocalStoreBinding;
  return *binding;
}

}  // namespace childframe
