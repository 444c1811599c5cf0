#include "dialogs/tools/GannParamDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pages/CViewCutPage.h"
#include "platform/MessageBox.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace sq = gann_square;
namespace hx = gann_hexagon;

constexpr const char* kGannStepChoices[] = {"0.001", "0.01", "0.1", "1", "10", "100", "1000"};
constexpr const char* kGannGridChoices[] = {"7 *", "9", "11", "13", "15", "17", "19", "21", "23", "25 *"};

void RegisterGannTemplates() {
  if (controls::FindDialogTemplate(kGannSquareTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kGannSquareTemplate;
    t.caption = "江恩正方参数设置";
    t.size = {180, 130};
    t.items = {
        {-1, ItemKind::Static, "起始价:", {10, 12, 40, 8}},
        {sq::kStartPrice, ItemKind::Edit, "", {56, 10, 112, 12}, controls::item_style::kAutoHScroll},
        {-1, ItemKind::Static, "步长:", {10, 28, 40, 8}},
        {sq::kStep, ItemKind::ComboBox, "", {56, 26, 112, 80}},
        {-1, ItemKind::Static, "格数:", {10, 44, 40, 8}},
        {sq::kGridCount, ItemKind::ComboBox, "", {56, 42, 112, 80}},
        {-1, ItemKind::Static, "排列方式:", {10, 60, 40, 8}},
        {sq::kArrangement, ItemKind::ComboBox, "", {56, 58, 112, 40}},
        {-1, ItemKind::Static, "算法:", {10, 76, 40, 8}},
        {sq::kAlgorithm, ItemKind::ComboBox, "", {56, 74, 112, 40}},
        {sq::kShowNumbers, ItemKind::CheckBox, "显示编号", {56, 92, 80, 10}},
        {controls::kIdOk, ItemKind::DefPushButton, "确定", {62, 110, 50, 14}},
        {controls::kIdCancel, ItemKind::PushButton, "取消", {118, 110, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
  if (controls::FindDialogTemplate(kGannHexagonTemplate) == nullptr) {
    DialogTemplate t;
    t.id = kGannHexagonTemplate;
    t.caption = "江恩六角参数设置";
    t.size = {180, 84};
    t.items = {
        {-1, ItemKind::Static, "起始价位:", {10, 12, 44, 8}},
        {hx::kStartPrice, ItemKind::Edit, "", {58, 10, 110, 12}, controls::item_style::kAutoHScroll},
        {-1, ItemKind::Static, "变换系数:", {10, 28, 44, 8}},
        {hx::kCoefficient, ItemKind::ComboBox, "", {58, 26, 110, 80}},
        {-1, ItemKind::Static, "日期:", {10, 44, 44, 8}},
        {hx::kStartDate, ItemKind::Custom, "", {58, 42, 110, 14}},
        {controls::kIdOk, ItemKind::DefPushButton, "确定", {62, 64, 50, 14}},
        {controls::kIdCancel, ItemKind::PushButton, "取消", {118, 64, 50, 14}},
    };
    controls::RegisterDialogTemplate(std::move(t));
  }
}

std::string GannFixed3(double value) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.3f", value);
  return text;
}

std::string_view GannTrimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

QComboBox* GannCombo(const controls::CTemplateWnd& dialog, int id) { return qobject_cast<QComboBox*>(dialog.GetDlgItem(id)); }

// A combo box whose edit takes any text, with the list of steps.
void GannFillStepCombo(QComboBox* combo) {
  if (combo == nullptr) return;
  combo->setEditable(true);
  combo->clear();
  for (const char* choice : kGannStepChoices) combo->addItem(QString::fromUtf8(choice));
}

std::string GannComboText(const controls::CTemplateWnd& dialog, int id) {
  QComboBox* combo = GannCombo(dialog, id);
  return combo != nullptr ? combo->currentText().toStdString() : std::string();
}

void GannSetComboText(const controls::CTemplateWnd& dialog, int id, const std::string& text) {
  if (QComboBox* combo = GannCombo(dialog, id)) combo->setEditText(QString::fromStdString(text));
}

// Selects the first entry that begins with the text; no entry leaves the selection as it is.
void GannSelectByPrefix(QComboBox* combo, const std::string& prefix) {
  if (combo == nullptr) return;
  const QString wanted = QString::fromStdString(prefix);
  for (int i = 0; i < combo->count(); ++i) {
    if (combo->itemText(i).startsWith(wanted, Qt::CaseInsensitive)) {
      combo->setCurrentIndex(i);
      return;
    }
  }
}

void GannRefuse(QWidget* dialog, const char* message) {
  platform::MessageBox(dialog, message, {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning});
}

}  // namespace

bool IsNumberText(std::string_view text, bool integerOnly) {
  for (const char c : GannTrimmed(text)) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit && c != '-' && c != '+' && (integerOnly || c != '.')) return false;
  }
  return true;
}

double NumberTextValue(std::string_view text) {
  const std::string copy(GannTrimmed(text));
  return std::strtod(copy.c_str(), nullptr);
}

// ---- CDlgGannSquareParam ----

CDlgGannSquareParam::CDlgGannSquareParam(QWidget* parent, charts::GannSquareParams* params)
    : COrvBaseDialog(kGannSquareTemplate, parent), m_params(params) {
  RegisterGannTemplates();
}

void CDlgGannSquareParam::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, sq::kStartPrice, m_priceEdit);
}

bool CDlgGannSquareParam::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  GannFillStepCombo(GannCombo(*this, sq::kStep));
  if (QComboBox* grid = GannCombo(*this, sq::kGridCount)) {
    for (const char* choice : kGannGridChoices) grid->addItem(QString::fromUtf8(choice));
  }
  if (QComboBox* arrangement = GannCombo(*this, sq::kArrangement)) arrangement->addItems({"逆时针排列 *", "普通排列"});
  if (QComboBox* algorithm = GannCombo(*this, sq::kAlgorithm)) algorithm->addItems({"阻力位", "支撑位"});
  if (m_params == nullptr) return true;
  GannSetComboText(*this, sq::kStep, GannFixed3(m_params->step));
  const int grid = m_params->cellsPerSide;
  GannSelectByPrefix(GannCombo(*this, sq::kGridCount),
                 grid == 7 || grid == 25 ? std::to_string(grid) + " *" : std::to_string(grid));
  if (QComboBox* algorithm = GannCombo(*this, sq::kAlgorithm)) algorithm->setCurrentIndex(m_params->support != 0 ? 1 : 0);
  m_priceEdit.setText(QString::fromStdString(GannFixed3(m_params->startPrice)));
  if (QComboBox* arrangement = GannCombo(*this, sq::kArrangement)) {
    arrangement->setCurrentIndex(m_params->normalArrangement != 0 ? 1 : 0);
  }
  if (auto* check = qobject_cast<QCheckBox*>(GetDlgItem(sq::kShowNumbers))) check->setChecked(m_params->showNumbers != 0);
  return true;
}

void CDlgGannSquareParam::OnOK() {
  if (m_params == nullptr) return;
  const std::string step = GannComboText(*this, sq::kStep);
  if (!IsNumberText(step, false)) {
    GannRefuse(this, kGannStepRefused);
    return;
  }
  m_params->step = NumberTextValue(step);
  std::string grid = GannComboText(*this, sq::kGridCount);
  while (!grid.empty() && grid.back() == ' ') grid.pop_back();
  while (!grid.empty() && grid.back() == '*') grid.pop_back();
  if (!IsNumberText(grid, true)) {
    GannRefuse(this, kGannGridRefused);
    return;
  }
  m_params->cellsPerSide = static_cast<std::int32_t>(NumberTextValue(grid));
  if (QComboBox* algorithm = GannCombo(*this, sq::kAlgorithm)) m_params->support = std::max(0, algorithm->currentIndex());
  const std::string price = m_priceEdit.text().toStdString();
  if (!IsNumberText(price, false)) {
    GannRefuse(this, kGannStartPriceRefused);
    return;
  }
  m_params->startPrice = NumberTextValue(price);
  if (QComboBox* arrangement = GannCombo(*this, sq::kArrangement)) {
    m_params->normalArrangement = std::max(0, arrangement->currentIndex());
  }
  if (auto* check = qobject_cast<QCheckBox*>(GetDlgItem(sq::kShowNumbers))) m_params->showNumbers = check->isChecked() ? 1 : 0;
  EndDialog(controls::kIdOk);
}

// ---- CDlgGannHexagon ----

CDlgGannHexagon::CDlgGannHexagon(QWidget* parent, charts::GannHexagonParams* params)
    : COrvBaseDialog(kGannHexagonTemplate, parent), m_params(params) {
  RegisterGannTemplates();
  m_datePicker.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  m_datePicker.setCalendarPopup(true);
}

void CDlgGannHexagon::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, hx::kStartPrice, m_priceEdit);
  controls::DDX_ControlEx(exchange, hx::kStartDate, m_datePicker);
}

bool CDlgGannHexagon::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  GannFillStepCombo(GannCombo(*this, hx::kCoefficient));
  if (m_params == nullptr) return true;
  // A number that is no date (0 included) leaves the picker on its own date rather than on an
  // invalid one.
  const std::int32_t number = m_params->startDate;
  const QDate date(number / 10000, number / 100 % 100, number % 100);
  if (date.isValid()) m_datePicker.setDate(date);
  m_priceEdit.setText(QString::fromStdString(GannFixed3(m_params->startPrice)));
  GannSetComboText(*this, hx::kCoefficient, GannFixed3(m_params->coefficient));
  return true;
}

void CDlgGannHexagon::OnOK() {
  if (m_params == nullptr) return;
  const std::string price = m_priceEdit.text().toStdString();
  if (!IsNumberText(price, false)) {
    GannRefuse(this, kGannStartPriceRefused);
    return;
  }
  const std::string coefficient = GannComboText(*this, hx::kCoefficient);
  if (!IsNumberText(coefficient, false)) {
    GannRefuse(this, kGannCoefficientRefused);
    return;
  }
  m_params->startPrice = NumberTextValue(price);
  m_params->coefficient = NumberTextValue(coefficient);
  const QDate date = m_datePicker.date();
  m_params->startDate = date.year() * 10000 + date.month() * 100 + date.day();
  EndDialog(controls::kIdOk);
}

bool RunGannParamDialog(QWidget* parent, int kind, void* record) {
  if (kind == pages::kGannSquareDialog) {
    CDlgGannSquareParam dialog(parent, static_cast<charts::GannSquareParams*>(record));
    return dialog.DoModal() == controls::kIdOk;
  }
  if (kind == pages::kGannHexagonDialog) {
    CDlgGannHexagon dialog(parent, static_cast<charts::GannHexagonParams*>(record));
    return dialog.DoModal() == controls::kIdOk;
  }
  return false;
}

void InstallGannParamDialogs() { pages::InstallGannDialog(&RunGannParamDialog); }
void RemoveGannParamDialogs() { pages::InstallGannDialog({}); }

}  // namespace dialogs
