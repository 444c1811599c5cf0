// The level dialog and the big-order window.

#include "pages/rightpanels/BigOrderDialogs.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QLineEdit>

#include <charconv>

#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/DialogTemplate.h"
#include "controls/dialogs/TemplateWnd.h"
#include "frame/RegisteredMessages.h"
#include "pages/MassDataWindow.h"
#include "pages/rightpanels/BigOrders.h"
#include "platform/MessageBox.h"

namespace pages::rightpanels {

const platform::CRuntimeClass CDlgMassSetting::kRuntimeClass =
    platform::MakeRuntimeClass<CDlgMassSetting>("CDlgMassSetting", &controls::COrvBaseDialog::kRuntimeClass);
// The window is made only by its command (it needs the caller's slot): no creation by name.
const platform::CRuntimeClass CDlgMassData::kRuntimeClass = {"CDlgMassData", sizeof(CDlgMassData), 0,
                                                             &controls::COrvBaseDialog::kRuntimeClass, nullptr};

namespace {

using controls::ItemKind;

CDlgMassData* g_massDataWindow = nullptr;

void RegisterMassSettingTemplate() {
  if (controls::FindDialogTemplate(kMassSettingTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kMassSettingTemplate;
  t.caption = "大单级别设置";
  t.size = {310, 96};
  t.fontName = "MS Shell Dlg";
  t.pointSize = 8;
  t.items = {
      {-1, ItemKind::GroupBox, "大单级别(单位:百手)", {6, 4, 298, 28}},
      {-1, ItemKind::Static, "大于等于", {14, 17, 36, 8}},
      {kMassLowerEdit, ItemKind::Edit, "", {52, 15, 44, 12}, controls::item_style::kAutoHScroll},
      {-1, ItemKind::Static, "百手且小于", {100, 17, 44, 8}},
      {kMassUpperEdit, ItemKind::Edit, "", {146, 15, 44, 12}, controls::item_style::kAutoHScroll},
      {-1, ItemKind::Static, "百手的所有大单", {194, 17, 64, 8}},
      {-1, ItemKind::Static, "股票范围:", {8, 40, 40, 8}},
      {kMassRangeText, ItemKind::Static, "", {50, 40, 190, 8}},
      {kMassRangeButton, ItemKind::PushButton, "选择...", {246, 37, 58, 14}},
      {-1, ItemKind::Static, "日期:", {8, 59, 40, 8}},
      {kMassStartDate, ItemKind::Custom, "", {50, 56, 80, 13}},
      {-1, ItemKind::Static, "至", {136, 59, 10, 8}},
      {kMassEndDate, ItemKind::Custom, "", {150, 56, 80, 13}},
      {controls::kIdOk, ItemKind::DefPushButton, "确定", {188, 76, 54, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {250, 76, 54, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

void RegisterMassDataTemplate() {
  if (controls::FindDialogTemplate(kMassDataTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kMassDataTemplate;
  t.caption = "大单";
  t.size = {286, 257};
  t.style = controls::dialog_style::kSysMenu | controls::dialog_style::kMinimizeBox;
  t.items = {
      {-1, ItemKind::GroupBox, "大单级别(单位:百手):", {6, 204, 274, 30}},
      {-1, ItemKind::Static, "大于等于", {12, 217, 34, 8}},
      {kMassLowerEdit, ItemKind::Edit, "", {48, 215, 36, 12}, controls::item_style::kAutoHScroll},
      {-1, ItemKind::Static, "(百手)且小于", {88, 217, 52, 8}},
      {kMassUpperEdit, ItemKind::Edit, "", {142, 215, 36, 12}, controls::item_style::kAutoHScroll},
      {-1, ItemKind::Static, "(百手)的所有大单", {182, 217, 80, 8}},
      {kMassApplyButton, ItemKind::PushButton, "应用(&A)", {168, 238, 54, 14}},
      {controls::kIdOk, ItemKind::DefPushButton, "关闭", {226, 238, 54, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

void MassDigitsOnly(QWidget* control) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
  }
}

}  // namespace

bool ParseMassLevel(const std::string& text, std::int64_t& value) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  const std::size_t end = text.find_last_not_of(' ') + 1;
  std::int64_t parsed = 0;
  const auto [at, error] = std::from_chars(text.data() + start, text.data() + end, parsed);
  if (error != std::errc() || at != text.data() + end) return false;
  value = parsed;
  return true;
}

void WarnMassBand(QWidget* parent, BandCheck check) {
  platform::MessageBox(parent, BandMessage(check), {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error},
                       kBandErrorTitle);
}

// ---- CDlgMassSetting ----

CDlgMassSetting::CDlgMassSetting(QWidget* parent, int lower, int upper, MassLevels* out)
    : COrvBaseDialog(kMassSettingTemplate, parent), m_lower(lower), m_upper(upper), m_out(out) {
  RegisterMassSettingTemplate();
}

void CDlgMassSetting::DoDataExchange(controls::CDataExchange& exchange) {
  controls::COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, kMassStartDate, m_start);
  controls::DDX_ControlEx(exchange, kMassEndDate, m_end);
}

bool CDlgMassSetting::OnInitDialog() {
  for (QDateEdit* picker : {&m_start, &m_end}) {
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    picker->setDateRange(QDate(1978, 1, 1), QDate(2038, 1, 1));
  }
  controls::COrvBaseDialog::OnInitDialog();
  MassDigitsOnly(GetDlgItem(kMassLowerEdit));
  MassDigitsOnly(GetDlgItem(kMassUpperEdit));
  SetDlgItemText(kMassLowerEdit, std::to_string(m_lower));
  SetDlgItemText(kMassUpperEdit, std::to_string(m_upper));
  ShowRangeText();
  return true;
}

std::string CDlgMassSetting::RangeText() const {
  if (m_range.empty()) return kMassDefaultRange;
  std::string text;
  for (const settings::ObjectPair& item : m_range) {
    if (!text.empty()) text += ",";
    text += item.text;
  }
  return text;
}

void CDlgMassSetting::ShowRangeText() { SetDlgItemText(kMassRangeText, RangeText()); }

bool CDlgMassSetting::ApplyOk() {
  std::int64_t lower = 0;
  std::int64_t upper = 0;
  if (!ParseMassLevel(GetDlgItemText(kMassLowerEdit), lower) || !ParseMassLevel(GetDlgItemText(kMassUpperEdit), upper)) {
    WarnMassBand(this, BandCheck::kOutOfRange);
    return false;
  }
  const BandCheck check = CheckMassBand(lower, upper);
  if (check != BandCheck::kValid) {
    WarnMassBand(this, check);
    return false;
  }
  m_lower = static_cast<std::int32_t>(lower);
  m_upper = static_cast<std::int32_t>(upper);
  if (m_out != nullptr) *m_out = {static_cast<std::int16_t>(lower), static_cast<std::int16_t>(upper)};
  return true;
}

void CDlgMassSetting::OnOK() {
  if (ApplyOk()) EndDialog(controls::kIdOk);
}

bool CDlgMassSetting::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(kMassRangeButton)) {
    // The page frame opens the stock-range dialog for this dialog.
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      platform::SendMessage(frame->Handle(), frame::CompileDataMessage(), 2, reinterpret_cast<platform::LParam>(this));
    }
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

platform::LResult CDlgMassSetting::OnCompileData(platform::WParam wParam, platform::LParam lParam) {
  if (wParam == 3) return reinterpret_cast<platform::LResult>(&m_range);
  if (wParam != 1) return 0;
  const auto* list = reinterpret_cast<const std::vector<settings::ObjectPair>*>(lParam);
  if (list == nullptr) return 0;
  m_range.clear();
  for (const settings::ObjectPair& item : *list) m_range.push_back({item.text, item.value});
  ShowRangeText();
  return 1;
}

platform::LResult CDlgMassSetting::OnMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam lParam) {
  if (message == frame::CompileDataMessage()) return OnCompileData(wParam, lParam);
  return COrvBaseDialog::OnMessage(message, wParam, lParam);
}

// ---- CDlgMassData ----

CDlgMassData::CDlgMassData(QWidget* parent, CDlgMassData** slot) : COrvBaseDialog(kMassDataTemplate, parent) {
  RegisterMassDataTemplate();
  if (slot != nullptr) SetOwnerSlot(OwnerSlot(slot));
  Create(kMassDataTemplate, parent);
}

CDlgMassData::~CDlgMassData() {
  if (g_massDataWindow == this) g_massDataWindow = nullptr;
}

bool CDlgMassData::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  auto* grid = new CGridMassData;
  if (grid->CreateMassGrid(QRect(0, 0, 100, 100), this, kMassDataGrid) == 0) {
    delete grid;
    return false;
  }
  m_grid = grid;
  grids::CTableInitParam param;
  param.mask = grids::init_mask::kColumns;
  param.rows = 1;
  param.fixedRows = 1;
  grid->InitTable(&param);
  grid->show();
  LayOutGrid();
  grid->RequestData(-1, -1, 2, 0);
  MassDigitsOnly(GetDlgItem(kMassLowerEdit));
  MassDigitsOnly(GetDlgItem(kMassUpperEdit));
  ShowLevels();
  grid->setFocus();
  return true;
}

void CDlgMassData::ShowLevels() {
  if (m_grid == nullptr) return;
  m_lower = m_grid->Levels().lower;
  m_upper = m_grid->Levels().upper;
  SetDlgItemText(kMassLowerEdit, std::to_string(m_lower));
  SetDlgItemText(kMassUpperEdit, std::to_string(m_upper));
}

void CDlgMassData::LayOutGrid() {
  if (m_grid == nullptr) return;
  QRect area = rect().adjusted(8, 8, -8, -8);
  if (QWidget* edit = GetDlgItem(kMassLowerEdit)) {
    // The group box around the edits sits a little above them.
    area.setBottom(edit->geometry().top() - 24);
  }
  m_grid->setGeometry(area.normalized());
}

void CDlgMassData::OnSize(int width, int height) {
  COrvBaseDialog::OnSize(width, height);
  LayOutGrid();
}

bool CDlgMassData::Apply() {
  if (m_grid == nullptr) return false;
  std::int64_t lower = 0;
  std::int64_t upper = 0;
  const bool read = ParseMassLevel(GetDlgItemText(kMassLowerEdit), lower) &&
                    ParseMassLevel(GetDlgItemText(kMassUpperEdit), upper);
  if (read && lower == m_grid->Levels().lower && upper == m_grid->Levels().upper) return false;
  const BandCheck check = read ? CheckMassBand(lower, upper) : BandCheck::kOutOfRange;
  if (check != BandCheck::kValid) {
    WarnMassBand(this, check);
    ShowLevels();
    return false;
  }
  const MassLevels levels{static_cast<std::int16_t>(lower), static_cast<std::int16_t>(upper)};
  m_grid->SetLevels(levels);
  WriteMassLevels(levels);
  ShowLevels();
  m_grid->RequestData(-1, -1, 2, 0);
  m_grid->Redraw();
  return true;
}

bool CDlgMassData::OnCommand(std::uint32_t id) {
  if (id == static_cast<std::uint32_t>(kMassApplyButton)) {
    Apply();
    return true;
  }
  return COrvBaseDialog::OnCommand(id);
}

bool CDlgMassData::PreTranslateMessage(const controls::KeyMessage& message) {
  QWidget* lower = GetDlgItem(kMassLowerEdit);
  QWidget* upper = GetDlgItem(kMassUpperEdit);
  const bool toEdit = message.target != nullptr && (message.target == lower || message.target == upper);
  if (m_grid == nullptr || toEdit || message.key == Qt::Key_Escape || message.target == m_grid) {
    return COrvBaseDialog::PreTranslateMessage(message);
  }
  if (message.message != controls::key_msg::kKeyDown) return COrvBaseDialog::PreTranslateMessage(message);
  // Keys meant for the buttons go to the table, which pages and opens its rows.
  if (message.key == Qt::Key_Return || message.key == Qt::Key_Enter) {
    const int row = m_grid->GetFocusCell().row;
    if (row >= m_grid->GetFixedRowCount()) m_grid->OpenRowStock(row);
    return true;
  }
  m_grid->setFocus();
  QKeyEvent press(QEvent::KeyPress, message.key, message.modifiers);
  QCoreApplication::sendEvent(m_grid, &press);
  return true;
}

CDlgMassData* MassDataWindow() { return g_massDataWindow; }

CDlgMassData* ShowMassDataWindow(QWidget* parent) {
  if (g_massDataWindow == nullptr) g_massDataWindow = new CDlgMassData(parent, &g_massDataWindow);
  g_massDataWindow->ShowDialog(controls::sw::kShowNormal);
  if (g_massDataWindow->isHidden()) g_massDataWindow->show();
  g_massDataWindow->raise();
  g_massDataWindow->activateWindow();
  return g_massDataWindow;
}

void InstallBigOrderDialogs() {
  InstallMassDataWindow([](QWidget* parent) { return ShowMassDataWindow(parent) != nullptr; });
  CDefMassData::InstallLevelDialogRunner([](QWidget* parent, MassLevels& levels) {
    MassLevels chosen = levels;
    CDlgMassSetting dialog(parent, levels.lower, levels.upper, &chosen);
    if (dialog.DoModal() != controls::kIdOk) return false;
    levels = chosen;
    return true;
  });
}

}  // namespace pages::rightpanels
