#include "dialogs/settings/IndicatorCalcDlg.h"

#include <QtWidgets/QListWidget>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "controls/dialogs/DialogTemplate.h"
#include "dialogs/settings/CommonTechPage.h"
#include "frame/MenuCommands.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/framework/SeriesColumn.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"

namespace dialogs {
namespace {

using controls::ItemKind;
namespace ic = indicator_calc;

// The technical indicators among the formula kinds.
constexpr std::uint8_t kCalcIndicatorKind = 1;

void RegisterIndicatorCalcTemplate() {
  if (controls::FindDialogTemplate(kIndicatorCalcTemplate) != nullptr) return;
  controls::DialogTemplate t;
  t.id = kIndicatorCalcTemplate;
  t.caption = "指标计算器";
  t.size = {200, 186};
  t.items = {
      {ic::kPrompt, ItemKind::Static, "选择技术指标，计算报价列表中每个品种的最新指标值：", {7, 6, 186, 18}},
      {ic::kList, ItemKind::ListBox, "", {7, 26, 186, 134}},
      {controls::kIdOk, ItemKind::DefPushButton, "计算", {87, 166, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "取消", {143, 166, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

// The quote list the active view shows: the one with the focus, else the first visible one; null
// on a page without one (the grids of a chart's side panels are no quote lists).
grids::CZQGridTable* FindShownQuoteList(QWidget* view) {
  if (view == nullptr) return nullptr;
  QList<grids::CZQGridTable*> tables = view->findChildren<grids::CZQGridTable*>();
  if (auto* own = qobject_cast<grids::CZQGridTable*>(view)) tables.prepend(own);
  grids::CZQGridTable* visible = nullptr;
  for (grids::CZQGridTable* table : tables) {
    if (!table->IsQuoteReportTable() || !table->isVisible()) continue;
    if (table->hasFocus()) return table;
    if (visible == nullptr) visible = table;
  }
  return visible;
}

}  // namespace

CDlgIndicatorCalc::CDlgIndicatorCalc(QWidget* parent) : controls::COrvBaseDialog(kIndicatorCalcTemplate, parent) {
  RegisterIndicatorCalcTemplate();
}

bool CDlgIndicatorCalc::OnInitDialog() {
  controls::COrvBaseDialog::OnInitDialog();
  FillList();
  if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(ic::kList))) {
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnOK(); });
    if (list->count() > 0) list->setCurrentRow(0);
    list->setFocus();
  }
  return false;
}

void CDlgIndicatorCalc::FillList() {
  m_names.clear();
  auto* list = qobject_cast<QListWidget*>(GetDlgItem(ic::kList));
  const settings::FormulaLibraryHooks& hooks = settings::GetFormulaLibraryHooks();
  const settings::CSysConfig* config = settings::GetSysConfig();
  void* map = config != nullptr ? config->FormulaMap(kHostFormulaMap) : nullptr;
  if (list == nullptr || map == nullptr || !hooks.nodesOf || !hooks.kindOf || !hooks.expressionOf || !hooks.nameOf) return;
  std::vector<std::string> texts;
  std::vector<void*> seen;
  for (void* node : hooks.nodesOf(map)) {
    void* expression = hooks.expressionOf(node);
    if (expression == nullptr || hooks.kindOf(expression) != kCalcIndicatorKind) continue;
    if (std::find(seen.begin(), seen.end(), expression) != seen.end()) continue;
    seen.push_back(expression);
    const std::string name = hooks.nameOf(expression);
    if (name.empty()) continue;
    m_names.push_back(name);
    texts.push_back(IndicatorRowText(name, hooks.descriptionOf ? hooks.descriptionOf(expression) : std::string()));
  }
  // Sorted by the row's text, the names kept beside their rows.
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&texts](std::size_t a, std::size_t b) { return texts[a] < texts[b]; });
  std::vector<std::string> names;
  list->clear();
  for (const std::size_t i : order) {
    names.push_back(m_names[i]);
    list->addItem(QString::fromStdString(texts[i]));
  }
  m_names = std::move(names);
}

void CDlgIndicatorCalc::OnOK() {
  const auto* list = qobject_cast<QListWidget*>(GetDlgItem(ic::kList));
  const int row = list != nullptr ? list->currentRow() : -1;
  // Nothing chosen: the dialog stays.
  if (row < 0 || row >= static_cast<int>(m_names.size())) return;
  m_chosen = m_names[static_cast<std::size_t>(row)];
  controls::COrvBaseDialog::OnOK();
}

bool RunIndicatorCalculator(childframe::CZQChildFrame& frame, std::uint32_t) {
  grids::CZQGridTable* table = FindShownQuoteList(platform::Window::FromHandle(frame.ActiveView()));
  if (table == nullptr) {
    platform::MessageBox(&frame, kIndicatorCalcNoTableText,
                         {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
    return false;
  }
  CDlgIndicatorCalc dialog(&frame);
  if (dialog.DoModal() != controls::kIdOk || dialog.Chosen().empty()) return false;
  // The dialog ran its own loop: the page may have dropped its list meanwhile.
  table = FindShownQuoteList(platform::Window::FromHandle(frame.ActiveView()));
  if (table == nullptr) return false;
  if (!grids::RunIndicatorOverRows(*table, dialog.Chosen(), frame.Handle())) {
    platform::MessageBox(&frame, "指标「" + dialog.Chosen() + "」没有可列出的指标线，或列表中没有品种。",
                         {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
    return false;
  }
  return true;
}

void InstallIndicatorCalculator() { commands::InstallCommandTarget(kCommandIndicatorCalculator, &RunIndicatorCalculator); }

void RemoveIndicatorCalculator() { commands::InstallCommandTarget(kCommandIndicatorCalculator, {}); }

}  // namespace dialogs
