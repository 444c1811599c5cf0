#include "charts/panels/CCutSmallPicture.h"

#include <map>

#include "charts/figures/CostDistribution.h"
#include "charts/figures/IndicatorPainterBase.h"
#include "charts/panels/CDrawSmallCost.h"
#include "settings/CMainHost.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// Painter state bits the two figures drop and take.
constexpr std::uint32_t kCostFigureDropped = 0x40040;
constexpr std::uint32_t kSecondFigureDropped = 0x50050;
constexpr std::uint32_t kPictureFigureBits = 0x20100;
constexpr int kSecondFigureZoom = 4;

struct HostFigures {
  CZQDrawObj* cost = nullptr;
  CZQDrawObj* second = nullptr;
};

std::map<const settings::CMainHost*, HostFigures>& HostFigureTable() {
  static std::map<const settings::CMainHost*, HostFigures> table;
  return table;
}

}  // namespace

int SmallPictureModeOf(int pictureId) {
  switch (pictureId) {
    case kCostPicture: return kSmallPictureCost;
    case kSecondPicture: return kSmallPictureSecond;
    case kPictureFour: return kSmallPictureFour;
    case kPictureEight: return kSmallPictureEight;
    default: return 0;
  }
}

CPlaceholderChartObject::CPlaceholderChartObject(views::CZQView* view, int value, int mode)
    : m_value(value), m_mode(mode) {
  SetView(view);
}

CZQDrawObj* HostSmallFigure(const settings::CMainHost* host, HostFigure which) {
  if (host == nullptr) return nullptr;
  const auto found = HostFigureTable().find(host);
  if (found == HostFigureTable().end()) return nullptr;
  return which == HostFigure::kCostDistribution ? found->second.cost : found->second.second;
}

void SetHostSmallFigure(const settings::CMainHost* host, HostFigure which, CZQDrawObj* figure) {
  if (host == nullptr) return;
  HostFigures& figures = HostFigureTable()[host];
  (which == HostFigure::kCostDistribution ? figures.cost : figures.second) = figure;
  if (figures.cost == nullptr && figures.second == nullptr) HostFigureTable().erase(host);
}

CCutSmallPicture::CCutSmallPicture(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view,
                                   int mode)
    : CCutBase(rect), m_mode(mode) {
  SetView(view);
  if (stock != nullptr) SetStockRecord(stock);
  if ((mode & (kSmallPictureFour | kSmallPictureEight)) != 0) {
    m_placeholder = std::make_unique<CPlaceholderChartObject>(view, 0, mode);
  }
}

CCutSmallPicture::~CCutSmallPicture() {
  // Only the host's names go: the figure is the parent's to delete.
  settings::CMainHost* host = Host();
  if (m_mode == kSmallPictureCost && HostSmallFigure(host, HostFigure::kCostDistribution) == m_figure) {
    SetHostSmallFigure(host, HostFigure::kCostDistribution, nullptr);
  } else if (m_mode == kSmallPictureSecond && HostSmallFigure(host, HostFigure::kSecondSmall) == m_figure) {
    SetHostSmallFigure(host, HostFigure::kSecondSmall, nullptr);
  }
  m_figure = nullptr;
}

settings::CMainHost* CCutSmallPicture::Host() const { return settings::GetMainHost(); }

std::unique_ptr<CZQDrawObj> CCutSmallPicture::CreateFigure(int pictureId) {
  std::unique_ptr<CDrawTechKLine> figure;
  std::uint32_t dropped = 0;
  if (m_mode == kSmallPictureCost && pictureId == kCostPicture) {
    figure = std::make_unique<CDrawSmallCost>();
    dropped = kCostFigureDropped;
  } else if (m_mode == kSmallPictureSecond && pictureId == kSecondPicture) {
    figure = std::make_unique<CDrawTechKLine>(QRect(), QMargins(0, 0, 1, 0), kSecondFigureKind, kSecondFigureZoom,
                                              nullptr, nullptr);
    dropped = kSecondFigureDropped;
  } else {
    return nullptr;
  }
  if (CIndicatorPainterBase* painter = figure->Painter()) {
    painter->ClearState(dropped);
    painter->SetState(kPictureFigureBits);
  }
  figure->SetView(OwnView());
  if (m_stockRecord != nullptr) figure->SetStockRecord(m_stockRecord.get());
  return figure;
}

CZQDrawObj* CCutSmallPicture::AddFigureTo(int pictureId, CCutBase& parent) {
  std::unique_ptr<CZQDrawObj> figure = CreateFigure(pictureId);
  if (figure == nullptr) return nullptr;
  m_figure = figure.get();
  parent.AddPane(std::move(figure));
  return m_figure;
}

CZQBase* CCutSmallPicture::GetFigure(int flag) {
  if (settings::CMainHost* host = Host(); host != nullptr && m_figure != nullptr) {
    if (m_mode == kSmallPictureCost) SetHostSmallFigure(host, HostFigure::kCostDistribution, m_figure);
    if (m_mode == kSmallPictureSecond) SetHostSmallFigure(host, HostFigure::kSecondSmall, m_figure);
  }
  return flag == 0 ? static_cast<CZQBase*>(this) : m_figure;
}

bool CCutSmallPicture::SetRectInView(const QRect& rect, views::CZQView* view) {
  const QRect old = m_rect;
  CCutBase::SetRectInView(rect, view);
  if (m_rect != old || (m_figure != nullptr && m_figure->GetObjectRect().isEmpty())) RecalcLayout(m_rect, view, 1);
  return true;
}

void CCutSmallPicture::Refresh(views::CZQView* view, int, int) {
  if (m_mode == kSmallPictureCost) ApplyPainterColorScheme();
  if (view != nullptr) view->InvalidateObject(this);
}

void CCutSmallPicture::OnShowPicture(int flag) {
  if (m_placeholder != nullptr) m_placeholder->OnShowPicture(flag);
}

int CCutSmallPicture::OnPanelNotify(int a, int b) {
  if (m_placeholder == nullptr) return 0;
  const int answer = m_placeholder->OnPanelNotify(a, b);
  if (OwnView() != nullptr) OwnView()->InvalidateObject(this);
  return answer;
}

void CCutSmallPicture::OnDraw(CChartDC&, const QRect&) {
  // The figure draws itself as a pane of the panel; the placeholder draws nothing.
}

int CCutSmallPicture::RecalcLayout(const QRect& rect, views::CZQView* view, int) {
  if (m_figure == nullptr) return 0;
  QRect place = rect;
  if (m_mode == kSmallPictureSecond) place.setBottom(rect.top() + 2 * (rect.height() / 3));
  m_figure->SetRectInView(place, view);
  return 0;
}

}  // namespace charts
