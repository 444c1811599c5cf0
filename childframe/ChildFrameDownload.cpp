// The page frame's download message (data files reloaded, the formula library's request, the local
// data store, inflated blocks and downloaded formula files), the communication settings command and
// the host operations that gather the requests of the frame's views.

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "childframe/CZQChildFrame.h"
#include "childframe/CommWindows.h"
#include "platform/KeyFocusReturn.h"
#include "platform/MessageBox.h"
#include "childframe/DataTasks.h"
#include "childframe/DownloadMessage.h"
#include "childframe/FrameGlobals.h"
#include "childframe/FrameHooks.h"
#include "childframe/LocalStoreBinding.h"
#include "foundation/PacketTypes.h"
#include "childframe/RequestSender.h"
#include "childframe/RequestTag.h"
#include "childframe/ServerFiles.h"
#include "foundation/AnswerUnpack.h"
#include "foundation/CommManager.h"
#include "foundation/CommSiteList.h"
#include "foundation/SiteSettings.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/StockFiles.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "settings/CSysConfig.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"

namespace childframe {
namespace {

constexpr foundation::MarketType kSectorMarket = 0x1400;
constexpr std::int32_t kFormulaOpenRequest = 0x0910;
constexpr std::int32_t kFormulaOpenValue = 18;
constexpr std::int32_t kDownloadedFormulaFlags = 0x4000;
constexpr std::size_t kFormulaNameAt = 24;
constexpr std::size_t kFormulaLengthAt = 280;
constexpr char kDownloadedFormulaName[] = "fun.fun";
// What "Compile Drag Data" tells the main window after an import.
constexpr platform::WParam kCompiledFirst = 4109;
constexpr platform::WParam kCompiledSecond = 4101;
// The combined live-quote request of a multi-view page.
constexpr std::uint16_t kMultiCodeRequest = 0x0A10;
constexpr std::uint8_t kMultiCodeKindByte = 4;
constexpr std::int32_t kMultiCodeKey = 3;

// What the formula library's open request points at with its second word.
struct FormulaOpenText {
  const char* text = nullptr;
  std::int32_t value = kFormulaOpenValue;
  std::int32_t zero = 0;
};

// The kept buffer of the last inflate, released by the next one.
std::unique_ptr<std::vector<std::byte>>& KeptInflatedBlock() {
  static std::unique_ptr<std::vector<std::byte>> kept;
  return kept;
}

// Reloads the sector definitions or former names' dependants: the keyboard order and the code
// file of the sector market.
void AfterSectorReload() {
  LoadKeyboardOrder();
  marketdata::SaveStockFileOfMarket(kSectorMarket);
}

}  // namespace

bool InflateDownloadBlock(const std::byte* block, std::vector<std::byte>& out) {
  out.clear();
  if (block == nullptr) return false;
  platform::ByteReader head(std::span<const std::byte>(block, kCompressedBlockHead));
  std::int32_t compressed = 0;
  std::int32_t uncompressed = 0;
  head.Seek(4);
  head.ReadI32LE(compressed);
  head.ReadI32LE(uncompressed);
  if (!head.Ok() || compressed <= 0 || uncompressed <= 0) return false;
  // The stated size is not believed: it is bounded, and the stream must give exactly that much
  // before a buffer of it is made.
  if (uncompressed > foundation::kMaxInflatedAnswer || compressed > foundation::kMaxInflatedAnswer ||
      std::int64_t{uncompressed} > std::int64_t{compressed} * foundation::kMaxInflateRatio) {
    return false;
  }
  const std::span<const std::byte> stream(block + kCompressedBlockHead, static_cast<std::size_t>(compressed));
  return foundation::InflateExactly(stream, static_cast<std::size_t>(uncompressed), out);
}

std::vector<std::byte> BuildDownloadedFormulaRecord(std::span<const std::byte> body) {
  if (body.empty() || body.size() > kMaxDownloadedFormulaBytes) return {};
  // Formula files are text: a body with zero bytes or a library's head is no formula file.
  if (std::find(body.begin(), body.end(), std::byte{0}) != body.end()) return {};
  if (IsLoadableLibrary(kDownloadedFormulaName, body)) return {};
  platform::ByteWriter record;
  record.WriteZeros(kFormulaNameAt);
  record.WriteBytes(std::string_view(kDownloadedFormulaName));
  record.WriteZeros(kFormulaLengthAt - kFormulaNameAt - (sizeof kDownloadedFormulaName - 1));
  record.WriteU32LE(static_cast<std::uint32_t>(body.size()));
  record.WriteBytes(body);
  return record.TakeBytes();
}

platform::LResult CZQChildFrame::OnDownloadMessage(platform::WParam wParam, platform::LParam lParam) {
  settings::CSysConfig& config = *settings::GetSysConfig();
  switch (wParam) {
    case kDownloadReloadFinance: marketdata::LoadCurrentFinance(""); return 0;
    case kDownloadReloadExRights: marketdata::LoadExRights(""); return 0;
    case kDownloadReloadSectors:
      config.LoadUserBlockDefs(1);
      AfterSectorReload();
      return 0;
    case kDownloadOpenFormula: {
      if (lParam == 0) return 0;
      FormulaOpenText text;
      text.text = reinterpret_cast<const char*>(lParam);
      FormulaEditorRequest request;
      request.code = kFormulaOpenRequest;
      request.data2 = &text;
      foundation::CFormulaEditorLibrary& library = GetFormulaLibrary();
      if (library.IsLoaded()) library.OpenExpress(0, &request);
      return 0;
    }
    case kDownloadReloadFormerNames:
      config.LoadFormerNames(0);
      AfterSectorReload();
      return 0;
    case kDownloadLocalStore: return reinterpret_cast<platform::LResult>(GetLocalStoreBinding().Provider());
    case kDownloadInflate: {
      auto buffer = std::make_unique<std::vector<std::byte>>();
      const bool inflated = InflateDownloadBlock(reinterpret_cast<const std::byte*>(lParam), *buffer);
      KeptInflatedBlock() = inflated ? std::move(buffer) : nullptr;
      return inflated ? reinterpret_cast<platform::LResult>(KeptInflatedBlock()->data()) : 0;
    }
    case kDownloadFormula:
      StoreDownloadedFormula(wParam, reinterpret_cast<const HttpResult*>(lParam));
      return 0;
    case kDownloadFormulaAndCompile: {
      const std::intptr_t imported = StoreDownloadedFormula(wParam, reinterpret_cast<const HttpResult*>(lParam));
      CMainFrame* main = CMainFrame::Instance();
      if (imported != 0 && main != nullptr) {
        const platform::WindowHandle target = main->MessageHandle();
        platform::SendMessage(target, frame::CompileDragDataMessage(), kCompiledFirst, 0);
        platform::SendMessage(target, frame::CompileDragDataMessage(), kCompiledSecond, imported);
      }
      return 0;
    }
    case kDownloadHisFinanceTask:
      return reinterpret_cast<platform::LResult>(
          HisFinanceTaskLaunch(static_cast<platform::WindowHandle>(lParam != 0 ? lParam : Handle())));
    default: return 0;
  }
}

const std::vector<std::byte>* CZQChildFrame::LastInflatedBlock() const { return KeptInflatedBlock().get(); }

std::intptr_t CZQChildFrame::StoreDownloadedFormula(platform::WParam, const HttpResult* result) {
  if (result == nullptr || result->body == nullptr || result->length <= 0) return 0;
  // The body is copied before the worker that owns it goes on.
  const std::vector<std::byte> record = BuildDownloadedFormulaRecord(
      {reinterpret_cast<const std::byte*>(result->body), static_cast<std::size_t>(result->length)});
  if (record.empty()) return 0;
  std::intptr_t imported = 0;
  SaveFormulaFile(record, result->value, &imported, kDownloadedFormulaFlags);
  return imported;
}

namespace {

// Runs a window of the communication library through the channel of `kind`; what the window
// answered, below 0 when there is no channel or its library has no such window.
int RunCommWindow(int kind, std::int32_t mode) {
  foundation::CCommChannel* channel = foundation::GetCommManager().FindByKind(kind);
  if (channel == nullptr) return -1;
  return channel->SetCommOptions(mode, 0, 0);
}

}  // namespace

void CZQChildFrame::OnCommSettings() { OpenCommSettings(this); }

int OpenCommSettings(platform::Window* owner) {
  foundation::SitePublicBlock& block = foundation::GetSitePublicBlock();
  // The main connection is the first kind switched on (the quote connection when none is).
  int kind = 1;
  for (int index = 0; index < 6; ++index) {
    if (block.KindChoice(index) != 0) {
      kind = index + 1;
      break;
    }
  }
  // A communication library without a site window of its own answers below 0. The window that
  // had the keys has them again once the settings window closes.
  const platform::KeyFocusReturn keys;
  const int answer = RunCommWindow(kind, comm_options::kSiteWindow);
  keys.Restore();
  if (answer < 0) {
    platform::MessageBox(owner, "「通讯设置」暂不可用");
    return -1;
  }
  if (answer == 0) return 0;
  foundation::CSiteSettings sites;
  sites.LoadPublic(block);
  return 1;
}

void OpenCommOptions(CZQChildFrame& frame) {
  const int answer = RunCommWindow(1, comm_options::kOptionsWindow);
  if (answer < 0) {
    platform::MessageBox(&frame, "「通讯选项」暂不可用");
    return;
  }
  if (answer == 0) return;
  foundation::CSiteSettings sites;
  sites.LoadPublic(foundation::GetSitePublicBlock());
}

void OpenInfoSites(CZQChildFrame& frame) {
  // The information sites are edited through the library of the quote connection, which every
  // run has; the information connection may be switched off.
  if (RunCommWindow(1, comm_options::kInfoSiteWindow) < 0) platform::MessageBox(&frame, "「资讯站点」暂不可用");
}

int CZQChildFrame::CollectRequests(std::int8_t tag, RequestList* packets, StockItemList& items, int restMode) {
  const PageViewHooks& hooks = GetPageViewHooks();
  if (!hooks.buildRequest) return 0;
  std::vector<std::pair<platform::Window*, int>> asked;
  if (IsMultiViewFrame()) {
    for (platform::WindowHandle handle : m_views) {
      if (platform::Window* view = platform::Window::FromHandle(handle)) asked.emplace_back(view, restMode);
    }
  } else if (platform::Window* view = platform::Window::FromHandle(ActiveView())) {
    asked.emplace_back(view, 0);
  }
  int collected = 0;
  for (const auto& [view, mode] : asked) {
    RequestBuffer packet = hooks.buildRequest(view, tag, mode, items);
    if (packet.empty()) continue;
    ++collected;
    if (packets != nullptr) packets->push_back(std::move(packet));
  }
  return collected;
}

void CZQChildFrame::RequestAllData() {
  if (!GetDispatchEnabled()) return;
  const PageViewHooks& hooks = GetPageViewHooks();
  if (!IsMultiViewFrame()) {
    platform::Window* view = platform::Window::FromHandle(ActiveView());
    if (view != nullptr && hooks.refresh) hooks.refresh(view);
    return;
  }
  const std::int8_t tag = AdvanceRequestTag(1);
  RequestList packets;
  StockItemList items;
  if (CollectRequests(tag, &packets, items) > 0) SendRequestBatch(tag, packets, items, kBatchSendNow);
}

bool CZQChildFrame::BuildMultiCodeRequest(std::vector<RequestBuffer>& packets) {
  if (!IsMultiViewFrame()) return false;
  const PageViewHooks& hooks = GetPageViewHooks();
  if (!hooks.currentStock) return false;
  std::vector<foundation::StockCode> codes;
  std::set<std::string> seen;
  for (platform::WindowHandle handle : m_views) {
    platform::Window* view = platform::Window::FromHandle(handle);
    foundation::StockCode code;
    if (view == nullptr || !hooks.currentStock(view, code) || code.IsNull()) continue;
    if (seen.insert(code.GetCodeText()).second) codes.push_back(code);
  }
  if (codes.empty()) return false;
  platform::ByteWriter packet;
  packet.WriteU16LE(kMultiCodeRequest);
  packet.WriteU8(0);  // tag
  packet.WriteU8(kMultiCodeKindByte);
  packet.WriteI32LE(kMultiCodeKey);
  packet.WriteU32LE(0x3F);
  packet.WriteU32LE(1);
  packet.WriteI16LE(static_cast<std::int16_t>(codes.size()));
  packet.WriteI16LE(3);
  for (const foundation::StockCode& code : codes) foundation::WriteStockCode(packet, code);
  packets.push_back(packet.TakeBytes());
  return true;
}

}  // namespace childframe
