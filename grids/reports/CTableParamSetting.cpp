#include "grids/reports/CTableParamSetting.h"

#include <charconv>
#include <string>

#include "platform/MessageBox.h"

namespace grids {
namespace {

void RegisterParamSettingTemplate() {
  controls::DialogTemplate t;
  t.id = kParamSettingTemplate;
  t.caption = "参数设置";
  t.size = {150, 130};
  for (std::size_t i = 0; i < kIntervalEdits.size(); ++i) {
    const int y = 8 + static_cast<int>(i) * 18;
    t.items.push_back({-1, controls::ItemKind::Static, "区间天数" + std::to_string(i + 1) + ":", {8, y + 2, 44, 8}});
    t.items.push_back({kIntervalEdits[i], controls::ItemKind::Edit, "", {54, y, 40, 12}, controls::item_style::kAutoHScroll});
    t.items.push_back({kIntervalEdits[i] + 100, controls::ItemKind::UpDown, "", {94, y, 10, 12}, controls::item_style::kHidden});
    t.items.push_back({-1, controls::ItemKind::Static, "天", {98, y + 2, 10, 8}});
  }
  t.items.push_back({kIdDefaults, controls::ItemKind::PushButton, "缺省", {8, 106, 40, 14}});
  t.items.push_back({controls::kIdOk, controls::ItemKind::DefPushButton, "确定", {54, 106, 40, 14}});
  t.items.push_back({controls::kIdCancel, controls::ItemKind::PushButton, "取消", {100, 106, 40, 14}});
  controls::RegisterDialogTemplate(std::move(t));
}

// A field's number; a text that does not parse counts as 0.
std::int32_t ParseLength(const std::string& text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  return error == std::errc() ? value : 0;
}

}  // namespace

CTableParamSetting::CTableParamSetting(QWidget* parent, std::vector<std::int32_t>* lengths)
    : COrvBaseDialog(kParamSettingTemplate, parent), m_lengths(lengths) {
  if (controls::FindDialogTemplate(kParamSettingTemplate) == nullptr) RegisterParamSettingTemplate();
  if (lengths != nullptr) m_copy = *lengths;
}

bool CTableParamSetting::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  FillFields();
  return true;
}

void CTableParamSetting::FillFields() {
  for (std::size_t i = 0; i < kIntervalEdits.size(); ++i) {
    SetDlgItemText(kIntervalEdits[i], i < m_copy.size() ? std::to_string(m_copy[i]) : std::string());
  }
}

bool CTableParamSetting::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(kIdDefaults)) {
    m_copy = {3, 5, 10, 20, 60};
    FillFields();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

int CTableParamSetting::ApplyOk() {
  m_copy.resize(kIntervalEdits.size());
  for (std::size_t i = 0; i < kIntervalEdits.size(); ++i) {
    const std::int32_t value = ParseLength(GetDlgItemText(kIntervalEdits[i]));
    m_copy[i] = value;
    if (value < 1 || value > kIntervalLimits[i]) {
      platform::MessageBox(this,
                           "区间" + std::to_string(i + 1) + "设置错误，只能设置1~" +
                               std::to_string(kIntervalWarnLimits[i]) + "之间的值!",
                           {}, "提示");
      return 0;
    }
  }
  if (m_lengths != nullptr && *m_lengths == m_copy) return 2;
  if (m_lengths != nullptr) *m_lengths = m_copy;
  return 1;
}

void CTableParamSetting::OnOK() {
  switch (ApplyOk()) {
    case 1: EndDialog(controls::kIdOk); break;
    case 2: EndDialog(controls::kIdCancel); break;
    default: break;
  }
}

}  // namespace grids
