#include "dialogs/settings/MultiPeriodInput.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <charconv>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"

namespace dialogs {
namespace {

constexpr const char* kKindKey = "多周期类型";
constexpr const char* kDaysKey = "多日线天数";
constexpr const char* kMinutesKey = "多分钟";
constexpr int kDefaultDays = 10;
constexpr int kDefaultMinutes = 3;

void RegisterMultiPeriodTemplate() {
  if (controls::FindDialogTemplate(kInputMultiPeriodTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kInputMultiPeriodTemplate;
  t.caption = "请输入分析周期";
  t.size = {150, 62};
  t.items = {
      {-1, controls::ItemKind::Static, "周期:", {10, 12, 24, 8}},
      {kMultiPeriodCountEdit, controls::ItemKind::Edit, "", {36, 10, 50, 14}, controls::item_style::kAutoHScroll},
      {kMultiUnitLabel, controls::ItemKind::Static, "日", {90, 12, 12, 8}},
      {kMultiMinutesCheck, controls::ItemKind::CheckBox, "多分钟线", {10, 30, 60, 10}},
      {controls::kIdOk, controls::ItemKind::DefPushButton, "确定", {40, 44, 50, 14}},
      {controls::kIdCancel, controls::ItemKind::PushButton, "取消", {94, 44, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

int StoredCount(const char* key, int fallback) {
  const int stored = platform::ReadProfileInt(frame::AppProfilePath(), kMultiPeriodSection, key, fallback);
  return stored > 0 ? stored : fallback;
}

}  // namespace

CInputMultiPeriod::CInputMultiPeriod(QWidget* parent) : controls::COrvBaseDialog(kInputMultiPeriodTemplate, parent) {
  RegisterMultiPeriodTemplate();
}

bool CInputMultiPeriod::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kMultiPeriodCountEdit))) {
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
  }
  m_minutes = platform::ReadProfileInt(frame::AppProfilePath(), kMultiPeriodSection, kKindKey, 0);
  LoadCount();
  ShowValues();
  return true;
}

void CInputMultiPeriod::LoadCount() {
  m_count = m_minutes != 0 ? StoredCount(kMinutesKey, kDefaultMinutes) : StoredCount(kDaysKey, kDefaultDays);
}

void CInputMultiPeriod::ShowValues() {
  SetDlgItemText(kMultiPeriodCountEdit, std::to_string(m_count));
  SetDlgItemText(kMultiUnitLabel, m_minutes != 0 ? "分" : "日");
  if (auto* box = qobject_cast<QCheckBox*>(GetDlgItem(kMultiMinutesCheck))) box->setChecked(m_minutes != 0);
}

bool CInputMultiPeriod::ReadControls() {
  if (auto* box = qobject_cast<QCheckBox*>(GetDlgItem(kMultiMinutesCheck))) m_minutes = box->isChecked() ? 1 : 0;
  const std::string text = GetDlgItemText(kMultiPeriodCountEdit);
  std::int32_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  const char* refusal = nullptr;
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    refusal = "请输入一个整数。";
  } else if (count <= 0) {
    // A period of no days or minutes has no bars.
    refusal = "请输入一个大于0的整数。";
  }
  if (refusal != nullptr) {
    platform::MessageBox(this, refusal, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(kMultiPeriodCountEdit))) {
      edit->setFocus();
      edit->selectAll();
    }
    return false;
  }
  m_count = count;
  return true;
}

bool CInputMultiPeriod::OnCommand(std::uint32_t id) {
  if (id == kMultiMinutesCheck) {
    if (auto* box = qobject_cast<QCheckBox*>(GetDlgItem(kMultiMinutesCheck))) m_minutes = box->isChecked() ? 1 : 0;
    LoadCount();
    ShowValues();
    return true;
  }
  return controls::COrvBaseDialog::OnCommand(id);
}

void CInputMultiPeriod::OnOK() {
  if (!ReadControls()) return;
  const std::string profile = frame::AppProfilePath();
  platform::WriteProfileString(profile, kMultiPeriodSection, kKindKey, std::to_string(m_minutes));
  platform::WriteProfileString(profile, kMultiPeriodSection, m_minutes != 0 ? kMinutesKey : kDaysKey,
                               std::to_string(m_count));
  EndDialog(controls::kIdOk);
}

bool RunMultiPeriodPrompt(childframe::CZQChildFrame& frame, std::uint32_t) {
  CInputMultiPeriod dialog(&frame);
  return dialog.DoModal() == controls::kIdOk;
}

}  // namespace dialogs
