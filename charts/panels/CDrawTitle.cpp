#include "charts/panels/CDrawTitle.h"

#include <QtGui/QPainter>

#include "charts/draw/CChartDC.h"
#include "charts/tables/TextFitting.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kTitleStripRegistered = platform::RegisterRuntimeClass(&CDrawTitle::kRuntimeClass);

constexpr int kTitleNameColour = 6;

}  // namespace

const platform::CRuntimeClass CDrawTitle::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawTitle>("CDrawTitle", &CZQDrawObj::kRuntimeClass);

CDrawTitle::CDrawTitle() : CDrawTitle(QRect(), std::string(), kTitleNameColour, kTitleCentred) {}

CDrawTitle::CDrawTitle(const QRect& rect, const std::string& text, int colourItem, int format)
    : CZQDrawObj(rect), m_text(text), m_colourItem(colourItem), m_format(format) {}

CDrawTitle::~CDrawTitle() = default;

void CDrawTitle::SetText(const std::string& text, views::CZQView* view) {
  m_text = text;
  m_oldRect = m_rect;
  if (view != nullptr) view->InvalidateObject(this);
}

void CDrawTitle::OnDraw(CChartDC& dc, const QRect&) {
  QPainter* painter = dc.Painter();
  settings::CSysConfig* config = settings::GetSysConfig();
  if (painter == nullptr || m_text.empty() || config == nullptr) return;
  painter->save();
  // A strip narrower than its text shows it whole in a smaller font.
  const text_fit::Fitted fitted = text_fit::FitText(m_text, config->Font(kTitleFontItem).GetFont(), m_rect.width());
  painter->setFont(fitted.font);
  painter->setBackgroundMode(Qt::TransparentMode);
  const settings::ColorRef old = dc.SetTextColor(config->Color(m_colourItem).GetColor());
  dc.DrawText(m_rect, m_format | Qt::TextDontClip, QString::fromStdString(fitted.text));
  dc.SetTextColor(old);
  painter->restore();
}

}  // namespace charts
