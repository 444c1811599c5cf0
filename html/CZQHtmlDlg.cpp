#include "html/CZQHtmlDlg.h"

#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"
#include "html/CZQHtmlView.h"
#include "html/HtmlHost.h"
#include "html/HtmlPageCommands.h"
#include "platform/AtomicFile.h"

namespace html {
namespace {

CZQHtmlDlg* g_htmlDialog = nullptr;

void RegisterHtmlDlgTemplate() {
  controls::DialogTemplate t;
  t.id = kHtmlDlgTemplate;
  t.caption = "资讯";
  t.size = QSize(330, 260);
  t.items = {controls::DialogItem{kHtmlDlgTabs, controls::ItemKind::TabControl, "", QRect(0, 0, 330, 260), 0}};
  controls::RegisterDialogTemplate(std::move(t));
}

std::string HtmlDlgFileUrl(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
}

}  // namespace

const std::vector<HtmlTabEntry>& HtmlTabTable() {
  static const std::vector<HtmlTabEntry> table = [] {
    char value[16];
    std::snprintf(value, sizeof value, "%i", kAddAccountResource);
    return std::vector<HtmlTabEntry>{{static_cast<std::uint16_t>(kHtmlTabResource | kHtmlTabBuiltIn), "添加账户", value}};
  }();
  return table;
}

std::string ProgramPageFile(int number) {
  QFile resource(QStringLiteral(":/html/%1.htm").arg(number));
  if (!resource.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = resource.readAll();
  const std::string path =
      foundation::GetPathByKind(foundation::path_kind::kSelfTemp) + std::to_string(number) + ".htm";
  if (!platform::WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    return {};
  }
  return path;
}

void HtmlTabEntry::Open(CZQHtmlDlg& dialog) const {
  if ((flags & kHtmlTabResource) != 0 && (flags & kHtmlTabBuiltIn) != 0) dialog.LoadProgramPage(std::atoi(value.c_str()));
}

CZQHtmlDlg::CZQHtmlDlg(QWidget* parent) : COrvBaseDialog(kHtmlDlgTemplate, parent) {
  if (controls::FindDialogTemplate(kHtmlDlgTemplate) == nullptr) RegisterHtmlDlgTemplate();
  SetOwnerSlot(OwnerSlot(&g_htmlDialog));
  Create(kHtmlDlgTemplate, parent);
}

CZQHtmlDlg::~CZQHtmlDlg() {
  if (g_htmlDialog == this) g_htmlDialog = nullptr;
}

void CZQHtmlDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kHtmlDlgTabs, m_tabs);
}

bool CZQHtmlDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  // The strip's display area is the dialog's own face around the page.
  m_tabs.setAutoFillBackground(true);
  setAutoFillBackground(true);
  InsertTabs();
  connect(&m_tabs, &controls::CTabCtrl::selectionChanged, this, [this] { OpenSelectedTab(); });
  CreateBrowser();
  return true;
}

void CZQHtmlDlg::InsertTabs() {
  const std::vector<HtmlTabEntry>& table = HtmlTabTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    m_tabs.InsertItem(static_cast<int>(i), table[i].caption, -1, reinterpret_cast<std::intptr_t>(&table[i]));
  }
  if (m_tabs.GetItemCount() > 0 && m_tabs.GetCurSel() < 0) m_tabs.SetCurSel(0);
}

QRect CZQHtmlDlg::GetBrowserRect() const {
  if (!m_tabs.isVisible() && !m_tabs.isWindow() && m_tabs.parentWidget() == nullptr) return {};
  QRect rect = m_tabs.geometry();
  QRect first;
  const int tabHeight = m_tabs.ItemRect(0, first) ? first.height() : 0;
  rect.setTop(rect.top() + tabHeight + 2);
  return rect;
}

CZQHtmlView* CZQHtmlDlg::CreateBrowser() {
  if (m_view != nullptr) return m_view;
  auto* view = new CZQHtmlView(this);
  view->setObjectName(QString::number(kHtmlDlgTabs));
  view->SetOwner(this);
  view->setGeometry(GetBrowserRect());
  m_view = view;
  view->OnInitialUpdate();
  if (view->Host() != nullptr) view->Host()->SetLocalFileAccess(true);
  view->show();
  OpenSelectedTab();
  return m_view;
}

void CZQHtmlDlg::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  if (width + height <= 0) return;
  m_tabs.setGeometry(0, 0, width, height);
  if (m_view != nullptr) m_view->setGeometry(GetBrowserRect());
}

void CZQHtmlDlg::OnDestroy() {
  if (m_view != nullptr) {
    m_view->hide();
    m_view->deleteLater();
    m_view = nullptr;
  }
  COrvBaseDialog::OnDestroy();
}

void CZQHtmlDlg::OpenSelectedTab() {
  const int selected = m_tabs.GetCurSel();
  controls::TabItem item;
  if (selected < 0 || !m_tabs.GetItem(selected, item) || item.param == 0) return;
  reinterpret_cast<const HtmlTabEntry*>(item.param)->Open(*this);
}

void CZQHtmlDlg::LoadProgramPage(int number) {
  const std::string path = ProgramPageFile(number);
  if (path.empty()) return;
  m_ownPage = HtmlDlgFileUrl(path);
  if (m_view != nullptr) m_view->SetStartUrl(m_ownPage);
  Navigate(m_ownPage);
}

void CZQHtmlDlg::Navigate(const std::string& address) {
  if (m_view != nullptr && !address.empty()) m_view->Navigate(address);
}

bool CZQHtmlDlg::ShowsOwnPage() const {
  if (m_view == nullptr || m_view->Host() == nullptr || m_ownPage.empty()) return false;
  // The page's address without its query.
  std::string shown = m_view->Host()->Url();
  shown = shown.substr(0, shown.find('?'));
  return QUrl(QString::fromStdString(shown)) == QUrl(QString::fromStdString(m_ownPage));
}

void CZQHtmlDlg::SendRecord(const std::vector<std::byte>& record) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr || record.empty()) return;
  platform::SendMessage(frame->Handle(), frame::InfoDataRequestMessage(), record.size(),
                        reinterpret_cast<platform::LParam>(record.data()));
  ++m_recordsSent;
}

void CZQHtmlDlg::OnAddUserCommand(const std::string& query) {
  if (query.empty() || !ShowsOwnPage()) return;
  SendRecord(BuildAddUserRecord(query));
}

void CZQHtmlDlg::OnExpressCommand(const std::string& text) {
  if (text.empty() || !ShowsOwnPage()) return;
  SendRecord(BuildExpressCommandRecord(text));
}

std::vector<std::string> CZQHtmlDlg::OnCommandResult(const std::byte* message) {
  if (message == nullptr) return {};
  std::uint32_t marker = 0;
  std::memcpy(&marker, message + 16, sizeof marker);
  const std::byte* result = nullptr;
  std::memcpy(&result, message + 32, sizeof result);
  std::uint32_t length = 0;
  std::memcpy(&length, message + 24, sizeof length);
  if (marker != kResultMarker || result == nullptr) return {};
  int kind = 0;
  const std::vector<std::string> written = WritePageCommandResult(
      std::span<const std::byte>(result, length), foundation::GetPathByKind(foundation::path_kind::kSelfTemp), &kind);
  if (kind == 8 && !written.empty()) Navigate(HtmlDlgFileUrl(written.front()));
  return written;
}

platform::LResult CZQHtmlDlg::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == frame::DownloadOtherMessage()) {
    OnCommandResult(reinterpret_cast<const std::byte*>(lParam));
    return 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

CZQHtmlDlg* HtmlDialog() { return g_htmlDialog; }

CZQHtmlDlg* OpenHtmlDialog(int showCommand) {
  if (g_htmlDialog == nullptr) {
    g_htmlDialog = new CZQHtmlDlg(CMainFrame::Instance());
    if (!g_htmlDialog->IsCreated()) {
      delete g_htmlDialog;
      return nullptr;
    }
  }
  g_htmlDialog->ShowDialog(showCommand);
  g_htmlDialog->raise();
  g_htmlDialog->activateWindow();
  return g_htmlDialog;
}

void InstallHtmlPageDialog() {
  commands::InstallCommandTarget(kCommandHtmlDialog, [](childframe::CZQChildFrame&, std::uint32_t) {
    return OpenHtmlDialog(controls::sw::kShow) != nullptr;
  });
  HtmlDialogCommands pageCommands;
  pageCommands.express = [](QWidget* owner, const std::string& value) {
    if (auto* dialog = dynamic_cast<CZQHtmlDlg*>(owner)) dialog->OnExpressCommand(value);
  };
  pageCommands.addUser = [](QWidget* owner, const std::string& fields) {
    if (auto* dialog = dynamic_cast<CZQHtmlDlg*>(owner)) dialog->OnAddUserCommand(fields);
  };
  InstallHtmlDialogCommands(std::move(pageCommands));
}

}  // namespace html
