#include "childframe/CZQChildFrame.h"

#include "childframe/ChartShortcut.h"

#include <QtWidgets/QBoxLayout>
#include "childframe/FrameHooks.h"
#include "childframe/FrameKeys.h"

#include <QtCore/QString>
#include <QtGui/QGuiApplication>
#include <algorithm>

#include "childframe/FrameGlobals.h"
#include "childframe/InfoModuleOperate.h"
#include "childframe/InfoPromptCheck.h"
#include "childframe/KeyboardWizard.h"
#include "childframe/LocalStoreBinding.h"
#include "childframe/RequestBatch.h"
#include "formula/compiler/CExpression.h"
#include "foundation/PacketTypes.h"
#include "childframe/RequestSender.h"
#include "childframe/RequestTag.h"
#include "childframe/VersionList.h"
#include "controls/ToolBarEx.h"
#include "foundation/CommManager.h"
#include "foundation/LoginAnswer.h"
#include "foundation/SiteSettings.h"
#include "foundation/ServerAdmin.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "foundation/ProgramPaths.h"
#include "platform/MessageBox.h"
#include "platform/ByteWriter.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "frame/CMainFrame.h"
#include "frame/CommandUi.h"
#include "frame/RegisteredMessages.h"
#include "childframe/ResearchReportRoad.h"

namespace childframe {
namespace {

// The commands of the page views' charts that no frame route takes.
constexpr std::uint32_t kFirstPageViewCommand = 28402;
constexpr std::uint32_t kLastPageViewCommand = 28751;

}  // namespace

CZQChildFrame::CZQChildFrame(QWidget* parent)
    : frame::CChildFrameBase(parent),
      m_answers(std::make_unique<AnswerQueue>(
          [this](const CommEvent& event, std::span<const std::byte> answer) {
            RouteAnswer(event, answer);
          })) {
  setObjectName(QStringLiteral("CZQChildFrame"));
  setWindowTitle(QStringLiteral("行情"));
  m_toolBar = new controls::CFrameToolBar(this);
  m_toolBar->hide();
}

CZQChildFrame::~CZQChildFrame() { GetPageWindowMap().RemoveWindow(Handle()); }

void CZQChildFrame::ShowPageToolBar(int resource) {
  if (resource < 0 || controls::FindToolBarResource(resource) == nullptr) {
    m_toolBar->hide();
    return;
  }
  if (m_toolBar->ResourceNumber() != resource) m_toolBar->LoadToolBar(static_cast<std::uint32_t>(resource));
  // The bar stands above the page, in the frame's column of windows.
  if (auto* column = qobject_cast<QBoxLayout*>(layout()); column != nullptr && column->indexOf(m_toolBar) < 0) {
    column->insertWidget(0, m_toolBar);
  }
  m_toolBar->show();
}

void CZQChildFrame::UseInfoPromptCheck(std::unique_ptr<CInfoPromptCheck> check) { m_infoPrompt = std::move(check); }

CZQChildFrame* GetActiveChildFrame() {
  return qobject_cast<CZQChildFrame*>(frame::GetActiveChildFrame());
}

CZQChildFrame* FindParentChildFrame(const QWidget* widget) {
  for (QWidget* parent = widget->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    if (auto* frame = qobject_cast<CZQChildFrame*>(parent)) return frame;
  }
  return nullptr;
}

std::string GetKeyboardOrderPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kKeyboardOrderFile;
}

void LoadKeyboardOrder() {
  std::vector<foundation::MarketType> order;
  for (const auto& [key, value] : platform::ReadProfileSection(GetKeyboardOrderPath(), kKeyboardOrderSection)) {
    // A value that is no market key in hexadecimal is passed over.
    bool ok = false;
    const unsigned market = QString::fromStdString(value).trimmed().toUInt(&ok, 16);
    if (ok && market != 0 && market <= 0xFFFF) order.push_back(static_cast<foundation::MarketType>(market));
  }
  marketdata::SetKeyboardMarketOrder(std::move(order));
}

void OnCodeTablesBuilt() {
  LoadKeyboardOrder();
  if (CZQChildFrame* active = GetActiveChildFrame()) {
    for (const platform::WindowHandle view : active->ViewHandles()) {
      if (platform::IsWindowAlive(view)) platform::PostMessage(view, CodeTablesBuiltMessage(), 0, 0);
    }
  }
}

void CZQChildFrame::AddView(platform::Window* view) {
  if (view == nullptr) return;
  if (std::find(m_views.begin(), m_views.end(), view->Handle()) == m_views.end()) {
    m_views.push_back(view->Handle());
  }
}

void CZQChildFrame::RemoveView(platform::Window* view) {
  if (view == nullptr) return;
  m_views.erase(std::remove(m_views.begin(), m_views.end(), view->Handle()), m_views.end());
  if (m_activeView == view->Handle()) m_activeView = 0;
}

void CZQChildFrame::SetActiveView(platform::Window* view) {
  if (view == nullptr) return;
  // Only a view of this frame can become its active view.
  if (std::find(m_views.begin(), m_views.end(), view->Handle()) != m_views.end()) {
    m_activeView = view->Handle();
  }
}

void CZQChildFrame::SetControlBar(int id, platform::WindowHandle bar) {
  if (bar == 0) {
    m_bars.erase(id);
  } else {
    m_bars[id] = bar;
  }
}

platform::WindowHandle CZQChildFrame::ActiveView() const {
  if (platform::IsWindowAlive(m_activeView)) return m_activeView;
  for (platform::WindowHandle view : m_views) {
    if (platform::IsWindowAlive(view)) return view;
  }
  return 0;
}

platform::WindowHandle CZQChildFrame::FindControlBar(int id) const {
  auto it = m_bars.find(id);
  return (it != m_bars.end() && platform::IsWindowAlive(it->second)) ? it->second : 0;
}

platform::LResult CZQChildFrame::OnMessage(platform::MessageId message, platform::WParam wParam,
                                           platform::LParam lParam) {
  if (message == frame::CommDataMessage()) return OnCommData(wParam, lParam);
  if (message == InfoModuleOperateMessage()) {
    return RunInfoModuleOperate(*this, reinterpret_cast<const InfoModuleOperation*>(lParam));
  }
  if (message == frame::WindowDataExchangeMessage()) {
    return OnWindowDataExchange(wParam, reinterpret_cast<const WindowDataExchange*>(lParam));
  }
  if (message == frame::GetOrvMainMessage()) return LoadStartupOptions(wParam, lParam);
  // The caption is the frame's own: nobody renames it through the caption message.
  if (message == kMsgSetText) return 0;
  if (message == frame::DownloadZqMessage()) return OnDownloadMessage(wParam, lParam);
  if (message == frame::DownloadDataMessage()) return OnDownloadDataMsg(wParam, lParam);
  if (message == frame::StatusBarParentMessage()) return OnStatusBarMsg(wParam, lParam);
  if (message == frame::CompileUpdateDataMessage()) return OnUpdateNotice(message, wParam, lParam);
  if (message == frame::CompileDataMessage()) {
    return OnHostCommand(static_cast<std::int32_t>(wParam), static_cast<std::intptr_t>(lParam));
  }
  if (message == frame::AllMenuMessage()) {
    const auto* record = reinterpret_cast<const frame::AllMenuRecord*>(lParam);
    return RunAllMenuChoice(*this, static_cast<std::uint32_t>(wParam), record != nullptr ? record->text : "");
  }
  if (message == frame::CompileDragDataMessage() && wParam == kShowStockCode && lParam != 0) {
    return ShowStockTrend(reinterpret_cast<const settings::CodeRecord*>(lParam)->code);
  }
  if (message == frame::CompileDragDataMessage() && wParam == kSectorListCode && lParam != 0) {
    return OpenSectorList(*this, *reinterpret_cast<const settings::ViewRequestBlock*>(lParam)) ? 1 : 0;
  }
  // A combination name chosen in the floating list of the combinations or the page menu's
  // 指标图选择: the page takes its set of indicator panes (a page without such panes takes none).
  if (message == frame::CompileDragDataMessage() && wParam == kCombinationChosenCode && lParam != 0) {
    platform::Window* view = GetCurrentView();
    if (view == nullptr) view = platform::Window::FromHandle(ActiveView());
    return view != nullptr ? platform::SendMessage(view->Handle(), message, wParam, lParam) : 0;
  }
  // The page shows the formula by its name, as it shows a formula tab's.
  if (message == frame::CompileDragDataMessage() && wParam == kFormulaChosenCode && lParam != 0) {
    const std::string name = reinterpret_cast<const formula::CExpression*>(lParam)->GetName();
    platform::Window* view = GetCurrentView();
    if (view == nullptr) view = platform::Window::FromHandle(ActiveView());
    if (view == nullptr || name.empty()) return 0;
    return platform::SendMessage(view->Handle(), message, wParam, reinterpret_cast<platform::LParam>(name.c_str()));
  }
  if (message == frame::CompileDragDataMessage() && lParam != 0) {
    const auto& block = *reinterpret_cast<const settings::ViewRequestBlock*>(lParam);
    switch (wParam) {
      case kOpenAddressRequest:
      case kOpenLinkRequest: return OnOpenRequest(block);
      case kChartShortcutRequest: return OnChartShortcut(block.text);
      case kLookedUpShortcutRequest: return OnLookedUpShortcut(block);
      default: break;
    }
  }
  if (message == frame::CompileDragDataMessage() && wParam == kBrokerSeatCode) {
    if (lParam == 0) return -1;
    return OpenBrokerSeat(*this, std::string_view(reinterpret_cast<const char*>(lParam), 4));
  }
  if (message == frame::InfoDataRequestMessage()) {
    if (lParam != 0 && wParam > 0) {
      SendInfoRequest({reinterpret_cast<const std::byte*>(lParam), static_cast<std::size_t>(wParam)});
    }
    return 0;
  }
  return frame::CChildFrameBase::OnMessage(message, wParam, lParam);
}

bool CZQChildFrame::OnCommand(std::uint32_t id) {
  switch (id) {
    case kCommandConnectMainSite: ConnectMainSite(); return true;
    case kCommandDisconnectAll: DisconnectAll(); return true;
    case kCommandAutoConnect: OnAutoConnectCommand(); return true;
    case kCommandCommSettings: OnCommSettings(); return true;
    case kCommandConnectInfo: ReadAutoUpdatePrompt(false); return true;
    case kCommandPrint: Print(); return true;
    case kCommandPrintPreview: PrintPreview(); return true;
    case kCommandWriteVersionList: {
      std::vector<FileVersionRecord> records;
      WriteVersionList(records, 1, this);
      return true;
    }
    default:
      if (RouteFrameCommand(*this, id)) return true;
      // The page's own commands (lower panes, chart kinds and the other commands of its charts)
      // that a button of the page's tool bar sends are the active page view's.
      if (id >= kFirstPageViewCommand && id <= kLastPageViewCommand) {
        if (platform::Window* view = platform::Window::FromHandle(ActiveView()); view != nullptr && view != this) {
          if (view->DispatchMessage(platform::kMsgCommand, id, 0) != 0) return true;
        }
      }
      return frame::CChildFrameBase::OnCommand(id);
  }
}

platform::LResult CZQChildFrame::OnCommData(platform::WParam wParam, platform::LParam lParam) {
  return foundation::GetCommManager().OnCommMessage(this, wParam, lParam);
}

int CZQChildFrame::SendRequest(std::span<const std::byte> packet, std::uint32_t flags, int kind) {
  return SendRequestPacket(packet, flags, kind);
}

int CZQChildFrame::SendRequestAutoKind(std::span<const std::byte> packet, std::uint32_t flags,
                                       int kind) {
  return childframe::SendRequestAutoKind(packet, flags, kind);
}

platform::LResult CZQChildFrame::OnWindowDataExchange(platform::WParam,
                                                      const WindowDataExchange* record) {
  if (record == nullptr) return 0;
  if (((record->code >> 16) & 0x0F) != 0x1) return 1;
  if (record->code == 0x10001) {
    // The modifiers are those held now.
    KeyMessage key{record->kindOrAddress, record->keyOrLength, 0};
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    if (held & Qt::ShiftModifier) key.modifiers |= kKeyModifierShift;
    if (held & Qt::ControlModifier) key.modifiers |= kKeyModifierCtrl;
    if (held & Qt::AltModifier) key.modifiers |= kKeyModifierAlt;
    return static_cast<platform::LResult>(HandleKeyboardWizardKey(this, key));
  }
  if (record->code == 0x10002 && record->kindOrAddress != 0 && record->keyOrLength > 0) {
    const auto* packet = reinterpret_cast<const std::byte*>(record->kindOrAddress);
    SendRequestAutoKind({packet, static_cast<std::size_t>(record->keyOrLength)}, 2, 0);
  }
  return 0;
}

platform::LResult CZQChildFrame::LoadStartupOptions(platform::WParam wParam,
                                                    platform::LParam lParam) {
  if (wParam == 0 && lParam == 0) {
    return reinterpret_cast<platform::LResult>(static_cast<settings::CMainHost*>(this));
  }
  if (wParam == frame::GetOrvMainMessage()) return BindFormulaLibrary();
  if (wParam == 0) return RequestStartupData(0, static_cast<std::int32_t>(lParam));
  if (wParam == frame::GetOrvMainMessage() + kRelayConnectedSubCode) {
    return RequestStartupData(0, static_cast<std::int32_t>(lParam >> 16));
  }
  if (wParam == frame::GetOrvMainMessage() + kGradePromptSubCode) {
    ReadAutoUpdatePrompt(true);
    return 1;
  }
  if (wParam == frame::GetOrvMainMessage() + kResearchReportSubCode && lParam != 0) {
    return OpenResearchReportSearch(*reinterpret_cast<const std::vector<const foundation::CStockRecord*>*>(lParam));
  }
  if (wParam == frame::GetOrvMainMessage() + kServerPromptSubCode && !m_serverPrompts.empty()) {
    m_lastServerPrompt = m_serverPrompts.front();
    m_serverPrompts.pop_front();
    return 1;
  }
  return 0;
}

void CZQChildFrame::ConnectMainSite() {
  foundation::CCommManager& manager = foundation::GetCommManager();
  foundation::CCommChannel* channel = manager.FindByKind(1);
  if (channel == nullptr) return;
  manager.SetKindTimer(false, -1, false);
  if (channel->SetCommOptions(1, 0, channel->Params().serverType) == 0) {
    // Cancelled: the links go on being kept alive and reconnected as before.
    manager.SetKindTimer(true, -1, false);
    return;
  }
  for (int kind = 0; kind < 8; ++kind) foundation::SetKindStatus(kind, 0);
  if (!ReconnectFromSiteBlock()) {
    DisconnectChannel(channel);
    ConnectChannel(false, channel);
  }
  manager.SetKindTimer(true, -1, false);
}

bool CZQChildFrame::ReconnectFromSiteBlock() {
  // A configured page style opens its default page first; the reconnection then runs through the
  // new page's frame.
  CZQChildFrame* sink = this;
  if (settings::GetSysConfig()->LoadPageStyle()) {
    if (CZQChildFrame* opened = OpenStyleDefaultPage()) sink = opened;
  }
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock block;
  if (sites.LoadPublic(block) == 0) return false;
  if (foundation::AllowReconnectAll() == 0) return false;
  int mainKind = block.KindChoiceSum();
  if (mainKind == 0) mainKind = 1;
  // A connection that fails now was asked for by the user: its status is shown once.
  foundation::GetCommManager().SetStatusTipFlag(true);
  if (sink->ReloadSiteAndConnect(mainKind, true) == 0) {
    // No connection was started (no site of the kind, or it failed at once): the user is told.
    foundation::GetCommManager().SetStatusTipFlag(false);
    platform::MessageBox(this, "连接主站失败：没有可连接的主站。",
                         {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
  }
  return true;
}

void CZQChildFrame::DisconnectAll() {
  foundation::CCommManager& manager = foundation::GetCommManager();
  manager.SetKindTimer(false, -1, false);
  manager.ToggleConnection(-1);
  UpdateSourceStatus();
}

void CZQChildFrame::OnAutoConnectCommand() { ConnectMainSite(); }

void CZQChildFrame::ConnectChannel(bool withDialog, foundation::CCommChannel* channel) {
  if (channel == nullptr || channel->HasHandle()) return;
  foundation::CCommManager& manager = foundation::GetCommManager();
  if (withDialog) {
    manager.SetKindTimer(false, -1, false);
    for (int kind = 0; kind < 8; ++kind) foundation::SetKindStatus(kind, 0);
    if (channel->SetCommOptions(1, 0, channel->Params().serverType) == 0) {
      channel->SetHandle(0);
      manager.SetKindTimer(true, -1, false);
      return;
    }
    if (ReconnectFromSiteBlock()) {
      manager.SetKindTimer(true, -1, false);
      return;
    }
  }
  if (channel->Connect() == 0) {
    channel->SetHandle(0);
    UpdateConnectionIndicator(-1.0);
  }
}

void CZQChildFrame::DisconnectChannel(foundation::CCommChannel* channel) {
  if (channel != nullptr) channel->Disconnect();
}

void CZQChildFrame::UpdateSourceStatus() {
  CMainFrame* main = CMainFrame::Instance();
  if (main == nullptr) return;
  foundation::CCommChannel* channel = foundation::GetCommManager().FindByKind(1);
  QString text;
  if (channel != nullptr && channel->HasHandle() && channel->IsConnected() != 0) {
    const CommParams& params = channel->Params();
    text = QStringLiteral("行情来源：服务器 %1 (%2:%3)")
               .arg(QString::fromStdString(params.siteName), QString::fromStdString(params.address))
               .arg(params.port);
  } else if (foundation::GetLocalRequestAnswerer() != nullptr) {
    text = QStringLiteral("行情来源：本地数据");
  } else {
    text = QStringLiteral("行情来源：未连接");
  }
  main->SetSourceText(text);
}

}  // namespace childframe
