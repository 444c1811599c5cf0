// The view's data window: the values of the point under a chart's cursor, in the top right corner
// of the page's main chart below its title line.

#include <QtWidgets/QToolTip>

#include "platform/Window.h"
#include "views/CViewObject.h"
#include "views/CZQView.h"

namespace views {
namespace {

// The title line of a chart that the window stays below.
constexpr int kDataWindowTitleBand = 20;

}  // namespace

void CZQView::ShowCursorValues(const std::vector<std::string>& texts, int flag) {
  platform::Window* window = ViewWindow();
  if (window == nullptr) return;
  if (m_dataWindow == nullptr) {
    if (texts.empty()) return;
    m_dataWindow = std::make_unique<CCursorDataWindow>();
  }
  QRect area = window->rect();
  if (m_mainObject != nullptr && !m_mainObject->GetObjectRect().isEmpty()) {
    area = m_mainObject->GetObjectRect();
    LogicalToDeviceRect(area);
    area = area.normalized().intersected(window->rect());
  }
  if (area.height() > 2 * kDataWindowTitleBand) area.setTop(area.top() + kDataWindowTitleBand);
  m_dataWindow->Show(window, area, texts, flag);
}

void CZQView::SetCursorMode(int mode) {
  if (mode != 0) return;
  HideCursorValues();
  if (ViewWindow() != nullptr) QToolTip::hideText();
}

void CZQView::HideCursorValues() {
  if (m_dataWindow != nullptr) m_dataWindow->Hide();
}

}  // namespace views
