#include "dialogs/settings/SystemSetPage.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/DialogTip.h"
#include "dialogs/settings/SettingListBox.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"
#include "pages/CViewCutPage.h"
#include "platform/GlobalHotKey.h"
#include "platform/Profile.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"

namespace dialogs {

const platform::CRuntimeClass CSystemSetPage::kRuntimeClass = platform::MakeRuntimeClass<CSystemSetPage>(
    "CSystemSetPage", &controls::CZQPropertyPageBase::kRuntimeClass);

namespace {

using controls::DialogItem;
using controls::DialogTemplate;
using controls::ItemKind;
namespace item_style = controls::item_style;

constexpr int kLastEditId = 26185;
constexpr int kLastComboId = 26206;
constexpr int kLastCheckId = 26227;
constexpr int kLargestNumber = 65535;
constexpr const char* kQuickHideLocalNote = "本桌面不能登记全局热键，热键只在本程序有焦点时有效";

enum class ControlKind { kNone, kEdit, kCombo, kCheck, kHotKey };

ControlKind KindOfId(std::uint32_t id) {
  if (id >= settings::kFirstTextOptionKey && id <= static_cast<std::uint32_t>(kLastEditId)) return ControlKind::kEdit;
  if (id >= settings::kFirstListOptionKey && id <= static_cast<std::uint32_t>(kLastComboId)) return ControlKind::kCombo;
  if (id >= settings::kFirstCheckOptionKey && id <= static_cast<std::uint32_t>(kLastCheckId)) return ControlKind::kCheck;
  if (id >= settings::kFirstHotKeyOptionKey && id <= settings::kLastHotKeyOptionKey) return ControlKind::kHotKey;
  return ControlKind::kNone;
}

int ParseNumber(const std::string& text) {
  int value = 0;
  const char* begin = text.data();
  while (begin != text.data() + text.size() && *begin == ' ') ++begin;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  if (error != std::errc() || end == begin) return 0;
  return value;
}

// The lists of the combo boxes by option id.
const std::vector<const char*>* ComboEntries(int id) {
  static const std::vector<const char*> kLayouts = {"1*2", "1*3", "1*4", "2*1", "2*2", "3*1", "3*2",
                                                    "3*3", "3*4", "4*1", "4*2", "4*3", "4*4"};
  static const std::vector<const char*> kGridLines = {"1,横向表格线", "2,纵向表格线", "3,纵横表格线", "4,无表格线"};
  static const std::vector<const char*> kWindowStyles = {"1,单窗口风格", "2,多窗口风格"};
  switch (id) {
    case 26187: return &kLayouts;
    case 26188:
    case 26189:
    case 26190: return &kGridLines;
    case 26194: return &kWindowStyles;
    default: return nullptr;
  }
}

// Text without blanks, to match a stored "1, 单窗口风格" with the entry "1,单窗口风格".
QString Squeezed(const QString& text) {
  QString out = text;
  out.remove(u' ');
  return out;
}

void RegisterBasicTemplate() {
  DialogTemplate t;
  t.id = kBasicParametersTemplate;
  t.caption = "基本参数设置";
  t.size = {300, 196};
  t.style = controls::dialog_style::kChild;
  t.items = {
      {-1, ItemKind::GroupBox, "多图(行*列)", {8, 6, 140, 36}},
      {-1, ItemKind::Static, "多图组合:", {16, 22, 50, 8}},
      {26187, ItemKind::ComboBox, "", {70, 20, 70, 80}},
      {-1, ItemKind::GroupBox, "自动换页", {154, 6, 138, 36}},
      {-1, ItemKind::Static, "自动换页(秒):", {162, 22, 60, 8}},
      {26165, ItemKind::Edit, "", {226, 20, 58, 13}, item_style::kAutoHScroll},
      {-1, ItemKind::GroupBox, "智能提示框", {8, 48, 284, 36}},
      {-1, ItemKind::Static, "文本显示最大行数:", {16, 64, 74, 8}},
      {26175, ItemKind::Edit, "", {92, 62, 44, 13}, item_style::kAutoHScroll},
      {-1, ItemKind::Static, "自动显示等待(毫秒):", {150, 64, 84, 8}},
      {26176, ItemKind::Edit, "", {236, 62, 48, 13}, item_style::kAutoHScroll},
      {-1, ItemKind::GroupBox, "快速隐藏", {8, 90, 284, 36}},
      {-1, ItemKind::Static, "激活热键：", {16, 106, 44, 8}},
      {26228, ItemKind::Custom, "", {62, 104, 90, 13}},
      {26213, ItemKind::CheckBox, "隐藏时候显示提示", {170, 105, 112, 10}},
      {-1, ItemKind::GroupBox, "表格", {8, 132, 284, 56}},
      {-1, ItemKind::Static, "报表分析报表:", {16, 148, 64, 8}},
      {26189, ItemKind::ComboBox, "", {84, 146, 90, 80}},
      {-1, ItemKind::Static, "报价分析报表:", {16, 168, 64, 8}},
      {26188, ItemKind::ComboBox, "", {84, 166, 90, 80}},
      {26190, ItemKind::ComboBox, "", {190, 146, 90, 80}, item_style::kHidden},
      {26194, ItemKind::ComboBox, "", {190, 166, 90, 80}, item_style::kHidden},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

void RegisterAdvancedTemplate() {
  DialogTemplate t;
  t.id = kAdvancedParametersTemplate;
  t.caption = "高级参数设置";
  t.size = {300, 196};
  t.style = controls::dialog_style::kChild;
  t.items = {
      {-1, ItemKind::GroupBox, "多周期K线", {8, 6, 284, 30}},
      {-1, ItemKind::Static, "多日线(天):", {16, 20, 50, 8}},
      {26170, ItemKind::Edit, "", {70, 18, 44, 13}, item_style::kAutoHScroll},
      {-1, ItemKind::Static, "多分钟线(分钟,5的倍数):", {126, 20, 100, 8}, item_style::kHidden},
      {26172, ItemKind::Edit, "", {230, 18, 44, 13}, item_style::kAutoHScroll | item_style::kHidden},
      {26211, ItemKind::CheckBox, "关闭系统时候显示提示", {12, 44, 140, 10}},
      {26209, ItemKind::CheckBox, "自动从本地盘读取数据", {156, 44, 136, 10}},
      {26212, ItemKind::CheckBox, "系统登录连接后自动更新:系统板块/除权数据/财务数据", {12, 60, 280, 10}},
      {26217, ItemKind::CheckBox, "K线总是保留前一缩放状态", {12, 76, 140, 10}},
      {-1, ItemKind::Static, "主力大单成交门限值(区域分析)", {12, 98, 130, 8}},
      {26177, ItemKind::Edit, "", {146, 96, 50, 13}, item_style::kAutoHScroll},
      {-1, ItemKind::Static, "手", {200, 98, 20, 8}},
      {-1, ItemKind::Static, "单服务器测试时间", {12, 118, 130, 8}},
      {26178, ItemKind::Edit, "", {146, 116, 50, 13}, item_style::kAutoHScroll},
      {-1, ItemKind::Static, "秒", {200, 118, 20, 8}},
      {-1, ItemKind::Static, "K线右边边界宽度", {12, 138, 130, 8}},
      {26179, ItemKind::Edit, "", {146, 136, 50, 13}, item_style::kAutoHScroll},
      {-1, ItemKind::Static, "像素", {200, 138, 20, 8}},
      {26214, ItemKind::CheckBox, "状态栏使用Windows标准风格", {12, 158, 140, 10},
       item_style::kHidden | item_style::kDisabled},
      {26215, ItemKind::CheckBox, "多分时组图中，不使用多图组合", {156, 158, 136, 10},
       item_style::kHidden | item_style::kDisabled},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

}  // namespace

// ---- CHotKeyCtrl ----

CHotKeyCtrl::CHotKeyCtrl(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setContextMenuPolicy(Qt::NoContextMenu);
  setProperty(platform::GlobalHotKey::kCapturesChordsProperty, true);
  ShowKey();
}

void CHotKeyCtrl::SetHotKey(int key, int modifiers) {
  m_key = key & 0xFF;
  m_modifiers = modifiers & 0xFF;
  ShowKey();
}

void CHotKeyCtrl::ShowKey() {
  if (m_key == 0) {
    setText(QStringLiteral("无"));
    return;
  }
  int combined = platform::QtKeyOf(m_key);
  if (combined == 0) combined = m_key;
  if ((m_modifiers & hot_key::kShift) != 0) combined |= Qt::ShiftModifier;
  if ((m_modifiers & hot_key::kControl) != 0) combined |= Qt::ControlModifier;
  if ((m_modifiers & hot_key::kAlt) != 0) combined |= Qt::AltModifier;
  setText(QKeySequence(combined).toString(QKeySequence::PortableText));
}

bool CHotKeyCtrl::event(QEvent* event) {
  // Keys with Ctrl or Alt are the control's own while it has the focus, never a shortcut of the
  // window around it; Tab alone moves on.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

void CHotKeyCtrl::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const Qt::KeyboardModifiers held = event->modifiers();
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (held & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if ((key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) && held == Qt::NoModifier) {
    event->ignore();
    return;
  }
  if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && held == Qt::NoModifier) {
    SetHotKey(0, 0);
    return;
  }
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta) return;
  const int code = platform::VirtualKeyOf(key);
  if (code == 0) return;
  int modifiers = 0;
  if ((held & Qt::ShiftModifier) != 0) modifiers |= hot_key::kShift;
  if ((held & Qt::ControlModifier) != 0) modifiers |= hot_key::kControl;
  if ((held & Qt::AltModifier) != 0) modifiers |= hot_key::kAlt;
  SetHotKey(code, modifiers);
}

// ---- helpers ----

std::int32_t HotKeyValue(int key, int modifiers) { return ((modifiers & 0xFF) << 16) | (key & 0xFF); }

void SplitHotKeyValue(std::int32_t value, int& key, int& modifiers) {
  key = value & 0xFF;
  modifiers = (value >> 16) & 0xFF;
}

bool IsNumberInRange(const std::string& text, int minimum, int maximum) {
  const int value = ParseNumber(text);
  return value >= minimum && value <= maximum;
}

void RegisterSystemPageTemplates() {
  if (controls::FindDialogTemplate(kBasicParametersTemplate) == nullptr) RegisterBasicTemplate();
  if (controls::FindDialogTemplate(kAdvancedParametersTemplate) == nullptr) RegisterAdvancedTemplate();
}

// ---- CSystemSetPage ----

CSystemSetPage::CSystemSetPage(int templateId, QWidget* parent)
    : controls::CZQPropertyPageBase(templateId == 0 ? kBasicParametersTemplate : templateId, parent) {
  RegisterSystemPageTemplates();
}

CSystemSetPage::~CSystemSetPage() = default;

bool CSystemSetPage::OnInitDialog() {
  controls::CZQPropertyPageBase::OnInitDialog();
  // The hot-key places of the template become hot-key controls.
  for (int id = static_cast<int>(settings::kFirstHotKeyOptionKey); id <= static_cast<int>(settings::kLastHotKeyOptionKey);
       ++id) {
    QWidget* place = GetDlgItem(id);
    if (place == nullptr || qobject_cast<CHotKeyCtrl*>(place) != nullptr) continue;
    auto* control = new CHotKeyCtrl(this);
    control->setGeometry(place->geometry());
    controls::SetControlId(control, id);
    control->setVisible(!place->isHidden());
    QWidget::setTabOrder(place, control);
    // Where the desktop binds no chord for every program, the quick-hide key acts only while the
    // program has the focus: the page says so under the control.
    const CMainFrame* main = CMainFrame::Instance();
    if (id == option_id::kQuickHideHotKey && main != nullptr && !main->QuickHideActsEverywhere()) {
      auto* note = new QLabel(QString::fromUtf8(kQuickHideLocalNote), this);
      note->setObjectName(QStringLiteral("QuickHideNote"));
      QFont small = note->font();
      small.setPointSizeF(small.pointSizeF() * 0.85);
      note->setFont(small);
      note->setGeometry(place->x(), place->y() + place->height(), width() - place->x() - 8, note->sizeHint().height());
      note->setVisible(!place->isHidden());
      control->setToolTip(note->text());
    }
    place->hide();
    controls::SetControlId(place, 0);
    place->deleteLater();
  }
  for (int id = settings::kFirstListOptionKey; id <= kLastComboId; ++id) {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id));
    const std::vector<const char*>* entries = ComboEntries(id);
    if (combo == nullptr || entries == nullptr || combo->count() > 0) continue;
    for (const char* entry : *entries) combo->addItem(QString::fromUtf8(entry));
  }
  LoadControls();
  return true;
}

void CSystemSetPage::LoadControls() {
  if (!IsCreated()) return;
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return;
  QWidget* focus = nullptr;
  const auto& options = config->GetOptionList().items;
  for (auto it = options.rbegin(); it != options.rend(); ++it) {
    settings::CSysOptionItem& option = **it;
    if (option.kind != settings::OptionKind::kValue) continue;
    QWidget* control = GetDlgItem(static_cast<int>(option.key));
    if (control == nullptr) continue;
    const QString value = QString::fromStdString(option.value);
    switch (KindOfId(option.key)) {
      case ControlKind::kEdit:
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(value);
        break;
      case ControlKind::kCombo:
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
          int index = combo->findText(value);
          for (int i = 0; index < 0 && i < combo->count(); ++i) {
            if (!value.isEmpty() && Squeezed(combo->itemText(i)).startsWith(Squeezed(value))) index = i;
          }
          // A value that no entry begins with is kept as it is, never lost to an empty choice.
          if (index < 0 && !value.isEmpty()) {
            combo->addItem(value);
            index = combo->count() - 1;
          }
          combo->setCurrentIndex(index);
        }
        break;
      case ControlKind::kCheck:
        if (auto* box = qobject_cast<QAbstractButton*>(control)) box->setChecked(ParseNumber(option.value) != 0);
        break;
      case ControlKind::kHotKey:
        if (auto* hotKey = qobject_cast<CHotKeyCtrl*>(control)) {
          int key = 0;
          int modifiers = 0;
          SplitHotKeyValue(ParseNumber(option.value), key, modifiers);
          hotKey->SetHotKey(key, modifiers);
        }
        break;
      case ControlKind::kNone: break;
    }
    if (&option == m_focusItem) focus = control;
  }
  if (focus != nullptr) focus->setFocus();
}

void CSystemSetPage::CheckRanges() {
  const struct {
    int id;
    int minimum;
    const char* fallback;
  } checks[] = {{option_id::kTipMaxLines, 1, "10"},
                {option_id::kTipDelay, 100, "800"},
                {option_id::kAutoPageSeconds, 1, "1"},
                {option_id::kMultiDayCount, 1, "10"}};
  for (const auto& check : checks) {
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(check.id));
    if (edit == nullptr) continue;
    if (!IsNumberInRange(edit->text().toStdString(), check.minimum, kLargestNumber)) {
      edit->setText(QString::fromUtf8(check.fallback));
    }
  }
}

void CSystemSetPage::StoreControls() {
  if (!IsCreated()) return;
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return;
  CheckRanges();
  const std::string settingsProfile = settings::GetProfileFilePath();
  for (const std::unique_ptr<settings::CSysOptionItem>& item : config->GetOptionList().items) {
    settings::CSysOptionItem& option = *item;
    if (option.kind != settings::OptionKind::kValue) continue;
    QWidget* control = GetDlgItem(static_cast<int>(option.key));
    if (control == nullptr) continue;
    std::string value;
    switch (KindOfId(option.key)) {
      case ControlKind::kEdit:
        if (auto* edit = qobject_cast<QLineEdit*>(control)) value = edit->text().toStdString();
        break;
      case ControlKind::kCombo:
        if (auto* combo = qobject_cast<QComboBox*>(control)) value = combo->currentText().toStdString();
        break;
      case ControlKind::kCheck:
        if (auto* box = qobject_cast<QAbstractButton*>(control)) value = box->isChecked() ? "1" : "0";
        break;
      case ControlKind::kHotKey:
        if (auto* hotKey = qobject_cast<CHotKeyCtrl*>(control)) value = std::to_string(hotKey->Value());
        break;
      case ControlKind::kNone: continue;
    }
    const std::string number = std::to_string(ParseNumber(value));
    switch (static_cast<int>(option.key)) {
      case option_id::kMultiDayCount:
        platform::WriteProfileString(frame::AppProfilePath(), "多日线天数", "多日线天数", number);
        break;
      case option_id::kServerTestSeconds:
        platform::WriteProfileString(settingsProfile, "通讯测试时间", "自动连接测试最长等待时间", number);
        break;
      case option_id::kKLineRightMargin:
        platform::WriteProfileString(settingsProfile, "K线右边边界宽度", "K线右边边界宽度", number);
        break;
      case option_id::kMultiMinuteCount:
        // A count of five-minute steps: a multiple of 5 is kept as typed, any other number is
        // rounded up to the next multiple so that the count stays whole.
        if (const int minutes = ParseNumber(value); minutes > 0 && minutes % 5 != 0) {
          value = std::to_string(minutes + 5 - minutes % 5);
        } else if (minutes > 0) {
          value = std::to_string(minutes);
        }
        break;
      default: break;
    }
    settings::SaveToCurrentScheme(option, 8, value);
  }
}

void CSystemSetPage::OnOK() {
  StoreControls();
  ApplyDisplaySettingsNow();
  // A new quick-hide key takes effect at once.
  if (CMainFrame* main = CMainFrame::Instance()) main->RegisterHotKeys();
  // So does a new right margin of the K-line charts: their last bars move.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (pages::CViewCutPage* page : top->findChildren<pages::CViewCutPage*>()) {
      auto* cut = dynamic_cast<charts::CCutTechAnalysis*>(page->GetMainObject());
      if (cut == nullptr) continue;
      cut->KeepRightMargin(page);
      page->update();
    }
  }
  controls::CZQPropertyPageBase::OnOK();
}

void CSystemSetPage::OnCancel() {
  ApplyDisplaySettingsNow();
  controls::CZQPropertyPageBase::OnCancel();
}

bool CSystemSetPage::OnCommand(std::uint32_t id) {
  if (id == kCommandReloadOptions) {
    LoadControls();
    return true;
  }
  return controls::CZQPropertyPageBase::OnCommand(id);
}

}  // namespace dialogs
