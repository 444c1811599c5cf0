#include "sectors/BlockCalDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QTreeWidget>
#include <cstdio>

#include "sectors/AddToBlockDlg.h"
#include "sectors/SectorHooks.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"

namespace controls {
namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

constexpr int kResultImage = 3;

void RegisterBatchTemplates() {
  DialogTemplate batch;
  batch.id = kBlockBatchTemplate;
  batch.caption = "批量操作";
  batch.size = {185, 191};
  batch.items = {
      {block_batch::kList, ItemKind::ListView, "", {7, 7, 171, 150}, item_style::kHidden},
      {block_batch::kAdd, ItemKind::DefPushButton, "加入到板块", {7, 163, 50, 14}},
      {kIdCancel, ItemKind::PushButton, "关闭", {128, 163, 50, 14}},
      {3, ItemKind::PushButton, "从板块中删除", {7, 163, 50, 14}, item_style::kHidden},
      {block_batch::kClearTicks, ItemKind::PushButton, "全不选", {62, 163, 30, 14}},
      {block_batch::kTickAll, ItemKind::PushButton, "全选中", {95, 163, 30, 14}},
  };
  RegisterDialogTemplate(std::move(batch));

  DialogTemplate cal;
  cal.id = kBlockCalTemplate;
  cal.caption = "板块组合计算";
  cal.size = {217, 193};
  cal.fontName = "MS Shell Dlg";
  cal.pointSize = 8;
  cal.items = {
      {block_cal::kChooseOne, ItemKind::PushButton, "选择组合&1", {7, 7, 55, 14}},
      {block_cal::kGroupOne, ItemKind::Static, "请选择...", {66, 10, 144, 8}},
      {block_cal::kChooseTwo, ItemKind::PushButton, "选择组合&2", {7, 25, 55, 14}},
      {block_cal::kGroupTwo, ItemKind::Static, "请选择...", {66, 28, 144, 8}},
      {block_cal::kOperation, ItemKind::ComboBox, "", {7, 43, 70, 60}},
      {block_cal::kCompute, ItemKind::PushButton, "开始计算(&C)", {82, 43, 60, 14}},
      {block_cal::kResultLabel, ItemKind::Static, "计算结果：", {7, 62, 203, 8}},
      {block_cal::kResultList, ItemKind::ListView, "", {7, 73, 144, 113}},
      {block_cal::kDelete, ItemKind::PushButton, "删除股票(&D)", {156, 73, 54, 14}},
      {block_cal::kSave, ItemKind::PushButton, "加到板块(&A)", {156, 91, 54, 14}},
      {kIdCancel, ItemKind::PushButton, "关闭", {156, 172, 54, 14}},
  };
  RegisterDialogTemplate(std::move(cal));
}

void EnsureTemplates() {
  if (FindDialogTemplate(kBlockBatchTemplate) == nullptr || FindDialogTemplate(kBlockCalTemplate) == nullptr) {
    RegisterBatchTemplates();
  }
}

void Inform(QWidget* parent, const std::string& text, std::string_view title) {
  platform::MessageBox(parent, text, {MessageBoxButtons::Ok, MessageBoxIcon::Information}, title);
}

std::string Counted(const char* format, int count) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, count);
  return buffer;
}

void AppendRecordRows(SectorList& list, const std::vector<foundation::CStockRecord*>& records, int image) {
  for (foundation::CStockRecord* record : records) {
    if (record == nullptr) continue;
    const int row = list.Append(record->GetCodeText(), image, reinterpret_cast<std::intptr_t>(record));
    list.SetText(row, 1, record->GetName());
  }
}

std::vector<const foundation::CStockRecord*> RowRecords(const SectorList& list, const std::vector<int>& rows) {
  std::vector<const foundation::CStockRecord*> records;
  for (int row : rows) records.push_back(list.Record(row));
  return records;
}

}  // namespace

// ---- CBlockBatch ----

CBlockBatch::CBlockBatch(QWidget* parent) : COrvBaseDialog(kBlockBatchTemplate, parent) { EnsureTemplates(); }

bool CBlockBatch::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (QWidget* add = GetDlgItem(block_batch::kAdd)) add->setEnabled(false);
  m_list.Attach(qobject_cast<QTreeWidget*>(GetDlgItem(block_batch::kList)));
  if (!m_list) return true;
  m_list.View()->show();
  m_list.View()->setRootIsDecorated(false);
  m_list.SetColumns({{"股票代码", 80}, {"股票名称", 80}});
  m_list.MakeCheckList([this](int) { UpdateAddButton(); });
  std::vector<foundation::CStockRecord*> records;
  const SectorHooks& hooks = GetSectorHooks();
  if (hooks.visibleReportRecords && hooks.visibleReportRecords(records)) AppendRecordRows(m_list, records, 0);
  return true;
}

void CBlockBatch::UpdateAddButton() {
  if (QWidget* add = GetDlgItem(block_batch::kAdd)) add->setEnabled(!m_list.CheckedRows().empty());
}

int CBlockBatch::AddTickedTo(const std::string& sector) {
  const std::vector<const foundation::CStockRecord*> records = RowRecords(m_list, m_list.CheckedRows());
  settings::GetSysConfig()->UpdateBlock(sector, settings::BlockOperation::kAddList, records);
  return 1;
}

bool CBlockBatch::OnCommand(std::uint32_t id) {
  switch (static_cast<int>(id)) {
    case block_batch::kTickAll:
    case block_batch::kClearTicks:
      m_list.SetAllImages(id == block_batch::kTickAll ? 1 : 0);
      UpdateAddButton();
      return true;
    case block_batch::kAdd: {
      CAddToBlockDlg picker(2, this);
      picker.DoModal();
      return true;
    }
    default:
      return COrvBaseDialog::OnCommand(id);
  }
}

platform::LResult CBlockBatch::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == settings::CompileDataMessage()) {
    if (wParam != 2 || lParam == 0) return 0;
    return AddTickedTo(*reinterpret_cast<const std::string*>(lParam));
  }
  if (message == platform::RegisterMessage("Compile Drag Data")) {
    UpdateAddButton();
    return 0;
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

// ---- CBlockCalDlg ----

CBlockCalDlg::CBlockCalDlg(QWidget* parent) : COrvBaseDialog(kBlockCalTemplate, parent) { EnsureTemplates(); }

void CBlockCalDlg::EnableItem(int id, bool enable) {
  if (QWidget* item = GetDlgItem(id)) item->setEnabled(enable);
}

bool CBlockCalDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_result.Attach(qobject_cast<QTreeWidget*>(GetDlgItem(block_cal::kResultList)));
  if (m_result) {
    m_result.View()->show();
    m_result.View()->setRootIsDecorated(false);
    m_result.SetColumns({{"股票代码", 80}, {"股票名称", 80}}, false);
    m_result.View()->setSelectionMode(QAbstractItemView::SingleSelection);
    m_result.DeleteAllItems();
  }
  if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(block_cal::kOperation))) {
    combo->addItems({QStringLiteral("并集 (+)"), QStringLiteral("差集 (-)"), QStringLiteral("交集 (*)")});
    combo->setCurrentIndex(0);
    connect(combo, &QComboBox::activated, this, [this](int index) { SetOperation(index); });
  }
  EnableItem(block_cal::kCompute, false);
  EnableItem(block_cal::kDelete, false);
  EnableItem(block_cal::kSave, false);
  EnableItem(block_cal::kChooseTwo, true);
  if (QWidget* first = GetDlgItem(block_cal::kChooseOne)) first->setFocus();
  return false;
}

void CBlockCalDlg::SetOperation(int comboIndex) {
  EnableItem(block_cal::kCompute, true);
  if (comboIndex >= 0 && comboIndex <= 2) m_nOperation = static_cast<std::uint8_t>(comboIndex);
}

void CBlockCalDlg::ClearResult() {
  m_result.DeleteAllItems();
  EnableItem(block_cal::kChooseOne, true);
  EnableItem(block_cal::kChooseTwo, true);
  EnableItem(block_cal::kDelete, false);
  EnableItem(block_cal::kSave, false);
  SetDlgItemText(block_cal::kResultLabel, "计算结果:");
}

void CBlockCalDlg::OnChooseGroup(int which) {
  m_nPending = which;
  CAddToBlockDlg picker(32, this);
  if (picker.DoModal() == kIdOk) {
    if (which == 1) {
      ClearResult();
    } else {
      EnableItem(block_cal::kChooseTwo, true);
    }
  }
  if (m_bGroupOne != 0 && m_bGroupTwo != 0) EnableItem(block_cal::kCompute, true);
}

int CBlockCalDlg::ReceiveSectorName(int pending, const std::string& name) {
  switch (pending) {
    case 1:
      SetDlgItemText(block_cal::kGroupOne, name);
      m_bGroupOne = 1;
      break;
    case 2:
      SetDlgItemText(block_cal::kGroupTwo, name);
      m_bGroupTwo = 1;
      break;
    case 3:
      settings::GetSysConfig()->UpdateBlock(name, settings::BlockOperation::kAddList,
                                            RowRecords(m_result, [this] {
                                              std::vector<int> rows;
                                              for (int row = 0; row < m_result.Count(); ++row) rows.push_back(row);
                                              return rows;
                                            }()));
      break;
    default:
      return 0;
  }
  if (m_bGroupOne != 0 && m_bGroupTwo != 0) EnableItem(block_cal::kCompute, true);
  return 1;
}

void CBlockCalDlg::OnCompute() {
  EnableItem(block_cal::kCompute, false);
  if (m_bGroupOne == 0 || m_bGroupTwo == 0) {
    const char* text = m_bGroupOne == 0 && m_bGroupTwo == 0 ? "请选择两个股票组合!"
                       : m_bGroupOne == 0                   ? "请选择组合一!"
                                                            : "请选择组合二!";
    Inform(this, text, "提示：");
    EnableItem(block_cal::kChooseOne, true);
    return;
  }
  std::vector<foundation::CStockRecord*> result;
  const int count = settings::CombineBlocks(*settings::GetSysConfig(), GetDlgItemText(block_cal::kGroupOne),
                                            GetDlgItemText(block_cal::kGroupTwo), Operation(), result);
  SetDlgItemText(block_cal::kResultLabel, Counted("计算结果:共 %4d 只股票", count));
  m_result.DeleteAllItems();
  AppendRecordRows(m_result, result, kResultImage);
  if (count > 0) {
    EnableItem(block_cal::kDelete, true);
    EnableItem(block_cal::kSave, true);
  }
  EnableItem(block_cal::kChooseOne, true);
  EnableItem(block_cal::kChooseTwo, true);
}

void CBlockCalDlg::OnDeleteRows() {
  const int selected = m_result.SelectionMark();
  const bool hasSelection = selected >= 0 && !m_result.SelectedRows().empty();
  int p = 0;
  if (hasSelection) {
    m_result.Delete(selected);
    p = selected;
  } else {
    const auto answer = platform::MessageBox(this, "确认要删除全部的结果？",
                                             {MessageBoxButtons::YesNoCancel, MessageBoxIcon::Information});
    if (answer == platform::MessageBoxAnswer::Yes) {
      ClearResult();
    }
  }
  if (p < m_result.Count()) {
    m_result.Select(p);
  } else if (p > 0) {
    m_result.Select(p - 1);
  }
  SetDlgItemText(block_cal::kResultLabel, Counted("删除结果:还有 %4d 只股票", m_result.Count()));
  if (m_result.Count() == 0) {
    EnableItem(block_cal::kDelete, false);
    EnableItem(block_cal::kSave, false);
  }
}

void CBlockCalDlg::OnSave() {
  if (m_result.Count() == 0) {
    Inform(this, "没有要加入到板块的股票!", "提示");
    return;
  }
  m_nPending = 3;
  CAddToBlockDlg picker(16, this);
  picker.DoModal();
}

bool CBlockCalDlg::OnCommand(std::uint32_t id) {
  switch (static_cast<int>(id)) {
    case block_cal::kChooseOne: OnChooseGroup(1); return true;
    case block_cal::kChooseTwo: OnChooseGroup(2); return true;
    case block_cal::kCompute: OnCompute(); return true;
    case block_cal::kDelete: OnDeleteRows(); return true;
    case block_cal::kSave: OnSave(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

platform::LResult CBlockCalDlg::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == settings::CompileDataMessage()) {
    if (wParam != 2 || lParam == 0) return 0;
    return ReceiveSectorName(m_nPending, *reinterpret_cast<const std::string*>(lParam));
  }
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

}  // namespace controls
