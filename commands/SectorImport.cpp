#include "commands/SectorImport.h"

#include <cstdlib>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "commands/ViewCommands.h"
#include "foundation/CStockRecord.h"
#include "platform/FileBytes.h"
#include "platform/FilePicker.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"
#include "sectors/SectorHooks.h"
#include "views/CZQBaseView.h"

namespace commands {
namespace {

// Import files are user files of codes: far below this.
constexpr std::size_t kMaxImportFileBytes = std::size_t{16} << 20;

ImportTargetHook& ImportTarget() {
  static ImportTargetHook hook;
  return hook;
}

// The fields of a line split at single blanks (empty fields kept, as between two blanks).
std::vector<std::string_view> SplitImportLine(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = line.find(' ', start);
    fields.push_back(line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return fields;
}

// The decimal number at the start of the text (sign and leading blanks allowed), 0 for none; cut
// to 16 bits like the market type it stands for.
foundation::MarketType ParseMarketType(std::string_view text) {
  const std::string copy(text.substr(0, 20));
  return static_cast<foundation::MarketType>(std::strtol(copy.c_str(), nullptr, 10) & 0xFFFF);
}

}  // namespace

std::vector<foundation::StockCode> ParseSectorCodes(std::string_view bytes) {
  std::vector<foundation::StockCode> codes;
  std::size_t start = 0;
  while (start <= bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    const std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const std::vector<std::string_view> fields = SplitImportLine(line);
    if (fields.size() >= 2) {
      codes.emplace_back(ParseMarketType(fields[0]), fields[1].substr(0, foundation::StockCode::kCodeLength));
    }
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return codes;
}

std::string FormatSectorCodes(std::span<const foundation::CStockRecord* const> records) {
  std::string text;
  for (const foundation::CStockRecord* record : records) {
    if (record == nullptr) continue;
    text += std::to_string(record->Code().marketType);
    text += ' ';
    text += record->GetCodeText();
    text += ' ';
    text += platform::Utf8ToGbk(record->Name());
    text += "\r\n";
  }
  return text;
}

int ImportSectorCodes(std::string_view sector, std::string_view bytes) {
  std::vector<const foundation::CStockRecord*> records;
  for (const foundation::StockCode& code : ParseSectorCodes(bytes)) {
    if (const foundation::CStockRecord* record = settings::GetStockInfo(&code, false)) records.push_back(record);
  }
  // A file of unknown codes (another market's list, a wrong file) must not empty the sector.
  if (records.empty()) return 0;
  // The file's instruments become the members in one write: a failure leaves the old members.
  settings::CSysConfig& config = *settings::GetSysConfig();
  const int written = config.UpdateBlock(sector, settings::BlockOperation::kReplaceList, records);
  if (written > 0) controls::NotifySectorsChanged();
  return written;
}

ImportTargetHook InstallImportTargetHook(ImportTargetHook hook) { return std::exchange(ImportTarget(), std::move(hook)); }

int ImportSectorFile(childframe::CZQChildFrame& frame, std::string_view fileName) {
  std::string sector(kDefaultImportSector);
  if (ImportTarget()) {
    std::string named = ImportTarget()(frame);
    if (!named.empty()) sector = named.substr(0, 128);
  }
  platform::FilePickRequest request;
  request.open = true;
  request.title = "从文件导入板块";
  request.defaultExtension = "txt";
  request.filter = "文本文件(*.txt)";
  request.mustExist = true;
  request.fileName = fileName;
  if (request.fileName.empty()) {
    if (const views::CZQBaseView* view = GetActiveZQView(frame)) request.fileName = view->GetTitleText();
  }
  const platform::FilePickReply reply = platform::PickFiles(&frame, request);
  if (!reply.accepted || reply.paths.empty()) return 0;
  std::string bytes;
  const platform::FileReadResult read = platform::ReadWholeFile(reply.paths.front(), bytes, kMaxImportFileBytes);
  if (read != platform::FileReadResult::kOk) {
    platform::MessageBox(&frame, "导入板块失败, 请重试!");
    return 0;
  }
  if (bytes.empty()) return 0;
  return ImportSectorCodes(sector, bytes);
}

}  // namespace commands
