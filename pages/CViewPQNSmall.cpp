#include "pages/CViewPQNSmall.h"

#include <QtGui/QPainter>

#include "charts/tables/CDrawRSmallViewQuote.h"
#include "childframe/CommDataWindows.h"
#include "pages/CViewTuvSmall.h"
#include "settings/CurrentStock.h"

namespace pages {

const platform::CRuntimeClass CViewPQNSmall::kRuntimeClass =
    platform::MakeRuntimeClass<CViewPQNSmall>("CViewPQNSmall", &CViewCutPage::kRuntimeClass);

CViewPQNSmall::CViewPQNSmall(QWidget* parent) : CViewCutPage(parent) { setObjectName(QStringLiteral("CViewPQNSmall")); }

CViewPQNSmall::~CViewPQNSmall() {
  childframe::RemoveCommDataWindow(this);
  if (m_table == nullptr) return;
  // The view's lists forget the card before it goes.
  if (GetMainObject() == m_table.get()) SetMainObject(nullptr);
  RemoveObject(m_table.get());
}

void CViewPQNSmall::MakeTable() {
  if (m_table != nullptr) return;
  m_table = std::make_unique<charts::CDrawRSmallViewQuote>(QRect());
  AddObject(m_table.get());
  SetMainObject(m_table.get());
  m_table->SetRectInView(rect(), this);
}

void CViewPQNSmall::OnInitialUpdate() { MakeTable(); }

void CViewPQNSmall::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                               bool forceIntraday) {
  if (IsInsideMainFrame(this)) SetPageStock(settings::GetStockInfo(&record.code, false), 0);
}

int CViewPQNSmall::SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags) {
  if (stock == nullptr) return 0;
  MakeTable();
  m_record.code = stock->Code();
  m_table->SetTableStock({*stock}, this);
  InvalidateObject(nullptr);
  return 1;
}

childframe::RequestBuffer CViewPQNSmall::BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) {
  if (m_table == nullptr) return {};
  childframe::RequestBuffer request = m_table->BuildRequest(m_table->GetStockRecord(), tag, mode, items);
  if (!request.empty()) m_table->SetRequestTag(tag);
  return request;
}

int CViewPQNSmall::OnPageCommData(platform::WParam wParam, const CommEvent* event) {
  if (m_table != nullptr && event != nullptr) m_table->OnCommData(event, this);
  return kCommDataAnswer;
}

void CViewPQNSmall::FillBackground(QPainter& painter, const QRect& rect, bool printing) {
  FillSmallPageBackground(*this, painter, rect);
}

void CViewPQNSmall::InvalidateObject(views::CViewObject* object) { CViewCutPage::InvalidateObject(nullptr); }

void CViewPQNSmall::OnSize(int width, int height) {
  CViewCutPage::OnSize(width, height);
  if (m_table != nullptr) m_table->SetRectInView(rect(), this);
}

}  // namespace pages
