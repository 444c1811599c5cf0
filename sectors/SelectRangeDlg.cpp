#include "sectors/SelectRangeDlg.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

#include "foundation/AsciiText.h"
#include "marketdata/MarketTables.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "settings/StockRange.h"

namespace controls {
namespace {

constexpr std::string_view kFrequentSection = "常用板块";
constexpr foundation::MarketType kRangeGroups[] = {0x1100, 0x1200, 0x4100, 0x4200, 0x4300, 0x4400, 0x4500};

void RegisterSelectRangeTemplate() {
  DialogTemplate t;
  t.id = kSelectRangeTemplate;
  t.caption = "选择范围";
  t.size = {283, 169};
  t.items = {
      {kRangeList, ItemKind::ListView, "", {7, 7, 190, 130}},
      {-1, ItemKind::Static, "快键提示: Shift+A   清空选择", {7, 141, 130, 8}},
      {-1, ItemKind::Static, " Ctrl+A   选择所有", {7, 152, 130, 8}},
      {-1, ItemKind::Static, "查找：", {204, 7, 30, 8}},
      {kRangeFind, ItemKind::Edit, "", {204, 18, 72, 14}, item_style::kAutoHScroll},
      {kRangeSelection, ItemKind::MultiLineEdit, "", {204, 38, 72, 90}, item_style::kReadOnly},
      {kIdOk, ItemKind::DefPushButton, "确定", {170, 148, 50, 14}},
      {kIdCancel, ItemKind::PushButton, "取消", {226, 148, 50, 14}},
  };
  RegisterDialogTemplate(std::move(t));
}

bool SameTrimmed(std::string_view a, std::string_view b) {
  return settings::SameBlockName(foundation::TrimWhiteSpace(a), foundation::TrimWhiteSpace(b));
}

}  // namespace

CSelectRangeDlg::CSelectRangeDlg(platform::Window* parent)
    : COrvBaseDialog(kSelectRangeTemplate, parent), m_parent(parent) {
  if (FindDialogTemplate(kSelectRangeTemplate) == nullptr) RegisterSelectRangeTemplate();
}

bool CSelectRangeDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  m_list.Attach(qobject_cast<QTreeWidget*>(GetDlgItem(kRangeList)));
  if (!m_list) return true;
  m_list.SetColumns({{"", 180}}, false);
  m_list.View()->setRootIsDecorated(false);
  m_list.MakeCheckList([this](int) { ShowCheckedTexts(); });
  if (auto* find = qobject_cast<QLineEdit*>(GetDlgItem(kRangeFind))) {
    connect(find, &QLineEdit::textChanged, this, [this](const QString& text) { OnFindChange(text.toStdString()); });
  }
  if (!m_parent) return true;
  if (m_nMode == kRange) {
    const auto* current = reinterpret_cast<const std::vector<settings::ObjectPair>*>(
        platform::SendMessage(m_parent->Handle(), settings::CompileDataMessage(), 3, static_cast<platform::LParam>(Handle())));
    FillRanges();
    if (current != nullptr && !current->empty()) {
      for (int row = 0; row < m_list.Count(); ++row) {
        const std::string text = m_list.Text(row).substr(0, 255);
        for (const settings::ObjectPair& entry : *current) {
          if (entry.text.compare(0, text.size(), text) == 0 && entry.value == m_list.Data(row)) {
            m_list.SetImage(row, 1);
            break;
          }
        }
      }
      ShowCheckedTexts();
    }
  } else if (m_nMode == kFrequentSectors) {
    FillFrequentSectors();
  }
  return true;
}

void CSelectRangeDlg::FillRanges() {
  m_list.DeleteAllItems();
  std::vector<std::string> sectors;
  settings::GetSysConfig()->GetBlockNames(settings::kBlockKindFiles, &sectors);
  for (foundation::MarketType group : kRangeGroups) {
    marketdata::CMarketTable* table = marketdata::FindMarketTable(group);
    if (table == nullptr) continue;
    const marketdata::MarketTableHead& head = table->Head();
    for (int i = 0; i < head.entryCount && i < marketdata::MarketTableHead::kMaxEntries; ++i) {
      const marketdata::MarketTypeEntry& entry = head.entries[static_cast<std::size_t>(i)];
      std::string text(entry.name);
      while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
      if (text.empty() || entry.stockCount <= 0) continue;
      m_list.Append(text, 0, static_cast<std::int16_t>(entry.marketType));
    }
  }
  for (const std::string& sector : sectors) m_list.Append(sector, 0, settings::kRangeSector);
}

bool CSelectRangeDlg::IsFrequentSector(std::string_view name) {
  settings::CSysConfig& config = *settings::GetSysConfig();
  const std::string section(kFrequentSection);
  std::vector<std::string> keys;
  config.GetIniKeys(&section, keys, settings::GetBlockDefPath());
  config.GetIniKeys(&section, keys, settings::GetUserBlockDefPath());
  for (const std::string& key : keys) {
    if (SameTrimmed(key, name)) return true;
  }
  return false;
}

void CSelectRangeDlg::FillFrequentSectors() {
  m_list.DeleteAllItems();
  std::vector<std::string> sectors;
  settings::GetSysConfig()->GetBlockNames(settings::kBlockKindFiles, &sectors);
  for (const std::string& sector : sectors) {
    m_list.Append(sector, IsFrequentSector(sector) ? 1 : 0, settings::kRangeSector);
  }
}

std::vector<settings::ObjectPair> CSelectRangeDlg::GetCheckedItems() const {
  std::vector<settings::ObjectPair> pairs;
  for (int row : m_list.CheckedRows()) pairs.push_back({m_list.Text(row), m_list.Data(row)});
  return pairs;
}

void CSelectRangeDlg::ShowCheckedTexts() {
  std::string text;
  for (const settings::ObjectPair& pair : GetCheckedItems()) text += pair.text + ";";
  SetDlgItemText(kRangeSelection, text);
}

void CSelectRangeDlg::OnFindChange(const std::string& text) {
  const int row = text.empty() ? 0 : m_list.FindPrefix(text);
  if (row < 0 || row >= m_list.Count()) return;
  m_list.Select(row);
}

void CSelectRangeDlg::OnOK() {
  if (!m_parent) {
    EndDialog(kIdOk);
    return;
  }
  std::vector<settings::ObjectPair> checked = GetCheckedItems();
  if (m_nMode == kRange) {
    if (checked.empty()) {
      platform::MessageBox(this, "对不起，您还没有选取分类，请重新选择！",
                           {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
      return;
    }
    settings::BuildStockRange(&checked);
    platform::SendMessage(m_parent->Handle(), settings::CompileDataMessage(), 1,
                          reinterpret_cast<platform::LParam>(&checked));
  } else if (m_nMode == kFrequentSectors) {
    settings::CSysConfig& config = *settings::GetSysConfig();
    const std::string file = settings::GetUserBlockDefPath();
    config.WriteIniString(kFrequentSection, nullptr, nullptr, file);
    for (const settings::ObjectPair& pair : checked) {
      // A name that could not be a definition key is not written: it would break the file.
      if (!settings::IsValidBlockName(pair.text)) continue;
      config.EditIniEntry(&pair.text, kFrequentSection, &file, static_cast<std::int8_t>(settings::CSysConfig::IniEdit::kAddEmpty));
    }
  }
  EndDialog(kIdOk);
}

}  // namespace controls
