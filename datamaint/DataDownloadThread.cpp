#include "datamaint/DataDownloadThread.h"

#include <QtWidgets/QComboBox>

#include <mutex>
#include <vector>

#include "controls/dialogs/DialogTemplate.h"
#include "datamaint/AuxConnections.h"
#include "platform/QueuedCalls.h"
#include "platform/Threads.h"

namespace datamaint {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;

std::mutex& ThreadsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::unique_ptr<CDataDownloadThread>>& Threads() {
  static std::vector<std::unique_ptr<CDataDownloadThread>> threads;
  return threads;
}

CSrvUserList*& SrvUserListPointer() {
  static CSrvUserList* pointer = nullptr;
  return pointer;
}

void RegisterSmallTemplates() {
  if (controls::FindDialogTemplate(kSrvUserListTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kSrvUserListTemplate;
    t.caption = "在线用户";
    t.size = {240, 180};
    t.items = {{1001, ItemKind::ComboBox, "", {7, 7, 120, 80}}, {1002, ItemKind::Custom, "", {7, 25, 226, 148}}};
    controls::RegisterDialogTemplate(std::move(t));
  }
  if (controls::FindDialogTemplate(kSendNoticeTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kSendNoticeTemplate;
    t.caption = "信息发送";
    t.size = {300, 226};
    t.items = {
        {-1, ItemKind::GroupBox, "通知消息输入", {7, 4, 286, 122}},
        {1002, ItemKind::MultiLineEdit, "", {14, 16, 272, 70}},
        {10361, ItemKind::PushButton, "滚动新闻编辑", {14, 90, 60, 14}},
        {1001, ItemKind::PushButton, "读 取", {78, 90, 48, 14}},
        {1000, ItemKind::PushButton, "保 存", {130, 90, 48, 14}},
        {1003, ItemKind::PushButton, "发送列表", {182, 90, 50, 14}},
        {1, ItemKind::DefPushButton, "发 送^", {236, 90, 50, 14}},
        {10131, ItemKind::CheckBox, "公告信息只对WinCE用户。", {14, 108, 130, 10}},
        {10132, ItemKind::CheckBox, "公告信息在服务器自动保存。", {150, 108, 136, 10}},
        {-1, ItemKind::GroupBox, "拼音简称维护(操作前请将文件备份：pyjc.bak)", {7, 130, 286, 70}},
        {-1, ItemKind::Static, "汉字", {14, 146, 30, 8}},
        {10238, ItemKind::Edit, "", {48, 144, 80, 13}},
        {-1, ItemKind::Static, "拼音+声调(1,2,3,4)例如:ZHONG1", {134, 146, 150, 8}},
        {10239, ItemKind::Edit, "", {48, 162, 180, 13}},
        {10240, ItemKind::PushButton, "备份", {234, 162, 50, 14}},
        {-1, ItemKind::Static, "提示:重新初始化,改变将生效", {14, 182, 200, 8}},
        {2, ItemKind::PushButton, "关闭", {236, 206, 56, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
}

}  // namespace

int CDataDownloadThread::InitInstance() {
  m_started = true;
  if (m_dialog != nullptr) {
    m_dialog->CreateModeless();
    m_dialog->SetOwnerSlot(controls::COrvBaseDialog::OwnerSlot(&m_mainWindow));
    m_mainWindow = m_dialog;
  }
  return 1;
}

CDataDownloadThread* StartDownloadThread(CDataDownloadTempl* dialog) {
  auto thread = std::make_unique<CDataDownloadThread>();
  CDataDownloadThread* record = thread.get();
  record->m_dialog = dialog;
  record->m_threadParameter = 0;
  {
    std::lock_guard lock(ThreadsMutex());
    Threads().push_back(std::move(thread));
  }
  if (platform::IsUiThread()) {
    record->InitInstance();
  } else if (!platform::PostToUiThread([record] { record->InitInstance(); })) {
    return nullptr;
  }
  return record;
}

CDataDownloadThread* OpenAuxConnectionDialogThread(CDataDownloadTempl* dialog) { return StartDownloadThread(dialog); }

// ---- CSrvUserList ----

CSrvUserList::CSrvUserList(QWidget* parent, CSrvUserList**) : controls::COrvBaseDialog(kSrvUserListTemplate, parent) {
  RegisterSmallTemplates();
}

CSrvUserList* GetSrvUserListDlg(QWidget* parent, int createFlag) {
  CSrvUserList*& pointer = SrvUserListPointer();
  if (createFlag == 0) return pointer;
  if (pointer != nullptr) {
    pointer->ShowDialog(controls::sw::kShow);
  } else {
    pointer = new CSrvUserList(parent, &pointer);
  }
  return pointer;
}

// ---- CDlgSendNotice ----

CDlgSendNotice::CDlgSendNotice(QWidget* parent, CDlgSendNotice** creatorSlot)
    : controls::COrvBaseDialog(kSendNoticeTemplate, parent), m_creatorSlot(creatorSlot) {
  RegisterSmallTemplates();
  Create(kSendNoticeTemplate, parent);
  ShowDialog(controls::sw::kShow);
}

bool CDlgSendNotice::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  return true;
}

void CDlgSendNotice::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  if (exchange.m_bSaveAndValidate) {
    m_noticeText = GetDlgItemText(1002);
  } else {
    SetDlgItemText(1002, m_noticeText);
  }
}

bool CDlgSendNotice::OnCommand(std::uint32_t id) {
  switch (id) {
    case 1001: case 1000: case 10240: case 10361: case 1003: return true;
    case 1: return true;  // "发 送^" sends nothing
    default: return controls::COrvBaseDialog::OnCommand(id);
  }
}

void CDlgSendNotice::OnOK() { DestroyWindow(); }

void CDlgSendNotice::OnCancel() { DestroyWindow(); }

void CDlgSendNotice::PostNcDestroy() {
  if (m_creatorSlot != nullptr) *m_creatorSlot = nullptr;
  deleteLater();
}

}  // namespace datamaint
