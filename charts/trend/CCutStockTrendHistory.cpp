// The intraday cut turned into the page of one past day and back: the history-day form takes only
// that day's answer, names the day and its weekday in its title strip, and hides its buttons.

#include "charts/trend/CCutStockTrend.h"
#include "views/CZQView.h"

namespace charts {
namespace {

void HideButtons(CButtonStrip* strip, bool hide) {
  if (strip == nullptr) return;
  for (const auto& button : strip->Buttons()) strip->SetFlags(button->key, hide, kButtonHidden);
}

}  // namespace

bool CCutStockTrend::SetCutHistoryDay(std::int32_t date) {
  if (m_stockRecord == nullptr || m_pTrendFigure == nullptr || HasStyle(kTrendStyleCompact)) return false;
  views::CZQView* view = OwnView();
  // Another day's points come: the cursor and its labels of the day shown before go.
  SetCursorPoint(-1, -1, view);
  m_cursorState = 0;
  if (date == 0) {
    // Back to today.
    ClearHistoryFlag();
  } else {
    // One day alone: no ticks, earlier days or overlays.
    RemoveOverlays(kAllOverlays, false);
    RemoveStyle(kTrendStyleTick | kTrendStyleMultiDay);
    m_arrDays.clear();
    AddStyle(kTrendStyleHistory);
    SetLowerKind(kLowerVolume, false);
    TrendDayInfo day;
    day.date = date;
    SetHistoryDay(&day);
    HideButtons(&m_buttons, true);
    HideButtons(m_pVolumeFigure != nullptr ? &m_pVolumeFigure->ButtonStrip() : nullptr, true);
  }
  if (view != nullptr) {
    RecalcLayout(m_rect, view, 0);
    RequestData();
    Redraw(view);
  }
  return true;
}

void CCutStockTrend::ClearHistoryFlag() {
  if (!HasStyle(kTrendStyleHistory)) return;
  RemoveStyle(kTrendStyleHistory);
  HideButtons(&m_buttons, false);
  HideButtons(m_pVolumeFigure != nullptr ? &m_pVolumeFigure->ButtonStrip() : nullptr, false);
  // The past day's points go: today's answers fill the series again.
  SetHistoryDay(nullptr);
  ResetForStock(m_stockRecord.get());
}

std::string CCutStockTrend::HistoryTitle() const {
  if (!HasStyle(kTrendStyleHistory) || m_stockRecord == nullptr) return {};
  return m_stockRecord->GetName() + " " + m_stockRecord->GetCodeText() + "  " + m_strTitle + "  历史分时";
}

}  // namespace charts
