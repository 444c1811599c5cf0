#include "dialogs/settings/DrawLineListDlg.h"

#include "charts/figures/CZQMinuteFigure.h"
#include "charts/studies/CDrawLBase.h"
#include "views/CZQView.h"

namespace dialogs {
namespace {

using controls::DialogTemplate;
using controls::ItemKind;
namespace ll = line_list;

// The figure's operations on its current study.
constexpr std::uint32_t kLineListProperties = 0;
constexpr std::uint32_t kLineListDelete = 2;
constexpr int kLineListDeleteAll = 3;

void RegisterLineListTemplate() {
  if (controls::FindDialogTemplate(kDrawLineListTemplate) != nullptr) return;
  DialogTemplate t;
  t.id = kDrawLineListTemplate;
  t.caption = "画线列表";
  t.size = {220, 150};
  t.items = {
      {ll::kList, ItemKind::Custom, "", {8, 8, 146, 134}},
      {ll::kProperties, ItemKind::PushButton, "属性...", {162, 8, 50, 14}},
      {ll::kDelete, ItemKind::PushButton, "删除", {162, 28, 50, 14}},
      {ll::kDeleteAll, ItemKind::PushButton, "删除所有", {162, 48, 50, 14}},
      {controls::kIdCancel, ItemKind::PushButton, "关闭", {162, 128, 50, 14}},
  };
  controls::RegisterDialogTemplate(std::move(t));
}

charts::CLineStudy* LineListStudyAt(const charts::CZQMinuteFigure& figure, int index) {
  const auto& studies = figure.Studies();
  if (index < 0 || static_cast<std::size_t>(index) >= studies.size()) return nullptr;
  return studies[static_cast<std::size_t>(index)].get();
}

}  // namespace

CDrawLineListDlg::CDrawLineListDlg(charts::CZQMinuteFigure* figure, views::CZQView* view, QWidget* parent)
    : COrvBaseDialog(kDrawLineListTemplate, parent), m_figure(figure), m_view(view) {
  RegisterLineListTemplate();
}

void CDrawLineListDlg::DoDataExchange(controls::CDataExchange& exchange) {
  COrvBaseDialog::DoDataExchange(exchange);
  controls::DDX_ControlEx(exchange, ll::kList, m_list);
}

bool CDrawLineListDlg::OnInitDialog() {
  COrvBaseDialog::OnInitDialog();
  if (m_figure != nullptr) {
    for (const auto& study : m_figure->Studies()) {
      CSettingListItem entry;
      entry.kind = setting_kind::kLineStudy;
      // Studies that are no pen-drawn line (none today) show the default pen colour.
      const auto* line = dynamic_cast<const charts::studies::CDrawLBase*>(study.get());
      entry.value = static_cast<std::int32_t>(line != nullptr ? line->Pen().colour : charts::studies::StudyPen{}.colour);
      entry.text = study->StudyName();
      m_list.AddItem(-1, entry);
    }
    if (m_list.GetCount() > 0) m_list.SetCurSel(0);
  }
  return true;
}

bool CDrawLineListDlg::OnCommand(std::uint32_t id) {
  switch (id) {
    case ll::kProperties: OnProperties(); return true;
    case ll::kDelete: OnDelete(); return true;
    case ll::kDeleteAll: OnDeleteAll(); return true;
    default: return COrvBaseDialog::OnCommand(id);
  }
}

void CDrawLineListDlg::OnProperties() {
  if (m_figure == nullptr || m_view == nullptr) return;
  const int row = m_list.GetCurSel();
  if (row < 0) return;
  if (charts::CLineStudy* study = LineListStudyAt(*m_figure, row)) m_figure->SelectStudy(study, m_view, kLineListProperties, 0);
}

void CDrawLineListDlg::OnDelete() {
  if (m_figure == nullptr || m_view == nullptr) return;
  const int row = m_list.GetCurSel();
  if (row < 0) return;
  m_list.DeleteItem(row);
  if (charts::CLineStudy* study = LineListStudyAt(*m_figure, row)) {
    m_figure->SelectStudy(study, m_view, kLineListDelete, 0);
    // As the chart's own 删除画线 does: the instrument's drawn lines are written without it, so that
    // it does not come back with the next load.
    m_figure->LoadSaveDrawLines(nullptr, true);
  }
}

void CDrawLineListDlg::OnDeleteAll() {
  if (m_figure == nullptr || m_view == nullptr) return;
  m_list.ResetContent();
  m_list.FreeItems();
  m_figure->LineStudyAction(kLineListDeleteAll, m_view);
  m_figure->LoadSaveDrawLines(nullptr, true);
}

void OpenDrawLineList(views::CZQView* view) {
  // The figure the lines are drawn on: the page's main price figure.
  charts::CZQMinuteFigure* figure = nullptr;
  if (view != nullptr) {
    for (views::CViewObject* object : view->GetObjectList()) {
      auto* candidate = dynamic_cast<charts::CZQMinuteFigure*>(object);
      if (candidate != nullptr && candidate->GetId() == charts::kMainFigureId) {
        figure = candidate;
        break;
      }
    }
  }
  CDrawLineListDlg dialog(figure, view, view != nullptr ? view->ViewWindow() : nullptr);
  dialog.DoModal();
}

}  // namespace dialogs
