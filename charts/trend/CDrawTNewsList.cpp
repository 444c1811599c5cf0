#include "charts/trend/CDrawTNewsList.h"

#include <QtGui/QPainter>

#include "charts/draw/CChartDC.h"
#include "foundation/CStockRecord.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr int kNewsListFrameColour = 21;

NewsListWindowMaker& NewsListMaker() {
  static NewsListWindowMaker maker;
  return maker;
}

// The user's rights take the list away: an all-rights user, or the right in the user's own list.
// The main frame's own entry of the right (value 0, for the intraday pages' plain style) does not.
bool NewsListForbidden() {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return false;
  const settings::CUserRights& rights = config->UserRights();
  const auto entry = rights.functions.find(kNoNewsListRight);
  return (rights.values[3] & settings::CUserRights::kAllRights) != 0 ||
         (entry != rights.functions.end() && entry->second != 0);
}

}  // namespace

void InstallNewsListWindowMaker(NewsListWindowMaker maker) { NewsListMaker() = std::move(maker); }

CDrawTNewsList::CDrawTNewsList() = default;

CDrawTNewsList::CDrawTNewsList(const QRect& rect, const QMargins& margins, std::uint32_t style)
    : CDrawTechKLine(rect, margins, -1, 2) {
  if (m_painter != nullptr) m_painter->SetState(style);
  SetName("[资讯列表]");
}

CDrawTNewsList::~CDrawTNewsList() { ReleaseWindow(); }

bool CDrawTNewsList::WindowAlive() const {
  return m_window != nullptr && !m_widget.isNull() && !m_widget->IsDestroyed();
}

void CDrawTNewsList::CreateWindowIfNone() {
  if (m_window != nullptr || OwnView() == nullptr || !NewsListMaker() || NewsListForbidden()) return;
  platform::Window* parent = OwnView()->ViewWindow();
  if (parent == nullptr) return;
  INewsListWindow* window = NewsListMaker()(parent);
  if (window == nullptr) return;
  m_window = window;
  m_widget = window->Window();
}

void CDrawTNewsList::SetStock(const foundation::CStockRecord* stock, views::CZQView*) {
  CreateWindowIfNone();
  if (!WindowAlive() || stock == nullptr) return;
  m_window->ShowPlaceholder(kNewsListLoadingText);
  m_window->SetStock(*stock);
}

void CDrawTNewsList::OnDraw(CChartDC& dc, const QRect&) {
  CreateWindowIfNone();
  QRect area = m_rect.normalized();
  if (area.isEmpty()) return;
  if (m_painter != nullptr) {
    const QMargins margins = m_painter->Margins();
    area.adjust(margins.left(), 0, -margins.right(), 0);
    if (area.width() <= 0) return;
  }
  if (QPainter* painter = dc.Painter()) {
    painter->save();
    dc.SelectBrush(Qt::NoBrush);
    dc.SelectPen(QPen(ColourOf(ItemColour(kNewsListFrameColour)), 0));
    // The frame runs one pixel outside the left and top edges and along the right and bottom ones.
    const int right = area.x() + area.width();
    const int bottom = area.y() + area.height();
    const QPoint corners[] = {{area.x() - 1, area.y() - 1}, {right, area.y() - 1}, {right, bottom},
                              {area.x() - 1, bottom}, {area.x() - 1, area.y() - 1}};
    painter->drawPolyline(corners, 5);
    painter->restore();
  }
  if (views::CZQView* view = OwnView()) view->SetHostedArea(GetId(), area);
  if (WindowAlive()) {
    QRect device = area;
    if (OwnView() != nullptr) OwnView()->LogicalToDeviceRect(device);
    m_window->SetRect(device);
  }
}

void CDrawTNewsList::ShowWindow(bool hide) {
  if (!WindowAlive()) return;
  platform::Window* widget = m_widget.data();
  if (hide) {
    if (!widget->isVisible()) return;
    if (OwnView() != nullptr) OwnView()->ClearHostedAreas();
    widget->hide();
  } else if (widget->isHidden() && !m_rect.normalized().isEmpty()) {
    widget->show();
  }
}

void CDrawTNewsList::SetVisible(bool visible, views::CZQView* view, bool recurse) {
  CDrawTechKLine::SetVisible(visible, view, recurse);
  ShowWindow(!visible);
}

void CDrawTNewsList::FreeStockRecord() {
  CDrawTechKLine::FreeStockRecord();
  ReleaseWindow();
}

void CDrawTNewsList::ReleaseWindow() {
  if (!m_widget.isNull()) {
    platform::Window* widget = m_widget.data();
    if (!widget->IsDestroyed()) widget->DestroyWindow();
    delete widget;
  }
  m_widget.clear();
  m_window = nullptr;
  if (OwnView() != nullptr) OwnView()->RemoveHostedArea(GetId());
}

}  // namespace charts
