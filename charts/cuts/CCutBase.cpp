#include "charts/cuts/CCutBase.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cstdio>

#include "charts/cuts/CPaneDivider.h"
#include "charts/draw/CChartDC.h"
#include "charts/model/ChartTipInfo.h"
#include "marketdata/StockLookup.h"
#include "platform/Archive.h"
#include "platform/Window.h"
#include "views/CZQView.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kCutBaseRegistered = platform::RegisterRuntimeClass(&CCutBase::kRuntimeClass);

FloatBoxMakerHook& FloatBoxMaker() {
  static FloatBoxMakerHook hook;
  return hook;
}

FloatBoxFillHook& FloatBoxFiller() {
  static FloatBoxFillHook hook;
  return hook;
}

FormulaTipTextHook& FormulaTipText() {
  static FormulaTipTextHook hook;
  return hook;
}

constexpr std::uint8_t kCutSetsCursor = 0x01 | 0x10;

}  // namespace

const platform::CRuntimeClass CCutBase::kRuntimeClass =
    platform::MakeRuntimeClass<CCutBase>("CCutBase", &CZQDrawObj::kRuntimeClass);

platform::MessageId TopButtonMessage() {
  static const platform::MessageId message = platform::RegisterMessage("Chart Top Button");
  return message;
}

void CCutBase::SendTopButtonPresses() {
  m_buttons.SetPressHandler([this](const ChartButton& button) {
    views::CZQView* view = OwnView();
    platform::Window* window = view != nullptr ? view->ViewWindow() : nullptr;
    if (window == nullptr) return;
    // A user's tab button runs its function; the strip's own buttons run their key.
    const bool own = button.functionKind == 0 && button.functionId == 0;
    platform::SendMessage(window->Handle(), TopButtonMessage(),
                          static_cast<platform::WParam>(own ? button.key : button.functionId),
                          static_cast<platform::LParam>(own ? 0 : button.functionKind));
  });
}

void InstallFloatBoxMaker(FloatBoxMakerHook hook) { FloatBoxMaker() = std::move(hook); }

void InstallFloatBoxFiller(FloatBoxFillHook hook) { FloatBoxFiller() = std::move(hook); }

void InstallFormulaTipText(FormulaTipTextHook hook) { FormulaTipText() = std::move(hook); }

void CCutBase::FillFloatBox(const std::vector<std::string>& values, views::CZQView* view) {
  if (m_floatBox == nullptr || !m_floatBox->IsVisible() || !FloatBoxFiller()) return;
  FloatBoxFiller()(m_floatBox.get(), values, view);
}

CCutBase::CCutBase() { AddStyle(views::kObjectResizable); }

CCutBase::CCutBase(const QRect& rect) : CZQDrawObj(rect) { AddStyle(views::kObjectResizable); }

CCutBase::~CCutBase() { FreeStockRecord(); }

void CCutBase::FreeStockRecord() {
  CZQDrawObj::FreeStockRecord();
  views::CZQView* view = OwnView();
  for (const auto& pane : m_panes) {
    RemoveChild(pane.get());
    if (view != nullptr) view->RemoveObject(pane.get());
  }
  for (const auto& object : m_objects) RemoveChild(object.get());
  m_editPane = nullptr;
  m_maximisedPane = nullptr;
  m_objects.clear();
  m_panes.clear();
  m_labelsMade = false;
  m_timeLabel.reset();
  m_valueLabel.reset();
  m_timeLabelText.clear();
  m_valueLabelText.clear();
  if (m_floatBox != nullptr && view != nullptr) view->RemoveObject(m_floatBox.get());
  m_floatBox.reset();
}

void CCutBase::AddPane(std::unique_ptr<CZQDrawObj> pane) {
  if (pane == nullptr) return;
  AddChild(pane.get());
  if (OwnView() != nullptr) pane->SetView(OwnView());
  m_panes.push_back(std::move(pane));
}

void CCutBase::AddDrawObject(std::unique_ptr<CZQDrawObj> object) {
  if (object == nullptr) return;
  AddChild(object.get());
  m_objects.push_back(std::move(object));
}

bool CCutBase::Serialize(platform::Archive& archive) {
  if (!CZQBase::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    archive.WriteByte(m_stockRecord != nullptr ? 1 : 0);
    if (m_stockRecord != nullptr) m_stockRecord->Serialize(archive);
    return archive.Ok();
  }
  std::uint8_t has = 0;
  if (!archive.ReadByte(has)) return false;
  CZQDrawObj::FreeStockRecord();
  if (has == 0) return true;
  auto record = std::make_unique<foundation::CStockRecord>();
  if (!record->Serialize(archive)) return false;
  if (const foundation::CStockRecord* known = marketdata::FindStock(&record->Code(), false)) record->CopyFrom(known);
  m_stockRecord = std::move(record);
  return true;
}

void CCutBase::OnRectChanged() {
  for (const auto& object : m_objects) {
    if (object->HasState(0x01)) object->OnRectChanged();
  }
}

void CCutBase::Refresh(views::CZQView* view, int a, int b) {
  for (const auto& pane : m_panes) pane->Refresh(view, a, b);
  m_oldRect = m_rect;
  if (view != nullptr) view->RedrawRect(m_oldRect);
}

void CCutBase::OnCommData(const CommEvent* event, views::CZQView* view) {
  for (const auto& pane : m_panes) pane->OnCommData(event, view);
}

void CCutBase::OnInfoData(const CommEvent* event, views::CZQView* view) {
  for (const auto& pane : m_panes) pane->OnInfoData(event, view);
}

int CCutBase::AttachToView(views::CZQView* view, bool registerObject) {
  SetView(view);
  for (const auto& object : m_objects) object->SetView(view);
  for (const auto& pane : m_panes) {
    pane->SetView(view);
    if (view != nullptr) view->AddObject(pane.get());
  }
  if (registerObject && view != nullptr) view->AddObject(this);
  if (m_labelsWanted != 0) CreateCursorLabels(view);
  if (m_floatBoxMode != 0) CreateFloatBox(m_floatBoxMode);
  return 1;
}

void CCutBase::CreateCursorLabels(views::CZQView* view) {
  for (auto* slot : {&m_timeLabel, &m_valueLabel}) {
    if (*slot == nullptr) {
      *slot = std::make_unique<CDrawTipText>(QRect());
      (*slot)->AddStyle(slot == &m_timeLabel ? kTipTimeLabel : kTipValueLabel);
      (*slot)->RemoveStyle(kTipHiddenInCut);
    }
    if (view != nullptr) (*slot)->SetView(view);
  }
  m_labelsMade = true;
}

void CCutBase::SetFloatBoxMode(std::uint32_t mode) {
  if (mode == m_floatBoxMode) return;
  if (m_floatBox != nullptr && OwnView() != nullptr) OwnView()->RemoveObject(m_floatBox.get());
  m_floatBox.reset();
  m_floatBoxMode = mode;
  if (mode != 0 && OwnView() != nullptr) CreateFloatBox(mode);
}

void CCutBase::CreateFloatBox(std::uint32_t mode) {
  if (m_floatBox == nullptr && FloatBoxMaker()) m_floatBox = FloatBoxMaker()(mode, this);
  if (m_floatBox != nullptr && OwnView() != nullptr) {
    m_floatBox->SetView(OwnView());
    OwnView()->AddObject(m_floatBox.get());
  }
}

int CCutBase::RecalcLayout(const QRect&, views::CZQView* view, int) {
  if (m_floatBox == nullptr) return 0;
  // A pinned box keeps the top strip that its cut's placement gave it. A floating one keeps its
  // place beside the cursor pane, whose new rectangle the derived cut has just laid out: given the
  // cut's whole rectangle, it would spread its values across the panes and hide the chart.
  if ((m_floatBoxMode & kFloatBoxPinned) != 0) return 1;
  const CZQMinuteFigure* pane = GetCursorPane();
  if (pane != nullptr && !pane->GetObjectRect().isEmpty()) {
    m_floatBox->SetRectInView(FloatBoxPlace(pane->GetObjectRect()), view != nullptr ? view : OwnView());
  }
  return 1;
}

void CCutBase::ShowOnlyPane(CZQBase* pane) {
  for (CZQBase* child : m_children) {
    if (child == nullptr) continue;
    if (pane != nullptr && child != pane) {
      child->AddStyle(kStyleHiddenInCut);
    } else {
      child->RemoveStyle(kStyleHiddenInCut);
    }
  }
}

void CCutBase::ToggleMaximizePane(CZQBase* pane) {
  views::CZQView* view = OwnView();
  if (pane == nullptr || view == nullptr) return;
  if (m_maximisedPane != nullptr) {
    m_maximisedPane = nullptr;
    view->RemoveAllObjects();
    AttachToView(view, true);
    ShowOnlyPane(nullptr);
  } else {
    m_maximisedPane = pane;
    ShowOnlyPane(pane);
    view->RemoveAllObjects();
    ActivatePane(pane);
  }
  view->SelectObjectsInRect(QRect(), true);
}

void CCutBase::ActivatePane(CZQBase* pane) {
  views::CZQView* view = OwnView();
  if (pane == nullptr || view == nullptr) return;
  pane->SetView(view);
  view->AddObject(pane);
  RemoveStyle(kStyleHiddenInCut);
  view->AddObject(this);
  if (m_labelsWanted != 0) CreateCursorLabels(view);
  if (m_floatBoxMode != 0) CreateFloatBox(m_floatBoxMode);
}

void CCutBase::DetachPanes(bool skip, bool withCut) {
  views::CZQView* view = OwnView();
  if (skip || view == nullptr) return;
  for (const auto& pane : m_panes) view->RemoveObject(pane.get());
  if (withCut) view->RemoveObject(this);
  Refresh(view, 0, 0);
}

void CCutBase::ClearPaneTips() {
  for (const auto& pane : m_panes) {
    auto* figure = dynamic_cast<CZQMinuteFigure*>(pane.get());
    const bool fullRedraw = pane->HasStyle(kStyleFullRedraw);
    const bool marked = figure != nullptr && figure->Painter() != nullptr && figure->Painter()->HasPendingMark();
    if (!fullRedraw && !marked) continue;
    if (figure != nullptr && figure->Painter() != nullptr) figure->Painter()->SetMarkIndex(-1);
    if (OwnView() != nullptr) {
      if (fullRedraw) {
        OwnView()->InvalidateObject(nullptr);
      } else {
        OwnView()->InvalidateObject(pane.get());
      }
    }
    pane->RemoveStyle(kStyleFullRedraw);
  }
}

void CCutBase::SetPaneState(std::uint32_t setBits, std::uint32_t clearBits) {
  for (const auto& pane : m_panes) {
    auto* figure = dynamic_cast<CZQMinuteFigure*>(pane.get());
    if (figure == nullptr || figure->Painter() == nullptr) continue;
    figure->Painter()->SetState(setBits);
    figure->Painter()->ClearState(clearBits);
  }
}

int CCutBase::OnPaneContextMenu(std::uint32_t flags, int x, int y) {
  for (CZQBase* child : m_children) {
    if (child != nullptr && child->IsVisible() && child->GetObjectRect().contains(x, y)) {
      return child->OnContextMenu(flags, x, y, OwnView());
    }
  }
  return 0;
}

CZQBase* CCutBase::GetPaneAtPoint(QPoint point) const {
  for (const auto& pane : m_panes) {
    if (pane != nullptr && pane->IsVisible() && pane->GetObjectRect().contains(point)) return pane.get();
  }
  return nullptr;
}

int CCutBase::FillPaneTip(ChartTipInfo* tip, const CZQBase* object, int x, int y, std::uint32_t flags) {
  if (tip == nullptr || object == this) return 0;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CZQMinuteFigure*>(owned.get());
    if (pane == nullptr || !pane->IsVisible() || !pane->GetObjectRect().contains(x, y)) continue;
    if (pane->OnMouseMove(flags, x, y, GetView()) == 0 || pane->IndicatorFormula() == nullptr) continue;
    const FormulaTipTextHook& texts = FormulaTipText();
    std::string name;
    std::string text;
    if (!texts || !texts(pane->IndicatorFormula(), name, text)) return 0;
    tip->title = name + " 智能提示";
    tip->timeText.clear();
    tip->valueText = text;
    return 1;
  }
  return 0;
}

CZQMinuteFigure* CCutBase::MainFigure() const {
  for (const auto& pane : m_panes) {
    if (pane->GetId() == kMainFigureId) return dynamic_cast<CZQMinuteFigure*>(pane.get());
  }
  return nullptr;
}

void CCutBase::LineStudyAction(int action, views::CZQView* view) {
  if (CZQMinuteFigure* figure = MainFigure()) figure->LineStudyAction(action, view);
}

bool CCutBase::SaveLoadLineStudies(const foundation::CStockRecord* stock, bool save) {
  CZQMinuteFigure* figure = MainFigure();
  return figure != nullptr && figure->LoadSaveDrawLines(stock, save);
}

int CCutBase::OfferStrips(QPoint point, int (CButtonStrip::*offer)(QPoint, views::CZQView*)) {
  // The cut's own strip first, then the strip of each visible pane.
  if ((m_buttons.*offer)(point, OwnView()) != 0) return 1;
  for (const auto& pane : m_panes) {
    if (!pane->IsVisible()) continue;
    if (CButtonStrip* strip = pane->GetButtonStrip(); strip != nullptr && (strip->*offer)(point, OwnView()) != 0) return 1;
  }
  return 0;
}

int CCutBase::OnStripPress(QPoint point) { return OfferStrips(point, &CButtonStrip::HitTest); }

int CCutBase::OnStripHover(QPoint point) { return OfferStrips(point, &CButtonStrip::OnMouseMove); }

int CCutBase::OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (OnStripPress(QPoint(x, y)) != 0) return 1;
  for (CZQBase* child : m_children) {
    if (child != nullptr && child->IsVisible() && child->GetObjectRect().contains(x, y)) {
      return child->OnLButtonDblClk(flags, x, y, view);
    }
  }
  return 0;
}

int CCutBase::OnActivate(std::uint32_t, int, int, views::CZQView* view) {
  if (view == nullptr || m_floatBox == nullptr || !view->IsObjectSelected(m_floatBox.get())) return 0;
  view->SelectObject(this, false);
  return 1;
}

int CCutBase::OnSetCursor(int flag, QPoint point) {
  for (CZQBase* child : m_children) {
    if (child != nullptr && child->IsVisible() && (child->State() & kCutSetsCursor) != 0 &&
        child->GetObjectRect().contains(point)) {
      return child->OnSetCursor(flag, point);
    }
  }
  return 0;
}

int CCutBase::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) {
  // A divider between panes takes the mouse before the panes it lies over.
  const bool dividerEdit = dynamic_cast<CPaneDivider*>(m_editPane) != nullptr;
  if (m_editPane == nullptr || select || dividerEdit) {
    for (const auto& object : m_objects) {
      auto* divider = dynamic_cast<CPaneDivider*>(object.get());
      if (divider == nullptr) continue;
      const int handle = divider->HitTest(point, view, select, mouseFlags);
      if (handle != 0) {
        m_editPane = divider;
        return handle;
      }
    }
    // The mouse left the divider it rested on.
    if (dividerEdit) m_editPane = nullptr;
  }
  // An edit that a pane began keeps its pane until the release.
  CZQBase* pane = m_editPane != nullptr && !select ? m_editPane : GetPaneAtPoint(point);
  if (pane != nullptr) {
    const int handle = pane->HitTest(point, view, select, mouseFlags);
    if (handle == kWholeHandle || handle == -1) {
      m_editPane = pane;
      return handle;
    }
  }
  if (select) {
    m_editPane = nullptr;
    if (view != nullptr && view->GetDrawTool() == 0) OnLButtonDown(mouseFlags, point.x(), point.y(), view);
    return 0;
  }
  OnMouseMove(mouseFlags, point.x(), point.y(), view);
  return 0;
}

Qt::CursorShape CCutBase::GetHandleCursor(int handle) const {
  if (handle == kWholeHandle) {
    if (const auto* edited = dynamic_cast<const CZQDrawObj*>(m_editPane)) return edited->GetHandleCursor(handle);
  }
  return CZQDrawObj::GetHandleCursor(handle);
}

bool CCutBase::ShowHandleCursor(int handle) {
  if (auto* divider = dynamic_cast<CPaneDivider*>(m_editPane); divider != nullptr && handle == kWholeHandle) {
    return divider->ShowHandleCursor(handle);
  }
  return CZQDrawObj::ShowHandleCursor(handle);
}

void CCutBase::MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) {
  if (m_editPane != nullptr) m_editPane->MoveHandleTo(handle, point, view, message);
  if (message == 514) m_editPane = nullptr;
}

int CCutBase::OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) {
  for (const auto& pane : m_panes) {
    if (pane->IsVisible() && pane->OnCursorKey(key, repeat, flags, view) != 0) return 1;
  }
  return 0;
}

void CCutBase::ApplyLinks(views::CZQView* view) {
  for (const auto& object : m_objects) {
    if (!object->HasState(0x01)) continue;
    if (auto* divider = dynamic_cast<CPaneDivider*>(object.get())) divider->ApplyLinks(view);
  }
}

void CCutBase::OnDraw(CChartDC& dc, const QRect& rect) {
  QRect strip = m_rect;
  strip.setHeight(std::min(strip.height(), 20));
  if (!m_buttons.Buttons().empty()) m_buttons.Draw(dc, strip);
}

}  // namespace charts
