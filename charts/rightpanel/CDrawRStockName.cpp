#include "charts/rightpanel/CDrawRStockName.h"

#include <QtGui/QPainter>
#include <QtGui/QRegion>

#include "charts/draw/CChartDC.h"
#include "charts/rightpanel/RightPanelRules.h"
#include "childframe/RequestSender.h"

namespace charts {

namespace {
constexpr int kMoveAlertMode = 40038;
constexpr int kListConnectionKind = 1;
}  // namespace

CDrawRStockName::CDrawRStockName(int mode) : m_labelMode(mode) {}

int CDrawRStockName::ChangeStock(const foundation::CStockRecord* record) {
  if (record != nullptr) m_stock.CopyFrom(record);
  return 0;
}

void CDrawRStockName::OnDraw(CChartDC& dc, const QRect& rect) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  const QRect own = GetObjectRect().normalized();
  const QRegion current = painter->hasClipping() ? painter->clipRegion() : QRegion(painter->window());
  painter->setClipRegion(current.subtracted(QRegion(own)));
  painter->setBackgroundMode(Qt::TransparentMode);
}

childframe::RequestBuffer CDrawRStockName::MakeListRequest(std::int8_t tag) const {
  return rightpanel::BuildMoveAlertListRequest(tag, RequestKey(), m_kindMask);
}

childframe::RequestBuffer CDrawRStockName::BuildRequest(const foundation::CStockRecord*, std::int8_t tag, int,
                                                        childframe::StockItemList&) {
  if (!m_requestPending || m_labelMode != kMoveAlertMode) return {};
  m_requestPending = false;
  return MakeListRequest(tag);
}

void CDrawRStockName::SetKindMask(std::uint32_t mask) {
  m_kindMask = mask;
  if (m_labelMode != kMoveAlertMode) return;
  m_requestPending = false;
  const childframe::RequestBuffer request = MakeListRequest(0);
  childframe::SendRequestPacket(request, 0, kListConnectionKind);
}

}  // namespace charts
