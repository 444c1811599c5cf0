#include "info/browse/PimStockYjbg.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cstdio>

#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/CStockRecord.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "frame/RegisteredMessages.h"
#include "info/browse/PimReplaceText.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Threads.h"
#include "settings/CurrentStock.h"

namespace info {
namespace {

constexpr char kPimUrlSection[] = "SETURL";
constexpr std::uintptr_t kPimOpenPageRequest = 4107;
constexpr std::size_t kPimListPurgeSize = 10;

void PimRegisterResearchTemplate() {
  controls::DialogTemplate t;
  t.id = kResearchReportTemplate;
  t.caption = "个股研究报告";
  t.size = QSize(200, 44);
  t.items = {
      controls::DialogItem{kResearchReportStatus, controls::ItemKind::Static, "", QRect(6, 8, 188, 10), 0},
      controls::DialogItem{controls::kIdOk, controls::ItemKind::DefPushButton, "开始", QRect(144, 24, 50, 14), 0},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

std::string PimProfileText(const char* key, const char* defaultText) {
  return foundation::ReadIniStringValue(kPimUrlSection, key, defaultText, frame::AppProfilePath());
}

}  // namespace

ResearchReportSettings& GetResearchReportSettings() {
  // They start from section "SETURL" of the application profile ("ReportServer", "StockLimit",
  // "TopCount"): empty and 0 where it says nothing.
  static ResearchReportSettings settings = [] {
    ResearchReportSettings read;
    read.baseAddress = PimProfileText("ReportServer", "");
    read.stockLimit = foundation::ReadIniIntDefault(kPimUrlSection, "StockLimit", 0, frame::AppProfilePath());
    read.listSize = foundation::ReadIniIntDefault(kPimUrlSection, "TopCount", 0, frame::AppProfilePath());
    return read;
  }();
  return settings;
}

CPimStockYjbg::CPimStockYjbg(QWidget* parent) : COrvBaseDialog(kResearchReportTemplate, parent) {
  if (controls::FindDialogTemplate(kResearchReportTemplate) == nullptr) PimRegisterResearchTemplate();
}

CPimStockYjbg::~CPimStockYjbg() = default;

void CPimStockYjbg::SetListSlot(CPimStockYjbg** slot) { SetOwnerSlot(slot != nullptr ? OwnerSlot(slot) : OwnerSlot()); }

bool CPimStockYjbg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  return true;
}

std::string CPimStockYjbg::GetSettingDir() { return foundation::GetPathByKind(foundation::path_kind::kSetting); }

std::string CPimStockYjbg::StatusText() const { return GetDlgItemText(kResearchReportStatus); }
std::string CPimStockYjbg::ButtonText() const { return GetDlgItemText(controls::kIdOk); }

void CPimStockYjbg::SetStatus(const std::string& text) {
  if (platform::IsUiThread()) {
    SetDlgItemText(kResearchReportStatus, text);
    return;
  }
  QPointer<CPimStockYjbg> self(this);
  platform::PostToUiThread([self, text] {
    if (self && !self->IsDestroyed()) self->SetDlgItemText(kResearchReportStatus, text);
  });
}

void CPimStockYjbg::SetButtonText(const std::string& text) {
  if (platform::IsUiThread()) {
    SetDlgItemText(controls::kIdOk, text);
    return;
  }
  QPointer<CPimStockYjbg> self(this);
  platform::PostToUiThread([self, text] {
    if (self && !self->IsDestroyed()) self->SetDlgItemText(controls::kIdOk, text);
  });
}

void CPimStockYjbg::SetCaption(const std::string& text) {
  QPointer<CPimStockYjbg> self(this);
  auto apply = [self, text] {
    if (self && !self->IsDestroyed()) self->setWindowTitle(QString::fromStdString(text));
  };
  if (platform::IsUiThread()) {
    apply();
  } else {
    platform::PostToUiThread(apply);
  }
}

void CPimStockYjbg::SetStocks(const std::vector<const foundation::CStockRecord*>& stocks) {
  SetButtonText("开始");
  m_state = 0;
  if (stocks.empty()) return;
  m_codeList.clear();
  const std::int32_t limit = GetResearchReportSettings().stockLimit;
  for (std::size_t i = 0; i < stocks.size(); ++i) {
    if (limit > 0 && static_cast<std::int32_t>(i) >= limit) break;
    if (stocks[i] == nullptr) continue;
    m_codeList += stocks[i]->GetCodeText() + ",";
  }
  if (!m_codeList.empty()) {
    OnOK();
    return;
  }
  platform::MessageBox(this, "没有要检索的股票信息！");
  OnCancel();
}

void CPimStockYjbg::OnOK() {
  if (ButtonText() == "停止") {
    const platform::MessageBoxAnswer answer =
        platform::MessageBox(this, "是否停止?", {platform::MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 2});
    if (answer == platform::MessageBoxAnswer::Yes) {
      m_state = 3;
      SetButtonText("开始");
    }
    return;
  }
  if (m_state != 0) return;
  SetButtonText("停止");
  m_state = 1;
  CPimStockYjbg* dialog = this;
  if (!platform::StartDetachedThread([dialog] { RetrievalThread(dialog); })) {
    m_state = 0;
    SetButtonText("开始");
  }
  // The worker announces itself by setting state 2; nothing here waits for it. A stop or close
  // asked before it starts is kept (it sets 2 only over 1).
}

void CPimStockYjbg::RetrievalThread(CPimStockYjbg* dialog) {
  if (dialog == nullptr) return;
  std::int32_t starting = 1;
  dialog->m_state.compare_exchange_strong(starting, 2);
  dialog->m_pageFilePath = GetSettingDir() + PimProfileText("FILENAME", "SearChHtml.html");
  const std::string page = dialog->RunRetrieval(dialog->m_codeList, dialog->m_pageFilePath);
  if (!page.empty()) {
    dialog->SetStatus("获取成功！");
  } else if (dialog->m_state != 3 && dialog->m_state != 4) {
    dialog->m_state = 0;
    dialog->SetButtonText("开始");
    return;
  }
  if (dialog->m_state == 3) {
    dialog->m_state = 0;
    return;
  }
  const platform::WindowHandle handle = dialog->Handle();
  platform::SendMessage(handle, frame::CommDataMessage(), 0, 0);
  // The completion handler (or a close asked meanwhile) set 4: the dialog closes now.
  if (platform::IsWindowAlive(handle) && dialog->m_state == 4) {
    dialog->m_state = 0;
    platform::SendMessage(handle, platform::kMsgClose, 0, 0);
    return;
  }
  dialog->m_state = 0;
}

std::string CPimStockYjbg::RunRetrieval(std::string codeList, const std::string& pagePath) {
  const auto stopped = [this] { return m_state == 3 || m_state == 4; };
  SetStatus("开始获取...");
  if (stopped()) return {};
  if (codeList.empty()) codeList = m_codeList;
  if (!codeList.empty() && codeList.back() == ',') codeList.pop_back();
  if (codeList.empty()) {
    SetStatus("获取股票列表失败！");
    return {};
  }
  const ResearchReportSettings settings = GetResearchReportSettings();
  const std::string dataFile = PimProfileText("DataFile", "");
  std::string listPath = PimProfileText("CodeUrl", "/YCPJ/YJBGByCodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]");
  const std::string title = PimProfileText("SearchTitle", "研报检索");
  const std::string filePath = PimProfileText("FileUrl", "/YCPJ/YCPJYW.aspx?wjs=[WJ]");
  const std::string listSize = std::to_string(settings.listSize);
  if (listPath.empty() || settings.baseAddress.empty() || filePath.empty()) {
    SetStatus("获取URL失败！");
    return {};
  }
  listPath = CPimReplaceText::ReplaceText("[TOPCOUNT]", listSize, listPath);
  listPath = CPimReplaceText::ReplaceText("[CODES]", codeList, listPath);
  SetCaption(title);
  const std::string fileUrl = settings.baseAddress + filePath;
  const std::string listUrl = settings.baseAddress + listPath;
  SetStatus("正在下载...");
  WebFetchAnswer answer;
  const std::string received = CPimReplaceText::GetFromWeb(listUrl, dataFile.empty() ? std::string() : GetSettingDir() + dataFile,
                                                           false, 0, true, &answer);
  m_listText = platform::GbkToUtf8(received);
  if (stopped()) return {};
  if (m_listText.empty()) {
    // An error page of the server is no list: its status says why.
    const bool refused = answer.status != 0 && (answer.status < 200 || answer.status > 299);
    SetStatus(refused ? "获取数据失败！" + DescribeFetchStatus(answer.status) : std::string("获取数据失败！"));
    return {};
  }
  SetStatus("下载完成...");
  ReportBuildContext context;
  context.state = &m_state;
  context.setStatus = [this](const std::string& text) { SetStatus(text); };
  context.rowCounter = m_rowCounter;
  const std::string rows = BuildReportHtml(m_listText, fileUrl, context);
  m_rowCounter = context.rowCounter;
  if (stopped()) return {};
  SetStatus("获取标题数据完成...");
  if (rows.empty()) {
    SetStatus("没有相应的数据！");
    return {};
  }
  const std::string table = CPimReplaceText::ReplaceText("@@@CODE@@@", rows, CPimReplaceText::LoadStyleTemplate("[BODY_TABLE]"));
  std::string page = CPimReplaceText::ReplaceText("@@@CODE@@@", table, CPimReplaceText::LoadStyleTemplate("[HTML_BODY]"));
  page = CPimReplaceText::ReplaceText("@@@TITLE@@@", EscapeHtmlText(title), page);
  if (!pagePath.empty()) CPimReplaceText::WriteTextFile(page, pagePath);
  return page;
}

platform::LResult CPimStockYjbg::OnCommData(platform::WParam, platform::LParam lParam) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (platform::IsRegularFile(m_pageFilePath) && lParam == 0 && frame != nullptr) {
    settings::ViewRequestBlock block;
    block.SetText(m_pageFilePath);
    platform::SendMessage(frame->Handle(), frame::CompileDragDataMessage(), kPimOpenPageRequest,
                          reinterpret_cast<platform::LParam>(&block));
    m_state = 4;
    return 1;
  }
  SetButtonText("开始");
  SetStatus("获取..");
  return 0;
}

platform::LResult CPimStockYjbg::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == frame::CommDataMessage()) return OnCommData(wParam, lParam);
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

void CPimStockYjbg::OnCancel() {
  if (m_state != 0) {
    m_state = 4;
    return;
  }
  DestroyWindow();
}

StockYjbgDialogList& StockYjbgDialogList::Instance() {
  static StockYjbgDialogList list;
  return list;
}

void StockYjbgDialogList::Purge() {
  if (m_entries.size() < kPimListPurgeSize) return;
  std::vector<CPimStockYjbg*> open;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    CPimStockYjbg* dialog = **it;
    if (dialog == nullptr) {
      it = m_entries.erase(it);
    } else if (dialog->IsDestroyed()) {
      **it = nullptr;
      dialog->SetListSlot(nullptr);
      dialog->deleteLater();
      it = m_entries.erase(it);
    } else {
      open.push_back(dialog);
      ++it;
    }
  }
  // Each closes the way its close button does: at once when idle, when its worker ends otherwise.
  for (CPimStockYjbg* dialog : open) dialog->OnCancel();
}

void StockYjbgDialogList::ResetStates() {
  std::erase_if(m_entries, [](const std::unique_ptr<CPimStockYjbg*>& entry) { return *entry == nullptr; });
  for (const auto& entry : m_entries) (*entry)->SetState(0);
}

CPimStockYjbg* StockYjbgDialogList::Open(QWidget* parent, bool create) {
  Purge();
  if (create) {
    ResetStates();
    auto* dialog = new CPimStockYjbg(parent);
    m_entries.insert(m_entries.begin(), std::make_unique<CPimStockYjbg*>(dialog));
    dialog->SetListSlot(m_entries.front().get());
    if (!dialog->Create(kResearchReportTemplate, parent)) {
      *m_entries.front() = nullptr;
      delete dialog;
    }
  }
  while (!m_entries.empty() && *m_entries.front() == nullptr) m_entries.erase(m_entries.begin());
  return m_entries.empty() ? nullptr : *m_entries.front();
}

void StockYjbgDialogList::CloseAll() {
  std::vector<std::unique_ptr<CPimStockYjbg*>> entries = std::move(m_entries);
  m_entries.clear();
  for (const auto& entry : entries) {
    CPimStockYjbg* dialog = *entry;
    if (dialog == nullptr) continue;
    dialog->SetListSlot(nullptr);
    if (!dialog->IsDestroyed()) {
      dialog->SetState(0);
      dialog->DestroyWindow();
    }
    dialog->deleteLater();
  }
}

CPimStockYjbg* OpenStockYjbgDialog(QWidget* parent, bool create) { return StockYjbgDialogList::Instance().Open(parent, create); }

int OpenResearchReportSearch(const std::vector<const foundation::CStockRecord*>& stocks) {
  CPimStockYjbg* dialog = OpenStockYjbgDialog(nullptr, true);
  if (dialog == nullptr) return 0;
  dialog->SetKind(3);
  dialog->show();
  dialog->SetStocks(stocks);
  return 1;
}

}  // namespace info
