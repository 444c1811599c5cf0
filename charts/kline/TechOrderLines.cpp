#include "charts/kline/TechOrderLines.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/DamagedFiles.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RunLog.h"

namespace charts {
namespace {

OrderLineEntryHook& EntryHook() {
  static OrderLineEntryHook hook;
  return hook;
}

// A damaged file goes aside as its damaged copy, so that the next order line of the instrument
// saves; the run log names it.
OrderLineFileState SetAsideDamaged(const std::filesystem::path& path) {
  const std::string name = path.string();
  if (foundation::KeepDamagedCopy(name, true)) {
    foundation::WriteRunLog("画线交易文件已损坏，已另存为 " + foundation::DamagedCopyPath(name) + "：" + name);
  } else {
    std::error_code error;
    std::filesystem::remove(path, error);
    foundation::WriteRunLog("画线交易文件已损坏，已删除：" + name);
  }
  return OrderLineFileState::Damaged;
}

}  // namespace

void InstallOrderLineEntries(OrderLineEntryHook hook) { EntryHook() = std::move(hook); }
const OrderLineEntryHook& OrderLineEntries() { return EntryHook(); }

OrderLineFileState ReadOrderLineFile(const std::string& folder, const std::string& codeText,
                                     std::vector<std::vector<std::byte>>& entries) {
  entries.clear();
  const std::string name = codeText + ".exchange";
  if (codeText.empty() || !foundation::IsPlainFileName(name)) return OrderLineFileState::Missing;
  const std::filesystem::path path = std::filesystem::path(folder) / name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return OrderLineFileState::Missing;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size % kOrderLineEntryBytes != 0 || size / kOrderLineEntryBytes > kMaxOrderLineEntries) {
    return SetAsideDamaged(path);
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    in.close();
    return SetAsideDamaged(path);
  }
  in.close();
  for (std::size_t at = 0; at < bytes.size(); at += kOrderLineEntryBytes) {
    const std::span<const std::byte> entry(bytes.data() + at, kOrderLineEntryBytes);
    if (entry[kOrderLineValidFlagAt] == std::byte{0}) continue;
    entries.emplace_back(entry.begin(), entry.end());
  }
  if (entries.empty()) {
    // Only entries the trading tools marked void: the file holds no plan any more.
    std::filesystem::remove(path, error);
    return OrderLineFileState::NoneValid;
  }
  return OrderLineFileState::Loaded;
}

}  // namespace charts
