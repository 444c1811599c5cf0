#include "charts/trend/CCutGannAnalysis.h"

#include <algorithm>

#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "marketdata/TradingSessions.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kGannCutRegistered = platform::RegisterRuntimeClass(&CCutGannAnalysis::kRuntimeClass);

constexpr int kGannKeyPageUp = 33;
constexpr int kGannKeyPageDown = 34;
constexpr int kGannKeyEnd = 35;
constexpr int kGannKeyHome = 36;
constexpr int kGannKeyLeft = 37;
constexpr int kGannKeyUp = 38;
constexpr int kGannKeyRight = 39;
constexpr int kGannKeyDown = 40;
constexpr int kGannStep = 2;

GannFigureMakerHook& GannMaker() {
  static GannFigureMakerHook hook;
  return hook;
}

}  // namespace

void InstallGannFigureMaker(GannFigureMakerHook hook) { GannMaker() = std::move(hook); }

const platform::CRuntimeClass CCutGannAnalysis::kRuntimeClass =
    platform::MakeRuntimeClass<CCutGannAnalysis>("CCutGannAnalysis", &CCutBase::kRuntimeClass);

CCutGannAnalysis::CCutGannAnalysis() = default;

CCutGannAnalysis::CCutGannAnalysis(const QRect& rect, views::CZQView* view, const foundation::CStockRecord* stock)
    : CCutBase(rect) {
  SetView(view);
  CZQDrawObj::SetStockRecord(stock);
}

CCutGannAnalysis::~CCutGannAnalysis() = default;

void CCutGannAnalysis::SetCodeRecord(const settings::CodeRecord* record) {
  if (record != nullptr) m_codeRecord = *record;
}

void CCutGannAnalysis::CreateGannFigure(const foundation::CStockRecord* stock, views::CZQView* view) {
  if (m_figure != nullptr) {
    m_figure->SetVisible(false, nullptr);
    m_figure = nullptr;
  }
  // The Gann page (kind 116) names its tool in the record's low flags byte (112 square, 113
  // hexagon); a record may also name the tool as its kind.
  const int kind = m_codeRecord.kind == kGannPageKind ? (m_codeRecord.flags & 0xFF) : (m_codeRecord.kind & 0xFF);
  std::uint32_t id = 0;
  if (kind == kGannSquareKind) id = kGannSquareId;
  if (kind == kGannHexagonKind) id = kGannHexagonId;
  if (id == 0) return;
  bool created = false;
  if (auto* child = dynamic_cast<CGannFigure*>(FindChild(id))) {
    child->SetVisible(true, nullptr);
    m_figure = child;
  } else {
    std::unique_ptr<CGannFigure> figure = GannMaker() ? GannMaker()(kind) : nullptr;
    if (figure == nullptr) return;
    figure->RestoreId(id, kDragFree);
    m_figure = figure.get();
    AddPane(std::move(figure));
    created = true;
  }
  m_figure->SetView(view);
  m_figure->SetParent(this);
  int unit = 1000, decimals = 2;
  if (stock != nullptr) {
    unit = marketdata::GetPriceUnitOfCode(&stock->Code());
    decimals = settings::GetPriceDecimals(stock->Code());
  }
  // A unit of 0 would divide by zero.
  if (unit == 0) unit = 1000;
  m_priceUnit = unit;
  m_figure->SetStartPrice(stock != nullptr ? static_cast<float>(stock->PreviousClose()) / static_cast<float>(unit) : 0.0f);
  m_figure->SetDecimals(decimals);
  m_figure->SetGannMode(0);
  if (created) m_figure->SetRectInView(m_rect, nullptr);
}

void CCutGannAnalysis::SetCutStock(const foundation::CStockRecord* stock) {
  if (stock != nullptr) CZQDrawObj::SetStockRecord(stock);
  CreateGannFigure(m_stockRecord.get(), OwnView());
  if (OwnView() != nullptr) OwnView()->InvalidateObject(this);
}

void CCutGannAnalysis::RequestData() {
  if (OwnView() == nullptr) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestList requests;
  childframe::StockItemList items;
  if (m_stockRecord != nullptr) items.push_back(m_stockRecord.get());
  childframe::SendRequestBatch(tag, requests, items, 2, this);
}

int CCutGannAnalysis::OnKeyDown(int key, int, views::CZQView* view) {
  if (view == nullptr || m_figure == nullptr) return 0;
  CGannFigure& figure = *m_figure;
  switch (key) {
    case kGannKeyPageUp: figure.ZoomStep(false); break;
    case kGannKeyPageDown: figure.ZoomStep(true); break;
    case kGannKeyHome: figure.MoveBy(QPoint(0, 0), true, false); break;
    case kGannKeyEnd: figure.MoveBy(QPoint(0, 0), false, true); break;
    case kGannKeyLeft: figure.MoveBy(QPoint(-kGannStep, 0), false, false); break;
    case kGannKeyUp: figure.MoveBy(QPoint(0, -kGannStep), false, false); break;
    case kGannKeyRight: figure.MoveBy(QPoint(kGannStep, 0), false, false); break;
    case kGannKeyDown: figure.MoveBy(QPoint(0, kGannStep), false, false); break;
    default: return 1;
  }
  view->InvalidateObject(&figure);
  return 1;
}

int CCutGannAnalysis::OnCursorKey(int key, int, std::uint32_t flags, views::CZQView* view) {
  return OnKeyDown(key, static_cast<int>(flags), view);
}

int CCutGannAnalysis::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  return m_figure != nullptr ? m_figure->OnLButtonDown(flags, x, y, view) : 0;
}

int CCutGannAnalysis::OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) {
  return m_figure != nullptr ? m_figure->OnLButtonDblClk(flags, x, y, view) : 0;
}

int CCutGannAnalysis::OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) {
  CCutBase::OnMouseMove(flags, x, y, view);
  return m_figure != nullptr ? m_figure->OnMouseMove(flags, x, y, view) : 1;
}

int CCutGannAnalysis::OnLButtonUp(std::uint32_t flags, int x, int y, views::CZQView* view) {
  return m_figure != nullptr ? m_figure->OnLButtonUp(flags, x, y, view) : 0;
}

int CCutGannAnalysis::GetPageMenuId(QPoint, views::CZQView*) {
  return m_figure != nullptr ? m_figure->GetMenuId() : -1;
}

int CCutGannAnalysis::OnMenuCommand(std::uint32_t command) {
  if (command != kGannSettingsCommand || m_figure == nullptr) return 0;
  m_figure->ShowSettings();
  return 1;
}

int CCutGannAnalysis::OnMouseOverMarker(std::uint32_t, QPoint point, views::CZQView* view) {
  if (view == nullptr || m_figure == nullptr) return 0;
  if (m_figure->FillTip(&m_tipInfo, point) == 0) return 0;
  // The tip's lines end in "\r\n"; the tip window breaks lines at "\n" alone.
  std::string text = m_tipInfo.valueText;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return view->ShowChartTip(kGannTipId, m_tipInfo.title, m_tipInfo.timeText, text);
}

int CCutGannAnalysis::GetCommandAt(std::uint32_t flags, QPoint point) {
  return m_figure != nullptr ? m_figure->GetCommandAt(flags, point) : -1;
}

std::string CCutGannAnalysis::GetNameAt(QPoint point) const {
  std::string name = CCutBase::GetNameAt(point);
  if (name.empty() && m_figure != nullptr) name = m_figure->GetNameAt(point);
  return name;
}

bool CCutGannAnalysis::SetRectInView(const QRect& rect, views::CZQView* view) {
  CCutBase::SetRectInView(rect, view);
  if (m_figure != nullptr) m_figure->SetRectInView(rect, view);
  return true;
}

int CCutGannAnalysis::RecalcLayout(const QRect& rect, views::CZQView* view, int mode) {
  if (m_figure != nullptr) m_figure->SetRectInView(rect, view);
  return CCutBase::RecalcLayout(rect, view, mode);
}

}  // namespace charts
