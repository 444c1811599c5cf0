#include "childframe/StartupRequests.h"

#include <QtCore/QFile>
#include <algorithm>
#include <cctype>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameAnswerWindows.h"
#include "childframe/ProgressPrompt.h"
#include "childframe/RequestSender.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "childframe/ServerFiles.h"
#include "foundation/CommManager.h"
#include "foundation/DateCode.h"
#include "foundation/IniFile.h"
#include "foundation/InfoSites.h"
#include "foundation/LoginAnswer.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SiteSettings.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "settings/StringTable.h"
#include "frame/RegisteredMessages.h"

namespace childframe {

using foundation::PacketType;
using foundation::ToWord;
namespace {

constexpr std::uint16_t kFormulaFileType = 0x0708;
constexpr std::uint16_t kArchiveType = 0x0808;
constexpr std::size_t kFormulaRequestBytes = 292;
constexpr std::size_t kArchiveRequestBytes = 284;
constexpr std::size_t kLoginReplyBytes = 28;
constexpr std::size_t kDllFileHeadBytes = 295;
constexpr std::size_t kDllFileVersionOffset = 30;
constexpr std::size_t kVersionNameOffset = 36;
constexpr std::size_t kVersionNameBytes = 64;
constexpr int kProgramTitleString = 128;
constexpr char kProgramTitle[] = "行情分析系统";

std::string RequestSettingsFolder() { return foundation::GetPathByKind(foundation::path_kind::kSetting); }

std::string LowerName(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void Keep(RequestList& out, RequestBuffer request) {
  if (!request.empty()) out.push_back(std::move(request));
}

// A settings-file request; the client-version files carry the program's version name instead of
// their download stamp.
RequestBuffer ConfigFileRequest(std::int8_t tag, const std::string& name) {
  RequestBuffer request = foundation::BuildFileDownloadRequest(RequestSettingsFolder() + name,
                                                               static_cast<std::uint8_t>(tag), false, 0, 0);
  const std::string lower = LowerName(name);
  if (request.empty() || (lower != "clientversion.ini" && lower != "amberladlist.ini")) return request;
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.Seek(20);
  writer.WriteU32LE(0);
  writer.Seek(kVersionNameOffset);
  writer.WriteGbkText(ProgramVersionName(), kVersionNameBytes, platform::ByteWriter::TextField::kTerminated);
  return request;
}

// A request of a data file of the settings folder with the file's date (0 when it is missing).
RequestBuffer DataFileRequest(std::int8_t tag, std::uint16_t type, const std::string& name) {
  const std::string path = RequestSettingsFolder() + name;
  const int date = platform::IsRegularFile(path) ? foundation::GetFileDateCode(path) : 0;
  RequestBuffer request = foundation::BuildFileDownloadRequest(path, static_cast<std::uint8_t>(tag), true,
                                                               static_cast<std::uint32_t>(date), 0);
  if (request.empty()) return request;
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.WriteU16LE(type);
  return request;
}

}  // namespace

std::uint16_t MarketClassOfServerType(std::int32_t serverType) {
  switch (serverType) {
    case 258: return 0x1000;
    case 263: return 0x2000;
    case 264: return 0x4000;
    case 265: return 0x8000;
    case 266: return 0x5000;
    default: return static_cast<std::uint16_t>(serverType);
  }
}

int CollectLocalMarkets(std::vector<foundation::MarketType>& out) {
  out.clear();
  for (const marketdata::CMarketTable* table : marketdata::GetMarketTableMap().Tables()) {
    const foundation::MarketType type = table->Key();
    if (table->Head().date == 0 || type == 0x1400 || (type & 0xFFFF) == 0xF000) continue;
    out.push_back(type);
  }
  return static_cast<int>(out.size());
}

RequestBuffer BuildMarketInitRequest(std::int8_t tag, int mode, std::int32_t serverType,
                                     std::uint32_t key) {
  std::vector<foundation::MarketType> markets;
  const std::size_t n = static_cast<std::size_t>(CollectLocalMarkets(markets));
  const std::size_t units = (8 * n + 12 + 7) / 8;
  const std::uint16_t marketClass = MarketClassOfServerType(serverType);
  RequestBuffer request(foundation::RequestHeader::kSize + 8 * units, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(request)};
  foundation::RequestHeader head;
  head.type = ToWord(PacketType::MarketInit);
  head.tag = tag;
  head.key = key;
  head.count = static_cast<std::uint16_t>(units);
  head.Write(writer);
  std::uint16_t entries = 0;
  writer.Seek(24);
  if (mode != kStartupReinitialise) {
    for (foundation::MarketType type : markets) {
      if ((type & 0xF000) != marketClass) continue;
      const marketdata::CMarketTable* table = marketdata::GetMarketTableMap().Find(type);
      writer.WriteU16LE(type);
      writer.WriteU16LE(0);
      writer.WriteI32LE(table != nullptr ? table->Head().date : 0);
      ++entries;
    }
  }
  writer.Seek(20);
  writer.WriteU16LE(entries);
  writer.WriteU16LE(marketClass);
  return request;
}

std::uint32_t GetFormulaFileVersion(std::string_view fileName) {
  if (fileName.size() >= 4 && LowerName(fileName.substr(fileName.size() - 4)) == ".dll") return 0;
  if (!foundation::IsPlainPathName(fileName)) return 0;
  QFile file(QString::fromStdString(foundation::GetPathByKind(foundation::path_kind::kExternDll) +
                                    std::string(fileName)));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray head = file.read(kDllFileHeadBytes);
  if (static_cast<std::size_t>(head.size()) != kDllFileHeadBytes) return 0;
  platform::ByteReader reader(head.constData(), static_cast<std::size_t>(head.size()));
  std::uint32_t version = 0;
  reader.Seek(kDllFileVersionOffset);
  reader.ReadU32LE(version);
  return version;
}

RequestBuffer BuildFormulaFileRequest(std::string_view fileName) {
  if (fileName.empty()) return {};
  RequestBuffer request(kFormulaRequestBytes, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.WriteU16LE(kFormulaFileType);
  writer.Seek(16);
  writer.WriteU16LE(272);
  writer.WriteU16LE(0);
  writer.WriteU16LE(13);
  writer.WriteU16LE(0);
  writer.WriteU32LE(GetFormulaFileVersion(fileName));
  writer.Seek(36);
  writer.WriteGbkText(fileName, kFormulaRequestBytes - 36, platform::ByteWriter::TextField::kTerminated);
  return request;
}

void BuildFormulaFileRequests(RequestList& out) {
  for (const std::string& entry : settings::GetSysConfig()->OutsideFunctionFiles()) {
    Keep(out, BuildFormulaFileRequest(std::string_view(entry).substr(0, entry.find(':'))));
  }
}

void BuildConfigFileRequests(std::int8_t tag, RequestList& out) {
  for (const char* name : {"dynnews.ini", "welcome.htm", "clientversion.ini", "sjsxxn.ini", "condition.ini",
                           "SelectStockTree.ini", "StockToBlock.ini"}) {
    Keep(out, ConfigFileRequest(tag, name));
  }
  const std::string negative = RequestSettingsFolder() + "NegativeIndex.ini";
  if (platform::IsRegularFile(negative)) {
    std::vector<std::string> keys;
    foundation::ReadIniKeyNames(std::string_view("SHOWVALUE"), keys, negative);
    for (const std::string& key : keys) {
      std::string value;
      foundation::ReadIniString("SHOWVALUE", key, value, negative);
      Keep(out, ConfigFileRequest(tag, value.empty() ? key + ".ini" : value));
    }
  }
  Keep(out, ConfigFileRequest(tag, "AmberladList.ini"));
  Keep(out, ConfigFileRequest(tag, "CodeListExtend.ini"));
}

RequestBuffer BuildArchiveRequest(std::int8_t tag, foundation::PathKind kind, std::string_view name) {
  if (name.empty()) return {};
  RequestBuffer request(kArchiveRequestBytes, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.WriteU16LE(kArchiveType);
  writer.WriteI8(tag);
  writer.Seek(16);
  writer.WriteU16LE(33);
  writer.WriteU16LE(0);
  const bool present = platform::IsRegularFile(RequestSettingsFolder() + std::string(name));
  writer.WriteU32LE(present ? ReadLastUpdated(name) : 0);
  writer.WriteGbkText(name, 256, platform::ByteWriter::TextField::kTerminated);
  writer.Seek(280);
  writer.WriteU32LE(kind);
  return request;
}

void BuildArchiveRequests(std::int8_t tag, RequestList& out) {
  for (foundation::PathKind kind : foundation::kSelfDataKinds) {
    Keep(out, BuildArchiveRequest(tag, kind, foundation::GetSelfDataZipName(kind)));
  }
}

void BuildDataFileRequests(std::int8_t tag, RequestList& out) {
  Keep(out, DataFileRequest(tag, 0x0806, "sysblock"));
  Keep(out, DataFileRequest(tag, 0x0803, "default.PWR"));
  Keep(out, DataFileRequest(tag, 0x0801, "curfinance.fin"));
}

RequestBuffer BuildLoginReplyRequest() {
  RequestBuffer request(kLoginReplyBytes, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.WriteU16LE(ToWord(PacketType::LoginReply));
  return request;
}

// The report information covers every market: the key format itself names its key in the file
// (a request without an instrument has no market to put in it).
RequestBuffer BuildReportInfoRequest(std::int8_t tag) {
  RequestBuffer request = foundation::BuildInfoFileRequest(
      nullptr, static_cast<std::uint8_t>(tag), 0x0502, foundation::kInfoKeyReports, 0, nullptr, {},
      foundation::kInfoKeyReports, foundation::kInfoPathFile);
  if (request.size() >= 36) std::fill(request.begin() + 20, request.begin() + 36, std::byte{0});
  return request;
}

int BuildPushCodeRequests(std::int8_t tag, RequestList& out) {
  const StockItemList codes = GetFrameAnswerWindows().PushCodes();
  int built = 0;
  for (int kind = 1; kind <= 6; ++kind) {
    RequestBuffer request = BuildCodeListRequest(codes, tag, kind);
    foundation::RequestHeader head;
    if (!head.Read(request) || head.count == 0) continue;
    head.SetKind(kind);
    platform::ByteWriter writer{std::span<std::byte>(request)};
    writer.WriteU16LE(ToWord(PacketType::IndexOverview));
    writer.Seek(foundation::RequestHeader::kKindOffset);
    writer.WriteU8(head.kindByte);
    out.push_back(std::move(request));
    ++built;
  }
  return built;
}

bool IsMainConnectionKind(std::int32_t serverType, int kind) {
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock block;
  if (sites.LoadPublic(block, RequestSettingsFolder() + std::string(foundation::kSiteSettingsFile)) == 0) return true;
  int mainKind = block.KindChoiceSum();
  if (mainKind == 0) mainKind = 1;
  if (kind != -1) return kind == mainKind;
  if (mainKind < 1 || mainKind > 6) return false;
  return serverType == foundation::ServerTypeOfKind(mainKind);
}

std::string GetServerNameOfType(std::int32_t serverType) {
  const int kind = foundation::KindOfServerType(serverType);
  const foundation::CCommChannel* channel = foundation::GetCommManager().FindByKind(kind);
  if (channel == nullptr) return "未知";
  return channel->Params().siteName;
}

bool IsKindConnected(int kind) {
  foundation::CCommChannel* channel = foundation::GetCommManager().FindServing(kind);
  return channel != nullptr && channel->HasHandle() && channel->IsConnected() != 0;
}

bool AutoUpdateAfterLogin() {
  const settings::CSysOptionItem* option = settings::GetSysConfig()->GetOptionItem(kOptionAutoUpdateAfterLogin);
  return option == nullptr || option->value.empty() || option->value.front() != '0';
}

std::string ProgramVersionName() {
  const std::string file = foundation::GetAdvanceFileCfgPath();
  if (!platform::IsRegularFile(file)) return {};
  const std::string title = settings::LoadStringText(kProgramTitleString).value_or(kProgramTitle);
  return foundation::ReadIniStringValue("主程序版本名称", "版本名称", title, file);
}

}  // namespace childframe

// The page frame's part: building the set and sending it.

namespace childframe {

std::size_t CZQChildFrame::BuildStartupRequests(int mode, std::int32_t serverType, std::int8_t tag,
                                                bool withTemplate, StartupRequestGroups& groups) {
  RequestList& x = withTemplate ? groups.groupX : groups.groupA;
  const bool mainKind = IsMainConnectionKind(serverType, -1);
  const std::size_t firstX = x.size();
  if (serverType != 267) Keep(x, BuildMarketInitRequest(tag, mode, serverType, Token()));
  if (serverType == 258) Keep(x, BuildReportInfoRequest(tag));
  if (mainKind) BuildFormulaFileRequests(x);
  const FrameAnswerWindows& windows = GetFrameAnswerWindows();
  if (windows.HasAlarmObjects()) {
    RequestList alarms;
    windows.BuildAlarmQuoteRequests(alarms);
    for (RequestBuffer& request : alarms) Keep(x, std::move(request));
  }
  if (mainKind) BuildConfigFileRequests(tag, x);
  Keep(x, BuildLoginReplyRequest());
  if (mainKind) {
    // After a login the system sectors, ex-rights and finance files are asked for only when the
    // user lets them update by themselves; the data re-initialisation always asks.
    if (mode != kStartupAfterLogin || AutoUpdateAfterLogin()) BuildDataFileRequests(tag, x);
    BuildArchiveRequests(tag, x);
  }
  for (std::size_t i = firstX; i < x.size(); ++i) {
    foundation::CCommManager::SetRequestKind(x[i], serverType);
  }
  // The pushed index lists carry the kind they were built for.
  BuildPushCodeRequests(tag, groups.groupA);
  return groups.Count();
}

int CZQChildFrame::RequestStartupData(int mode, std::int32_t serverType) {
  SetDispatchEnabled(true);
  const int kind = foundation::KindOfServerType(serverType);
  const int promptKind = serverType == 267 ? 3 : 1;
  if (kind == 0 || !IsKindConnected(kind)) return 0;
  if (mode != kStartupAfterLogin && IsKindConnected(promptKind)) {
    CProgressPrompt* prompt = GetProgressPrompt();
    if (prompt == nullptr && (prompt = EnsureProgressPrompt(this)) != nullptr) {
      prompt->SetMode(kPromptModeInitialTransfer);
    }
    if (prompt != nullptr) {
      if (prompt->Mode() != kPromptModeHideOnly) prompt->SetMode(kPromptModeInitialTransfer);
      prompt->SetText(GetServerNameOfType(serverType) + ":正在传输初始化数据...");
    }
  }
  const std::int8_t tag = AdvanceRequestTag(0);
  const platform::WindowHandle templ = GetFrameAnswerWindows().DownloadTemplateWindow(kind);
  const bool withTemplate = templ != 0 && platform::IsWindowAlive(templ);
  StartupRequestGroups groups;
  if (BuildStartupRequests(mode, serverType, tag, withTemplate, groups) == 0) return 0;
  if (withTemplate && !groups.groupX.empty()) {
    std::vector<int> lengths;
    for (const RequestBuffer& request : groups.groupX) lengths.push_back(static_cast<int>(request.size()));
    StartupHandOver handOver;
    handOver.requests = &groups.groupX;
    handOver.lengths = &lengths;
    platform::SendMessage(templ, frame::CommDataMessage(), kStartupHandOverFlag,
                          reinterpret_cast<platform::LParam>(&handOver));
  }
  if (!groups.groupA.empty()) {
    SendRequestBatch(tag, groups.groupA, {}, kBatchSendNow | send_flag::kAlsoLocal);
  }
  return 1;
}

}  // namespace childframe
