// Changing sectors: the one writer of member files and definition keys, the favourites toggle,
// removing, renaming and combining sectors. A member file is always replaced whole (temporary
// file and rename), and every byte of it that an operation does not mean to change is kept.

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "foundation/AsciiText.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "settings/BlockStore.h"
#include "settings/BlockStoreInternal.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

using foundation::CStockRecord;
using foundation::StockCode;

constexpr std::size_t kOperationTagBytes = 4;
// The selection kind of the page records that a sector change applies to.
constexpr int kSectorSelectionKind = 5;

// Appends the records to the member file at `path`, dropping those it holds already. The records
// written are those of `list`, in order; the size of the list, or 0 when the file is of another
// form or cannot be read or written.
int AppendMembers(const std::string& path, std::span<const CStockRecord* const> list) {
  std::string bytes;
  if (platform::IsRegularFile(path) && !blockstore::ReadMemberFile(path, bytes)) return 0;
  const bool fresh = bytes.size() <= 2;
  std::vector<StockCode> codes;
  if (!fresh) {
    // Forms other than 888 are never appended to.
    if (!blockstore::ParseCodes(bytes, codes)) return 0;
    // Bytes short of a whole entry would shift every code appended after them.
    bytes.resize(kOperationTagBytes + codes.size() * StockCode::kSize);
  } else {
    // Nothing of one or two bytes can be a member: the file starts anew with its tag.
    bytes = blockstore::WriteCodes({});
  }
  blockstore::MemberIndex members(codes);
  platform::ByteWriter writer;
  for (const CStockRecord* record : list) {
    if (record == nullptr || record->Code().IsNull() || members.Contains(record->Code())) continue;
    foundation::WriteStockCode(writer, record->Code());
    members.Add(record->Code());
  }
  if (writer.Size() == 0 && !fresh) return static_cast<int>(list.size());
  bytes += writer.ToString();
  if (!platform::WriteFileAtomically(path, bytes)) return 0;
  return static_cast<int>(list.size());
}

}  // namespace

int CSysConfig::UpdateBlock(std::string_view name, BlockOperation operation, std::span<const CStockRecord* const> records,
                            std::string_view category, bool systemFile) {
  const std::string trimmed(foundation::TrimWhiteSpace(name));
  const std::string path = GetBlockFilePath(trimmed);
  if (path.empty()) return 0;
  blockstore::NotifyBlockChange();
  const std::string definitions = systemFile ? GetBlockDefPath() : GetUserBlockDefPath();
  switch (operation) {
    case BlockOperation::kRemoveFromCategory:
      EditIniEntry(&trimmed, category, &definitions, static_cast<std::int8_t>(IniEdit::kDelete));
      return 0;
    case BlockOperation::kFileUnderCategory:
      if (!category.empty()) EditIniEntry(&trimmed, category, &definitions, static_cast<std::int8_t>(IniEdit::kAddEmpty));
      return 0;
    case BlockOperation::kDelete: {
      std::error_code error;
      std::filesystem::remove(path, error);
      const std::string user = GetUserBlockDefPath();
      EditIniEntry(&trimmed, {}, &user, static_cast<std::int8_t>(IniEdit::kDeleteEverywhere));
      return 1;
    }
    case BlockOperation::kClear:
      if (!category.empty()) EditIniEntry(&trimmed, category, &definitions, static_cast<std::int8_t>(IniEdit::kAddEmpty));
      return platform::WriteFileAtomically(path, std::string_view()) ? 1 : 0;
    case BlockOperation::kReplaceList: {
      // One write: the sector holds its old members or the new ones, never none of either.
      std::vector<StockCode> codes;
      blockstore::MemberIndex members;
      for (const CStockRecord* record : records) {
        if (record == nullptr || record->Code().IsNull() || members.Contains(record->Code())) continue;
        codes.push_back(record->Code());
        members.Add(record->Code());
      }
      return platform::WriteFileAtomically(path, blockstore::WriteCodes(codes)) ? static_cast<int>(records.size()) : 0;
    }
    case BlockOperation::kAdd:
    case BlockOperation::kAddList:
      break;
  }
  if (operation == BlockOperation::kAdd && records.empty()) {
    CMainHost* host = GetMainHost(nullptr);
    HostPageObject* page = host != nullptr ? host->CurrentObject() : nullptr;
    if (page == nullptr) return 0;
    std::vector<CStockRecord*> selection;
    page->CollectStocks(kSectorSelectionKind, selection);
    const std::vector<const CStockRecord*> list(selection.begin(), selection.end());
    return AppendMembers(path, list);
  }
  return AppendMembers(path, records);
}

void CSysConfig::ToggleFavourite(const CStockRecord* record) {
  if (record == nullptr) return;
  std::string name = GetFavouritesName();
  if (name.empty()) name = kFavouritesBlockName;
  if (ReadBlockMembers(nullptr, name, 1, &record->Code()) == 0) {
    UpdateBlock(name, BlockOperation::kAdd, std::span<const CStockRecord* const>(&record, 1));
    return;
  }
  if (RemoveBlockMembers(*this, name, std::span<const CStockRecord* const>(&record, 1)) > 0) return;
  // A favourites file of a read-only form is written anew in the 888 form from its members.
  std::vector<CStockRecord*> members;
  ReadBlockMembers(&members, name, 0);
  for (auto it = members.begin(); it != members.end(); ++it) {
    if ((*it)->GetCodeText() == record->GetCodeText() && (*it)->Code().marketType == record->Code().marketType) {
      members.erase(it);
      break;
    }
  }
  const std::vector<const CStockRecord*> remaining(members.begin(), members.end());
  UpdateBlock(name, BlockOperation::kReplaceList, remaining);
}

int CSysConfig::FindBlocksWithStock(const CStockRecord* stock, std::vector<std::string>& out, std::string_view section) {
  std::vector<std::string> names;
  if (section.empty()) {
    GetBlockNames(kBlockKindFiles, &names);
  } else {
    const std::string wanted(section);
    GetIniKeys(&wanted, names, GetBlockDefPath(), GetUserBlockDefPath());
  }
  if (stock == nullptr) return static_cast<int>(out.size());
  for (const std::string& name : names) {
    if (ReadBlockMembers(nullptr, name, 1, &stock->Code()) != 0) out.push_back(name);
  }
  return static_cast<int>(out.size());
}

int RemoveBlockMembers(CSysConfig&, std::string_view name, std::span<const CStockRecord* const> records) {
  const std::string path = GetBlockFilePath(name);
  std::string bytes;
  std::vector<StockCode> codes;
  if (path.empty() || !blockstore::ReadMemberFile(path, bytes) || !blockstore::ParseCodes(bytes, codes)) return 0;
  int removed = 0;
  for (const CStockRecord* record : records) {
    if (record == nullptr) continue;
    for (auto it = codes.begin(); it != codes.end(); ++it) {
      if (!blockstore::MemberMatches(*it, record->Code())) continue;
      codes.erase(it);
      ++removed;
      break;
    }
  }
  if (removed == 0) return 0;
  blockstore::NotifyBlockChange();
  return platform::WriteFileAtomically(path, blockstore::WriteCodes(codes)) ? removed : 0;
}

bool RenameBlock(CSysConfig& config, std::string_view oldName, std::string_view newName, const std::string& definitionFile) {
  const std::string from(foundation::TrimWhiteSpace(oldName));
  const std::string to(foundation::TrimWhiteSpace(newName));
  const std::string fromPath = GetBlockFilePath(from);
  const std::string toPath = GetBlockFilePath(to);
  if (fromPath.empty() || toPath.empty() || from == to) return false;
  blockstore::NotifyBlockChange();
  // A link refuses an existing target, so another sector's members are never written over; the
  // old name goes only once the new one is in place.
  if (::link(fromPath.c_str(), toPath.c_str()) != 0) return false;
  ::unlink(fromPath.c_str());
  config.EditIniEntry(&from, {}, &definitionFile, static_cast<std::int8_t>(CSysConfig::IniEdit::kRename), to);
  return true;
}

int CombineBlocks(CSysConfig& config, std::string_view first, std::string_view second, BlockArithmetic operation,
                  std::vector<CStockRecord*>& out) {
  out.clear();
  std::vector<CStockRecord*> a;
  std::vector<CStockRecord*> b;
  config.ReadBlockMembers(&a, first, 0);
  config.ReadBlockMembers(&b, second, 0);
  if (SameBlockName(foundation::TrimWhiteSpace(first), foundation::TrimWhiteSpace(second))) {
    if (operation != BlockArithmetic::kDifference) out = a;
    return static_cast<int>(out.size());
  }
  // Membership is asked of the files themselves, so members the store does not know count too.
  std::vector<StockCode> codes;
  const std::string other = GetBlockFilePath(operation == BlockArithmetic::kDifference ? second : first);
  if (!other.empty()) blockstore::ReadMemberCodes(other, codes);
  const blockstore::MemberIndex members(codes);
  switch (operation) {
    case BlockArithmetic::kUnion:
      out = a;
      for (CStockRecord* record : b) {
        if (!members.Contains(record->Code())) out.push_back(record);
      }
      break;
    case BlockArithmetic::kDifference:
      for (CStockRecord* record : a) {
        if (!members.Contains(record->Code())) out.push_back(record);
      }
      break;
    case BlockArithmetic::kIntersection:
      for (CStockRecord* record : b) {
        if (members.Contains(record->Code())) out.push_back(record);
      }
      break;
  }
  return static_cast<int>(out.size());
}

}  // namespace settings
