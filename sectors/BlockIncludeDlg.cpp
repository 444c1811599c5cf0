#include "sectors/BlockIncludeDlg.h"

#include <QtWidgets/QTreeWidget>

#include "sectors/SectorHooks.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace controls {
namespace {

constexpr int kSectorImage = 4;
constexpr int kCategoryImage = 31;
constexpr std::string_view kAllSectorStocks = "全部板块股";

QPointer<CBlockIncludeDlg>& TheIncludeDialog() {
  static QPointer<CBlockIncludeDlg> dialog;
  return dialog;
}

void RegisterIncludeTemplates() {
  DialogTemplate include;
  include.id = kBlockIncludeTemplate;
  include.size = {190, 157};
  include.fontName = "MS Shell Dlg";
  include.pointSize = 8;
  include.items = {
      {kBlockIncludeList, ItemKind::ListView, "", {7, 7, 176, 118}},
      {-1, ItemKind::Static, "注：可双击查看板块行情", {7, 130, 100, 8}},
      {kBlockIncludeRefresh, ItemKind::PushButton, "刷新", {77, 138, 50, 14}},
      {kIdCancel, ItemKind::PushButton, "关闭", {133, 138, 50, 14}},
  };
  RegisterDialogTemplate(std::move(include));

  DialogTemplate select;
  select.id = kBlockSubTypeTemplate;
  select.caption = "板块类型选择";
  select.size = {227, 167};
  select.items = {
      {kBlockSubTypeList, ItemKind::ListView, "", {7, 7, 213, 132}},
      {kIdOk, ItemKind::DefPushButton, "确定", {116, 146, 50, 14}},
      {kIdCancel, ItemKind::PushButton, "取消", {170, 146, 50, 14}},
  };
  RegisterDialogTemplate(std::move(select));
}

void EnsureIncludeTemplates() {
  if (FindDialogTemplate(kBlockIncludeTemplate) == nullptr) RegisterIncludeTemplates();
}

}  // namespace

CBlockIncludeDlg::CBlockIncludeDlg(foundation::CStockRecord* stock, QWidget* parent)
    : COrvBaseDialog(kBlockIncludeTemplate, parent), m_pStock(stock) {
  EnsureIncludeTemplates();
}

CBlockIncludeDlg* CBlockIncludeDlg::Instance() { return TheIncludeDialog().data(); }

CBlockIncludeDlg* CBlockIncludeDlg::ShowForStock(QWidget* parentFrame, foundation::CStockRecord* stock) {
  QPointer<CBlockIncludeDlg>& dialog = TheIncludeDialog();
  if (dialog && dialog->IsCreated()) {
    dialog->SetStock(stock);
  } else {
    if (!dialog) dialog = new CBlockIncludeDlg(stock, parentFrame);
    dialog->SetStock(stock);
    dialog->Create(kBlockIncludeTemplate, parentFrame);
  }
  dialog->FillList();
  dialog->show();
  return dialog.data();
}

void CBlockIncludeDlg::SetStock(foundation::CStockRecord* stock) {
  if (stock != nullptr) m_pStock = stock;
}

bool CBlockIncludeDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_list.Attach(qobject_cast<QTreeWidget*>(GetDlgItem(kBlockIncludeList)));
  if (!m_list) return false;
  m_list.View()->setRootIsDecorated(false);
  m_list.View()->setAllColumnsShowFocus(true);
  m_list.SetColumns({{"板块名称", 150}, {"支数", 60}});
  m_list.View()->headerItem()->setTextAlignment(0, Qt::AlignCenter);
  m_list.View()->headerItem()->setTextAlignment(1, Qt::AlignCenter);
  connect(m_list.View(), &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { OpenSector(m_list.View()->indexOfTopLevelItem(item)); });
  return false;
}

int CBlockIncludeDlg::FillList() {
  if (m_pStock == nullptr) return 0;
  setWindowTitle(QString::fromStdString(m_pStock->GetName() + "(" + m_pStock->GetCodeText() + ")所属板块"));
  m_list.DeleteAllItems();
  settings::CSysConfig& config = *settings::GetSysConfig();
  std::vector<std::string> names;
  config.FindBlocksWithStock(m_pStock, names);
  for (const std::string& name : names) {
    const int row = m_list.Append(name, kSectorImage, 0);
    const int count = config.ReadBlockMembers(nullptr, name, 0);
    m_list.SetText(row, 1, std::to_string(count));
  }
  return 1;
}

void CBlockIncludeDlg::OnRefresh() {
  const SectorHooks& hooks = GetSectorHooks();
  foundation::CStockRecord* record = hooks.currentPageRecord ? hooks.currentPageRecord() : nullptr;
  if (record == nullptr) return;
  SetStock(record);
  FillList();
}

void CBlockIncludeDlg::OpenSector(int row) {
  const platform::WindowHandle frame = ActivePageFrame();
  if (frame == 0 || row < 0 || row >= m_list.Count()) return;
  settings::ViewRequestBlock block;
  block.SetText(m_list.Text(row));
  platform::SendMessage(frame, platform::RegisterMessage("Compile Drag Data"), 0x1007,
                        reinterpret_cast<platform::LParam>(&block));
}

void CBlockIncludeDlg::OnCancel() { hide(); }

bool CBlockIncludeDlg::OnCommand(std::uint32_t id) {
  if (id == kBlockIncludeRefresh) {
    OnRefresh();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

CBlockSubTypeSelect::CBlockSubTypeSelect(QWidget* parent, const char* title)
    : COrvBaseDialog(kBlockSubTypeTemplate, parent), m_strCaption(title != nullptr ? title : "板块类型选择") {
  EnsureIncludeTemplates();
}

bool CBlockSubTypeSelect::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  setWindowTitle(QString::fromStdString(m_strCaption));
  m_list.Attach(qobject_cast<QTreeWidget*>(GetDlgItem(kBlockSubTypeList)));
  if (!m_list) return true;
  m_list.View()->setRootIsDecorated(false);
  m_list.SetColumns({{"", 200}}, false);
  m_list.Append(kAllSectorStocks, kCategoryImage, 0);
  std::vector<std::string> sections;
  settings::CSysConfig& config = *settings::GetSysConfig();
  config.GetIniKeys(nullptr, sections, settings::GetUserBlockDefPath());
  config.GetIniKeys(nullptr, sections, settings::GetBlockDefPath());
  for (const std::string& section : sections) m_list.Append(section, kCategoryImage, 0);
  m_list.Select(0);
  connect(m_list.View(), &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) { OnOK(); });
  return true;
}

void CBlockSubTypeSelect::OnOK() {
  const int row = m_list.SelectionMark();
  if (row < 0) return;
  m_strChosen = m_list.Text(row);
  EndDialog(kIdOk);
}

}  // namespace controls
