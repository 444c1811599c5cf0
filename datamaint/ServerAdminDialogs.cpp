#include "datamaint/ServerAdminDialogs.h"

#include "childframe/CZQChildFrame.h"
#include "childframe/CommDataWindows.h"
#include "commands/CommandTargets.h"
#include "controls/dialogs/DialogTemplate.h"
#include "datamaint/DataDownloadThread.h"

namespace datamaint {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace ut = user_tech_ids;

CDlgSendNotice* g_sendNotice = nullptr;

DialogTemplate SrvManagerTemplate() {
  DialogTemplate t;
  t.id = kSrvManagerTemplate;
  t.caption = "后台系统管理/操作";
  t.size = {236, 196};
  const auto button = [](int id, const char* text, int column, int line) {
    return controls::DialogItem{id, ItemKind::PushButton, text, {7 + column * 76, 7 + line * 20, 70, 14}};
  };
  t.items = {
      button(10070, "公告信息发布", 0, 0),   button(10065, "用户管理", 1, 0),     button(10066, "后台程序运行报告", 2, 0),
      button(10067, "配置排名列数据", 0, 1), button(10068, "数据下载/服务器补线", 1, 1), button(10069, "服务器数据监控", 2, 1),
      button(10064, "下载用户反馈意见", 0, 2), button(28693, "信息地雷", 1, 2),     button(28694, "专家信息发布", 2, 2),
      button(10071, "通讯设置", 0, 3),       button(10072, "连接...", 1, 3),      button(28860, "板块维护", 2, 3),
      button(10074, "板块指数维护", 0, 4),   button(10073, "在线用户管理", 1, 4), button(10075, "下载配置文件", 2, 4),
      button(10076, "数据权限设置", 0, 5),   button(10352, "帮助", 1, 5),
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {83, 175, 70, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {159, 175, 70, 14}},
  };
  return t;
}

DialogTemplate UserTechDistributeTemplate() {
  DialogTemplate t;
  t.id = kUserTechDistributeTemplate;
  t.caption = kUserTechDistributeCaption;
  t.size = {220, 110};
  t.items = {
      {-1, ItemKind::Static, "分配的行情帐号", {7, 9, 60, 8}},
      {ut::kAccount, ItemKind::Custom, "", {70, 7, 143, 13}},
      {-1, ItemKind::Static, "指标组名称", {7, 28, 60, 8}},
      {ut::kGroup, ItemKind::Custom, "", {70, 26, 143, 80}},
      {ut::kNote, ItemKind::Custom, "", {7, 46, 206, 36}, controls::item_style::kReadOnly},
      {controls::kIdOk, ItemKind::DefPushButton, "分配", {103, 89, 52, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {161, 89, 52, 14}},
  };
  return t;
}

void RegisterServerAdminTemplates() {
  if (controls::FindDialogTemplate(kSrvManagerTemplate) == nullptr) controls::RegisterDialogTemplate(SrvManagerTemplate());
  if (controls::FindDialogTemplate(kUserTechDistributeTemplate) == nullptr) {
    controls::RegisterDialogTemplate(UserTechDistributeTemplate());
  }
}

}  // namespace

// ---- CSrvManager ----

CSrvManager::CSrvManager(QWidget* parent) : controls::COrvBaseDialog(kSrvManagerTemplate, parent) {
  RegisterServerAdminTemplates();
}

CSrvManager::~CSrvManager() { childframe::RemoveCommDataWindow(this); }

void CSrvManager::OnLoginRefresh() {}

CDlgSendNotice* CSrvManager::OpenSendNoticeWindow() {
  if (g_sendNotice != nullptr) {
    g_sendNotice->ShowDialog(controls::sw::kShow);
    g_sendNotice->raise();
    g_sendNotice->activateWindow();
    return g_sendNotice;
  }
  g_sendNotice = new CDlgSendNotice(this, &g_sendNotice);
  return g_sendNotice;
}

CDlgSendNotice* CSrvManager::SendNoticeWindow() { return g_sendNotice; }

void CSrvManager::OnOK() {}
void CSrvManager::OnCancel() {}
void CSrvManager::PostNcDestroy() {}

// ---- CUserTechDistribute ----

CUserTechDistribute::CUserTechDistribute(QWidget* parent) : controls::COrvBaseDialog(kUserTechDistributeTemplate, parent) {
  RegisterServerAdminTemplates();
}

bool CUserTechDistribute::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  m_note.setReadOnly(true);
  return true;
}

void CUserTechDistribute::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, ut::kAccount, m_account);
  controls::DDX_ControlEx(exchange, ut::kGroup, m_group);
  controls::DDX_ControlEx(exchange, ut::kNote, m_note);
}

// Nothing is assigned: "分配" closes the dialog as "取消" and the close box do.
void CUserTechDistribute::OnOK() { EndDialog(controls::kIdCancel); }
void CUserTechDistribute::OnCancel() { EndDialog(controls::kIdCancel); }

// ---- CJiaoYiMonitor ----

CJiaoYiMonitor::CJiaoYiMonitor(int templateId, QWidget* parent) : controls::COrvBaseDialog(templateId, parent) {}

int CJiaoYiMonitor::OnSpareVirtual(int) { return 0; }

void CJiaoYiMonitor::OnOK() {}
void CJiaoYiMonitor::OnCancel() {}
void CJiaoYiMonitor::PostNcDestroy() {}

// ---- commands ----

int RunUserTechDistribute(QWidget* parent) {
  CUserTechDistribute dialog(parent);
  return dialog.DoModal();
}

void InstallServerAdminCommands() {
  commands::InstallCommandTarget(kCommandUserTechDistribute, [](childframe::CZQChildFrame& frame, std::uint32_t) {
    RunUserTechDistribute(&frame);
    return true;
  });
}

void RemoveServerAdminCommands() { commands::InstallCommandTarget(kCommandUserTechDistribute, {}); }

}  // namespace datamaint
