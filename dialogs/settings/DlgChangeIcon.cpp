#include "dialogs/settings/DlgChangeIcon.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <cstdio>

#include "foundation/ProgramPaths.h"
#include "frame/CMainFrame.h"
#include "marketdata/MainIcon.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace ci = change_icon;

void RegisterChangeIconTemplate() {
  if (controls::FindDialogTemplate(kChangeIconTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kChangeIconTemplate;
  t.caption = "更改图标";
  t.size = {250, 106};
  t.items = {
      {-1, ItemKind::Static, "图标文件:", {8, 10, 40, 8}},
      {ci::kPath, ItemKind::Edit, "", {50, 8, 168, 12}, controls::item_style::kAutoHScroll},
      {ci::kBrowse, ItemKind::PushButton, "...", {222, 8, 20, 12}},
      {-1, ItemKind::Static,
       "新的图标文件写在程序目录下。所选的图标必须是由导出的图标修改而来，"
       "图像的种类和数目相同（32×32，256色）。",
       {8, 28, 234, 40}},
      {ci::kExport, ItemKind::PushButton, "导出", {80, 84, 50, 14}},
      {controls::kIdOk, ItemKind::DefPushButton, "更改", {136, 84, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "关闭", {192, 84, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

std::string ChangeIconPrintf(const char* format, const std::string& a) {
  char text[1024];
  std::snprintf(text, sizeof(text), format, a.c_str());
  return text;
}

void ChangeIconTell(QWidget* parent, const std::string& text, const char* title, platform::MessageBoxIcon icon) {
  platform::MessageBox(parent, text, {platform::MessageBoxButtons::Ok, icon}, title);
}

}  // namespace

std::string ChangeIconResultText(int result, const std::string& newFile, const std::string& iconFile) {
  switch (result) {
    case marketdata::kIconReplaced: return ChangeIconPrintf("更改成功，更改后的文件是：%s!", newFile);
    case marketdata::kIconPathMissing: return "更改失败：参数不合法！";
    case marketdata::kIconExecutableUnreadable: return ChangeIconPrintf("更改失败：%s文件不存在或不能打开!", newFile);
    case marketdata::kIconFileUnreadable: return ChangeIconPrintf("更改失败：%s文件不存在或不能打开!", iconFile);
    case marketdata::kIconNoResourceSection: return ChangeIconPrintf("更改失败：%s文件不合法(无资源段)!", newFile);
    case marketdata::kIconNoGroupIcons: return ChangeIconPrintf("更改失败：%s文件不合法(无组图标)!", newFile);
    case marketdata::kIconOutOfMemory: return "更改失败：内存不足!";
    case marketdata::kIconNoIcons: return ChangeIconPrintf("更改失败：%s文件不合法(无图标)!", newFile);
    case marketdata::kIconNoMainGroup: return ChangeIconPrintf("更改失败：%s文件不合法(无主图标)!", newFile);
    case marketdata::kIconShapeDiffers: return ChangeIconPrintf("更改失败：%s文件不合法(与要求的组图标分类数不一对)!", iconFile);
    case marketdata::kIconImageTooLarge: return ChangeIconPrintf("更改失败：%s文件不合法(图标数据长度不一至)!", iconFile);
    default: return "未知的返回";
  }
}

CDlgChangeIcon::CDlgChangeIcon(QWidget* parent) : COrvBaseDialog(kChangeIconTemplate, parent) {
  RegisterChangeIconTemplate();
}

std::string CDlgChangeIcon::ExportPath() { return QDir::homePath().toStdString() + "/" + kExportedIconName; }

std::string CDlgChangeIcon::ChangedPath() { return foundation::GetAppDirectory() + kChangedIconName; }

bool CDlgChangeIcon::OnCommand(std::uint32_t id) {
  switch (id) {
    case ci::kBrowse: OnBrowse(); return true;
    case ci::kExport: OnExport(); return true;
    case ci::kNothing: return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

void CDlgChangeIcon::OnOK() { OnChange(); }

void CDlgChangeIcon::OnBrowse() {
  platform::FilePickRequest request;
  request.open = true;
  request.defaultExtension = "ico";
  request.filter = "图标文件(*.ico);;全部文件(*)";
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  if (!reply.accepted || reply.paths.empty()) return;
  m_iconPath = reply.paths.front();
  SetDlgItemText(ci::kPath, m_iconPath);
}

void CDlgChangeIcon::OnExport() {
  const std::string path = ExportPath();
  if (marketdata::ExportProgramIcon(path)) {
    ChangeIconTell(this, "成功导出图标到文件：" + path + "!", "导出成功", platform::MessageBoxIcon::Warning);
  } else {
    ChangeIconTell(this, "导出失败", "失败", platform::MessageBoxIcon::Error);
  }
}

void CDlgChangeIcon::OnChange() {
  const std::string source = platform::ProgramFolder() + std::string(marketdata::kMainIconFile);
  const std::string target = ChangedPath();
  // QFile::copy refuses a target that exists: an earlier copy is never overwritten.
  if (!QFile::copy(QString::fromStdString(source), QString::fromStdString(target))) {
    char text[2048];
    std::snprintf(text, sizeof(text), "不能将文件%s复制到%s", source.c_str(), target.c_str());
    ChangeIconTell(this, text, "失败", platform::MessageBoxIcon::Error);
    return;
  }
  const int result = marketdata::ReplaceProgramIcon(target, m_iconPath);
  if (result == marketdata::kIconReplaced) CMainFrame::ApplyProgramIcon();
  ChangeIconTell(this, ChangeIconResultText(result, target, m_iconPath), "更改提示", platform::MessageBoxIcon::Warning);
}

bool RunChangeIconDialog(childframe::CZQChildFrame&, std::uint32_t) {
  CDlgChangeIcon dialog(nullptr);
  dialog.DoModal();
  return true;
}

}  // namespace dialogs
