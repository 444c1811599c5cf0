// Items that reach the K-line page through its page view: formulas dragged from the formula lists
// or chosen from the page's menus (their names), instruments dragged onto the page or noticed by
// another page, and the outline of the target while an item is dragged over the page.

#include <QtGui/QPainter>

#include "charts/kline/CCutTechAnalysis.h"
#include "formula/compiler/CExpression.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"
#include "views/CViewObject.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// Formula kinds a formula name is looked up in when the item does not say: indicators first, then
// colour bars, trading systems and screening conditions.
constexpr std::uint8_t kNameLookupKinds[] = {1, 8, 4, 2};
// The room the outline leaves at the bottom of a pane (its time strip), at its left and its right.
constexpr int kOutlineBottom = 20;
constexpr int kOutlineLeft = 70;
constexpr int kOutlineRight = 2;
constexpr std::uint8_t kOutlinedDividerState = 1;

bool IsServiceCode(int code) {
  return code == kNotifyPaneLists || code == kNotifyIndicatorNames || code == kNotifyBarsAgain ||
         code == kNotifyToolbarStep || code == kNotifyMainFigureDrop;
}

formula::CExpression* FormulaByName(const char* text, std::uint16_t kind) {
  if (text == nullptr || *text == '\0') return nullptr;
  const std::string name(text);
  if (kind != 0) return static_cast<formula::CExpression*>(settings::FindFormula(name, static_cast<std::uint8_t>(kind)));
  for (std::uint8_t each : kNameLookupKinds) {
    if (void* found = settings::FindFormula(name, each)) return static_cast<formula::CExpression*>(found);
  }
  return nullptr;
}

}  // namespace

int CCutTechAnalysis::OnPageNotify(int code, std::intptr_t data) {
  if (IsServiceCode(code)) return OnViewNotify(code, data);
  // What a page hands on is its object request record; it becomes the page's drop item here.
  const auto* record = reinterpret_cast<const views::ObjectRequestRecord*>(data);
  if (record == nullptr) return 0;
  DropItem item;
  item.kind = record->kind;
  item.source = record->page != nullptr ? static_cast<const void*>(record->page->ViewWindow()) : nullptr;
  if (record->kind == kDropInstrument) {
    item.stock = reinterpret_cast<const foundation::CStockRecord*>(record->data);
    if (item.stock == nullptr) return 0;
  } else if (record->kind == kDropFormula || record->kind == kDropFormulaNewPane || record->kind == kDropOverlayFormula ||
             record->kind == kDropReplaceFormula) {
    item.formula = FormulaByName(reinterpret_cast<const char*>(record->data), record->word);
    if (item.formula == nullptr) return 0;
  } else if (record->kind != kDropPane) {
    return 0;
  }
  return OnViewNotify(code, reinterpret_cast<std::intptr_t>(&item));
}

void CCutTechAnalysis::DrawDropOutline(QPainter& painter) {
  if (m_dropOutline < 0) return;
  const CZQBase* target = FindChild(static_cast<std::uint32_t>(m_dropOutline));
  views::CZQView* view = OwnView();
  if (target == nullptr || view == nullptr) return;
  QRect box = target->GetObjectRect();
  view->LogicalToDeviceRect(box);
  box = box.normalized().adjusted(kOutlineLeft, 0, -kOutlineRight, target->HasState(kOutlinedDividerState) ? 0 : -kOutlineBottom);
  if (box.width() <= 2 || box.height() <= 2) return;
  QColor light(Qt::white);
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    if (const settings::CColorItem* item = config->GetIndicatorLineColor(0)) light = item->GetQColor();
  }
  // A raised frame: the line colour on the top and left, a darker shade on the bottom and right.
  painter.save();
  painter.resetTransform();
  painter.setViewTransformEnabled(false);
  painter.setClipping(false);
  const QColor dark = light.darker(200);
  for (int inset = 0; inset < 2; ++inset) {
    const QRect r = box.adjusted(inset, inset, -inset, -inset);
    painter.setPen(light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  }
  painter.restore();
}

}  // namespace charts
