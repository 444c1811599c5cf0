#include "datamaint/DataToSrv.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/DialogTemplate.h"
#include "datamaint/DataDownloadRecords.h"
#include "dialogs/settings/SmallInputs.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SiteSettings.h"
#include "foundation/WindowHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "platform/Threads.h"

namespace datamaint {
namespace {

namespace pids = push_ids;
using controls::DialogTemplate;
using controls::ItemKind;

constexpr int kTestTimerBase = 1;  // timer ids 1 and 2 for test timers 0 and 1
constexpr std::size_t kLoginTextChars = 64;
constexpr const char* kNoConnectionText = "没有连接！";
constexpr const char* kSiteTestSection = "站点测试";
constexpr const char* kNotifyMessageName = "ORV PIM HqjyData";
constexpr platform::WParam kNotifyOffset = 110;

bool g_siteTestRunning = false;

std::int64_t PushNowMs() { return QDateTime::currentMSecsSinceEpoch(); }

DialogTemplate PushWindowTemplate(int id) {
  DialogTemplate t;
  t.id = id;
  t.caption = id == kSiteTestTemplate ? "站点测试" : "转发数据到服务器";
  t.size = {420, 200};
  t.items = {
      {pids::kList, ItemKind::Custom, "", {7, 7, 406, 130}},
      {pids::kEdit, ItemKind::Edit, "", {7, 142, 406, 13}},
      {pids::kAdd, ItemKind::PushButton, "添加", {7, 160, 48, 14}},
      {pids::kRemoveSelected, ItemKind::PushButton, "删除", {58, 160, 48, 14}},
      {pids::kRemoveAll, ItemKind::PushButton, "全部删除", {109, 160, 48, 14}},
      {pids::kPassword, ItemKind::PushButton, "修改密码", {160, 160, 48, 14}},
      {pids::kLoadFile, ItemKind::PushButton, "从文件读入", {211, 160, 48, 14}},
      {pids::kSave, ItemKind::PushButton, "保存", {262, 160, 48, 14}},
      {pids::kSpare1, ItemKind::PushButton, "", {313, 160, 48, 14}, controls::item_style::kHidden},
      {pids::kSpare2, ItemKind::PushButton, "", {364, 160, 48, 14}, controls::item_style::kHidden},
      {pids::kConnectAll, ItemKind::PushButton, "全部连接", {7, 179, 48, 14}},
      {pids::kStopAll, ItemKind::PushButton, "全部停止", {58, 179, 48, 14}},
      {pids::kReconnectSelected, ItemKind::PushButton, "重新连接", {109, 179, 48, 14}},
      {pids::kStopSelected, ItemKind::PushButton, "停止", {160, 179, 48, 14}},
      {controls::kIdOk, ItemKind::PushButton, "确定", {313, 179, 48, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "关闭", {364, 179, 48, 14}},
  };
  return t;
}

DialogTemplate TargetNoticeTemplate() {
  DialogTemplate t;
  t.id = kTargetNoticeTemplate;
  t.caption = "提示：";
  t.size = {240, 120};
  t.items = {
      {1000, ItemKind::MultiLineEdit, "", {7, 7, 226, 86}, controls::item_style::kReadOnly},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {177, 99, 56, 14}},
  };
  return t;
}

void RegisterPushTemplates() {
  for (const int id : {kPushTemplate, kSiteTestTemplate}) {
    if (controls::FindDialogTemplate(id) == nullptr) controls::RegisterDialogTemplate(PushWindowTemplate(id));
  }
  if (controls::FindDialogTemplate(kTargetNoticeTemplate) == nullptr) {
    controls::RegisterDialogTemplate(TargetNoticeTemplate());
  }
}

// The password input: the typed digits do not show.
class CPushPasswordInput : public dialogs::CDlgPublicInput {
 public:
  using dialogs::CDlgPublicInput::CDlgPublicInput;

 protected:
  bool OnInitDialog() override {
    const bool result = dialogs::CDlgPublicInput::OnInitDialog();
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(dialogs::kPublicInputEdit))) edit->setEchoMode(QLineEdit::Password);
    return result;
  }
};

std::string SiteAddressText(const std::string& address, std::int32_t port, const char* format) {
  char text[320];
  std::snprintf(text, sizeof text, format, address.c_str(), port);
  return text;
}

}  // namespace

// ---- PushTarget ----

PushTarget::PushTarget() = default;

PushTarget::~PushTarget() {
  status = {};
  params = CommParams{};
  connections.ToggleConnection(-1);
}

int PushTarget::GetLoadScore(const ServerStatus* block) const { return datamaint::GetLoadScore(block != nullptr ? *block : status); }

std::string PushTarget::GetStatusText() const { return StatusText(status); }

SiteTestLogin ReadSiteTestLogin() {
  const std::string file = foundation::CCommManager::AppIniPath();
  return {foundation::ReadIniStringValue(kSiteTestSection, "登录名", "", file),
          foundation::ReadIniStringValue(kSiteTestSection, "登录口令", "", file)};
}

// ---- CTargetNotice ----

CTargetNotice::CTargetNotice(QWidget* over, const std::string& text)
    : controls::COrvBaseDialog(kTargetNoticeTemplate, nullptr), m_text(text) {
  RegisterPushTemplates();
  Create(kTargetNoticeTemplate, nullptr);
  if (over != nullptr) {
    QRect frame = geometry();
    frame.moveCenter(over->geometry().center());
    move(frame.topLeft());
  }
  ShowDialog(controls::sw::kShow);
}

bool CTargetNotice::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(GetDlgItem(1000))) edit->setPlainText(QString::fromStdString(m_text));
  return true;
}

void CTargetNotice::OnOK() { DestroyWindow(); }
void CTargetNotice::OnCancel() { DestroyWindow(); }
void CTargetNotice::PostNcDestroy() { deleteLater(); }

// ---- CDataToSrv ----

const platform::CRuntimeClass CDataToSrv::kRuntimeClass{"CDataToSrv", sizeof(CDataToSrv), 0,
                                                        &controls::COrvBaseDialog::kRuntimeClass, nullptr};

CDataToSrv::CDataToSrv(QWidget* parent, CDataToSrv** creatorSlot, int templateId)
    : controls::COrvBaseDialog(templateId == kSiteTestTemplate ? kSiteTestTemplate : kPushTemplate, parent),
      m_creatorSlot(creatorSlot),
      m_templateId(templateId == kSiteTestTemplate ? kSiteTestTemplate : kPushTemplate) {
  // The answer's row is found again when it goes on: the target may have gone meanwhile.
  m_answers = std::make_unique<foundation::AnswerInflateQueue>([this](const CommEvent& event, bool) {
    const int target = FindTargetByHandle(event.handle);
    if (target >= 0 && target < TargetCount()) {
      OnTargetAnswer({event.answer, static_cast<std::size_t>(event.totalLength)}, target, &event);
    }
  });
  RegisterPushTemplates();
  m_commMessage = platform::RegisterMessage(kCommDataMessage);
  Create(m_templateId, parent);
  if (IsSiteTest()) {
    ShowDialog(controls::sw::kHide);
    foundation::CenterWindowOnScreen(this);
  } else {
    ShowDialog(controls::sw::kShow);
  }
}

CDataToSrv::~CDataToSrv() {
  if (m_ownsRunningTest) g_siteTestRunning = false;
  FreeTargets();
  if (m_creatorSlot != nullptr && *m_creatorSlot == this) *m_creatorSlot = nullptr;
}

void CDataToSrv::SetFrame(childframe::CZQChildFrame* frame) { m_frame = frame; }

int CDataToSrv::ToolKind() {
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock block;
  sites.LoadPublic(block);
  block.DefaultKindChoice();
  return block.KindChoiceSum();
}

void CDataToSrv::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, pids::kEdit, m_edit);
  controls::DDX_ControlEx(exchange, pids::kList, m_list);
}

bool CDataToSrv::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  const bool test = IsSiteTest();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | controls::lvs_ex::kFullRowSelect);
  if (m_list.GetColumnCount() == 0) {
    m_list.InsertColumn(0, "发送密码", test ? 0 : 70);
    m_list.InsertColumn(1, "目标地址", 100);
    m_list.InsertColumn(2, "目标端口", 60);
    m_list.InsertColumn(3, "连接信息", test ? 200 : 130);
    if (!test) m_list.InsertColumn(4, "传输状态", 130);
    // A column of width 0: the site test has no passwords to show.
    m_list.setColumnHidden(0, test);
  }
  if (test) {
    setWindowTitle(QStringLiteral("站点测试"));
    SetDlgItemText(pids::kReconnectSelected, "开始测试");
  }
  FreeTargets();
  return true;
}

PushTarget* CDataToSrv::Target(int row) const {
  return row >= 0 && row < TargetCount() ? m_targets[static_cast<std::size_t>(row)].get() : nullptr;
}

void CDataToSrv::SetCell(int row, int column, const std::string& text) {
  if (row < 0 || row >= m_list.GetItemCount()) return;
  m_list.SetItemText(row, column, text);
}

int CDataToSrv::SelectedRow() const {
  const int row = m_list.GetSelectionMark();
  return row >= 0 && row < TargetCount() ? row : -1;
}

void CDataToSrv::FreeTargets() { m_targets.clear(); }

// ---- pushing ----

int CDataToSrv::PushAnswer(const CommEvent* event, const std::uint16_t* operation) {
  int sent = 0;
  for (int row = 0; row < TargetCount(); ++row) sent += PushAnswerToTarget(event, operation, row);
  return sent;
}

int CDataToSrv::PushAnswerToTarget(const CommEvent* event, const std::uint16_t* operation, int row) {
  PushTarget* target = Target(row);
  if (target == nullptr) return 0;
  foundation::CCommChannel* channel = target->connections.FindByKind(ToolKind());
  if (channel == nullptr) return 0;
  if (!channel->HasHandle() || channel->IsConnected() == 0) {
    SetCell(row, 3, kNoConnectionText);
    return 0;
  }
  if (event == nullptr || event->answer == nullptr || event->totalLength <= 0) return 0;
  const std::vector<std::byte> packet =
      BuildPushPacket(target->password, operation != nullptr ? *operation : 0,
                      std::span(event->answer, static_cast<std::size_t>(event->totalLength)));
  return channel->SendData(packet.data(), static_cast<std::int32_t>(packet.size()));
}

bool CDataToSrv::IsTargetConnected(int row) const {
  const PushTarget* target = Target(row);
  if (target == nullptr) return false;
  foundation::CCommChannel* channel = target->connections.FindByKind(ToolKind());
  return channel != nullptr && channel->HasHandle() && channel->IsConnected() != 0;
}

int CDataToSrv::CountConnectedTargets() const {
  int connected = 0;
  for (int row = 0; row < TargetCount(); ++row) connected += IsTargetConnected(row) ? 1 : 0;
  return connected;
}

int CDataToSrv::FindTargetByHandle(std::int32_t handle) const {
  if (handle == 0) return -1;
  const int kind = ToolKind();
  for (int row = 0; row < TargetCount(); ++row) {
    foundation::CCommChannel* channel = m_targets[static_cast<std::size_t>(row)]->connections.FindByKind(kind);
    if (channel != nullptr && channel->Handle() == handle) return row;
  }
  return -1;
}

foundation::CCommChannel* CDataToSrv::FindChannelByHandle(std::int32_t handle) const {
  const int row = FindTargetByHandle(handle);
  return row >= 0 ? m_targets[static_cast<std::size_t>(row)]->connections.FindByKind(ToolKind()) : nullptr;
}

// ---- events ----

platform::LResult CDataToSrv::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message != m_commMessage || m_commMessage == 0) return controls::COrvBaseDialog::OnMessage(message, wParam, lParam);
  if (lParam == 0) return 0;
  if (wParam >= comm_message::kConnectChannel && wParam <= comm_message::kDisconnectChannel) {
    // A connection's own request: only the manager that holds the channel acts on it.
    for (const std::unique_ptr<PushTarget>& target : m_targets) {
      if (const platform::LResult result = target->connections.OnCommMessage(nullptr, wParam, lParam)) return result;
    }
    return 0;
  }
  if (wParam != comm_message::kEvent) return 0;
  const auto* event = reinterpret_cast<const CommEvent*>(lParam);
  for (const std::unique_ptr<PushTarget>& target : m_targets) {
    if (target->connections.FindByHandle(event->handle) != nullptr) {
      return target->connections.OnCommMessage(this, wParam, lParam);
    }
  }
  return OnCommData(wParam, event);
}

platform::LResult CDataToSrv::OnQuoteEvent(platform::WParam wParam, const CommEvent* event) { return OnCommData(wParam, event); }
platform::LResult CDataToSrv::OnInfoEvent(platform::WParam wParam, const CommEvent* event) { return OnCommData(wParam, event); }

platform::LResult CDataToSrv::OnCommData(platform::WParam wParam, const CommEvent* event) {
  if (wParam != 0 || event == nullptr) return 0;
  int row = FindTargetByHandle(event->handle);
  // A connection that has no handle yet names its row in the event.
  if (row < 0 && event->code == comm_event::kConnecting) row = static_cast<std::int16_t>(event->state & 0xFFFF);
  if (row < 0 || row >= TargetCount()) return 0;
  switch (event->code) {
    case comm_event::kConnecting: SetCell(row, 3, "正在尝试连接..."); return 0;
    case comm_event::kStatusText: SetCell(row, 3, "正在连接..."); return 0;
    case comm_event::kConnectFailed: {
      if (IsSiteTest()) {
        m_targets[static_cast<std::size_t>(row)]->state = kTargetFailed;
        if (++m_targetsDone == m_list.GetItemCount()) {
          m_testState = kSiteTestFinished;
          KillTestTimer(0);
          KillTestTimer(1);
          FinishSiteTestAfterEvent();
        }
      }
      const bool reason = event->errorText != nullptr && event->errorText[0] != '\0';
      SetCell(row, 3, reason ? std::string("服务器无权访问：") + event->errorText
                             : std::string("不能够连接到服务器,请确认地址、端口是否正确！"));
      return 0;
    }
    case comm_event::kConnected:
      if (IsSiteTest()) {
        OnConnected(event, row);
      } else {
        SetCell(row, 3, "连接成功!");
      }
      return 1;
    case comm_event::kAnswer: {
      if (IsSiteTest() || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
          event->totalLength <= 0) {
        return 0;
      }
      // A broken compressed answer goes nowhere; a large one is inflated on a worker.
      m_answers->Take(*event);
      return 0;
    }
    case kTransferProgressEvent: {
      char text[64];
      std::snprintf(text, sizeof text, "%i/%i", event->receivedLength, event->totalLength);
      ShowRepairStatus(text, row, 4);
      return 0;
    }
    case comm_event::kIdle: return RunIdleWork();
    default: return 0;
  }
}

platform::LResult CDataToSrv::RunIdleWork() {
  // The library waits inside a call of ours: what waits for this thread is handled now.
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents)) {
    m_idleCount = 0;
    return 1;
  }
  ++m_idleCount;
  return 0;
}

void CDataToSrv::OnConnected(const CommEvent* event, int row) {
  PushTarget& target = *m_targets[static_cast<std::size_t>(row)];
  if (event->loginAnswer != nullptr && event->loginLength > 0) {
    if (const std::optional<ServerStatus> status =
            ReadLoginStatus(std::span(event->loginAnswer, static_cast<std::size_t>(event->loginLength)))) {
      target.status = *status;
      target.statusFlag = kLoginStatusFlag;
    }
  }
  if (target.statusFlag == kLoginStatusFlag && m_testState != kSiteTestFinished) {
    m_testState = kSiteTestChosen;
    m_bestSite = target.site;
    foundation::CSiteSettings sites;
    sites.SetPublicField(target.params.siteName, ToolKind(), m_siteFile);
    m_successTick = PushNowMs();
    m_waitMs = target.GetLoadScore();
    ++m_targetsDone;
    if (m_waitMs != 0 && m_targetsDone != m_list.GetItemCount()) {
      m_testState = row;
      SetTestTimer(1, true, m_waitMs);
    } else {
      m_testState = kSiteTestFinished;
      KillTestTimer(0);
      KillTestTimer(1);
      FinishSiteTestAfterEvent();
    }
  }
  target.state = kTargetConnected;
  SetCell(row, 3, target.GetStatusText());
}

void CDataToSrv::OnTargetAnswer(std::span<const std::byte> answer, int row, const CommEvent* event) {
  if (Target(row) == nullptr || answer.size() < 2) return;
  const std::uint16_t type =
      static_cast<std::uint16_t>(std::to_integer<unsigned>(answer[0]) | std::to_integer<unsigned>(answer[1]) << 8);
  switch (type) {
    case kProcessTableType: WriteProcessTable(answer, row, event); return;
    case kServerNoticeType:
      if (const std::string text = ReadTargetNotice(answer); !text.empty()) ShowTargetNotice(text);
      return;
    case kDataMaintainType:
      if (const std::optional<std::string> text = ReadRepairProgress(answer)) ShowRepairStatus(*text, row, 3);
      return;
    default: return;
  }
}

void CDataToSrv::WriteProcessTable(std::span<const std::byte> answer, int row, const CommEvent* event) {
  std::string address;
  if (event != nullptr) {
    if (foundation::CCommChannel* channel = FindChannelByHandle(event->handle)) address = channel->Params().address;
  }
  const std::string path =
      ProcessTableFileName(foundation::GetPathByKind(foundation::path_kind::kSetting), row, address);
  platform::WriteFileAtomically(path, ProcessTableText(ParseProcessTable(answer)));
}

void CDataToSrv::ShowTargetNotice(const std::string& text) { new CTargetNotice(this, text); }

void CDataToSrv::ShowRepairStatus(const std::string& text, int row, int column) {
  PushTarget* target = Target(row);
  if (target == nullptr) return;
  foundation::CCommChannel* channel = target->connections.FindByKind(ToolKind());
  if (channel == nullptr) return;
  SetCell(row, column, channel->HasHandle() && channel->IsConnected() != 0 ? RepairStatusText(text) : kNoConnectionText);
}

// ---- targets ----

std::unique_ptr<PushTarget> CDataToSrv::NewTarget() {
  auto target = std::make_unique<PushTarget>();
  // Nothing connects a target by itself: only the commands do.
  target->connections.SetAutoStart(false);
  foundation::CCommManager::ConnectAllRequest request;
  request.window = Handle();
  request.message = m_commMessage;
  request.quotes = 1;
  request.info = 0;
  request.futures = request.forex = request.hongKong = request.foreign = 1;
  request.relay = false;
  target->connections.ConnectAll(request);
  target->connections.ToggleConnection(-1);
  return target;
}

bool CDataToSrv::HasTarget(const ServerSiteRecord& site) const {
  for (const std::unique_ptr<PushTarget>& target : m_targets) {
    if (target->site.port == site.port && target->site.address == site.address) return true;
  }
  return false;
}

void CDataToSrv::AppendRow(std::unique_ptr<PushTarget> target, const std::string& passwordText) {
  const int row = m_list.InsertItem(m_list.GetItemCount(), passwordText);
  m_list.SetItemText(row, 1, target->site.address);
  m_list.SetItemText(row, 2, std::to_string(target->site.port));
  m_list.SetItemText(row, 3, "没有连接");
  m_targets.push_back(std::move(target));
}

bool CDataToSrv::AskPassword(const std::string& caption, std::string& text) {
  CPushPasswordInput input(this);
  input.m_caption = caption;
  input.m_prompt = "请输入密码（数字）";
  if (input.DoModal() != controls::kIdOk) return false;
  text = input.m_text;
  return true;
}

void CDataToSrv::AddTarget() {
  if (!IsSiteTest() && m_sourceSite == nullptr) {
    platform::MessageBox(this, "原始数据服务器为空...");
    return;
  }
  std::unique_ptr<PushTarget> target = NewTarget();
  if (m_frame != nullptr) m_frame->OnCommSettings();
  CommParams params;
  foundation::CSiteSettings sites;
  if (sites.LoadSiteForKind(params, ToolKind(), nullptr, foundation::CCommManager::CommIniPath()) != 0) {
    target->site.port = params.port;
    target->site.address = params.address;
    target->site.siteName = params.siteText1;
    target->site.siteText = params.siteText2;
  }
  if (m_sourceSite != nullptr && target->site.port == m_sourceSite->port && target->site.address == m_sourceSite->address) {
    platform::MessageBox(this, "使用了和源相同地址,请重新设置...");
    return;
  }
  if (HasTarget(target->site)) return;
  if (!IsSiteTest()) {
    std::string typed;
    if (AskPassword(SiteAddressText(target->site.address, target->site.port, "输入%s:%d密码"), typed)) {
      const PushPasswordText parsed = ParsePasswordText(typed);
      target->password = parsed.password;
      target->option = parsed.option;
    }
  }
  const std::string shown = MaskedPassword(target->password);
  AppendRow(std::move(target), shown);
}

int CDataToSrv::AddTargetFromSite(const ServerSiteRecord& site, const CommParams* params) {
  if (HasTarget(site)) return 0;
  std::unique_ptr<PushTarget> target = NewTarget();
  target->site = site;
  if (params != nullptr) target->params = *params;
  AppendRow(std::move(target), "0");
  return 1;
}

void CDataToSrv::LoadTargetsFromChosenFile() {
  platform::FilePickRequest request;
  request.open = true;
  request.fileName = std::string(foundation::kSiteSettingsFile);
  request.defaultExtension = "ini";
  request.filter = "Config Files(*.ini);;All files(*)";
  request.overwritePrompt = true;
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  const std::string path = reply.accepted && !reply.paths.empty()
                               ? reply.paths.front()
                               : foundation::GetPathByKind(foundation::path_kind::kSetting) + std::string(foundation::kSiteSettingsFile);
  const SiteTestLogin login = ReadSiteTestLogin();
  LoadTargetsFromFile(path, login.name, login.password);
}

int CDataToSrv::LoadTargetsFromFile(const std::string& path, const std::string& loginName, const std::string& loginText) {
  if (path.empty()) return -1;
  m_siteFile = path;
  m_loginName = loginName;
  m_loginText = loginText;
  StopAllTargets();
  FreeTargets();
  m_list.DeleteAllItems();
  const int kind = ToolKind();
  foundation::CSiteSettings sites;
  CommParams params;
  if (sites.LoadSiteForKind(params, kind, nullptr, path) == 0) return 0;
  const auto recordOf = [](const CommParams& from) {
    ServerSiteRecord site;
    site.port = from.port;
    site.address = from.address;
    site.siteName = from.siteText1;
    site.siteText = from.siteText2;
    return site;
  };
  AddTargetFromSite(recordOf(params), &params);
  // The walk goes round the list and ends where it meets a site it has.
  while (true) {
    CommParams next;
    if (sites.NextSite(params.siteName, next, kind, path) == 0) break;
    if (AddTargetFromSite(recordOf(next), &next) == 0) break;
    params = next;
  }
  return TargetCount();
}

void CDataToSrv::ConnectTarget(PushTarget& target) {
  target.site.option = target.option;
  const int kind = ToolKind();
  if (IsSiteTest()) {
    const foundation::CommSiteOverride site = ToSiteOverride(target.site);
    target.connections.SwitchSite(kind, true, &site, kSiteTestConnectOption);
  } else {
    const foundation::CommSiteOverride site = ToSiteOverride(target.site);
    target.connections.SwitchSite(kind, false, &site, kPushConnectOption);
  }
}

void CDataToSrv::ConnectAllTargets() {
  for (const std::unique_ptr<PushTarget>& target : m_targets) {
    target->connections.ToggleConnection(-1);
    target->state = kTargetIdle;
    target->statusFlag = 0;
    target->status = {};
    // Without a login of its own the test signs in as the site's own user.
    if (IsSiteTest() && !m_loginName.empty()) {
      target->site.siteName = m_loginName.substr(0, kLoginTextChars);
      target->site.siteText = m_loginText.substr(0, kLoginTextChars);
    }
    ConnectTarget(*target);
  }
}

void CDataToSrv::StopTarget(int row) {
  PushTarget* target = Target(row);
  if (target == nullptr) return;
  target->connections.ToggleConnection(-1);
  SetCell(row, 3, "手动停止");
}

void CDataToSrv::StopAllTargets() {
  for (int row = 0; row < TargetCount(); ++row) StopTarget(row);
}

void CDataToSrv::StopSelectedTarget() { StopTarget(SelectedRow()); }

void CDataToSrv::ReconnectSelectedTarget() {
  if (IsSiteTest()) {
    SetDlgItemText(pids::kReconnectSelected, "开始测试");
    StartSiteTest(SiteTestWaitMs());
  }
  PushTarget* target = Target(SelectedRow());
  if (target == nullptr) return;
  target->connections.ToggleConnection(-1);
  ConnectTarget(*target);
}

void CDataToSrv::RemoveSelectedTarget() {
  const int row = SelectedRow();
  if (row < 0) return;
  m_list.DeleteItem(row);
  m_targets.erase(m_targets.begin() + row);
}

void CDataToSrv::RemoveAllTargets() {
  m_list.DeleteAllItems();
  FreeTargets();
}

void CDataToSrv::ChangeTargetPassword() {
  const int row = SelectedRow();
  PushTarget* target = Target(row);
  if (target == nullptr) return;
  std::string typed;
  if (AskPassword(SiteAddressText(target->site.address, target->site.port, "更新%s:%d密码"), typed)) {
    target->password = LeadingNumber(typed);
  }
  SetCell(row, 0, MaskedPassword(target->password));
}

// ---- the site test ----

int SiteTestWaitMs() {
  // "单服务器测试时间" of the system settings, in seconds.
  const int seconds = platform::ReadProfileInt(settings::GetProfileFilePath(), kSiteTestWaitSection, kSiteTestWaitKey, 0);
  return seconds >= 1 && seconds <= 3600 ? seconds * 1000 : kDefaultSiteTestWaitMs;
}

int LoginSiteTestSeconds() {
  constexpr std::uint32_t kOptionServerTestSeconds = 26178;
  constexpr int kMostSeconds = 3600;
  const int saved = platform::ReadProfileInt(settings::GetProfileFilePath(), kSiteTestWaitSection, kSiteTestWaitKey, -1);
  const int seconds = saved >= 0 ? saved : settings::GetSysConfig()->GetOptionInt(kOptionServerTestSeconds);
  return std::clamp(seconds, 0, kMostSeconds);
}

bool CDataToSrv::IsSiteTestRunning() { return g_siteTestRunning; }

int CDataToSrv::StartSiteTest(int timeoutMs) {
  if (m_targets.empty()) return 0;
  m_testState = kSiteTestRunning;
  if (g_siteTestRunning) return 0;
  g_siteTestRunning = true;
  m_ownsRunningTest = true;
  m_timeoutMs = m_waitMs = timeoutMs;
  m_startTick = m_successTick = PushNowMs();
  ConnectAllTargets();
  KillTestTimer(0);
  KillTestTimer(1);
  m_targetsDone = 0;
  SetTestTimer(0, false, timeoutMs);
  return 1;
}

void CDataToSrv::FinishSiteTestAfterEvent() {
  // A connection's event arrives while its link waits for the event to be handled: stopping the
  // targets inside it would wait for that link for ever. They stop once the event has returned.
  QTimer::singleShot(0, this, [this] { FinishSiteTest(); });
}

void CDataToSrv::FinishSiteTest() {
  if (m_ownsRunningTest) g_siteTestRunning = false;
  m_ownsRunningTest = false;
  StopAllTargets();
  if (std::function<void()> finished = std::exchange(m_onFinished, {})) finished();
  if (m_notifyWindow != 0 && platform::Window::FromHandle(m_notifyWindow) != nullptr) {
    const platform::MessageId message = platform::RegisterMessage(kNotifyMessageName);
    platform::PostMessage(m_notifyWindow, message, message + kNotifyOffset, reinterpret_cast<platform::LParam>(this));
  }
}

int CDataToSrv::SetTestTimer(int timer, bool force, int ms) {
  if (timer != 0 && timer != 1) return -1;
  int& slot = m_testTimer[timer];
  if (slot < 0 || force) {
    const platform::TimerId id = static_cast<platform::TimerId>(kTestTimerBase + timer);
    KillTimer(id);
    slot = SetTimer(id, ms) ? static_cast<int>(id) : -1;
  }
  return slot;
}

void CDataToSrv::KillTestTimer(int timer) {
  if (timer != 0 && timer != 1) return;
  if (m_testTimer[timer] >= 0) KillTimer(static_cast<platform::TimerId>(m_testTimer[timer]));
  m_testTimer[timer] = -1;
}

bool CDataToSrv::IsTestTimerRunning(int timer) const { return (timer == 0 || timer == 1) && m_testTimer[timer] >= 0; }

void CDataToSrv::OnTimer(platform::TimerId id) {
  const bool testTimer = (m_testTimer[0] >= 0 && id == static_cast<platform::TimerId>(m_testTimer[0])) ||
                         (m_testTimer[1] >= 0 && id == static_cast<platform::TimerId>(m_testTimer[1]));
  if (!testTimer) {
    controls::COrvBaseDialog::OnTimer(id);
    return;
  }
  KillTestTimer(0);
  KillTestTimer(1);
  FinishSiteTest();
}

// ---- the uncalled operations ----

int CDataToSrv::SendToTargets(std::span<const std::byte> packet, int kind) {
  int sent = 0;
  for (int row = 0; row < TargetCount(); ++row) {
    PushTarget& target = *m_targets[static_cast<std::size_t>(row)];
    foundation::CCommChannel* channel = target.connections.FindByKind(kind);
    if (channel == nullptr) continue;
    if (!channel->HasHandle() || channel->IsConnected() == 0) {
      SetCell(row, 3, kNoConnectionText);
      continue;
    }
    std::vector<std::byte> copy(packet.begin(), packet.end());
    if (copy.size() >= 12) {
      for (std::size_t i = 0; i < 4; ++i) {
        copy[8 + i] = static_cast<std::byte>((static_cast<std::uint32_t>(target.password) >> (8 * i)) & 0xFF);
      }
    }
    sent += channel->SendData(copy.data(), static_cast<std::int32_t>(copy.size()));
    if (!platform::IsUiThread()) break;
  }
  return sent;
}

bool CDataToSrv::WaitSiteTest() {
  const std::int64_t start = PushNowMs();
  int settledPolls = 0;
  while (true) {
    QThread::msleep(20);
    QCoreApplication::processEvents();
    const std::int64_t now = PushNowMs();
    if (now - start >= m_timeoutMs || m_testState == kSiteTestFinished) break;
    if (m_testState >= 0 && now - m_successTick >= m_waitMs) break;
    bool settled = !m_targets.empty();
    for (const std::unique_ptr<PushTarget>& target : m_targets) settled = settled && target->state != kTargetIdle;
    settledPolls = settled ? settledPolls + 1 : 0;
    if (settledPolls >= 2) break;
  }
  StopAllTargets();
  if (m_notifyWindow != 0 && platform::Window::FromHandle(m_notifyWindow) != nullptr) {
    const platform::MessageId message = platform::RegisterMessage(kNotifyMessageName);
    platform::PostMessage(m_notifyWindow, message, message + kNotifyOffset, reinterpret_cast<platform::LParam>(this));
  }
  if (m_ownsRunningTest) g_siteTestRunning = false;
  m_ownsRunningTest = false;
  return m_testState >= kSiteTestChosen;
}

int CDataToSrv::AnswerToAllTargets(std::span<const std::byte> answer) {
  for (int row = 0; row < TargetCount(); ++row) OnTargetAnswer(answer, row, nullptr);
  return TargetCount();
}

// ---- commands and closing ----

bool CDataToSrv::OnCommand(std::uint32_t id) {
  switch (id) {
    case pids::kSpare1: case pids::kSpare2: return true;
    case pids::kConnectAll: ConnectAllTargets(); return true;
    case pids::kAdd: AddTarget(); return true;
    case pids::kRemoveSelected: RemoveSelectedTarget(); return true;
    case pids::kRemoveAll: RemoveAllTargets(); return true;
    case pids::kStopAll: StopAllTargets(); return true;
    case pids::kPassword: ChangeTargetPassword(); return true;
    case pids::kReconnectSelected: ReconnectSelectedTarget(); return true;
    case pids::kStopSelected: StopSelectedTarget(); return true;
    case pids::kLoadFile: LoadTargetsFromChosenFile(); return true;
    case pids::kSave: platform::MessageBox(this, "暂不支持保存"); return true;
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

void CDataToSrv::OnOK() {
  // The rows go with their targets, so that a later row meets its own target.
  FreeTargets();
  m_list.DeleteAllItems();
}

void CDataToSrv::OnCancel() {
  FreeTargets();
  DestroyWindow();
}

void CDataToSrv::PostNcDestroy() {
  FreeTargets();
  if (m_creatorSlot != nullptr && *m_creatorSlot == this) *m_creatorSlot = nullptr;
  m_creatorSlot = nullptr;
  deleteLater();
}

}  // namespace datamaint
