#include "foundation/OutDataLibrary.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "foundation/ProgramPaths.h"

namespace foundation {

bool CDataBuffer::Resize(std::int32_t n) {
  if (n <= 0) {
    Free();
    m_data = nullptr;
    m_length = 0;
    return true;
  }
  if (n == m_length && m_data != nullptr) return true;
  Free();
  m_data = nullptr;
  m_length = 0;
  if (m_allocator != nullptr) {
    m_data = static_cast<std::byte*>(m_allocator(n, kHostBytes));
    m_fromAllocator = true;
  } else {
    m_data = new (std::nothrow) std::byte[static_cast<std::size_t>(n)]();
    m_fromAllocator = false;
  }
  if (m_data == nullptr) return false;
  m_length = n;
  return true;
}

void CDataBuffer::Free() {
  if (!m_owner) return;
  if (m_data != nullptr) {
    if (!m_fromAllocator) {
      delete[] m_data;
    } else if (m_release != nullptr) {
      m_release(m_data, kHostBytes);
    }
  }
  m_data = nullptr;
  m_length = 0;
}

bool CDataBuffer::SetText(std::string_view text) {
  if (!Resize(static_cast<std::int32_t>(text.size() + 1)) || m_data == nullptr) return false;
  std::memcpy(m_data, text.data(), text.size());
  m_data[text.size()] = std::byte{0};
  return true;
}

bool CGetOutDataLibrary::Load(std::string_view fileName) {
  if (m_library.IsLoaded()) return true;
  // A link names a library by file name; only the file name counts, only in ExternDll.
  std::string name(fileName);
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (!m_library.Load(name, GetPathByKind(path_kind::kExternDll))) return false;
  m_getOutData = m_library.Bind<GetOutDataFn>("GetOutData");
  return m_getOutData != nullptr;
}

std::int32_t CGetOutDataLibrary::Call(CDataBuffer* in, void* out, std::int32_t command) {
  return m_getOutData ? m_getOutData(in, out, command) : 0;
}

CGetOutDataLibrary& GetInfoLibrary() {
  static CGetOutDataLibrary library("Nesper.dll");
  return library;
}

bool DecodeInfoAnswer(CGetOutDataLibrary& library, std::span<const std::byte> answer,
                      std::vector<InfoRecordGroup>& groups) {
  if (answer.empty() || answer.size() > static_cast<std::size_t>(INT32_MAX - 1)) return false;
  CDataBuffer input;
  if (!input.Resize(static_cast<std::int32_t>(answer.size())) || input.Data() == nullptr) return false;
  std::memcpy(input.Data(), answer.data(), answer.size());
  InfoRecordTarget target;
  target.allocate = HostAllocate;
  CDataBuffer place(false);
  place.Attach(&target, static_cast<std::int32_t>(sizeof target));
  CDataBuffer* placeAddress = &place;
  library.Call(&input, &placeAddress, kInfoDecodeCommand);
  std::vector<InfoRecord> items;
  items.reserve(target.records.size());
  for (void* block : target.records) {
    if (block == nullptr) continue;
    InfoRecord item;
    std::memcpy(item.data(), block, item.size());
    items.push_back(item);
    HostFree(block, kHostBlock256);
  }
  std::vector<InfoRecordGroup> found = GroupInfoRecordsByDate(items);
  if (found.empty()) return false;
  groups = std::move(found);
  return true;
}

bool DecodeInfoAnswer(std::span<const std::byte> answer, std::vector<InfoRecordGroup>& groups) {
  return DecodeInfoAnswer(GetInfoLibrary(), answer, groups);
}

}  // namespace foundation
