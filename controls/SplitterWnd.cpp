#include "controls/SplitterWnd.h"

#include <QtGui/QResizeEvent>
#include <algorithm>
#include <cmath>

#include "platform/Window.h"

namespace controls {
namespace {

constexpr char kPaneIdProperty[] = "paneId";

}  // namespace

ST_SplitterWnd::ST_SplitterWnd(int value, int columns, QWidget* parent)
    : QSplitter(columns == 1 ? Qt::Horizontal : Qt::Vertical, parent), m_columns(columns == 1) {
  setObjectName(QStringLiteral("SplitterWnd"));
  setProperty("splitterValue", value);
  setChildrenCollapsible(false);
  connect(this, &QSplitter::splitterMoved, this, [this](int, int) {
    const QList<int> now = sizes();
    if (m_count == 2 && now.size() == 2) {
      // A drag below a side's minimum leaves that side at its minimum.
      int first = now[0];
      const int total = now[0] + now[1];
      first = std::clamp(first, std::min(m_min[0], total), std::max(total - m_min[1], 0));
      if (first != now[0]) setSizes({first, total - first});
    }
    UpdateSplitRatio();
  });
}

void ST_SplitterWnd::AddPane(QWidget* pane) {
  if (pane == nullptr || m_count >= 2) return;
  m_panes[static_cast<std::size_t>(m_count)] = pane;
  addWidget(pane);
  ++m_count;
  Renumber();
}

int ST_SplitterWnd::PaneId(const QWidget* pane) { return pane != nullptr ? pane->property(kPaneIdProperty).toInt() : 0; }

void ST_SplitterWnd::Renumber() {
  // Shown sides in order take ids from column (or row) 0; a hidden side is parked just past them.
  int shown = 0;
  for (std::size_t side = 0; side < m_panes.size(); ++side) {
    QWidget* pane = m_panes[side];
    if (pane == nullptr || static_cast<int>(side) == m_hidden) continue;
    pane->setProperty(kPaneIdProperty, m_columns ? kFirstPaneId + shown : kFirstPaneId + shown * 16);
    ++shown;
  }
  if (m_hidden >= 0 && m_panes[static_cast<std::size_t>(m_hidden)] != nullptr) {
    m_panes[static_cast<std::size_t>(m_hidden)]->setProperty(kPaneIdProperty,
                                                             m_columns ? kFirstPaneId + m_count + 1 : kFirstPaneId + (m_count + 1) * 16);
  }
}

QWidget* ST_SplitterWnd::GetPaneAt(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return nullptr;
  const int wanted = kFirstPaneId + row * 16 + column;
  for (QWidget* pane : m_panes) {
    if (pane != nullptr && PaneId(pane) == wanted) return pane;
  }
  return nullptr;
}

int ST_SplitterWnd::Extent() const {
  const int total = m_columns ? width() : height();
  return std::max(total - (m_count > 1 ? handleWidth() : 0), 0);
}

void ST_SplitterWnd::HideSide(int index) {
  if (index < 0 || index > 1 || m_hidden >= 0 || m_count < 2 || m_panes[static_cast<std::size_t>(index)] == nullptr) return;
  const QList<int> now = sizes();
  if (now.size() == 2) m_remembered = {now[0], now[1]};
  m_hidden = index;
  m_panes[static_cast<std::size_t>(index)]->hide();
  --m_count;
  Renumber();
}

void ST_SplitterWnd::ShowSide() {
  if (m_hidden < 0) return;
  QWidget* pane = m_panes[static_cast<std::size_t>(m_hidden)];
  m_hidden = -1;
  ++m_count;
  Renumber();
  if (pane != nullptr) pane->show();
  if (m_remembered[0] >= 0 && m_remembered[1] >= 0) setSizes({m_remembered[0], m_remembered[1]});
  RecalcLayoutEx(0);
}

void ST_SplitterWnd::HideColumn(int index) {
  if (m_columns) HideSide(index);
}
void ST_SplitterWnd::ShowColumn() {
  if (m_columns) ShowSide();
}
void ST_SplitterWnd::HideRow(int index) {
  if (!m_columns) HideSide(index);
}
void ST_SplitterWnd::ShowRow() {
  if (!m_columns) ShowSide();
}

void ST_SplitterWnd::ToggleSide(int index) {
  if (m_hidden < 0) {
    HideSide(index);
  } else if (m_hidden == index) {
    ShowSide();
  }
}

bool ST_SplitterWnd::IsSideHidden(int index) const { return m_hidden >= 0 && m_hidden == index; }

void ST_SplitterWnd::ShowOnlyPane(QWidget* pane) {
  if (m_hidden >= 0) {
    ShowSide();
    return;
  }
  for (std::size_t side = 0; side < m_panes.size(); ++side) {
    if (m_panes[side] != nullptr && m_panes[side] != pane) {
      HideSide(static_cast<int>(side));
      return;
    }
  }
}

bool ST_SplitterWnd::IsPaneWidthFixed(int row, int column) const {
  const auto* pane = dynamic_cast<const SplitPane*>(GetPaneAt(row, column));
  return pane != nullptr && pane->IsWidthFixed();
}

bool ST_SplitterWnd::IsPaneHeightFixed(int row, int column) const {
  const auto* pane = dynamic_cast<const SplitPane*>(GetPaneAt(row, column));
  return pane != nullptr && pane->IsHeightFixed();
}

void ST_SplitterWnd::RecalcLayoutEx(int keepSizes) {
  if (m_hidden >= 0 || m_style != kRatioSplitterStyle || keepSizes != 0 || m_count != 2) return;
  const int extent = Extent();
  const int min0 = m_min[0];
  const int min1 = m_min[1];
  const bool fixed0 = m_columns ? IsPaneWidthFixed(0, 0) : IsPaneHeightFixed(0, 0);
  const bool fixed1 = m_columns ? IsPaneWidthFixed(0, 1) : IsPaneHeightFixed(1, 0);
  const int bar = handleWidth();
  const int byRatio = static_cast<int>(extent * m_ratio + 0.5);
  int side0 = 0;
  int side1 = 0;
  if (min0 == 0 && min1 == 0) {
    side0 = byRatio;
    side1 = extent - side0;
  } else if (fixed0 && fixed1) {
    const int d = (extent - min0 - min1) / 2;
    if (d < 1) {
      side0 = min0;
      side1 = min1;
    } else {
      side0 = min0 + d;
      side1 = extent - min0;
    }
  } else if (min0 == 0 && !fixed1) {
    side0 = std::max(byRatio, bar);
    side1 = extent - side0;
    if (side1 <= min1) {
      side1 = min1;
      side0 = extent - side1;
    }
  } else if (fixed0) {
    side0 = min0;
    side1 = std::max(extent - min0, bar);
  } else if (fixed1) {
    side1 = min1;
    side0 = std::max(extent - min1, bar);
  } else {
    side0 = min0;
    side1 = extent - side0;
  }
  setSizes({std::max(side0, 0), std::max(side1, 0)});
}

void ST_SplitterWnd::UpdateSplitRatio() {
  if (m_style != kRatioSplitterStyle || m_count != 2) return;
  const QList<int> now = sizes();
  if (now.size() != 2) return;
  const int extent = now[0] + now[1];
  m_ratio = extent > 0 ? static_cast<double>(now[0]) / extent : 0.5;
}

int ST_SplitterWnd::SetPaneMinSize(QWidget* pane, int& size, std::uint32_t flags, bool apply) {
  int side = -1;
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    if (pane != nullptr && m_panes[i] == pane) side = static_cast<int>(i);
  }
  if (side < 0) return 0;
  if (apply) {
    int& minimum = m_min[static_cast<std::size_t>(side)];
    if ((flags & kPaneMinSizeFlag) == 0) {
      minimum = 0;
    } else if (size < 1) {
      size = minimum + m_min[0] + m_min[1];
    } else {
      minimum = size;
    }
  }
  if (auto* split = dynamic_cast<SplitPane*>(pane)) split->SetPaneMinSize(size, flags, apply);
  return 1;
}

void ST_SplitterWnd::ResetPaneSizes() {
  m_min = {0, 0};
  for (QWidget* pane : m_panes) {
    if (auto* split = dynamic_cast<SplitPane*>(pane)) split->ResetPaneSizes();
  }
}

platform::LResult ST_SplitterWnd::RelayCommData(platform::MessageId message, platform::WParam wParam,
                                                platform::LParam lParam) {
  for (QWidget* pane : m_panes) {
    if (auto* window = qobject_cast<platform::Window*>(pane)) platform::SendMessage(window->Handle(), message, wParam, lParam);
  }
  return 0;
}

void ST_SplitterWnd::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  if (m_style == kRatioSplitterStyle) RecalcLayoutEx(0);
}

}  // namespace controls
