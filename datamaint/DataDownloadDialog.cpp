#include "datamaint/DataDownloadDialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "childframe/KeyboardWizard.h"
#include "commands/CommandTargets.h"
#include "controls/dialogs/DialogTemplate.h"
#include "datamaint/DataToSrv.h"
#include "datamaint/DownloadData.h"
#include "foundation/CStockRecord.h"
#include "foundation/DirectoryOps.h"
#include "foundation/ProcessTools.h"
#include "foundation/ProgramPaths.h"
#include "foundation/LoginAnswer.h"
#include "foundation/ServerAdmin.h"
#include "foundation/SiteSettings.h"
#include "frame/CMainFrame.h"
#include "frame/MenuCommands.h"
#include "html/DlgPrompt.h"
#include "frame/RegisteredMessages.h"
#include "marketdata/CMarketTable.h"
#include "childframe/CZQChildFrame.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/MessageBox.h"

namespace datamaint {
namespace {

namespace ids = download_ids;
using controls::DialogTemplate;
using controls::ItemKind;
namespace item_style = controls::item_style;

constexpr int kMainKind = 1;           // the quote connection
constexpr std::int32_t kQuoteServerType = 258;
constexpr std::int32_t kSwitchOption = 4096;
constexpr const char* kStartText = "开始(&B)";
constexpr const char* kStopText = "终止(&S)";
constexpr const char* kOperationSeparator = "------------------------------------------------------";

using foundation::IsServerAdminMode;

constexpr DownloadOperation kOperations[] = {
    {100, "当日数据(服务器使用)", kOperationToday, 0, 0, false},
    {102, "1分钟数据", kOperationDownload, kKindMinute, 0, false},
    {103, "5分钟数据", kOperationDownload, kKindFiveMinute, 0, false},
    {110, "日线", kOperationDownload, kKindDay, 0, false},
    {104, "15分钟数据", kOperationDownload, kKindFiveMinute, 3, true},
    {105, "30分钟数据", kOperationDownload, kKindFiveMinute, 6, true},
    {106, "60分钟数据", kOperationDownload, kKindFiveMinute, 12, true},
    {108, "周线", kOperationDownload, kKindDay, 7, true},
    {109, "月线", kOperationDownload, kKindDay, 30, true},
    {101, "历史分时(服务器使用)", kOperationDownload, kKindHistoryTrend, 0, false},
    {111, "删除1分钟数据(针对服务器)", kOperationDelete, kKindMinute, 0, false},
    {112, "删除5分钟数据(针对服务器)", kOperationDelete, kKindFiveMinute, 0, false},
    {119, "删除日线(针对服务器)", kOperationDelete, kKindDay, 0, false},
    {113, "删除15分钟数据(针对服务器)", kOperationDelete, kKindFiveMinute, 3, true},
    {114, "删除30分钟数据(针对服务器)", kOperationDelete, kKindFiveMinute, 6, true},
    {115, "删除60分钟数据(针对服务器)", kOperationDelete, kKindFiveMinute, 12, true},
    {117, "删除周线(针对服务器)", kOperationDelete, kKindDay, 7, true},
    {118, "删除月线(针对服务器)", kOperationDelete, kKindDay, 30, true},
    {121, "修改1分钟数据到服务器", kOperationModify, kKindMinute, 0, false},
    {122, "修改5分钟数据到服务器", kOperationModify, kKindFiveMinute, 0, false},
    {129, "修改服务器端日线数据", kOperationModify, kKindDay, 0, false},
    {123, "修改15分钟数据到服务器", kOperationModify, kKindFiveMinute, 3, true},
    {124, "修改30分钟数据到服务器", kOperationModify, kKindFiveMinute, 6, true},
    {125, "修改60分钟数据到服务器", kOperationModify, kKindFiveMinute, 12, true},
    {127, "修改服务器端周线数据", kOperationModify, kKindDay, 7, true},
    {128, "修改服务器端月线数据", kOperationModify, kKindDay, 30, true},
};

int g_openCount = 0;
bool g_closeMainWhenDone = false;
// The folders of 数据路径 (every dialog lives on the user-interface thread).
std::string g_todayDirectory;
std::string g_afterCloseDirectory;

constexpr const char* kServerPrograms[] = {"Murvel.exe", "Zeltor.exe"};

DialogTemplate DownloadTemplate() {
  DialogTemplate t;
  t.id = kDataDownloadTemplate;
  t.caption = kDataDownloadCaption;
  t.size = {330, 236};
  t.items = {
      {ids::kTree, ItemKind::TreeView, "", {7, 7, 130, 200}},
      {-1, ItemKind::Static, "数据类型：", {145, 9, 40, 8}},
      {ids::kOperation, ItemKind::ComboBox, "", {187, 7, 136, 100}},
      {-1, ItemKind::Static, "起始日期：", {145, 27, 40, 8}},
      {ids::kStartPicker, ItemKind::Custom, "", {187, 25, 80, 13}},
      {-1, ItemKind::Static, "终止日期：", {145, 45, 40, 8}},
      {ids::kEndPicker, ItemKind::Custom, "", {187, 43, 80, 13}},
      {ids::kSupplementAll, ItemKind::CheckBox, "全部补充", {272, 34, 50, 10}},
      {ids::kPasswordLabel, ItemKind::Static, "密码：", {145, 63, 40, 8}, item_style::kHidden},
      {ids::kPassword, ItemKind::Edit, "", {187, 61, 80, 13}, item_style::kHidden},
      {ids::kMessage, ItemKind::MultiLineEdit, "", {145, 80, 178, 52}, item_style::kReadOnly},
      {ids::kStatus, ItemKind::Edit, "", {145, 136, 178, 13}, item_style::kReadOnly},
      {ids::kProgress, ItemKind::Progress, "", {145, 153, 178, 10}},
      {ids::kCloseWhenDone, ItemKind::CheckBox, "完成后自动关闭本窗口。", {145, 168, 178, 10}},
      {ids::kCloseMainWhenDone, ItemKind::CheckBox, "全部完成主程序关闭。", {145, 180, 178, 10}},
      {ids::kStartStop, ItemKind::DefPushButton, kStartText, {145, 194, 56, 14}},
      {ids::kAddInstrument, ItemKind::PushButton, "添加商品", {206, 194, 56, 14}},
      {ids::kReconnect, ItemKind::PushButton, "重新连接", {267, 194, 56, 14}},
      {ids::kCommSettings, ItemKind::PushButton, "通讯设置", {7, 215, 56, 14}},
      {ids::kNewDownload, ItemKind::PushButton, "新建下载", {68, 215, 56, 14}},
      {ids::kToggleMain, ItemKind::PushButton, "隐藏背后窗口", {129, 215, 64, 14}},
      {ids::kDataPath, ItemKind::PushButton, "设置数据存放路径", {198, 215, 64, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "关闭", {267, 215, 56, 14}},
  };
  return t;
}

void RegisterDownloadTemplate() {
  if (controls::FindDialogTemplate(kDataDownloadTemplate) == nullptr) controls::RegisterDialogTemplate(DownloadTemplate());
}

bool IsDayCode(int code) { return (code >= 108 && code <= 110) || (code >= 117 && code <= 119); }

int MarketInstrumentCount(foundation::MarketType type) {
  const marketdata::CMarketTable* table = marketdata::FindMarketTable(type);
  return table != nullptr ? std::max(table->GetStockCount(), 0) : 0;
}

}  // namespace

const DownloadOperation* FindDownloadOperation(int code) {
  for (const DownloadOperation& op : kOperations) {
    if (op.code == code) return &op;
  }
  return nullptr;
}

std::vector<int> ListedOperationCodes() {
  if (!IsServerAdminMode()) return {102, 103, 110};
  // Groups of the same kind, a separator (0) between them.
  return {100, 0, 102, 103, 110, 0, 104, 105, 106, 0, 108, 109, 0, 101, 0, 111, 112, 119, 0,
          113, 114, 115, 0, 117, 118, 0, 121, 122, 129, 0, 123, 124, 125, 0, 127, 128};
}

bool OperationRange(int code, bool supplementAll, const QDate& start, const QDate& end, std::uint32_t& from,
                    std::uint32_t& to) {
  const bool fromPickers = (code >= 111 && code <= 119) || (code >= 102 && code <= 119 && !supplementAll);
  if (!fromPickers) {
    from = to = kWholeRange;
    return true;
  }
  if (IsDayCode(code)) {
    from = static_cast<std::uint32_t>(start.year() * 10000 + start.month() * 100 + start.day());
    to = static_cast<std::uint32_t>(end.year() * 10000 + end.month() * 100 + end.day());
    return true;
  }
  const std::optional<std::uint32_t> first = PackMinuteTime(start.year(), start.month(), start.day(), 0, 0);
  const std::optional<std::uint32_t> last = PackMinuteTime(end.year(), end.month(), end.day(), 0, 0);
  if (!first || !last) return false;
  from = *first;
  to = *last + 2400;
  return true;
}

// ---- CDataDownload ----

CDataDownload::CDataDownload(QWidget* parent) : controls::COrvBaseDialog(kDataDownloadTemplate, parent) {
  RegisterDownloadTemplate();
  ++g_openCount;
  m_commMessage = platform::RegisterMessage(kCommDataMessage);
  for (QDateTimeEdit* picker : {&m_startPicker, &m_endPicker}) {
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    picker->setDateRange(QDate(1990, 1, 1), QDate(2032, 12, 31));
    picker->setDate(QDate::currentDate());
  }
  m_showTimer.setSingleShot(true);
  m_showTimer.setInterval(100);
  connect(&m_showTimer, &QTimer::timeout, this, [this] { ShowNow(); });
  m_worker = std::make_unique<CDownloadWorker>(this, [this](DownloadReport report) { HandleReport(std::move(report)); });
  // A program that ends while the download runs ends the worker first: the file paths and tables
  // it writes with go as the program ends.
  if (QCoreApplication::instance() != nullptr) {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { m_worker->End(); });
  }
}

CDataDownload::~CDataDownload() {
  CloseBarEditor();
  m_manager.CloseAll();
  if (m_notice != nullptr) m_notice->DestroyWindow();
  if (m_forward != nullptr) {
    CDataToSrv* forward = std::exchange(m_forward, nullptr);
    forward->DetachCreator();
    forward->DestroyWindow();
  }
}

CDataToSrv* CDataDownload::OpenForwardWindow() {
  if (m_forward != nullptr) m_forward->DestroyWindow();  // clears m_forward
  m_forward = nullptr;
  auto* forward = new CDataToSrv(nullptr, &m_forward, kPushTemplate);
  m_forward = forward;
  forward->SetSourceSite(&m_site);
  forward->SetFrame(m_frame);
  forward->move(forward->pos() + QPoint(200 - forward->width(), 0));
  return forward;
}

void CDataDownload::SetFrame(childframe::CZQChildFrame* frame) { m_frame = frame; }

int CDataDownload::OpenCount() { return g_openCount; }
std::string CDataDownload::TodayDirectory() { return g_todayDirectory; }
std::string CDataDownload::AfterCloseDirectory() { return g_afterCloseDirectory; }
bool CDataDownload::CloseMainWhenDone() { return g_closeMainWhenDone; }

bool CDataDownload::CreateModeless() {
  if (!Create(kDataDownloadTemplate, nullptr)) return false;
  ShowDialog(controls::sw::kShowNormal);
  return true;
}

void CDataDownload::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, ids::kStartPicker, m_startPicker);
  controls::DDX_ControlEx(exchange, ids::kEndPicker, m_endPicker);
}

bool CDataDownload::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(ids::kOperation))) {
    for (const int code : ListedOperationCodes()) {
      const DownloadOperation* op = FindDownloadOperation(code);
      combo->addItem(QString::fromUtf8(op != nullptr ? op->text : kOperationSeparator), code);
    }
    combo->setCurrentIndex(combo->findData(110));
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { OnOperationChanged(); });
  }
  if (!IsServerAdminMode()) {
    if (QWidget* path = GetDlgItem(ids::kDataPath)) path->hide();
  }
  if (auto* box = qobject_cast<QAbstractButton*>(GetDlgItem(ids::kCloseMainWhenDone))) box->setChecked(g_closeMainWhenDone);
  if (QTreeWidget* tree = Tree()) tree->setHeaderHidden(true);
  OnSupplementAll();
  Connect();
  m_serverPrograms.assign(std::begin(kServerPrograms), std::end(kServerPrograms));
  m_downloadDirectory = foundation::GetPathByKind(foundation::path_kind::kModifiedData) + "时时数据路径/";
  foundation::CreateDirectoryPath(m_downloadDirectory);
  ApplyStoreOptions();
  return true;
}

std::string DownloadCaption(const std::string& address, int port) {
  if (address.empty() || port <= 0) return kDataDownloadCaption;
  char caption[256];
  std::snprintf(caption, sizeof caption, "从 %s:%i 下载", address.c_str(), port);
  return caption;
}

QTreeWidget* CDataDownload::Tree() const { return qobject_cast<QTreeWidget*>(GetDlgItem(ids::kTree)); }

void CDataDownload::Connect() {
  CommParams site;
  foundation::CSiteSettings sites;
  if (sites.LoadSiteForKind(site, kMainKind, nullptr, foundation::CCommManager::CommIniPath())) {
    m_siteAddress = site.address;
    m_sitePort = site.port;
  }
  m_site.address = m_siteAddress;
  m_site.port = m_sitePort;
  setWindowTitle(QString::fromStdString(DownloadCaption(m_siteAddress, m_sitePort)));
  m_manager.SetAutoStart(false);
  m_manager.AddConnection(kMainKind, Handle(), kQuoteServerType, -1, nullptr, 0);
  m_manager.SwitchSite(kMainKind, true, nullptr, kSwitchOption);
}

platform::LResult CDataDownload::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == m_commMessage) return m_manager.OnCommMessage(this, wParam, lParam);
  if (message == frame::CompileDragDataMessage()) {
    foundation::StockCode code;
    if (childframe::HandedStockCode(lParam, code)) AddInstrument(code);
    return 0;
  }
  if (message == frame::CompileDataMessage() && wParam == static_cast<platform::WParam>(kHostKeyboardEntryChosen)) {
    foundation::StockCode code;
    if (childframe::ChosenStockCode(reinterpret_cast<const KeyboardEntryChoice*>(lParam), code)) AddInstrument(code);
    return 1;
  }
  return controls::COrvBaseDialog::OnMessage(message, wParam, lParam);
}

bool CDataDownload::OnCommand(std::uint32_t id) {
  switch (id) {
    case ids::kStartStop: OnStartStop(); return true;
    case ids::kDataPath:
      if (IsServerAdminMode() && !IsRunning()) OnSetDataPath();
      return true;
    case ids::kSupplementAll: OnSupplementAll(); return true;
    case ids::kReconnect: OnReconnect(); return true;
    case ids::kCommSettings: OnCommSettings(); return true;
    case ids::kAddInstrument: OnAddInstrument(); return true;
    case ids::kToggleMain: OnToggleMainWindow(); return true;
    case ids::kNewDownload: OpenDataDownloadDialog(m_frame, kCommandDataDownload); return true;
    case ids::kCloseMainWhenDone:
      if (auto* box = qobject_cast<QAbstractButton*>(GetDlgItem(ids::kCloseMainWhenDone))) g_closeMainWhenDone = box->isChecked();
      return true;
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

platform::LResult CDataDownload::OnQuoteEvent(platform::WParam wParam, const CommEvent* event) {
  if (wParam != 0 || event == nullptr) return 0;
  switch (event->code) {
    case comm_event::kConnecting: SetMessage("正在尝试连接..."); return 1;
    case comm_event::kStatusText: SetMessage("正在连接..."); return 1;
    case comm_event::kConnectFailed:
      SetMessage(event->errorText != nullptr && event->errorText[0] != '\0'
                     ? std::string("服务器无权访问，原因：") + event->errorText
                     : std::string("不能够连接到服务器,请确认地址、端口是否正确！"));
      return 1;
    case comm_event::kConnected: {
      if (event->loginAnswer != nullptr && event->loginLength > 0) {
        foundation::LoginAnswer login;
        if (foundation::ParseLoginAnswer(std::span(event->loginAnswer, static_cast<std::size_t>(event->loginLength)), login)) {
          m_manager.RecordLogin(event->handle, login.serverId, login.loginFlags);
        }
      }
      // The list is asked once per connection: only while it has not come.
      if (m_root == nullptr && !m_listAsked) {
        SetMessage("请求可下载数据列表...");
        DataMaintainBody body;
        body.operation = kOperationList;
        const std::string request = BuildDataMaintainRequest(m_token.Token(), body, {});
        if (foundation::CCommChannel* channel = m_manager.FindByKind(kMainKind)) {
          m_listAsked = channel->SendData(request.data(), static_cast<std::int32_t>(request.size())) == 1;
        }
      }
      return 1;
    }
    case comm_event::kAnswer: {
      if (m_body.operation == kOperationToday && event->totalLength > 0) {
        SetProgress(static_cast<int>(static_cast<std::int64_t>(event->receivedLength) * 100 / event->totalLength));
      }
      ShowLater(std::nullopt, std::nullopt, std::to_string(event->receivedLength) + " / " + std::to_string(event->totalLength));
      if (event->state != comm_event::kAnswerComplete || event->answer == nullptr || event->totalLength <= 0) return 1;
      bool store = true;
      if (m_root != nullptr && m_forward != nullptr) {
        if (m_body.operation == kOperationToday) SetProgress(0);
        // The receiving side is gone: the download stops and its connection is made again.
        if (m_forward->PushAnswer(event, &m_body.operation) == 0) {
          Stop("接收端网络断开,需要确定网络。");
          return 1;
        }
        store = false;  // the forwarding window took it
      }
      // The bytes are the connection's only for this call: the worker gets a copy.
      const std::span<const std::byte> raw(event->answer, static_cast<std::size_t>(event->totalLength));
      m_worker->Submit(m_run, std::vector<std::byte>(raw.begin(), raw.end()), store);
      return 1;
    }
    default:
      return 0;
  }
}

void CDataDownload::HandleAnswer(std::span<const std::byte> answer) {
  m_worker->Submit(m_run, std::vector<std::byte>(answer.begin(), answer.end()), m_forward == nullptr);
}

void CDataDownload::HandleReport(DownloadReport report) {
  const bool current = report.run == m_run;
  switch (report.kind) {
    case DownloadReport::Kind::kAnswer: HandleUnpacked(report.answer, current); return;
    case DownloadReport::Kind::kFlushFailed: m_flushFailed = true; return;
    case DownloadReport::Kind::kTaskDone: {
      if (!current) return;
      // The current-day copy: one line per market that did not copy, "" for one that did.
      std::string failures = report.reason;
      std::string last;
      for (std::size_t at = 0; at < failures.size();) {
        const std::size_t end = std::min(failures.find('\n', at), failures.size());
        last = failures.substr(at, end - at);
        if (last.rfind("[", 0) == 0) platform::MessageBox(this, last);
        at = end + 1;
      }
      Finish(failures.empty() ? std::string("复制文件完成,顺利完成。") : last);
      return;
    }
    case DownloadReport::Kind::kStored:
      if (!current) return;
      ++m_received;
      if (report.path.empty()) {
        ShowLater(m_received, report.codeText, std::nullopt);  // forwarded: the instrument only
      } else {
        ShowLater(m_received, report.path, report.codeText);
      }
      return;
    case DownloadReport::Kind::kFailed:
      if (!current) return;
      ++m_received;
      m_failed.push_back(report.codeText);
      ShowLater(m_received, "未能存入： " + report.codeText + "（" + report.reason + "）", report.codeText);
      return;
    case DownloadReport::Kind::kServerFile:
      if (!current) return;
      SetProgress(0);
      if (!report.reason.empty()) {
        m_failed.push_back(report.codeText);
        SetMessage("未能存入： " + report.codeText + "（" + report.reason + "）");
      } else {
        SetMessage(report.path.empty() ? report.codeText : report.path);
      }
      return;
  }
}

void CDataDownload::HandleUnpacked(std::span<const std::byte> answer, bool current) {
  if (answer.size() >= 2 && static_cast<std::uint16_t>(std::to_integer<unsigned>(answer[0]) |
                                                       std::to_integer<unsigned>(answer[1]) << 8) == kServerNoticeType) {
    if (const std::string text = ParseServerNotice(answer); !text.empty()) ShowNotice(text);
    return;
  }
  DataMaintainAnswer read;
  if (!ParseDataMaintainAnswer(answer, read)) return;
  switch (read.subCode) {
    case kAnswerMarketList: {
      QTreeWidget* tree = Tree();
      if (tree == nullptr || m_root != nullptr) return;
      m_root = new QTreeWidgetItem(QStringList{QStringLiteral("所有品种")});
      m_root->setFlags(m_root->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
      m_root->setCheckState(0, Qt::Unchecked);
      tree->insertTopLevelItem(0, m_root);
      for (const MarketListEntry& market : read.markets) {
        m_records.emplace_back();
        m_records.back().marketType = market.type;
        auto* item = new QTreeWidgetItem(m_root, QStringList{QString::fromStdString(market.name)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, static_cast<int>(m_records.size() - 1));
      }
      m_root->setExpanded(true);
      SetMessage("");
      return;
    }
    case kAnswerFinished:
      if (!current) return;
      if (m_body.operation == kOperationToday && m_forward == nullptr) {
        CopyTodayFilesLater();
        return;
      }
      Finish();
      return;
    case kAnswerDeleted:
      if (!current) return;
      SetProgress(m_received++);
      SetMessage("正在删除： " + read.code.GetCodeText());
      return;
    default:
      return;
  }
}

void CDataDownload::Finish(const std::string& done) {
  if (auto* box = qobject_cast<QAbstractButton*>(GetDlgItem(ids::kCloseWhenDone)); box != nullptr && box->isChecked()) {
    OnCancel();
    return;
  }
  SetDlgItemText(ids::kStartStop, kStartText);
  if (!m_failed.empty()) {
    // Which instruments did not arrive, the first few by name.
    std::string names;
    for (std::size_t i = 0; i < m_failed.size() && i < 10; ++i) names += (i == 0 ? "" : "、") + m_failed[i];
    if (m_failed.size() > 10) names += "等";
    SetMessage("完成，" + std::to_string(m_failed.size()) + " 个品种的数据未能存入：" + names);
  } else if (m_flushFailed) {
    SetMessage("完成，但有文件未能写入磁盘，请重新下载。");
  } else {
    SetMessage(done);
  }
  SetStatus("");
  SetProgress(m_body.operation == kOperationToday ? 100 : m_expected);
  EnableControls(true);
}

void CDataDownload::ShowNotice(const std::string& text) {
  // A window of its own beside the dialog: the download goes on while it is shown.
  if (m_notice == nullptr) m_notice = new html::CDlgPrompt(nullptr, "", &m_notice);
  m_notice->SetPromptText(text, false);
  m_notice->move(geometry().center() - QPoint(m_notice->width() / 2, m_notice->height() / 2));
  m_notice->ShowPrompt(controls::sw::kShow);
}

bool CDataDownload::IsRunning() const { return GetDlgItemText(ids::kStartStop) == kStopText; }

int CDataDownload::SelectedCode() const {
  const auto* combo = qobject_cast<const QComboBox*>(GetDlgItem(ids::kOperation));
  return combo != nullptr && combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

void CDataDownload::Stop(const std::string& message) {
  m_manager.CloseAll();
  // What the worker still holds of this operation is dropped; what it stored goes in place.
  m_worker->CancelBefore(++m_run);
  m_manager.AddConnection(kMainKind, Handle(), kQuoteServerType, -1, nullptr, 0);
  m_manager.SwitchSite(kMainKind, true, nullptr, kSwitchOption);
  SetDlgItemText(ids::kStartStop, kStartText);
  SetMessage(message);
  SetStatus("");
  EnableControls(true);
}

void CDataDownload::OnStartStop() {
  if (IsRunning()) {
    Stop("用户终止");
    return;
  }
  foundation::CCommChannel* channel = m_manager.FindByKind(kMainKind);
  if (channel == nullptr) {
    SetMessage("没有连接服务器，请关闭重新打开!");
    return;
  }
  if (channel->IsConnected() == 0) {
    SetMessage("没有连接服务器，请重新连接!");
    return;
  }
  SetProgress(0);
  const int code = SelectedCode();
  if (code <= 0) {
    if (QWidget* combo = GetDlgItem(ids::kOperation)) combo->setFocus();
    return;
  }
  const auto* all = qobject_cast<const QAbstractButton*>(GetDlgItem(ids::kSupplementAll));
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  const bool ranged = OperationRange(code, all != nullptr && all->isChecked(), m_startPicker.date(), m_endPicker.date(), from, to);
  if (!ranged || to < from) {
    platform::MessageBox(this, "起始终止日期不对");
    m_startPicker.setFocus();
    return;
  }
  const DownloadOperation* op = FindDownloadOperation(code);
  // Without the administration switch only the downloads run; a modification goes through its
  // bar editor.
  if (op == nullptr || op->operation == kOperationModify) return;
  if (op->operation != kOperationDownload && !IsServerAdminMode()) return;
  if (op->operation == kOperationToday) {
    if (m_forward == nullptr && g_todayDirectory.empty()) OnSetDataPath();
    if (m_forward != nullptr && m_forward->CountConnectedTargets() == 0) {
      platform::MessageBox(this, "\"补数据到服务器\"没有连接！");
      return;
    }
    if (m_forward == nullptr && g_todayDirectory.empty()) return;
  }
  if (m_root == nullptr) {
    SetMessage("没有选中要下载的项,同时确认是否连接到服务器!");
    if (QTreeWidget* tree = Tree()) tree->setFocus();
    return;
  }
  std::vector<foundation::StockCode> codes;
  m_chosenMarkets.clear();
  int expected = 0;
  for (int i = 0; i < m_root->childCount(); ++i) {
    const QTreeWidgetItem* item = m_root->child(i);
    if (item->checkState(0) != Qt::Checked) continue;
    const int index = item->data(0, Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(m_records.size())) continue;
    const foundation::StockCode& record = m_records[static_cast<std::size_t>(index)];
    codes.push_back(record);
    if (record.code[0] == '\0') {
      m_chosenMarkets.push_back(record.marketType);
      expected += MarketInstrumentCount(record.marketType);
    } else {
      ++expected;
    }
  }
  if (codes.empty()) {
    SetMessage("没有选中要下载的项!");
    if (QTreeWidget* tree = Tree()) tree->setFocus();
    return;
  }
  if (op->operation == kOperationDelete &&
      platform::MessageBox(this, "您执行了删除服务器数据的操作，确认是否继续?",
                           {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Error,
                            2}) != platform::MessageBoxAnswer::Yes) {
    return;
  }
  // The current-day files replace the server's own: its programs are asked to be closed first.
  if (op->operation == kOperationToday && m_forward == nullptr) CloseServerPrograms();
  m_body.operation = op->operation;
  if (op->dataKind != 0) m_body.dataKind = op->dataKind;
  if (op->setsMultiplier) m_body.multiplier = op->multiplier;
  m_body.start = from;
  m_body.end = to;
  m_body.flags = static_cast<std::uint8_t>((m_noTodayFill != 0 ? 0x1 : 0) | (m_ticks == 0 ? 0x2 : 0));
  const std::string request = BuildDataMaintainRequest(m_token.Token(), m_body, codes);
  m_worker->CancelBefore(++m_run);
  m_received = 0;
  m_expected = expected;
  m_failed.clear();
  m_flushFailed = false;
  if (auto* progress = qobject_cast<QProgressBar*>(GetDlgItem(ids::kProgress))) {
    if (op->operation == kOperationToday) {
      progress->setRange(0, 100);
      progress->setFormat(QStringLiteral("%p%"));
    } else {
      progress->setRange(0, std::clamp(expected, 1, 0xFFFF));
      progress->setFormat(QStringLiteral("%v / %m"));
    }
    progress->setValue(0);
  }
  if (channel->SendData(request.data(), static_cast<std::int32_t>(request.size())) != 1) {
    SetMessage("没有连接服务器，请重新连接!");
    return;
  }
  SetDlgItemText(ids::kStartStop, kStopText);
  EnableControls(false);
  if (m_forward != nullptr && m_forward->CountConnectedTargets() > 0) {
    SetMessage("正在向远程服务器更新数据。");
    SetStatus("");
  }
}

bool CDataDownload::OnSetDataPath() {
  CDataDownPath path(this);
  path.m_todayDirectory = g_todayDirectory;
  path.m_historyDirectory = g_afterCloseDirectory;
  path.m_noTodayFill = m_noTodayFill;
  path.m_ticks = m_ticks;
  path.m_otherLayout = m_otherLayout;
  path.m_largeHistory = m_largeHistory;
  if (path.DoModal() != controls::kIdOk) return false;
  g_todayDirectory = path.m_todayDirectory;
  if (!g_todayDirectory.empty()) {
    if (g_todayDirectory.back() != '/' && g_todayDirectory.back() != '\\') g_todayDirectory += '/';
    foundation::CreateDirectoryPath(g_todayDirectory);
  }
  g_afterCloseDirectory = path.m_historyDirectory;
  m_noTodayFill = path.m_noTodayFill;
  m_ticks = path.m_ticks;
  m_otherLayout = path.m_otherLayout;
  m_largeHistory = path.m_largeHistory;
  ApplyStoreOptions();
  if (m_forward != nullptr) {
    CDataToSrv* forward = std::exchange(m_forward, nullptr);
    forward->DestroyWindow();
  }
  if (path.m_forward != 0) OpenForwardWindow();
  return true;
}

void CDataDownload::ApplyStoreOptions() {
  StoreOptions options;
  options.otherPlatform = m_otherLayout != 0;
  options.largeHistoryRecords = m_largeHistory != 0;
  options.afterCloseDirectory = g_afterCloseDirectory;
  m_worker->SetOptions(options, m_downloadDirectory);
}

void CDataDownload::CopyTodayFilesLater() {
  SetMessage("复制文件...");
  // The sets are checked and copied on the worker; the answer lists the markets that failed.
  m_worker->Post(m_run, [download = m_downloadDirectory, today = g_todayDirectory, markets = m_chosenMarkets,
                         ticks = m_ticks != 0] {
    std::string failures;
    for (const foundation::MarketType market : markets) {
      std::string message;
      if (!CopyTodayFiles(download, today, market, ticks, message)) failures += (failures.empty() ? "" : "\n") + message;
    }
    return failures;
  });
}

void CDataDownload::CloseServerPrograms() {
  if (platform::MessageBox(this, "下载当日数据，需要关闭所有后台程序，确认是否继续?",
                           {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question}) !=
      platform::MessageBoxAnswer::Yes) {
    return;
  }
  foundation::CProcessTools tools;
  std::vector<foundation::ProcessEntry> processes;
  if (!tools.Bind() || !tools.ListProcesses(processes)) return;
  for (const foundation::ProcessEntry& process : processes) {
    // Only the user's own processes can be matched (and ended).
    if (!process.ownUser) continue;
    if (std::find(m_serverPrograms.begin(), m_serverPrograms.end(), process.name) == m_serverPrograms.end()) continue;
    foundation::ForceExitProcess(process.id);
  }
}

void CDataDownload::EnableControls(bool enable) {
  // 通讯设置 too: the settings are not changed under a running download.
  for (const int id : {ids::kOperation, ids::kTree, ids::kDataPath, ids::kSupplementAll, ids::kStartPicker, ids::kEndPicker,
                       ids::kCommSettings}) {
    if (QWidget* control = GetDlgItem(id)) control->setEnabled(enable);
  }
  m_startPicker.setEnabled(enable);
  m_endPicker.setEnabled(enable);
  if (!enable) return;
  // By the operation: a deletion always takes the dates; current-day data, history trends and the
  // separators take none.
  const int code = SelectedCode();
  QWidget* all = GetDlgItem(ids::kSupplementAll);
  const auto pickers = [this](bool on) {
    m_startPicker.setEnabled(on);
    m_endPicker.setEnabled(on);
  };
  if (code >= 111 && code <= 119) {
    if (all != nullptr) all->setEnabled(false);
    pickers(true);
  } else if (code >= 102 && code <= 110) {
    if (all != nullptr) all->setEnabled(true);
    OnSupplementAll();
  } else {
    if (all != nullptr) all->setEnabled(false);
    pickers(false);
  }
}

void CDataDownload::OnSupplementAll() {
  const auto* all = qobject_cast<const QAbstractButton*>(GetDlgItem(ids::kSupplementAll));
  const bool pickers = all == nullptr || !all->isChecked();
  m_startPicker.setEnabled(pickers);
  m_endPicker.setEnabled(pickers);
}

void CDataDownload::OnReconnect() {
  if (QTreeWidget* tree = Tree()) tree->clear();
  m_root = nullptr;
  m_records.clear();
  m_listAsked = false;
  m_manager.CloseAll();
  m_worker->CancelBefore(++m_run);
  Connect();
  EnableControls(true);
  SetDlgItemText(ids::kStartStop, kStartText);
}

void CDataDownload::OnCommSettings() {
  if (IsRunning()) return;
  // The main menu's 系统 → 通讯设置, as the status bar's menu reaches it; the dialog's own
  // connection stays as it is until 重新连接.
  if (CMainFrame* main = CMainFrame::Instance()) {
    platform::SendMessage(main->MessageHandle(), platform::kMsgCommand, kCommandCommSettings, 0);
  }
  CommParams site;
  foundation::CSiteSettings sites;
  if (sites.LoadSiteForKind(site, kMainKind, nullptr, foundation::CCommManager::CommIniPath())) {
    m_siteAddress = site.address;
    m_sitePort = site.port;
    m_site.address = m_siteAddress;
    m_site.port = m_sitePort;
  }
}

void CDataDownload::OnAddInstrument() { childframe::OpenKeyboardEntryFor(*this, ""); }

void CDataDownload::AddInstrument(const foundation::StockCode& code) {
  if (m_root == nullptr || marketdata::FindStock(&code, false) == nullptr) return;
  for (const foundation::StockCode& record : m_records) {
    if (foundation::IsSameStockCode(&record, &code)) return;
  }
  m_records.push_back(code);
  auto* item = new QTreeWidgetItem(m_root, QStringList{QString::fromStdString(code.GetCodeText())});
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Checked);
  item->setData(0, Qt::UserRole, static_cast<int>(m_records.size() - 1));
  m_root->setExpanded(true);
}

void CDataDownload::OnToggleMainWindow() {
  CMainFrame* frame = CMainFrame::Instance();
  if (frame == nullptr) return;
  frame->setVisible(!frame->isVisible());
  SetDlgItemText(ids::kToggleMain, frame->isVisible() ? "隐藏背后窗口" : "显示背后窗口");
}

void CDataDownload::SetMessage(const std::string& text) {
  m_laterMessage.reset();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(GetDlgItem(ids::kMessage))) edit->setPlainText(QString::fromStdString(text));
}

void CDataDownload::SetStatus(const std::string& text) {
  m_laterStatus.reset();
  SetDlgItemText(ids::kStatus, text);
}

void CDataDownload::SetProgress(int value) {
  m_laterProgress.reset();
  if (auto* progress = qobject_cast<QProgressBar*>(GetDlgItem(ids::kProgress))) progress->setValue(std::clamp(value, progress->minimum(), progress->maximum()));
}

void CDataDownload::ShowLater(std::optional<int> progress, std::optional<std::string> message,
                              std::optional<std::string> status) {
  if (progress) m_laterProgress = progress;
  if (message) m_laterMessage = std::move(message);
  if (status) m_laterStatus = std::move(status);
  if (!m_showTimer.isActive()) m_showTimer.start();
}

void CDataDownload::ShowNow() {
  // What was shown at once since (a stop, the end) has cleared what was waiting.
  if (const std::optional<int> progress = std::exchange(m_laterProgress, std::nullopt)) SetProgress(*progress);
  if (const std::optional<std::string> message = std::exchange(m_laterMessage, std::nullopt)) SetMessage(*message);
  if (const std::optional<std::string> status = std::exchange(m_laterStatus, std::nullopt)) SetStatus(*status);
}

void CDataDownload::OnCancel() {
  --g_openCount;
  m_manager.CloseAll();
  if (g_openCount == 0 && g_closeMainWhenDone) {
    if (CMainFrame* frame = CMainFrame::Instance()) {
      frame->setVisible(true);
      frame->SetExitConfirmation(false);
      frame->close();
    }
  }
  DestroyWindow();
}

void CDataDownload::PostNcDestroy() { deleteLater(); }

bool OpenDataDownloadDialog(childframe::CZQChildFrame* frame, std::uint32_t) {
  auto* dialog = new CDataDownload(nullptr);
  dialog->SetFrame(frame);
  if (!dialog->CreateModeless()) {
    delete dialog;
    return false;
  }
  return true;
}

void InstallDataDownloadCommand() {
  commands::InstallCommandTarget(kCommandDataDownload, [](childframe::CZQChildFrame& frame, std::uint32_t command) {
    return OpenDataDownloadDialog(&frame, command);
  });
}

}  // namespace datamaint
