#include "pages/CZQSplitViewBase.h"

#include "platform/PopupMenu.h"
#include "pages/CViewRight.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <utility>
#include <vector>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "pages/CChildFrameSplit.h"
#include "pages/CViewCutPage.h"
#include "pages/CViewExternDllPage.h"
#include "pages/CViewExternExePage.h"
#include "pages/CTabManagerWnd.h"
#include "pages/CZQDoc.h"
#include "pages/InsertContent.h"
#include "pages/UnitWindowItems.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "settings/CurrentStock.h"

namespace pages {

const platform::CRuntimeClass CZQSplitViewBase::kRuntimeClass =
    platform::MakeRuntimeClass<CZQSplitViewBase>("CZQSplitViewBase", &CZQTabManagerView::kRuntimeClass);
const platform::CRuntimeClass CViewNewSplit::kRuntimeClass =
    platform::MakeRuntimeClass<CViewNewSplit>("CViewNewSplit", &views::CZQBaseView::kRuntimeClass);
const platform::CRuntimeClass CViewSuperStock::kRuntimeClass =
    platform::MakeRuntimeClass<CViewSuperStock>("CViewSuperStock", &CViewNewSplit::kRuntimeClass);

namespace {

// The process-wide counter that numbers units as they are made.
std::int16_t& UnitCounter() {
  static std::int16_t counter = 0;
  return counter;
}

// Entries that show a fixed instrument or a list keep the code they were registered with.
bool KeepsOwnCode(std::int32_t kind) { return kind == 130 || kind == 17 || kind == 320 || kind == 304; }

struct UnitCommandText {
  std::uint32_t command;
  const char* text;
};
// The pop-up "单元操作": 0 stands for a separator.
constexpr UnitCommandText kUnitCommands[] = {
    {kCommandInsertLeft, "左插入"},     {kCommandInsertRight, "右插入"},
    {kCommandInsertAbove, "上插入"},    {kCommandInsertBelow, "下插入"},
    {kCommandDeleteUnit, "删除单元"},   {kCommandEnlargeUnit, "放大/缩小单元\tShift+Enter"},
    {0, nullptr},
    {kCommandLinkSettings, "联动设置..."}, {kCommandLockUnit, "锁定单元"},
    {kCommandLockWidth, "锁定宽度"},    {kCommandLockHeight, "锁定高度"},
    {kCommandCodeLinkage, "代码联动"},  {kCommandFollowList, "最后页随报价列表联动"},
    {kCommandClickLinkage, "点击联动"},
    {0, nullptr},
    {kCommandCloseTab, "关闭当前页面"},
};

LinkageDialogHook& InstalledLinkageDialog() {
  static LinkageDialogHook hook;
  return hook;
}

}  // namespace

void InstallLinkageDialog(LinkageDialogHook hook) { InstalledLinkageDialog() = std::move(hook); }

std::int16_t NextUnitNumber(std::int16_t own, std::span<const std::int16_t> others) {
  std::int16_t largest = own;
  for (std::int16_t other : others) largest = std::max(largest, other);
  return static_cast<std::int16_t>(largest + 1);
}

void RegisterSplitPageViews() {
  RegisterPageViewBase();
  for (const platform::CRuntimeClass* record :
       {&CZQTabManagerView::kRuntimeClass, &CZQSplitViewBase::kRuntimeClass, &CViewNewSplit::kRuntimeClass,
        &CViewSuperStock::kRuntimeClass, &CViewExternDllPage::kRuntimeClass, &CViewExternExePage::kRuntimeClass,
        &CViewRight::kRuntimeClass}) {
    if (platform::FindRuntimeClass(record->className) == nullptr) platform::RegisterRuntimeClass(record);
  }
  BuildInsertContentMenu();
}

CZQSplitViewBase::CZQSplitViewBase(QWidget* parent) : CZQTabManagerView(parent), m_unitNumber(++UnitCounter()) {
  setObjectName(QStringLiteral("CZQSplitViewBase"));
}

CZQSplitViewBase::~CZQSplitViewBase() = default;

void CZQSplitViewBase::showEvent(QShowEvent* event) {
  CZQTabManagerView::showEvent(event);
  if (m_numbered) return;
  m_numbered = true;
  std::vector<std::int16_t> others;
  if (childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this)) {
    for (QObject* child : frame->findChildren<CZQSplitViewBase*>()) {
      if (child != this) others.push_back(static_cast<CZQSplitViewBase*>(child)->GetUnitNumber());
    }
  }
  m_unitNumber = NextUnitNumber(m_unitNumber, others);
}

bool CZQSplitViewBase::Serialize(platform::Archive& archive) {
  if (!CZQTabManagerView::Serialize(archive)) return false;
  if (archive.IsStoring()) return true;
  // The pages of the tabs were read before they stood in the unit: the number they give is the
  // unit's.
  for (int index = 0; index < TabCount(); ++index) {
    const auto* page = dynamic_cast<const CViewCutPage*>(TabView(index));
    if (page != nullptr && page->ReadUnitId() != kNoUnitId) {
      SetUnitNumber(static_cast<std::int16_t>(page->ReadUnitId()));
      break;
    }
  }
  KeepUnitNumbersApart();
  return true;
}

void CZQSplitViewBase::KeepUnitNumbersApart() {
  const QList<CZQSplitViewBase*> below = findChildren<CZQSplitViewBase*>();
  std::vector<CZQSplitViewBase*> units(below.begin(), below.end());
  units.push_back(this);
  if (childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this)) {
    for (CZQSplitViewBase* unit : frame->findChildren<CZQSplitViewBase*>()) {
      if (std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
    }
  }
  for (CZQSplitViewBase* unit : units) {
    if (unit->m_keptNumber) continue;
    const bool taken = std::any_of(units.begin(), units.end(), [unit](const CZQSplitViewBase* other) {
      return other != unit && other->m_keptNumber && other->m_unitNumber == unit->m_unitNumber;
    });
    if (!taken) continue;
    std::vector<std::int16_t> others;
    for (const CZQSplitViewBase* other : units) {
      if (other != unit) others.push_back(other->m_unitNumber);
    }
    unit->m_unitNumber = NextUnitNumber(unit->m_unitNumber, others);
  }
}

std::string CZQSplitViewBase::GetTitleText() const {
  if (HasViewFlag(kUnitDesignMode)) return "分析单元：" + std::to_string(m_unitNumber);
  views::CZQBaseView* view = CurrentView();
  return view == nullptr ? std::string() : view->GetTitleText();
}

void CZQSplitViewBase::OnPreDraw(QPainter& painter) {
  // A unit that shows a chart of its own is not empty either, and a unit split in two shows only
  // its two parts (its prompt would show through the divider between them).
  if (CurrentView() != nullptr || GetMainObject() != nullptr || IsSplit()) return;
  painter.save();
  painter.resetTransform();
  painter.setPen(QColor(192, 192, 192));
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(kEmptyUnitPrompt));
  painter.restore();
}

void CZQSplitViewBase::OnRButtonUp(std::uint32_t flags, QPoint point) {
  // The unit clicked is the one the frame's unit commands act on.
  if (childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this); frame != nullptr && !IsSplit()) {
    frame->AddView(this);
    frame->SetActiveView(this);
  }
  QMenu menu(this);
  AppendUnitWindowItems(*this, menu);
  if (const std::uint32_t command = platform::RunPopupMenu(menu, mapToGlobal(point)); command != 0) {
    RunUnitWindowItem(*this, command);
  }
}

CZQSplitViewBase* UnitOfView(QWidget* view) {
  for (QWidget* up = view != nullptr ? view->parentWidget() : nullptr; up != nullptr; up = up->parentWidget()) {
    if (auto* unit = qobject_cast<CZQSplitViewBase*>(up)) return unit;
  }
  return nullptr;
}

void AppendUnitWindowItems(CZQSplitViewBase& owner, QMenu& menu) {
  QMenu* unit = menu.addMenu(QStringLiteral("单元操作"));
  for (const UnitCommandText& entry : kUnitCommands) {
    if (entry.command == 0) {
      unit->addSeparator();
      continue;
    }
    QAction* action = unit->addAction(QString::fromUtf8(entry.text));
    action->setData(static_cast<int>(entry.command));
    const std::uint32_t bit = entry.command == kCommandLockUnit      ? kUnitLocked
                              : entry.command == kCommandLockWidth   ? kUnitWidthLocked
                              : entry.command == kCommandLockHeight  ? kUnitHeightLocked
                              : entry.command == kCommandCodeLinkage ? kCodeLinkage
                              : entry.command == kCommandFollowList  ? kUnitFollowsList
                              : entry.command == kCommandClickLinkage ? kUnitClickLinkage
                                                                     : 0;
    if (bit != 0) {
      action->setCheckable(true);
      action->setChecked(owner.HasViewFlag(bit) != 0);
    }
    if (entry.command == kCommandDeleteUnit) action->setEnabled(owner.ParentUnit() != nullptr);
  }
  menu.addMenu(GetInsertContentMenuCopy(&menu));
}

bool RunUnitWindowItem(CZQSplitViewBase& unit, std::uint32_t command) {
  const bool ctrl = (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
  if (FindInsertContentItem(static_cast<std::int32_t>(command)) != nullptr) {
    return unit.InsertContent(static_cast<std::int32_t>(command), ctrl);
  }
  return unit.RunUnitCommand(command) || unit.OnLayoutCommand(command);
}

void CZQSplitViewBase::MarkPageChanged() {
  if (childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this)) {
    if (CZQDoc* document = CZQDoc::OfFrame(frame)) document->SetModified(true);
  }
}

void CZQSplitViewBase::ToggleFlag(std::uint32_t bit) {
  if (HasViewFlag(bit)) {
    ClearViewFlag(bit, true);
  } else {
    SetViewFlag(bit, true);
  }
}

void CZQSplitViewBase::SetDesignMode(bool on) {
  if (on) {
    SetViewFlag(kUnitDesignMode, true);
  } else {
    ClearViewFlag(kUnitDesignMode, true);
  }
  LayoutTabs();
  update();
}

void CZQSplitViewBase::RunLinkageSettings() {
  // Every unit of the page shows as a candidate in design mode, this one as the selected one,
  // while the dialog runs.
  std::vector<CZQSplitViewBase*> units = TopUnit()->LeafUnits();
  const auto mark = [&units](bool on) {
    for (CZQSplitViewBase* unit : units) {
      if (on) {
        unit->SetViewFlag(kUnitLinkCandidate, true);
      } else {
        unit->ClearViewFlag(kUnitLinkCandidate, true);
      }
      unit->SetDesignMode(on);
    }
  };
  mark(true);
  SetViewFlag(kUnitSelected, true);
  if (const LinkageDialogHook& dialog = InstalledLinkageDialog()) {
    dialog(this);
  } else {
    platform::MessageBox(this, "「联动设置」暂不可用", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
  }
  ClearViewFlag(kUnitSelected, true);
  mark(false);
}

bool CZQSplitViewBase::OnCommand(std::uint32_t id) {
  if (RunUnitCommand(id)) return true;
  if (OnLayoutCommand(id)) return true;
  return CZQTabManagerView::OnCommand(id);
}

bool CZQSplitViewBase::OnLayoutCommand(std::uint32_t command) {
  switch (command) {
    case kCommandCloseTab:
      MarkPageChanged();
      // The splitter lets go of the unit's size before its content goes.
      if (IsWidthLocked() || IsHeightLocked()) {
        ClearViewFlag(kUnitWidthLocked | kUnitHeightLocked, false);
        ApplySizeLock(true);
        ApplySizeLock(false);
      }
      CloseCurrentTab();
      if (HasViewFlag(kUnitDesignMode)) update();
      return true;
    case kCommandLockUnit:
      MarkPageChanged();
      ToggleFlag(kUnitLocked);
      return true;
    case kCommandLockWidth:
      MarkPageChanged();
      ToggleFlag(kUnitWidthLocked);
      ApplySizeLock(true);
      return true;
    case kCommandLockHeight:
      MarkPageChanged();
      ToggleFlag(kUnitHeightLocked);
      ApplySizeLock(false);
      return true;
    case kCommandLinkSettings:
      MarkPageChanged();
      RunLinkageSettings();
      return true;
    case kCommandCodeLinkage:
      MarkPageChanged();
      ToggleFlag(kCodeLinkage);
      return true;
    case kCommandFollowList:
      MarkPageChanged();
      ToggleFlag(kUnitFollowsList);
      return true;
    case kCommandClickLinkage:
      MarkPageChanged();
      ToggleFlag(kUnitClickLinkage);
      return true;
    default:
      break;
  }
  const auto id = static_cast<std::int32_t>(command);
  if (id < kInsertContentFirst || id > kInsertContentLast) return false;
  InsertContent(id, (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0);
  return true;
}

bool CZQSplitViewBase::InsertContent(std::int32_t command, bool addTab) {
  const InsertContentItem* item = FindInsertContentItem(command);
  if (item == nullptr || item->viewClass.empty()) return false;
  const platform::CRuntimeClass* record = platform::FindRuntimeClass(item->viewClass);
  if (record == nullptr || record->create == nullptr || !record->IsDerivedFrom(&views::CZQBaseView::kRuntimeClass)) {
    return false;
  }
  MarkPageChanged();
  if (CurrentView() != nullptr && !addTab) CloseCurrentTab();
  const std::string caption =
      item->viewClass == "CViewRight" && item->record.flags != 0 ? RightPanelTitle(item->record.flags) : item->caption;
  views::CZQBaseView* view = AddTab(item->viewClass, caption, command);
  if (view == nullptr) return false;
  if (auto* program = dynamic_cast<CViewExternExePage*>(view)) {
    program->SetContentCommand(command);
    program->SetSection(item->caption);
  }
  view->OnInitialUpdate();
  settings::CodeRecord code = item->record;
  view->SetViewFlag(views::kViewFlagSplitA, false);
  if (!KeepsOwnCode(code.kind)) {
    if (const foundation::StockCode* current = settings::GetCurrentStockCode(); current != nullptr && !current->IsNull()) {
      code.code = *current;
    }
  }
  view->AssignCodeRecord(code);
  // A known instrument is looked up on the way in, so that a chart item (日线图, 走势图) builds its
  // chart for it; a list or a page without an instrument takes the record as it stands.
  const bool known = !code.code.IsNull() && settings::GetStockInfo(&code.code, false) != nullptr;
  view->ChangeCode(code, known, true, 0, false);
  LayoutTabs();
  // The chart the code built is laid out in the view's whole client area.
  view->RecalcLayout(QRect(), -1);
  view->Refresh();
  return true;
}

int CViewNewSplit::ResetPage() {
  for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    if (auto* frame = qobject_cast<CChildFrameSplit*>(parent)) {
      frame->SetPlaceholderView(this);
      break;
    }
  }
  hide();
  return 0;
}

int CViewNewSplit::OnCodeChosen(int kind, const foundation::StockCode* choice) {
  return kind == childframe::kCodeChosenStock && choice != nullptr ? childframe::kCodeChosenStock : 0;
}

int CZQSplitViewBase::OnCodeChosen(int kind, const foundation::StockCode* choice) {
  return kind == childframe::kCodeChosenStock && choice != nullptr ? childframe::kCodeChosenStock : 0;
}

void CViewNewSplit::OnPaint(QPainter& painter, const QRect& dirty) { painter.fillRect(rect(), QColor(255, 0, 0)); }

}  // namespace pages

namespace pages {
namespace {

std::unique_ptr<CTabManagerWnd>& SplitPagesTabBar() {
  static std::unique_ptr<CTabManagerWnd> bar;
  return bar;
}

}  // namespace

void InstallSplitPages() {
  RegisterSplitPageViews();
  InstallSplitLayoutLoader([](CChildFrameSplit& frame, const std::string& path, int, std::string* error) {
    CZQDoc* document = CZQDoc::OfFrame(&frame);
    if (document == nullptr) {
      if (error != nullptr) *error = "拆分页面没有页面文档";
      return false;
    }
    if (document->OnOpenDocument(path)) return true;
    if (error != nullptr) *error = document->LastError();
    return false;
  });
}

void AttachPageTabBar(CMainFrame& frame) {
  auto& bar = SplitPagesTabBar();
  if (bar != nullptr) return;
  bar = std::make_unique<CTabManagerWnd>();
  bar->Attach(frame);
  // 页面管理条 switched off in the page style: the bar starts hidden.
  settings::CSysConfig* config = settings::GetSysConfig();
  if (bar->Strip() != nullptr && config != nullptr && (config->PageStyle().tabFlags & 1) == 0) bar->Strip()->hide();
  InstallTabManagerWnd(bar.get());
}

void ShutDownSplitPages() {
  InstallTabManagerWnd(nullptr);
  SplitPagesTabBar().reset();
  EndAllExternPrograms();
  InstallSplitLayoutLoader({});
  DestroyInsertContentMenu();
}

}  // namespace pages
