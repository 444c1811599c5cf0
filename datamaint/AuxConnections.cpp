#include "datamaint/AuxConnections.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QLineEdit>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "childframe/FrameAnswerWindows.h"
#include "childframe/FrameHooks.h"
#include "childframe/HostCommandState.h"
#include "childframe/StartupRequests.h"
#include "commands/CommandTargets.h"
#include "controls/dialogs/DialogTemplate.h"
#include "datamaint/DataDownloadThread.h"
#include "foundation/WindowHelpers.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "platform/QueuedCalls.h"
#include "platform/Threads.h"

namespace datamaint {

static_assert(offsetof(ToolRequestRecord, first) == offsetof(childframe::StartupHandOver, requests));
static_assert(offsetof(ToolRequestRecord, second) == offsetof(childframe::StartupHandOver, lengths));
static_assert(sizeof(ToolRequestRecord) == sizeof(childframe::StartupHandOver));

namespace {

using controls::DialogTemplate;
using controls::ItemKind;

// The largest single request a user may queue: a request larger than any the servers take is
// refused rather than held.
constexpr std::size_t kMaxQueuedRequest = std::size_t{16} << 20;
constexpr std::int32_t kCombinedTag = 0;

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::uint32_t, CDataDownloadTempl*>& Registry() {
  static std::map<std::uint32_t, CDataDownloadTempl*> registry;
  return registry;
}

std::uint32_t RegistryKey(int kind, int index) {
  return (static_cast<std::uint32_t>(index) & 0xFFFF) << 16 | (static_cast<std::uint32_t>(kind) & 0xFFFF);
}

platform::WindowHandle& AnswerWindowOverride() {
  static platform::WindowHandle window = 0;
  return window;
}

platform::WindowHandle AnswerWindow() {
  if (AnswerWindowOverride() != 0) return AnswerWindowOverride();
  CMainFrame* frame = CMainFrame::Instance();
  return frame != nullptr ? frame->MessageHandle() : 0;
}

void RegisterAuxTemplate() {
  if (controls::FindDialogTemplate(kAuxConnectionTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kAuxConnectionTemplate;
  t.caption = "数据下载";
  t.size = {220, 30};
  t.items = {{kAuxStatusEdit, ItemKind::Edit, "", {6, 8, 208, 13}, controls::item_style::kReadOnly}};
  controls::RegisterDialogTemplate(std::move(t));
}

std::uint16_t AuxAnswerType(std::span<const std::byte> bytes) {
  if (bytes.size() < 2) return 0;
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[0]) | std::to_integer<unsigned>(bytes[1]) << 8);
}

// A double from outside, truncated to an int as the users' option values are; out-of-range: 0.
std::int32_t TruncatedOption(double value) {
  if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
  return static_cast<std::int32_t>(value);
}

}  // namespace

// ---- CDataDownloadTempl ----

CDataDownloadTempl::CDataDownloadTempl(int kind, int index, int watchdogMs)
    : controls::COrvBaseDialog(kAuxConnectionTemplate, nullptr),
      m_index(index),
      m_kind(kind),
      m_watchdogMs(watchdogMs) {
  m_answers = std::make_unique<foundation::AnswerInflateQueue>(
      [this](const CommEvent& event, bool) { RelayAnswer(event); });
  RegisterAuxTemplate();
  m_commMessage = platform::RegisterMessage(kCommDataMessage);
  // Shown or not, the dialogs never keep the program running once the main window closes.
  setAttribute(Qt::WA_QuitOnClose, false);
}

CDataDownloadTempl::~CDataDownloadTempl() { m_manager.CloseAll(); }

bool CDataDownloadTempl::CreateModeless() {
  Create(kAuxConnectionTemplate, nullptr);
  return true;
}

bool CDataDownloadTempl::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  setAttribute(Qt::WA_QuitOnClose, false);
  if (isVisible()) ShowDialog(controls::sw::kHide);
  foundation::CenterWindowOnScreen(this);
  foundation::CCommManager::ConnectAllRequest request;
  request.window = Handle();
  request.message = m_commMessage;
  request.quotes = m_kind == 1 ? 1 : 0;
  request.futures = m_kind == 2 ? 2 : 0;
  request.forex = m_kind == 4 ? 2 : 0;
  request.hongKong = m_kind == 5 ? 2 : 0;
  request.foreign = m_kind == 6 ? 2 : 0;
  m_manager.SetAutoStart(false);
  m_manager.ConnectAll(request);
  // The dialog connects only when requests wait: no status or keep-alive timer of its own.
  for (const auto& connection : m_manager.Connections()) connection->SetReconnectTimer(false);
  return true;
}

void CDataDownloadTempl::OnOK() {}

void CDataDownloadTempl::OnCancel() { ShowDialog(controls::sw::kHide); }

// The registry owns the dialog: its window may go, the dialog stays where the registry finds it.
void CDataDownloadTempl::PostNcDestroy() {}

void CDataDownloadTempl::OnDestroy() {
  DisconnectAll();
  controls::COrvBaseDialog::OnDestroy();
}

std::string CDataDownloadTempl::GetKindName(int kind) {
  switch (kind) {
    case 1: return "行情";
    case 2: return "期货";
    case 4: return "外汇";
    case 5: return "港股";
    case 6: return "外盘";
    default: return {};
  }
}

std::int32_t CDataDownloadTempl::OptionValue() const {
  std::lock_guard lock(m_mutex);
  return m_optionValue;
}

std::size_t CDataDownloadTempl::QueueCount() const {
  std::lock_guard lock(m_mutex);
  return m_queue.size();
}

std::size_t CDataDownloadTempl::StandingCount() const {
  std::lock_guard lock(m_mutex);
  return m_standing.size();
}

bool CDataDownloadTempl::IsTimerRunning(AuxTimer timer) const { return m_timers[static_cast<int>(timer)]; }

std::string CDataDownloadTempl::StatusText() const { return m_status; }

void CDataDownloadTempl::SetAnswerWindowForTests(platform::WindowHandle window) { AnswerWindowOverride() = window; }

void CDataDownloadTempl::SetStatus(const std::string& text) {
  m_status = text;
  SetDlgItemText(kAuxStatusEdit, text);
}

void CDataDownloadTempl::OnUiThread(std::function<void()> work) {
  if (platform::IsUiThread()) {
    work();
  } else {
    platform::InvokeQueued(this, std::move(work));
  }
}

void CDataDownloadTempl::StartAuxTimer(AuxTimer timer, int ms) {
  const int id = static_cast<int>(timer);
  KillTimer(id);
  m_timers[id] = SetTimer(id, ms);
}

void CDataDownloadTempl::StopAuxTimer(AuxTimer timer) {
  const int id = static_cast<int>(timer);
  if (m_timers[id]) KillTimer(id);
  m_timers[id] = false;
}

void CDataDownloadTempl::DisconnectAll() {
  for (const auto& connection : m_manager.Connections()) {
    if (foundation::CCommChannel* channel = connection->Channel(); channel != nullptr && channel->HasHandle()) {
      channel->Disconnect();
    }
  }
}

int CDataDownloadTempl::AddRequest(std::vector<std::byte> data, std::int32_t optionValue) {
  std::lock_guard lock(m_mutex);
  m_queue.push_back({std::move(data)});
  m_optionValue = optionValue;
  return 0;
}

int CDataDownloadTempl::AddStandingRequest(std::span<const std::byte> block, int) {
  std::lock_guard lock(m_mutex);
  m_standing.push_back({std::vector<std::byte>(block.begin(), block.end())});
  return static_cast<int>(m_standing.size());
}

void CDataDownloadTempl::Start(int restartFlag) {
  if (restartFlag == 1) {
    std::lock_guard lock(m_mutex);
    const bool noStanding = m_standing.empty();
    if (!noStanding && m_queue.empty()) {
      for (const Block& standing : m_standing) m_queue.push_back(standing);
    }
    OnUiThread([this, noStanding] {
      StartAuxTimer(AuxTimer::kRestart, kRestartDelayMs);
      if (!noStanding) StartAuxTimer(AuxTimer::kFlush, kFlushDelayMs);
    });
    return;
  }
  OnUiThread([this] { StartAuxTimer(AuxTimer::kFlush, kFlushDelayMs); });
}

void CDataDownloadTempl::SetSiteFile(const std::string& fileName) {
  std::lock_guard lock(m_mutex);
  if (!m_siteList) m_siteList = std::make_unique<CSiteListFile>(fileName);
}

bool CDataDownloadTempl::AddCombinedRequests(const childframe::RequestList& buffers, std::int32_t optionValue) {
  childframe::RequestList requests = buffers;
  childframe::RequestBuffer packet;
  if (childframe::BuildCombinedPacket(kCombinedTag, requests, {}, false, 0, 0, 0, &packet) == 0 || packet.empty()) {
    return false;
  }
  {
    std::lock_guard lock(m_mutex);
    m_optionValue = optionValue;
    m_queue.push_back({std::move(packet)});
  }
  OnUiThread([this] { StartAuxTimer(AuxTimer::kFlush, kFlushDelayMs); });
  return true;
}

void CDataDownloadTempl::Reset() {
  DisconnectAll();
  {
    std::lock_guard lock(m_mutex);
    m_standing.clear();
    m_queue.clear();
  }
  StopAuxTimer(AuxTimer::kFlush);
  StopAuxTimer(AuxTimer::kWatchdog);
}

int CDataDownloadTempl::CompactQueue() {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_queue, [](const Block& block) { return block.bytes.empty(); });
  return static_cast<int>(m_queue.size());
}

platform::LResult CDataDownloadTempl::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                platform::LParam lParam) {
  if (message == m_commMessage) return OnCommData(wParam, lParam);
  return controls::COrvBaseDialog::OnMessage(message, wParam, lParam);
}

platform::LResult CDataDownloadTempl::OnCommData(platform::WParam wParam, platform::LParam lParam) {
  if (wParam == comm_message::kEvent) {
    if (lParam == 0) return 0;
    return m_manager.OnCommMessage(this, wParam, lParam);
  }
  if (wParam >= comm_message::kConnectChannel && wParam <= comm_message::kDisconnectChannel) {
    return m_manager.OnCommMessage(this, wParam, lParam);
  }
  if (wParam == static_cast<platform::WParam>(m_commMessage)) {
    Reset();
    return 0;
  }
  const auto* record = reinterpret_cast<const ToolRequestRecord*>(lParam);
  if (record == nullptr) return 0;
  const std::int32_t option = TruncatedOption(record->optionValue);
  switch (wParam) {
    case kAuxAddRequest: {
      const auto* bytes = static_cast<const std::byte*>(record->first);
      const auto* length = static_cast<const std::int32_t*>(record->second);
      if (bytes == nullptr || length == nullptr || *length <= 0 ||
          static_cast<std::size_t>(*length) > kMaxQueuedRequest) {
        return 0;
      }
      AddRequest(std::vector<std::byte>(bytes, bytes + *length), option);
      return 0;
    }
    case kAuxAddStanding: {
      const auto* block = static_cast<const AuxRequestBlock*>(record->first);
      if (block == nullptr || block->data == nullptr || block->length <= 0 ||
          static_cast<std::size_t>(block->length) > kMaxQueuedRequest) {
        return 0;
      }
      AddStandingRequest({block->data, static_cast<std::size_t>(block->length)});
      return 0;
    }
    case kAuxAddCombined: {
      const auto* buffers = static_cast<const childframe::RequestList*>(record->first);
      if (buffers != nullptr) AddCombinedRequests(*buffers, option);
      return 0;
    }
    default: return 0;
  }
}

platform::LResult CDataDownloadTempl::OnQuoteEvent(platform::WParam wParam, const CommEvent* event) {
  if (wParam != comm_message::kEvent || event == nullptr) return 0;
  switch (event->code) {
    case comm_event::kConnecting: SetStatus("正在尝试连接..."); return 0;
    case comm_event::kStatusText: SetStatus("正在连接..."); return 0;
    case comm_event::kConnectFailed: {
      SetStatus(event->errorText != nullptr && event->errorText[0] != '\0'
                    ? std::string("服务器无权访问，原因：") + event->errorText
                    : std::string("不能够连接到服务器,请确认地址、端口是否正确！"));
      std::lock_guard lock(m_mutex);
      if (m_siteList) m_siteList->NextServerAddress();
      return 0;
    }
    case comm_event::kConnected: {
      foundation::CCommChannel* channel = m_manager.FindByKind(m_kind);
      if (channel == nullptr) return 1;
      StopAuxTimer(AuxTimer::kWatchdog);
      FlushQueue(*channel);
      return 1;
    }
    case comm_event::kAnswer: HandleData(*event); return 0;
    default: return 0;
  }
}

void CDataDownloadTempl::HandleData(const CommEvent& event) {
  m_lastDataTime = QDateTime::currentSecsSinceEpoch();
  if (event.state == comm_event::kAnswerComplete && event.answer != nullptr && event.totalLength > 0) {
    // A broken compressed answer goes nowhere; a large one is inflated on a worker.
    m_answers->Take(event);
    return;
  }
  // The answer's progress events go on as they came.
  if (const platform::WindowHandle main = AnswerWindow(); main != 0 && platform::IsWindowAlive(main)) {
    CommEvent relayed = event;
    platform::SendMessage(main, m_commMessage, comm_message::kEvent, reinterpret_cast<platform::LParam>(&relayed));
  }
}

void CDataDownloadTempl::RelayAnswer(const CommEvent& event) {
  CommEvent relayed = event;
  const std::uint16_t type = AuxAnswerType({relayed.answer, static_cast<std::size_t>(relayed.totalLength)});
  if (relayed.totalLength == 4 && type == kSyncMarkerType && m_watchdogMs > 0) {
    StartAuxTimer(AuxTimer::kWatchdog, m_watchdogMs);
  }
  // The main window runs on this same thread: the hand-over blocks no other thread.
  if (const platform::WindowHandle main = AnswerWindow(); main != 0 && platform::IsWindowAlive(main)) {
    platform::SendMessage(main, m_commMessage, comm_message::kEvent, reinterpret_cast<platform::LParam>(&relayed));
  }
  char text[96];
  std::snprintf(text, sizeof text, "%hx,%i,%i / %i", type, m_watchdogMs, relayed.receivedLength, relayed.totalLength);
  SetStatus(text);
}

int CDataDownloadTempl::FlushQueue(foundation::CCommChannel& channel) {
  std::vector<Block> queue;
  {
    std::lock_guard lock(m_mutex);
    queue.swap(m_queue);
  }
  int sent = 0;
  for (const Block& block : queue) {
    if (block.bytes.empty()) continue;
    channel.SendData(block.bytes.data(), static_cast<std::int32_t>(block.bytes.size()));
    ++sent;
  }
  const std::byte marker[4] = {std::byte{0x05}, std::byte{0x19}, std::byte{0}, std::byte{0}};
  channel.SendData(marker, sizeof marker);
  return sent;
}

void CDataDownloadTempl::OnTimer(platform::TimerId id) {
  switch (static_cast<AuxTimer>(id)) {
    case AuxTimer::kWatchdog: {
      const std::int64_t minutes = (QDateTime::currentSecsSinceEpoch() - m_lastDataTime) / 60;
      if (minutes >= 2) {
        StopAuxTimer(AuxTimer::kWatchdog);
        DisconnectAll();
        SetStatus(kNetworkDownText);
      }
      return;
    }
    case AuxTimer::kFlush: {
      StopAuxTimer(AuxTimer::kFlush);
      foundation::CCommChannel* channel = m_manager.FindByKind(m_kind);
      if (channel != nullptr && IsAtMainSite(*channel, m_kind) && channel->HasHandle() && channel->IsConnected() != 0) {
        FlushQueue(*channel);
        return;
      }
      DisconnectAll();
      ConnectToSite(OptionValue(), m_kind);
      return;
    }
    case AuxTimer::kRestart:
      StopAuxTimer(AuxTimer::kRestart);
      DisconnectAll();
      return;
    default: controls::COrvBaseDialog::OnTimer(id);
  }
}

foundation::CCommChannel* CDataDownloadTempl::MainChannel(int kind) {
  foundation::CCommManager& global = foundation::GetCommManager();
  foundation::CCommChannel* channel = global.FindByKind(kind);
  if (channel == nullptr || !channel->HasHandle()) {
    if (foundation::CCommChannel* serving = global.FindServing(kind)) channel = serving;
  }
  return channel;
}

bool CDataDownloadTempl::IsAtMainSite(const foundation::CCommChannel& channel, int kind) const {
  const foundation::CCommChannel* main = MainChannel(kind);
  if (main == nullptr) return false;
  {
    std::lock_guard lock(m_mutex);
    if (m_siteList) return true;
  }
  const CommParams& mine = channel.Params();
  const CommParams& theirs = main->Params();
  return mine.port == theirs.port && mine.address.substr(0, 128) == theirs.address.substr(0, 128);
}

int CDataDownloadTempl::ConnectToSite(std::int32_t optionValue, int kind) {
  foundation::CCommChannel* main = MainChannel(kind);
  if (main == nullptr) return 0;
  std::string address;
  int port = 0;
  {
    std::lock_guard lock(m_mutex);
    if (m_siteList) {
      std::string portText;
      if (m_siteList->GetServerAddress(address, portText) == 0) {
        // The list starts again from its first entry next time; the waiting requests stay queued
        // for that attempt rather than being lost.
        return 0;
      }
      port = std::atoi(portText.c_str());
    } else {
      address = main->Params().address;
      port = main->Params().port;
    }
  }
  char caption[512];
  std::snprintf(caption, sizeof caption, "%s-%i-%s:%i", GetKindName(m_kind).c_str(), m_index,
                main->Params().siteName.c_str(), port);
  setWindowTitle(QString::fromUtf8(caption));
  // Only while the main connection of the kind is up: a dialog never connects around it.
  if (address.empty() || port <= 0 || port > 0xFFFF || !main->HasHandle() || main->IsConnected() == 0) return 0;
  foundation::CCommChannel* channel = m_manager.FindByKind(kind);
  if (channel == nullptr) return 0;
  CommParams& params = channel->Params();
  params.siteName = main->Params().siteName;
  params.siteText1 = main->Params().siteText1;
  params.siteText2 = main->Params().siteText2;
  params.address = address;
  params.port = static_cast<std::uint16_t>(port);
  if (optionValue != 0) {
    params.optionWord = static_cast<std::uint16_t>(params.optionWord | optionValue);
    params.switchOptionBits = optionValue;
  }
  channel->Connect();
  return 0;
}

// ---- registry and scheduler ----

CDataDownloadTempl* GetDownloadTemplDlg(int kind, int index, int watchdogMs) {
  const std::uint32_t key = RegistryKey(kind, index);
  CDataDownloadTempl* dialog = nullptr;
  {
    std::lock_guard lock(RegistryMutex());
    auto found = Registry().find(key);
    if (found != Registry().end()) return found->second;
    dialog = new CDataDownloadTempl(kind, index, watchdogMs);
    Registry()[key] = dialog;
  }
  OpenAuxConnectionDialogThread(dialog);
  return dialog;
}

std::vector<CDataDownloadTempl*> RegisteredDownloadTempls() {
  std::lock_guard lock(RegistryMutex());
  std::vector<CDataDownloadTempl*> dialogs;
  for (const auto& [key, dialog] : Registry()) dialogs.push_back(dialog);
  return dialogs;
}

void DestroyDownloadTempls() {
  std::map<std::uint32_t, CDataDownloadTempl*> registry;
  {
    std::lock_guard lock(RegistryMutex());
    registry.swap(Registry());
  }
  for (const auto& [key, dialog] : registry) delete dialog;
}

void CDataDownloadScheduler(int mode) {
  if (mode == -1) {
    constexpr std::pair<int, int> kPlain[] = {{1, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 0}, {1, 1}, {1, 2}, {1, 3}};
    for (const auto& [kind, index] : kPlain) GetDownloadTemplDlg(kind, index, 0);
    for (int index = 4; index <= 6; ++index) GetDownloadTemplDlg(1, index, kNumberedWatchdogMs);
  } else if (mode == 1) {
    for (CDataDownloadTempl* dialog : RegisteredDownloadTempls()) {
      dialog->setAttribute(Qt::WA_QuitOnClose, false);
      dialog->ShowDialog(controls::sw::kShow);
    }
  }
}

void StartNumberedQuoteConnections(std::int32_t serverType) {
  if (serverType != 258) return;
  for (int index = 1; index <= 6; ++index) GetDownloadTemplDlg(1, index, 0)->Start(1);
}

}  // namespace datamaint
