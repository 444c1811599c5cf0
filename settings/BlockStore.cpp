#include "settings/BlockStore.h"

#include "foundation/AsciiText.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/SectorFiles.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Messages.h"
#include "platform/ProfileDocument.h"
#include "settings/BlockStoreInternal.h"
#include "settings/CMainHost.h"

namespace settings {
namespace {

constexpr std::size_t kMaxBlockNameBytes = 200;

}  // namespace

std::string GetBlockFolder() { return foundation::GetPathByKind(foundation::path_kind::kBlock, 0); }

std::string GetBlockDefPath() { return GetBlockFolder() + std::string(kBlockDefFileName); }

std::string GetUserBlockDefPath() { return GetBlockFolder() + std::string(kUserBlockDefFileName); }

bool IsValidBlockName(std::string_view name) {
  const std::string_view trimmed = foundation::TrimWhiteSpace(name);
  if (trimmed.empty() || trimmed.size() > kMaxBlockNameBytes) return false;
  if (trimmed == "." || trimmed == "..") return false;
  for (const char c : trimmed) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\') return false;
  }
  return platform::IsValidProfileKey(trimmed);
}

std::string GetBlockFilePath(std::string_view name) {
  if (!IsValidBlockName(name)) return {};
  return GetBlockFolder() + std::string(foundation::TrimWhiteSpace(name)) + ".blk";
}

bool SameBlockName(std::string_view a, std::string_view b) {
  return platform::FoldProfileName(a) == platform::FoldProfileName(b);
}

std::uint32_t CompileDataMessage() {
  static const std::uint32_t message = platform::RegisterMessage("Compile Data");
  return message;
}

std::uint32_t DownloadZqMessage() {
  static const std::uint32_t message = platform::RegisterMessage("DOWNLOAD_ZQ_MESSAGE");
  return message;
}

namespace blockstore {

bool ReadMemberFile(const std::string& path, std::string& bytes) {
  return !path.empty() && platform::ReadWholeFile(path, bytes, kMaxMemberFileBytes) == platform::FileReadResult::kOk;
}

std::string TrimmedCodeText(const foundation::StockCode& code) {
  std::string text = code.GetCodeText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool MemberMatches(const foundation::StockCode& member, const foundation::StockCode& wanted) {
  if (wanted.IsNull() || member.IsNull()) return false;
  if (member.marketType == 0 || wanted.marketType == 0) {
    return platform::FoldProfileName(TrimmedCodeText(member)) == platform::FoldProfileName(TrimmedCodeText(wanted));
  }
  return member.marketType == wanted.marketType && TrimmedCodeText(member) == TrimmedCodeText(wanted);
}

bool ParseCodes(std::string_view bytes, std::vector<foundation::StockCode>& codes) {
  return marketdata::ParseSectorCodes(bytes, codes);
}

std::string WriteCodes(const std::vector<foundation::StockCode>& codes) {
  platform::ByteWriter writer;
  writer.WriteI32LE(kBlockCodesTag);
  for (const foundation::StockCode& code : codes) foundation::WriteStockCode(writer, code);
  return writer.ToString();
}

MemberIndex::MemberIndex(const std::vector<foundation::StockCode>& codes) {
  for (const foundation::StockCode& code : codes) Add(code);
}

bool MemberIndex::Contains(const foundation::StockCode& wanted) const {
  if (wanted.IsNull()) return false;
  const std::string text = TrimmedCodeText(wanted);
  const std::string folded = platform::FoldProfileName(text);
  if (wanted.marketType == 0) return m_texts.count(folded) != 0;
  return m_exact.count(std::to_string(wanted.marketType) + "|" + text) != 0 || m_anyMarket.count(folded) != 0;
}

void MemberIndex::Add(const foundation::StockCode& code) {
  if (code.IsNull()) return;
  const std::string text = TrimmedCodeText(code);
  const std::string folded = platform::FoldProfileName(text);
  m_texts.insert(folded);
  if (code.marketType == 0) {
    m_anyMarket.insert(folded);
  } else {
    m_exact.insert(std::to_string(code.marketType) + "|" + text);
  }
}

namespace {
std::uint64_t g_blockChangeCount = 0;
}  // namespace

void NotifyBlockChange() {
  ++g_blockChangeCount;
  const CMainHost* host = GetMainHost(nullptr);
  const platform::WindowHandle window = host != nullptr ? host->NotifyWindow() : 0;
  if (window != 0) platform::SendMessage(window, CompileDataMessage(), 45, 0);
}

}  // namespace blockstore

std::uint64_t GetBlockChangeCount() { return blockstore::g_blockChangeCount; }

}  // namespace settings
