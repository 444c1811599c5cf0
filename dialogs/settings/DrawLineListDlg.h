#pragma once
// CDrawLineListDlg ("画线列表"): the line studies drawn on a chart figure, one row each with its pen
// colour and name, in the figure's order. 属性... opens the chosen study's properties, 删除 deletes
// it, 删除所有 deletes them all; every change goes through the figure, and a deletion is written to
// the instrument's drawn-lines file as the chart's own delete commands do. Without a figure, a view
// or a chosen row the buttons do nothing.

#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/settings/SettingListBox.h"

namespace charts {
class CZQMinuteFigure;
}  // namespace charts

namespace views {
class CZQView;
}  // namespace views

namespace dialogs {

inline constexpr int kDrawLineListTemplate = 241;

namespace line_list {
inline constexpr int kList = 1201;
inline constexpr int kProperties = 1200;
inline constexpr int kDelete = 106;
inline constexpr int kDeleteAll = 3;
}  // namespace line_list

class CDrawLineListDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CDrawLineListDlg(charts::CZQMinuteFigure* figure, views::CZQView* view, QWidget* parent = nullptr);

  CSettingListBox& List() { return m_list; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void OnProperties();
  void OnDelete();
  void OnDeleteAll();

  charts::CZQMinuteFigure* m_figure;
  views::CZQView* m_view;
  CSettingListBox m_list;
};

// The list of the view's main price figure, which holds the drawn lines; a view without one shows
// an empty list.
void OpenDrawLineList(views::CZQView* view);

}  // namespace dialogs
