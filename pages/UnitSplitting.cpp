// The split tree of analysis units: a unit splits into two new units (one takes its content, the
// other starts empty), a unit goes again (the unit above takes the content of the other side),
// a unit is enlarged over the page and back, and the layout is saved with the page.

#include <QtCore/QList>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "childframe/RequestSender.h"
#include "charts/cuts/CCutBase.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQSplitViewBase.h"
#include "pages/LabelSettingDialogs.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"

namespace pages {
namespace {

// What follows the content of a unit when it moves into another unit.
constexpr std::uint32_t kContentFlags = kTabsOnTop | kCodeLinkage | kUnitFollowsList | kUnitClickLinkage;
// Colours of the caption strip outside the selection: the page background and the fixed text.
constexpr int kCaptionBackgroundColour = 4;
constexpr int kCaptionTextColour = 5;
// Every level of splitting is a level of nesting in the page file, and the views of a unit's
// tabs take one more.
constexpr int kMaxSplitDepth = kMaxPageNesting - 2;

controls::ST_SplitterWnd* SplitterOf(const QWidget* widget) {
  return qobject_cast<controls::ST_SplitterWnd*>(widget->parentWidget());
}

}  // namespace

CZQSplitViewBase* CZQSplitViewBase::Pane(int side) const {
  if (m_splitter == nullptr || side < 0 || side >= m_splitter->count()) return nullptr;
  return qobject_cast<CZQSplitViewBase*>(m_splitter->widget(side));
}

CZQSplitViewBase* CZQSplitViewBase::ParentUnit() const {
  controls::ST_SplitterWnd* splitter = SplitterOf(this);
  return splitter != nullptr ? qobject_cast<CZQSplitViewBase*>(splitter->parentWidget()) : nullptr;
}

CZQSplitViewBase* CZQSplitViewBase::TopUnit() {
  CZQSplitViewBase* unit = this;
  while (CZQSplitViewBase* parent = unit->ParentUnit()) unit = parent;
  return unit;
}

std::vector<CZQSplitViewBase*> CZQSplitViewBase::LeafUnits() {
  if (m_splitter == nullptr) return {this};
  std::vector<CZQSplitViewBase*> leaves;
  for (int side = 0; side < 2; ++side) {
    if (CZQSplitViewBase* pane = Pane(side)) {
      const std::vector<CZQSplitViewBase*> below = pane->LeafUnits();
      leaves.insert(leaves.end(), below.begin(), below.end());
    }
  }
  return leaves;
}

void CZQSplitViewBase::SyncFrameUnits() {
  childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this);
  if (frame == nullptr) return;
  for (CZQSplitViewBase* leaf : TopUnit()->LeafUnits()) frame->AddView(leaf);
}

void CZQSplitViewBase::InstallSplit(UnitSplit split, std::unique_ptr<CZQSplitViewBase> first,
                                    std::unique_ptr<CZQSplitViewBase> second) {
  m_split = split;
  m_splitter = new controls::ST_SplitterWnd(0, split == UnitSplit::kColumns ? 1 : 0, this);
  m_splitter->SetSplitterStyle(controls::kRatioSplitterStyle);
  m_splitter->AddPane(first.release());
  m_splitter->AddPane(second.release());
  // Units split with no minimum size on either side.
  m_splitter->ResetPaneSizes();
  m_splitter->setGeometry(rect());
  m_splitter->show();
  m_splitter->RecalcLayoutEx(0);
  // The unit's own picture still holds its empty-unit prompt: drawn afresh without it, so that
  // nothing of it shows between the two parts.
  InvalidateObject(nullptr);
}

void CZQSplitViewBase::DropSplit() {
  if (m_splitter == nullptr) return;
  controls::ST_SplitterWnd* old = m_splitter;
  m_splitter = nullptr;
  m_split = UnitSplit::kNone;
  if (childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this)) {
    for (CZQSplitViewBase* unit : old->findChildren<CZQSplitViewBase*>()) frame->RemoveView(unit);
  }
  // A unit of the old splitter may be the one running this command: it goes once it returned.
  old->hide();
  old->setParent(nullptr);
  old->deleteLater();
}

void CZQSplitViewBase::TakeOver(CZQSplitViewBase& other) {
  if (controls::ST_SplitterWnd* moved = other.m_splitter) {
    const UnitSplit kind = other.m_split;
    other.m_splitter = nullptr;
    other.m_split = UnitSplit::kNone;
    moved->setParent(this);
    DropSplit();
    m_splitter = moved;
    m_split = kind;
    moved->setGeometry(rect());
    moved->show();
  } else {
    other.MoveTabsTo(*this);
    const std::uint32_t kept = other.ViewFlags() & kContentFlags;
    ClearViewFlag(kContentFlags, false);
    SetViewFlag(kept, false);
    DropSplit();
  }
  LayoutTabs();
  update();
}

bool CZQSplitViewBase::InsertUnit(UnitSplit split, bool first) {
  if (IsSplit() || split == UnitSplit::kNone) return false;
  // A page keeps no deeper split than its page file can be read back with.
  int depth = 0;
  for (CZQSplitViewBase* unit = this; unit != nullptr; unit = unit->ParentUnit()) ++depth;
  if (depth >= kMaxSplitDepth) return false;
  auto one = std::make_unique<CZQSplitViewBase>();
  auto two = std::make_unique<CZQSplitViewBase>();
  CZQSplitViewBase* content = first ? two.get() : one.get();
  CZQSplitViewBase* fresh = first ? one.get() : two.get();
  MarkPageChanged();
  MoveTabsTo(*content);
  const std::uint32_t kept = ViewFlags() & kContentFlags;
  content->SetViewFlag(kept, false);
  ClearViewFlag(kContentFlags, false);
  InstallSplit(split, std::move(one), std::move(two));
  SyncFrameUnits();
  if (childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this)) frame->SetActiveView(fresh);
  update();
  return true;
}

bool CZQSplitViewBase::DeleteUnit() {
  CZQSplitViewBase* parent = ParentUnit();
  if (parent == nullptr) return false;
  CZQSplitViewBase* other = parent->Pane(0) == this ? parent->Pane(1) : parent->Pane(0);
  if (other == nullptr) return false;
  parent->MarkPageChanged();
  parent->TakeOver(*other);
  parent->SyncFrameUnits();
  if (childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(parent)) {
    const std::vector<CZQSplitViewBase*> leaves = parent->LeafUnits();
    if (!leaves.empty()) frame->SetActiveView(leaves.front());
  }
  return true;
}

bool CZQSplitViewBase::ToggleEnlarged() {
  bool acted = false;
  QWidget* current = this;
  while (controls::ST_SplitterWnd* splitter = SplitterOf(current)) {
    splitter->ShowOnlyPane(current);
    acted = true;
    auto* holder = qobject_cast<CZQSplitViewBase*>(splitter->parentWidget());
    if (holder == nullptr) break;
    current = holder;
  }
  return acted;
}

int CZQSplitViewBase::RestoreEnlargedUnit() {
  controls::ST_SplitterWnd* splitter = SplitterOf(this);
  if (splitter == nullptr || (!splitter->IsSideHidden(0) && !splitter->IsSideHidden(1))) return 0;
  // No answers reach half-laid-out units while the layout comes back.
  const bool dispatching = childframe::GetDispatchEnabled();
  childframe::SetDispatchEnabled(false);
  ToggleEnlarged();
  MarkPageChanged();
  childframe::SetDispatchEnabled(dispatching);
  return 1;
}

bool CZQSplitViewBase::GoBack() {
  if (views::CZQBaseView::GoBack()) return true;
  if (RestoreEnlargedUnit() != 0) return true;
  views::CZQBaseView* view = CurrentView();
  return view != nullptr && view->GoBack();
}

bool CZQSplitViewBase::RunUnitCommand(std::uint32_t command) {
  switch (command) {
    case kCommandInsertLeft: return InsertUnit(UnitSplit::kColumns, true);
    case kCommandInsertRight: return InsertUnit(UnitSplit::kColumns, false);
    case kCommandInsertAbove: return InsertUnit(UnitSplit::kRows, true);
    case kCommandInsertBelow: return InsertUnit(UnitSplit::kRows, false);
    case kCommandDeleteUnit: return DeleteUnit();
    case kCommandEnlargeUnit:
      if (!ToggleEnlarged()) return false;
      MarkPageChanged();
      return true;
    default: return false;
  }
}

void CZQSplitViewBase::ApplySizeLock(bool width) {
  controls::ST_SplitterWnd* splitter = SplitterOf(this);
  if (splitter == nullptr || (splitter->orientation() == Qt::Horizontal) != width) return;
  const bool locked = HasViewFlag(width ? kUnitWidthLocked : kUnitHeightLocked) != 0;
  int size = width ? this->width() : height();
  if (locked && size < 1) return;
  splitter->SetPaneMinSize(this, size, locked ? controls::kPaneMinSizeFlag : 0, true);
  splitter->RecalcLayoutEx(0);
}

void CZQSplitViewBase::ResetPaneSizes() {
  if (m_splitter != nullptr) m_splitter->ResetPaneSizes();
}

void CZQSplitViewBase::OnSize(int width, int height) {
  CZQTabManagerView::OnSize(width, height);
  if (m_splitter != nullptr) m_splitter->setGeometry(rect());
}

// The layout part: the kind of split, the first side's share, then both units in order.
bool CZQSplitViewBase::StoreLayoutPart(platform::Archive& archive) {
  CZQSplitViewBase* first = Pane(0);
  CZQSplitViewBase* second = Pane(1);
  if (first == nullptr || second == nullptr) return false;
  m_splitter->UpdateSplitRatio();
  return archive.WriteByte(static_cast<std::uint8_t>(m_split)) &&
         archive.WriteFloat(static_cast<float>(m_splitter->Ratio())) && first->Serialize(archive) &&
         second->Serialize(archive);
}

bool CZQSplitViewBase::LoadLayoutPart(platform::Archive& archive, bool present) {
  if (!present) {
    DropSplit();
    return true;
  }
  std::uint8_t kind = 0;
  float ratio = 0.5F;
  if (!archive.ReadByte(kind) || !archive.ReadFloat(ratio)) return false;
  if (kind != static_cast<std::uint8_t>(UnitSplit::kRows) && kind != static_cast<std::uint8_t>(UnitSplit::kColumns)) {
    return false;
  }
  if (!std::isfinite(ratio) || ratio < 0.0F || ratio > 1.0F) ratio = 0.5F;
  PageNestingGuard nesting;
  if (!nesting.Entered()) return false;
  auto first = std::make_unique<CZQSplitViewBase>();
  auto second = std::make_unique<CZQSplitViewBase>();
  if (!first->Serialize(archive) || !second->Serialize(archive)) return false;
  DropSplit();
  CZQSplitViewBase* one = first.get();
  CZQSplitViewBase* two = second.get();
  InstallSplit(static_cast<UnitSplit>(kind), std::move(first), std::move(second));
  m_splitter->SetRatio(ratio);
  m_splitter->RecalcLayoutEx(0);
  for (CZQSplitViewBase* pane : {one, two}) {
    if (pane->HasViewFlag(kUnitWidthLocked)) pane->ApplySizeLock(true);
    if (pane->HasViewFlag(kUnitHeightLocked)) pane->ApplySizeLock(false);
  }
  SyncFrameUnits();
  return true;
}

void CZQSplitViewBase::OnPaint(QPainter& painter, const QRect& dirty) {
  CZQTabManagerView::OnPaint(painter, dirty);
  if (HasViewFlag(kUnitDesignMode)) PaintDesignCaption(painter);
}

void CZQSplitViewBase::PaintDesignCaption(QPainter& painter) {
  const QRect strip(0, 0, width(), CaptionStripHeight());
  if (strip.isEmpty()) return;
  QColor back;
  QColor text;
  if (HasViewFlag(kUnitSelected)) {
    const QPalette palette = QApplication::palette();
    back = palette.color(QPalette::ToolTipBase);
    text = palette.color(QPalette::ToolTipText);
  } else {
    settings::CSysConfig* config = settings::GetSysConfig();
    back = config != nullptr ? config->Color(kCaptionBackgroundColour).GetQColor() : QColor(Qt::black);
    text = config != nullptr ? config->Color(kCaptionTextColour).GetQColor() : QColor(Qt::lightGray);
  }
  painter.save();
  painter.resetTransform();
  painter.setClipRect(strip);
  painter.fillRect(strip, back);
  painter.setPen(text);
  painter.setFont(font());
  painter.drawText(strip.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::fromStdString(GetTitleText()));
  painter.restore();
}

CZQSplitViewBase* FindCommandUnit(childframe::CZQChildFrame& frame) {
  for (QWidget* widget = QApplication::focusWidget(); widget != nullptr; widget = widget->parentWidget()) {
    auto* unit = qobject_cast<CZQSplitViewBase*>(widget);
    if (unit != nullptr && !unit->IsSplit() && frame.isAncestorOf(unit)) return unit;
  }
  if (auto* active = dynamic_cast<CZQSplitViewBase*>(platform::Window::FromHandle(frame.ActiveView()))) {
    if (!active->IsSplit()) return active;
    const std::vector<CZQSplitViewBase*> leaves = active->LeafUnits();
    if (!leaves.empty()) return leaves.front();
  }
  for (CZQSplitViewBase* unit : frame.findChildren<CZQSplitViewBase*>()) {
    if (!unit->IsSplit() && !unit->IsDestroyed()) return unit;
  }
  return nullptr;
}

bool RunFrameUnitCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  CZQSplitViewBase* unit = FindCommandUnit(frame);
  if (unit == nullptr) return false;
  if (command >= kCommandInsertLeft && command <= kCommandEnlargeUnit) return unit->RunUnitCommand(command);
  return unit->OnLayoutCommand(command);
}

bool RunLabelSettingCommand(childframe::CZQChildFrame& frame, std::uint32_t command) {
  const auto* view = dynamic_cast<views::CZQBaseView*>(platform::Window::FromHandle(frame.ActiveView()));
  const settings::CodeRecord* record = view != nullptr ? view->GetCodeRecord() : nullptr;
  if (command == kCommandTopLabelSettings) {
    CDlgLabelSetting dialog(record != nullptr ? record->kind : 0, &frame);
    dialog.DoModal();
    // The chart pages open in the frame show the top tab buttons as they now are.
    for (CViewCutPage* page : frame.findChildren<CViewCutPage*>()) {
      auto* cut = dynamic_cast<charts::CCutBase*>(page->GetMainObject());
      if (cut == nullptr) continue;
      cut->ReloadTopButtons();
      cut->Invalidate(page);
    }
    return true;
  }
  if (command == kCommandIndicatorLabelSettings) {
    CDlgTechLabelSetting dialog(record != nullptr ? record->code.marketType : 0, &frame);
    dialog.DoModal();
    return true;
  }
  return false;
}

}  // namespace pages
