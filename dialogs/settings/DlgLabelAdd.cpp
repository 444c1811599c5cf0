#include "dialogs/settings/DlgLabelAdd.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>

#include <array>
#include <cstdlib>
#include <utility>

#include "controls/ListCtrl.h"
#include "controls/dialogs/DialogTemplate.h"
#include "foundation/ProgramPaths.h"
#include "platform/FilePicker.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

namespace la = label_add;
using controls::DialogTemplate;
using controls::ItemKind;

constexpr std::array<CTabFunctionEntry, 25> kButtonFunctions = {{
    {la::kKindAction, 6, "前一走势"},
    {la::kKindAction, 7, "后一走势"},
    {la::kKindAction, 8, "快速预警列表"},
    {la::kKindCommand, 30013, "分时走势"},
    {la::kKindCommand, 30012, "技术分析"},
    {la::kKindCommand, 30038, "TICK分笔图"},
    {la::kKindCommand, 28402, "成交明细（限分时图）"},
    {la::kKindCommand, 28407, "分价表（限分时图）"},
    {la::kKindCommand, 30014, "个股资料"},
    {la::kKindCommand, 29804, "备忘录"},
    {la::kKindCommand, 29862, "选择指标"},
    {la::kKindCommand, 30070, "历史播放"},
    {la::kKindCommand, 27192, "分时日线顶部标签设置"},
    {la::kKindCommand, 29878, "选择股票"},
    {la::kKindCommand, 29879, "叠加指数"},
    {la::kKindCommand, 29894, "重新初始化数据"},
    {la::kKindCommand, 30009, "返回"},
    {la::kKindCommand, 30451, "公式服务"},
    {la::kKindCommand, 29903, "预警系统"},
    {la::kKindCommand, 29797, "画线工具条"},
    {la::kKindCommand, 30006, "公式管理"},
    {la::kKindCommand, 29864, "选股系统"},
    {la::kKindCommand, 29876, "系统评测"},
    {la::kKindCommand, 30019, "财务/除权数据"},
    {la::kKindCommand, 30102, "画线交易"},
}};

constexpr std::array<CTabFunctionEntry, 10> kRightPanelFunctions = {{
    {la::kKindAction, 40001, "笔"},
    {la::kKindAction, 40002, "价"},
    {la::kKindAction, 40003, "势"},
    {la::kKindAction, 40004, "指"},
    {la::kKindAction, 40008, "成"},
    {la::kKindAction, 40030, "财"},
    {la::kKindAction, 40032, "配"},
    {la::kKindAction, 40034, "值"},
    {la::kKindAction, 40036, "预"},
    {la::kKindAction, 40037, "选"},
}};

void RegisterLabelAddTemplate() {
  if (controls::FindDialogTemplate(kLabelAddTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kLabelAddTemplate;
  t.caption = "添加...";
  t.size = {232, 104};
  t.items = {
      {la::kPictureLabel, ItemKind::Static, "图片名称", {7, 9, 40, 8}},
      {la::kPicture, ItemKind::Edit, "", {50, 7, 122, 12}, controls::item_style::kAutoHScroll},
      {la::kBrowse, ItemKind::PushButton, "浏览", {177, 6, 48, 14}},
      {-1, ItemKind::Static, "功能", {7, 28, 40, 8}},
      {la::kFunction, ItemKind::ComboBox, "", {50, 26, 175, 120}},
      {la::kTipLabel, ItemKind::Static, "提示信息", {7, 47, 40, 8}},
      {la::kTip, ItemKind::Edit, "", {50, 45, 175, 12}, controls::item_style::kAutoHScroll},
      {-1, ItemKind::Static, "参数1", {7, 66, 40, 8}, controls::item_style::kHidden},
      {la::kParameter1, ItemKind::Edit, "", {50, 64, 60, 12}, controls::item_style::kHidden},
      {-1, ItemKind::Static, "参数2", {117, 66, 40, 8}, controls::item_style::kHidden},
      {la::kParameter2, ItemKind::Edit, "", {160, 64, 65, 12}, controls::item_style::kHidden},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {119, 84, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {175, 84, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

}  // namespace

std::span<const CTabFunctionEntry> LabelFunctionTable(int mode) {
  if (mode == la::kModeRightPanel) return kRightPanelFunctions;
  return kButtonFunctions;
}

std::int32_t LeadingRowNumber(const std::string& text) {
  // Digits only, as many as an int holds: a long run of digits gives no number rather than a
  // wrapped one.
  std::int64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 0x7FFFFFFF) return 0;
  }
  return static_cast<std::int32_t>(value);
}

CDlgLabelAdd::CDlgLabelAdd(QWidget* parent, pages::TopTabButton& record, int mode)
    : controls::COrvBaseDialog(kLabelAddTemplate, parent), m_record(record), m_mode(mode) {
  RegisterLabelAddTemplate();
}

bool CDlgLabelAdd::IsUsed(std::int32_t id) const {
  if (m_usedRows == nullptr) return false;
  for (int row = 0; row < m_usedRows->GetItemCount(); ++row) {
    const std::string text = m_usedRows->GetItemText(row, 0);
    if (!text.empty() && LeadingRowNumber(text) == id) return true;
  }
  return false;
}

bool CDlgLabelAdd::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  SetDlgItemText(la::kPicture, m_record.picture);
  SetDlgItemText(la::kTip, m_record.tip);
  SetDlgItemText(la::kParameter1, m_record.parameter1);
  SetDlgItemText(la::kParameter2, m_record.parameter2);
  if (m_mode == la::kModeRightPanel) {
    for (int id : {la::kBrowse, la::kPicture, la::kTip, la::kTipLabel, la::kPictureLabel}) {
      if (QWidget* control = GetDlgItem(id)) control->hide();
    }
  }
  m_offered.clear();
  auto* combo = qobject_cast<QComboBox*>(GetDlgItem(la::kFunction));
  int selected = -1;
  for (const CTabFunctionEntry& entry : LabelFunctionTable(m_mode)) {
    if (IsUsed(entry.id)) continue;
    if (entry.kind == m_record.functionKind && entry.id == m_record.functionNumber) {
      selected = static_cast<int>(m_offered.size());
    }
    m_offered.push_back(&entry);
    if (combo != nullptr) combo->addItem(QString::fromUtf8(entry.name));
  }
  if (combo != nullptr) combo->setCurrentIndex(selected);
  return true;
}

bool CDlgLabelAdd::OnCommand(std::uint32_t id) {
  if (id == la::kBrowse) {
    OnBrowse();
    return true;
  }
  return controls::COrvBaseDialog::OnCommand(id);
}

bool CDlgLabelAdd::IsInPictureFolder(const std::string& path) {
  const QString folder = QDir(QString::fromStdString(
                                  foundation::GetPathByKind(foundation::path_kind::kObjectButtomDir)))
                             .canonicalPath();
  const QFileInfo file(QString::fromStdString(path));
  // The file's own folder, links and ".." resolved, must be the picture folder itself: the page
  // looks the picture up there by its plain name.
  return !folder.isEmpty() && file.isFile() && file.absoluteDir().canonicalPath() == folder;
}

void CDlgLabelAdd::OnBrowse() {
  platform::FilePickRequest request;
  request.open = true;
  request.title = "浏览";
  request.folder = foundation::GetPathByKind(foundation::path_kind::kObjectButtomDir);
  request.fileName = "*.bmp";
  request.filter = "图片文件(*.bmp)";
  request.mustExist = true;
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  if (!reply.accepted || reply.paths.empty()) return;
  const std::string& path = reply.paths.front();
  if (!IsInPictureFolder(path)) return;
  SetDlgItemText(la::kPicture, QFileInfo(QString::fromStdString(path)).fileName().toStdString());
}

void CDlgLabelAdd::OnOK() {
  auto* combo = qobject_cast<QComboBox*>(GetDlgItem(la::kFunction));
  const int chosen = combo != nullptr ? combo->currentIndex() : -1;
  if (chosen < 0 || chosen >= static_cast<int>(m_offered.size())) return;
  m_record.picture = GetDlgItemText(la::kPicture);
  m_record.tip = GetDlgItemText(la::kTip);
  m_record.parameter1 = GetDlgItemText(la::kParameter1);
  m_record.parameter2 = GetDlgItemText(la::kParameter2);
  if (m_mode != la::kModeRightPanel && m_record.picture.empty()) return;
  // The button is stored as one line of comma-separated fields: a comma inside a field would move
  // every later field on reading it back.
  for (const std::string* field : {&m_record.picture, &m_record.tip, &m_record.parameter1, &m_record.parameter2}) {
    if (field->find(',') != std::string::npos) {
      platform::MessageBox(this, kLabelCommaText);
      return;
    }
  }
  const CTabFunctionEntry& entry = *m_offered[static_cast<std::size_t>(chosen)];
  m_record.functionKind = entry.kind;
  m_record.functionNumber = entry.id;
  m_record.caption = entry.name;
  controls::COrvBaseDialog::OnOK();
}

bool RunLabelAddDialog(QWidget* parent, pages::TopTabButton& button) {
  const bool fresh = button.functionKind == 0 && button.functionNumber == 0 && button.picture.empty();
  CDlgLabelAdd dialog(parent, button, fresh ? la::kModeAdd : la::kModeChange);
  return dialog.DoModal() == controls::kIdOk;
}

}  // namespace dialogs
