// The page frame's handling of the answers that concern the whole program rather than one view.
// Each answer that reaches it is afterwards stored (when allowed) and forwarded to the views, so a
// view that asked for the same answer still receives it.

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/FrameGlobals.h"
#include "foundation/PacketTypes.h"
#include "childframe/RequestTag.h"
#include "childframe/ServerDataUpdates.h"
#include "childframe/ServerFiles.h"
#include "childframe/ServerSiteConfig.h"
#include "foundation/CStockRecord.h"
#include "foundation/CommManager.h"
#include "foundation/InfoSites.h"
#include "foundation/MarketType.h"
#include "foundation/ReportInfoCodes.h"
#include "foundation/ServerAdmin.h"
#include "marketdata/CDataInitThread.h"
#include "marketdata/MarketTableLock.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "settings/CurrentStock.h"
#include "frame/OpenPromptThread.h"
#include "frame/RegisteredMessages.h"

namespace childframe {

using foundation::PacketType;
using foundation::ToWord;
namespace {

constexpr std::uint16_t kSectorFileAnswer = 0x0408;
constexpr std::uint16_t kFormulaFileAnswer = 0x0708;
constexpr std::uint16_t kInfoServicesAnswer = 0x0D04;
constexpr std::uint16_t kInfoReplyAnswer = 0x0C0A;
constexpr std::uint16_t kSiteConfigAnswer = 0x0405;
constexpr std::uint16_t kInfoPromptAnswer = 0x0906;
constexpr std::uint16_t kReportInfoAnswer = 0x0502;
constexpr std::uint16_t kFullFinanceAnswer = 0x0811;
constexpr std::uint16_t kFullExRightsAnswer = 0x0813;
constexpr std::uint16_t kSystemSectorAnswer = 0x0806;
constexpr std::uint16_t kUserArchiveAnswer = 0x0808;
constexpr std::uint16_t kFinanceUpdateAnswer = 0x0801;
constexpr std::uint16_t kExRightsUpdateAnswer = 0x0803;
constexpr std::uint16_t kCommentaryAnswer = 0x0A08;
constexpr std::uint16_t kInstrumentIntegersAnswer = 0x0105;
constexpr std::uint16_t kMovementAnswer = 0x0A0C;
constexpr std::uint16_t kDisconnectAnswer = 0x080C;
constexpr std::int32_t kFormulaFileFlags = 0x8000;
// Formula data blocks that the formula library takes for the keys 1 and 2.
constexpr std::int32_t kFormulaDataBlock[] = {0x09A0, 0x09C0};
// The flags word of the quote connection (server type 258) under the mask 0x0F0F.
constexpr std::int32_t kQuoteServerFlags = 0x0102;
constexpr std::size_t kInstrumentRecordsOffset = 36;
constexpr std::size_t kInstrumentRecordBytes = 32;
constexpr std::size_t kReportEntryTextOffset = 11;
constexpr std::size_t kReportPathOffset = 32;
constexpr std::size_t kReportPathBytes = 128;

std::uint32_t KeyOf(std::span<const std::byte> answer) { return foundation::PacketKeyOf(answer); }

bool IsFormulaDataAnswer(std::uint16_t type) {
  return type == ToWord(PacketType::MonitorRecords) || type == ToWord(PacketType::MonitorRecords2) ||
         type == ToWord(PacketType::MonitorBars) || type == ToWord(PacketType::BarSeries);
}

// A file answer of the file-transfer type, by the file-name part of its path.
void HandleSentFile(const CommEvent& event, std::span<const std::byte> answer) {
  std::string name;
  std::span<const std::byte> data;
  if (!ReadFileAnswer(answer, name, data)) return;
  const QString lower = QString::fromStdString(name).toLower();
  if (lower == QStringLiteral("hkstatic.dat")) {
    SaveHongKongStaticFile(data);
  } else if (lower == QStringLiteral("dynnews.ini")) {
    const FrameAnswerWindows& windows = GetFrameAnswerWindows();
    if (windows.HasMainStatusWindow()) windows.ReloadNews();
  } else if (lower == QStringLiteral("welcome.htm")) {
    // Only the quote server's welcome is shown, as plain text by the prompt.
    if ((event.serverType & 0x0F0F) == kQuoteServerFlags && !data.empty()) {
      const std::string text = platform::GbkToUtf8(
          std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
      frame::COpenPromptThread::Start(0, text, 1);
    }
  }
}

void HandleReportInformation(const CommEvent& event, std::span<const std::byte> answer) {
  const FrameAnswerWindows& windows = GetFrameAnswerWindows();
  foundation::RequestHeader head;
  if (!head.Read(answer)) return;
  platform::ByteReader reader(answer);
  std::string pathText;
  reader.Seek(kReportPathOffset);
  reader.ReadGbkText(kReportPathBytes, pathText);
  const foundation::InfoPathFields fields = foundation::ParseInfoPathEntry(pathText);
  std::vector<std::string> entries;
  if (head.tag == AdvanceRequestTag(0) && windows.ReportPathEntries(&event, entries)) {
    if (foundation::GetMarketClass(head.code.marketType) == foundation::kMarketClassStock) {
      const std::string code(head.code.GetCodeText());
      std::erase_if(entries, [&](const std::string& entry) {
        return entry.size() <= kReportEntryTextOffset ||
               entry.find(code, kReportEntryTextOffset) == std::string::npos;
      });
    }
    if (!entries.empty()) {
      windows.ShowInfoText({fields.keyFormat, fields.provider, fields.key, fields.file}, head.code);
      return;
    }
  }
  if (fields.keyFormat == foundation::kInfoKeyReports) {
    std::string name;
    std::span<const std::byte> data;
    if (ReadFileAnswer(answer, name, data)) {
      // The answer lists the codes that have a report, one per line: the report tables mark them.
      foundation::RebuildReportInfoCodes(
          std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
      windows.ShowReportInformation(data);
    }
  }
}

// The formula data answers are handed to the formula library, which completes them itself.
void HandOverFormulaData(CZQChildFrame& frame, std::span<const std::byte> answer) {
  const std::uint32_t key = KeyOf(answer);
  // Without the library bound at start-up there is nobody to hand the data to.
  if ((key != 1 && key != 2) || !GetFormulaLibrary().IsLoaded()) return;
  FormulaEditorRequest request;
  request.code = kFormulaDataBlock[key - 1];
  request.window = frame.Handle();
  request.value20 = 2;
  request.data1 = const_cast<std::byte*>(answer.data());
  request.value28 = static_cast<std::int32_t>(answer.size());
  GetFormulaLibrary().OpenExpress(0, &request);
}

}  // namespace

void CZQChildFrame::HandleServerAnswer(const CommEvent* event, std::span<const std::byte> answer) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || answer.empty()) return;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  const FrameAnswerWindows& windows = GetFrameAnswerWindows();
  switch (type) {
    case kDisconnectAnswer: HandleDisconnectOrder(answer); return;
    case foundation::kServerMonitorAnswerType: foundation::OnServerMonitorAnswer(answer); return;
    case kSectorFileAnswer:
      if (KeyOf(answer) == kSectorFileKey) SaveSectorFile(answer);
      return;
    case kFormulaFileAnswer: SaveFormulaFile(answer, 0, nullptr, kFormulaFileFlags); return;
    case kInfoServicesAnswer: HandleInfoServices(event, answer); return;
    case kInfoReplyAnswer: HandleInfoReply(event, answer); return;
    case kSiteConfigAnswer:
      // Only a logged-in server connection of this program may change its site list.
      if (!IsLocalSource(event) && foundation::GetCommManager().FindByHandle(event->handle) != nullptr) {
        ApplyServerSiteConfig(answer);
      }
      return;
    case kInfoPromptAnswer: windows.ShowInfoPrompt(this, event); return;
    case ToWord(PacketType::FileTransfer): HandleSentFile(*event, answer); return;
    case kReportInfoAnswer: HandleReportInformation(*event, answer); return;
    case kFullFinanceAnswer: ApplyFullFinanceFile(answer); return;
    case kFullExRightsAnswer: ApplyFullExRightsFile(answer); return;
    case kSystemSectorAnswer: ApplySystemSectorArchive(answer); return;
    case kUserArchiveAnswer: ApplyUserDataArchive(answer); return;
    case kFinanceUpdateAnswer: ApplyFinanceUpdate(answer); return;
    case kExRightsUpdateAnswer: ApplyExRightsUpdate(answer); return;
    case ToWord(PacketType::MarketInit): {
      if (event->receivedLength <= 0) return;
      // The code tables are built by their worker from a copy of its own.
      marketdata::CodeTableQueueItem item;
      item.answer.assign(answer.begin(), answer.end());
      item.ownerToken = Token();
      marketdata::CDataInitThread::Start(std::move(item));
      return;
    }
    case ToWord(PacketType::IndexOverview): ShowIndexQuotes(answer, windows); return;
    case kCommentaryAnswer: windows.ShowCommentary(event); return;
    case kInstrumentIntegersAnswer: UpdateInstrumentIntegers(answer); return;
    case kMovementAnswer: ListAbnormalMovements(answer, windows); return;
    default:
      if (IsFormulaDataAnswer(type)) HandOverFormulaData(*this, answer);
      return;
  }
}

void CZQChildFrame::HandleDisconnectOrder(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::uint8_t silent = 0;
  std::int32_t reconnect = 0, length = 0;
  reader.Seek(2);
  reader.ReadU8(silent);
  reader.Seek(4);
  reader.ReadI32LE(reconnect);
  reader.Seek(20);
  reader.ReadI32LE(length);
  std::span<const std::byte> text;
  if (reader.Ok() && silent == 0 && length > 0 &&
      reader.ReadBytes(std::min<std::size_t>(static_cast<std::size_t>(length), reader.Remaining()), text)) {
    frame::COpenPromptThread::Start(
        0, platform::GbkToUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())), 0);
  }
  DisconnectAll();
  if (reconnect == 1) platform::PostMessage(Handle(), platform::kMsgCommand, kCommandConnectMainSite, 0);
}

int CZQChildFrame::SaveSectorFile(std::span<const std::byte> answer) {
  const std::string path = WriteSectorFile(answer);
  if (path.empty()) return 0;
  platform::ByteReader reader(answer);
  std::string sector;
  reader.Seek(16);
  reader.ReadGbkText(32, sector);
  settings::ViewRequestBlock drag;
  drag.SetText(sector);
  platform::SendMessage(Handle(), frame::CompileDragDataMessage(), kSectorListCode,
                        reinterpret_cast<platform::LParam>(&drag));
  return 1;
}

int CZQChildFrame::SaveFormulaFile(std::span<const std::byte> answer, std::int32_t value,
                                   std::intptr_t* result, std::int32_t flags) {
  return HandleFormulaFile(answer, value, result, flags, Handle()) ? 1 : 0;
}

int CZQChildFrame::UpdateInstrumentIntegers(std::span<const std::byte> answer) {
  if (answer.empty()) return 0;
  platform::ByteReader head(answer);
  std::int16_t count = 0;
  head.Seek(16);
  head.ReadI16LE(count);
  if (!head.Ok() || count <= 0 || answer.size() < kInstrumentRecordsOffset) return 1;
  const std::size_t present = std::min(static_cast<std::size_t>(count),
                                       (answer.size() - kInstrumentRecordsOffset) / kInstrumentRecordBytes);
  const FrameAnswerWindows& windows = GetFrameAnswerWindows();
  bool changed = false;
  for (std::size_t i = 0; i < present; ++i) {
    platform::ByteReader reader(
        answer.subspan(kInstrumentRecordsOffset + i * kInstrumentRecordBytes, kInstrumentRecordBytes));
    foundation::StockCode code;
    std::int32_t first = 0, second = 0;
    foundation::ReadStockCode(reader, code);
    reader.ReadI32LE(first);
    reader.ReadI32LE(second);
    foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
    if (!reader.Ok() || stock == nullptr) continue;
    // Both integers must differ: a record where only one does is left as it is.
    if (stock->PreviousClose() == first || stock->BaseVolume() == second) continue;
    {
      marketdata::MarketTablesWriteLock lock;
      stock->SetPreviousClose(first);
      stock->SetBaseVolume(second);
    }
    windows.InstrumentChanged(this, code);
    changed = true;
  }
  if (changed) windows.RequestAllData(this);
  return 1;
}

}  // namespace childframe
