#include "charts/studies/CDrawLTrade.h"

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include "charts/draw/CChartDC.h"

namespace charts::studies {
namespace {

constexpr settings::ColorRef kStatusColour = 0xFFFFFF;
// The room the panel leaves at the figure's right edge.
constexpr int kPanelRightRoom = 200;

}  // namespace

CDrawLTrade::CDrawLTrade(const QRect& rect, CZQMinuteFigure* figure) : CDrawLLevel(rect, figure, "ExchangeLine") {}

CDrawLTrade::~CDrawLTrade() {
  if (m_panel != nullptr) {
    views::CChartOrderPanel* panel = m_panel;
    m_panel = nullptr;
    panel->Destroy();
  }
}

void CDrawLTrade::BeginEdit(views::CZQView* view) {
  CDrawLLevel::BeginEdit(view);
  EnsurePanel();
}

views::CChartOrderPanel* CDrawLTrade::EnsurePanel() {
  if (m_panel != nullptr) return m_panel;
  views::CZQView* view = GetView();
  CZQMinuteFigure* figure = GetFigure();
  if (view == nullptr || figure == nullptr) return nullptr;
  views::OrderPanelRequest request{&m_panel, this, figure};
  std::vector<views::PropertyRecord> records{{views::kPropertyOrderPanel, &request, sizeof request}};
  view->ShowDrawObjectProperties(records);
  return m_panel;
}

void CDrawLTrade::HidePanel() {
  if (m_panel == nullptr) return;
  if (QWidget* window = m_panel->GetWindow(); window != nullptr && window->isVisible()) window->hide();
}

void CDrawLTrade::PositionPanel() {
  views::CZQView* view = GetView();
  const CZQMinuteFigure* figure = GetFigure();
  if (m_panel == nullptr || figure == nullptr || view == nullptr) return;
  QWidget* window = m_panel->GetWindow();
  auto* host = dynamic_cast<QWidget*>(view->ViewWindow());
  if (window == nullptr || host == nullptr) return;
  QRect area = figure->GetObjectRect();
  QRect line = m_rect.normalized();
  view->LogicalToDeviceRect(area);
  view->LogicalToDeviceRect(line);
  area = QRect(host->mapToGlobal(area.topLeft()), area.size());
  const QPoint lineAt = host->mapToGlobal(line.topLeft());
  int x = lineAt.x();
  const int y = lineAt.y() + 2;
  const int width = window->width();
  if (x - width < area.x()) x = area.x();
  if (x + width > area.x() + area.width() - kPanelRightRoom) x = area.x() + area.width() - width - kPanelRightRoom;
  window->move(window->parentWidget() != nullptr ? window->parentWidget()->mapFromGlobal(QPoint(x, y)) : QPoint(x, y));
  if (window->isHidden()) {
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->show();
  }
}

int CDrawLTrade::MoveHandle(int handle, QPoint point, views::CZQView* view) {
  if (OrderPlaced()) return 0;
  return CDrawLLevel::MoveHandle(handle, point, view);
}

bool CDrawLTrade::SetRectInView(const QRect& rect, views::CZQView* view) { return CommitLevel(rect, view, false); }

void CDrawLTrade::DrawShape(CChartDC& dc) {
  const CStudySegment segment = CalcShape(1);
  QPainter* painter = dc.Painter();
  if (segment.IsNull() || painter == nullptr) {
    HidePanel();
    return;
  }
  painter->drawLine(segment.First(), segment.Second());
  CZQMinuteFigure* figure = GetFigure();
  if (figure == nullptr) return;
  DrawValueLabel(dc, segment);
  if (OrderPlaced() || m_panel == nullptr || GetView() == nullptr) {
    if (m_panel != nullptr) {
      const std::string status = m_panel->Notify(0, nullptr);
      if (!status.empty()) {
        QRect box = figure->DataRect();
        box.setTop(segment.Second().y() + 3);
        painter->save();
        painter->setPen(settings::ToQColor(kStatusColour));
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(status));
        painter->restore();
      }
      if (figure->IsActiveStudy(this)) {
        m_panel->Notify(1, nullptr);
        PositionPanel();
      } else {
        HidePanel();
      }
    }
    return;
  }
  PositionPanel();
}

}  // namespace charts::studies
