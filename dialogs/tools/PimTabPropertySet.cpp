#include "dialogs/tools/PimTabPropertySet.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <cstdio>

#include "dialogs/tools/TabSetupTables.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace tp = tab_property;

void RegisterPropertyTemplates() {
  if (controls::FindDialogTemplate(kTabPropertyTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kTabPropertyTemplate;
    t.caption = "设置Tab属性";
    t.size = {176, 100};
    t.items = {
        {-1, ItemKind::Static, "页面标志:", {8, 10, 44, 8}},
        {tp::kPageFlag, ItemKind::ComboBox, "", {54, 8, 112, 12}},
        {-1, ItemKind::Static, "市场类别:", {8, 30, 44, 8}},
        {tp::kMarket, ItemKind::ComboBox, "", {54, 28, 112, 12}},
        {-1, ItemKind::Static, "弹出菜单:", {8, 50, 44, 8}},
        {tp::kMenu, ItemKind::ComboBox, "", {54, 48, 112, 12}},
        {controls::kIdOk, ItemKind::DefPushButton, "确认", {58, 78, 50, 14}},
        {controls::kIdCancel, ItemKind::PushButton, "取消", {116, 78, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
  if (controls::FindDialogTemplate(kNewTabTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kNewTabTemplate;
    t.caption = "输入";
    t.size = {160, 56};
    t.items = {
        {kNewTabEdit, ItemKind::Edit, "", {8, 10, 144, 12}, controls::item_style::kAutoHScroll},
        {controls::kIdOk, ItemKind::DefPushButton, "确定", {44, 34, 50, 14}},
        {controls::kIdCancel, ItemKind::PushButton, "取消", {102, 34, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
}

void SayProperty(QWidget* owner, const char* text) {
  platform::MessageBox(owner, text, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

QString QName(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::string TabMarketField(std::uint32_t type) {
  char text[16];
  std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(type & 0xFFFF));
  return text;
}

// --- 设置Tab属性 ---

PimTabPropertySet::PimTabPropertySet(QWidget* parent) : COrvBaseDialog(kTabPropertyTemplate, parent) {
  RegisterPropertyTemplates();
}

void PimTabPropertySet::ParseDefinition() {
  m_nPageFlag = 0x200;
  m_strMarketName.clear();
  m_strMenuName.clear();
  const std::vector<std::string> fields = SplitTabDefinition(m_strDefinition);
  if (fields.size() <= 2) return;
  m_nPageFlag = TabHexField(fields[1], 0x200);
  m_strPageFlagText = TabHexText(m_nPageFlag);
  if (fields[2].find(',') == std::string::npos) {
    m_strMarketName = MarketTypeEntryName(static_cast<foundation::MarketType>(TabHexField(fields[2])));
  }
  if (fields.size() > 4) {
    const std::uint32_t code = TabHexField(fields[4]);
    for (const auto& [value, name] : TabMenuCodes()) {
      if (value == code) m_strMenuName = name;
    }
  }
}

bool PimTabPropertySet::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  ParseDefinition();
  if (auto* markets = qobject_cast<QComboBox*>(GetDlgItem(tp::kMarket))) {
    markets->clear();
    for (const TabMarketType& entry : CollectTabMarketTypes()) {
      if (markets->findText(QName(entry.name), Qt::MatchStartsWith) >= 0) continue;
      markets->addItem(QName(entry.name), static_cast<int>(entry.type));
    }
    const int at = markets->findText(QName(m_strMarketName), Qt::MatchExactly);
    markets->setCurrentIndex(at >= 0 ? at : (markets->count() > 0 ? 0 : -1));
  }
  if (auto* flags = qobject_cast<QComboBox*>(GetDlgItem(tp::kPageFlag))) {
    flags->clear();
    for (const auto& [value, name] : TabPageFlags()) flags->addItem(QName(name), static_cast<int>(value));
    const int at = flags->findData(static_cast<int>(m_nPageFlag));
    flags->setCurrentIndex(at >= 0 ? at : 0);
    connect(flags, &QComboBox::activated, this, [this](int) { OnPageFlagChanged(); });
  }
  FillMenus(m_nPageFlag);
  if (auto* menus = qobject_cast<QComboBox*>(GetDlgItem(tp::kMenu))) {
    connect(menus, &QComboBox::activated, this, [this](int) { OnMenuChanged(); });
  }
  setWindowTitle(QName(m_strName + "属性设置"));
  return true;
}

void PimTabPropertySet::FillMenus(std::uint32_t pageFlag) {
  auto* menus = qobject_cast<QComboBox*>(GetDlgItem(tp::kMenu));
  if (menus == nullptr) return;
  menus->clear();
  menus->addItem(QString(), 0);
  for (const auto& [value, name] : TabMenuCodes()) {
    const bool sector = name == "板块";
    const bool favourites = name == "自选股";
    const bool offered = pageFlag == 0x200 ? sector : pageFlag == 0x300 ? favourites : !sector && !favourites;
    if (offered) menus->addItem(QName(name), static_cast<int>(value));
  }
  const int at = m_strMenuName.empty() ? -1 : menus->findText(QName(m_strMenuName), Qt::MatchExactly);
  menus->setCurrentIndex(at >= 0 ? at : 0);
}

void PimTabPropertySet::OnPageFlagChanged() {
  auto* flags = qobject_cast<QComboBox*>(GetDlgItem(tp::kPageFlag));
  if (flags == nullptr || flags->currentIndex() < 0) return;
  FillMenus(static_cast<std::uint32_t>(flags->currentData().toInt()));
}

void PimTabPropertySet::OnMenuChanged() {
  auto* markets = qobject_cast<QComboBox*>(GetDlgItem(tp::kMarket));
  if (markets != nullptr && markets->count() > 0 && markets->currentIndex() < 0) SayProperty(this, "请选择市场类别!");
}

void PimTabPropertySet::OnOK() {
  auto* flags = qobject_cast<QComboBox*>(GetDlgItem(tp::kPageFlag));
  if (flags == nullptr || flags->currentIndex() < 0) {
    SayProperty(this, "请选择页面标志!");
    return;
  }
  std::string value = "82;" + TabHexText(static_cast<std::uint32_t>(flags->currentData().toInt())) + ";";
  auto* markets = qobject_cast<QComboBox*>(GetDlgItem(tp::kMarket));
  if (markets == nullptr || markets->currentIndex() < 0) {
    // Without a market type the definition keeps an empty type field and the dialog stays open.
    m_strDefinition = value + ";" + m_strName + ";";
    return;
  }
  value += TabMarketField(static_cast<std::uint32_t>(markets->currentData().toInt())) + ";" + m_strName + ";";
  auto* menus = qobject_cast<QComboBox*>(GetDlgItem(tp::kMenu));
  if (menus != nullptr && menus->currentIndex() > 0) {
    value += TabHexText(static_cast<std::uint32_t>(menus->currentData().toInt())) + ";";
  }
  m_strDefinition = value;
  COrvBaseDialog::OnOK();
}

// --- 输入 ---

CNewTabDlg::CNewTabDlg(QWidget* parent) : COrvBaseDialog(kNewTabTemplate, parent) { RegisterPropertyTemplates(); }

bool CNewTabDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kNewTabEdit))) {
    edit->selectAll();
    edit->setFocus();
  }
  return true;
}

void CNewTabDlg::OnOK() {
  m_strName = QString::fromStdString(GetDlgItemText(kNewTabEdit)).trimmed().toStdString();
  COrvBaseDialog::OnOK();
}

}  // namespace dialogs
