// The probe's reports of the industry news: the news panel of the intraday page's pane and the
// article window, and the point of a row of the panel's list.
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <string>

#include "html/CZQHtmlManView.h"
#include "html/CZQIEView.h"
#include "news/RSSDataBrowser.h"
#include "news/RSSDetailInfo.h"
#include "probe/ProbeReports.h"

namespace probe {
namespace {

// The shown news panel, or else any panel there is.
const news::CRSSDataBrowser* FindNewsPanel() {
  const news::CRSSDataBrowser* any = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (const news::CRSSDataBrowser* panel : top->findChildren<news::CRSSDataBrowser*>()) {
      if (panel->isVisible()) return panel;
      if (any == nullptr) any = panel;
    }
  }
  return any;
}

std::string NewsFileName(const std::string& address) {
  const std::size_t slash = address.find_last_of('/');
  return slash == std::string::npos ? address : address.substr(slash + 1);
}

}  // namespace

std::string NewsPanelReport() {
  const news::CRSSDataBrowser* panel = FindNewsPanel();
  if (panel == nullptr) return "newspanel -";
  const controls::CListCtrlEx& list = panel->List();
  std::string line = "newspanel shown:" + std::string(panel->isVisible() ? "1" : "0") +
                     " size:" + std::to_string(panel->width()) + "x" + std::to_string(panel->height()) +
                     " col0:" + std::to_string(list.GetColumnWidth(0)) + " rows:" + std::to_string(list.GetItemCount()) +
                     " code:" + panel->Instrument().Code().GetCodeText();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    line += (row == 0 ? " | " : " || ") + list.GetItemText(row, 0) + "|" + list.GetItemText(row, 1) + "|" +
            list.GetItemText(row, 2);
  }
  return line;
}

std::string NewsDetailReport() {
  const news::CRSSDetailInfo* window = news::RSSDetailWindow();
  if (window == nullptr) return "newsdetail -";
  const html::CZQIEView* view = window->Page() != nullptr ? window->Page()->GetActiveIEView() : nullptr;
  return "newsdetail shown:" + std::string(window->isVisible() ? "1" : "0") + " caption:" +
         window->windowTitle().toStdString() + " page:" + NewsFileName(window->ShownAddress()) +
         " loaded:" + (view != nullptr ? NewsFileName(view->LocationUrl()) : std::string("-")) +
         " title=" + (view != nullptr ? view->GetTitle() : std::string());
}

std::optional<QPoint> NewsRowPoint(int row) {
  const news::CRSSDataBrowser* panel = FindNewsPanel();
  if (panel == nullptr || !panel->isVisible()) return std::nullopt;
  QRect rect;
  if (!panel->List().ItemRect(row, rect, controls::RowPart::Bounds)) return std::nullopt;
  if (!panel->List().viewport()->rect().contains(rect.center())) return std::nullopt;
  return panel->List().viewport()->mapToGlobal(QPoint(rect.left() + 40, rect.center().y()));
}

}  // namespace probe
