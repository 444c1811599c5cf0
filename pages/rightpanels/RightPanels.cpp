// The panel window of the right-hand page and the grid base of its panels: the grid made on
// creation and laid under a 2-pixel margin, keys and double clicks handed on to the page, and the
// two forms of "ORV_PARENT_MSG".

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include <array>
#include <cstring>

#include "charts/model/AnswerHelpers.h"
#include "childframe/CZQChildFrame.h"
#include "foundation/OutsideRecords.h"
#include "pages/CViewCutPage.h"
#include "pages/rightpanels/RightPanels.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace pages::rightpanels {

const platform::CRuntimeClass CGridRightBase::kRuntimeClass =
    platform::MakeRuntimeClass<CGridRightBase>("CGridRightBase", &grids::CZQGridTable::kRuntimeClass);
const platform::CRuntimeClass CDefRightBase::kRuntimeClass =
    platform::MakeRuntimeClass<CDefRightBase>("CDefRightBase", &platform::CObject::kRuntimeClass);

namespace {

constexpr std::uint32_t kKeyAdd = 0x6B;
constexpr std::uint32_t kKeySubtract = 0x6D;
constexpr int kRightTableFont = 2023;  // "右边小图表格字体"
constexpr int kGridTopMargin = 2;

// Delivers a key press to a window as if typed there; the keypad keys keep their keypad mark.
void SendKeyDown(QWidget* target, std::uint32_t key) {
  if (target == nullptr) return;
  int qtKey = platform::QtKeyOf(static_cast<int>(key));
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  if (key == kKeyAdd) {
    qtKey = Qt::Key_Plus;
    modifiers = Qt::KeypadModifier;
  } else if (key == kKeySubtract) {
    qtKey = Qt::Key_Minus;
    modifiers = Qt::KeypadModifier;
  }
  if (qtKey == 0) return;
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
  QCoreApplication::sendEvent(target, &press);
}

void SendDoubleClick(QWidget* target, QPoint point, std::uint32_t flags) {
  if (target == nullptr) return;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  if ((flags & 0x0004) != 0) modifiers |= Qt::ShiftModifier;
  if ((flags & 0x0008) != 0) modifiers |= Qt::ControlModifier;
  QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(point), target->mapToGlobal(QPointF(point)), Qt::LeftButton,
                    Qt::LeftButton, modifiers);
  QCoreApplication::sendEvent(target, &event);
}

bool IsArrowKey(std::uint32_t key) {
  return key == static_cast<std::uint32_t>(platform::vk::kLeft) || key == static_cast<std::uint32_t>(platform::vk::kUp) ||
         key == static_cast<std::uint32_t>(platform::vk::kRight) || key == static_cast<std::uint32_t>(platform::vk::kDown);
}

}  // namespace

std::span<const std::byte> CurrentAnswer(const CommEvent& event) {
  if (event.state != comm_event::kAnswerComplete || event.answer == nullptr || event.totalLength < 2) return {};
  if (event.receivedLength > 0 && event.receivedLength < event.totalLength) return {};
  const std::span<const std::byte> answer(event.answer, static_cast<std::size_t>(event.totalLength));
  return charts::IsCurrentAnswer(answer) ? answer : std::span<const std::byte>{};
}

std::uint16_t AnswerType(std::span<const std::byte> answer) {
  if (answer.size() < 2) return 0;
  return static_cast<std::uint16_t>(std::to_integer<std::uint16_t>(answer[0]) | std::to_integer<std::uint16_t>(answer[1]) << 8);
}

platform::MessageId ParentMessage() {
  static const platform::MessageId message = platform::RegisterMessage("ORV_PARENT_MSG");
  return message;
}

// --- CGridRightBase ---

CGridRightBase::CGridRightBase() {
  // Nothing is ever marked as selected, and Tab stays a key of the page.
  SetGridStyle((GetGridStyle() & ~(grids::grid_style::kRowSelect | grids::grid_style::kSelection |
                                   grids::grid_style::kWantTab | grids::grid_style::kLineBits)) |
               grids::grid_style::kNoLines | grids::grid_style::kFitColumns);
}

const QFont* CGridRightBase::GetCustomFont() const {
  if (!m_font) m_font = settings::GetSysConfig()->Font(kRightTableFont).GetFont();
  return &*m_font;
}

std::uint32_t CGridRightBase::ReadGridLineStyle() { return grids::grid_style::kNoLines; }

int CGridRightBase::CreateGrid(QWidget* parent, int id) {
  const int result = Create(QRect(), parent, id);
  SetGridStyle((GetGridStyle() & ~(grids::grid_style::kRowSelect | grids::grid_style::kSelection |
                                   grids::grid_style::kWantTab | grids::grid_style::kLineBits)) |
               ReadGridLineStyle() | grids::grid_style::kFitColumns);
  return result;
}

void CGridRightBase::OnLButtonDown(std::uint32_t flags, QPoint point) {
  // Only the grid's own click: focus, no table actions.
  CZQGridCtrl::OnLButtonDown(flags, point);
  ResetSelectedRange();
}

void CGridRightBase::OnLButtonDblClk(std::uint32_t flags, QPoint point) {
  // The grid's own point goes to the panel, unconverted.
  if (CDefRightBase* panel = ParentPanel()) panel->OnLButtonDblClk(flags, point);
  CZQGridCtrl::OnLButtonDblClk(flags, point);
}

void CGridRightBase::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
  if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
    if (CDefRightBase* panel = ParentPanel()) panel->OnPanelKeyDown(key == Qt::Key_Plus ? kKeyAdd : kKeySubtract);
    return;
  }
  grids::CZQGridTable::OnKeyDown(key, modifiers, autoRepeat);
}

const foundation::CStockRecord* CGridRightBase::GetCurrentStock() const {
  const CDefRightBase* panel = ParentPanel();
  childframe::CZQChildFrame* frame = panel != nullptr ? panel->FindParentChildFrame() : nullptr;
  if (frame == nullptr) return nullptr;
  platform::Window* window = frame->GetCurrentView();
  if (window == nullptr) window = platform::Window::FromHandle(frame->ActiveView());
  auto* view = dynamic_cast<views::CZQView*>(window);
  return view != nullptr ? view->GetCurrentStock() : nullptr;
}

CDefRightBase* CGridRightBase::ParentPanel() const { return dynamic_cast<CDefRightBase*>(parentWidget()); }

// --- CDefRightBase ---

CDefRightBase::CDefRightBase() { setAttribute(Qt::WA_OpaquePaintEvent); }

CDefRightBase::~CDefRightBase() { CDefRightBase::DeleteGrid(); }

bool CDefRightBase::Create(QWidget* parent, int panelId) {
  if (parent == nullptr) return false;
  m_panelId = panelId;
  setParent(parent);
  setGeometry(QRect());
  show();
  GetGrid();
  return true;
}

void CDefRightBase::DeleteGrid() {
  if (m_pGrid == nullptr) return;
  grids::CZQGridTable* grid = m_pGrid;
  m_pGrid = nullptr;
  delete grid;
}

void CDefRightBase::InitGrid(grids::CZQGridTable* grid, int controlId, int rows, int fixedRows) {
  m_pGrid = grid;
  if (auto* right = dynamic_cast<CGridRightBase*>(grid)) {
    right->CreateGrid(this, controlId);
  } else {
    grid->Create(QRect(), this, controlId);
  }
  grids::CTableInitParam param;
  param.mask = grids::init_mask::kColumns;
  param.rows = rows;
  param.fixedRows = fixedRows;
  grid->InitTable(&param);
  grid->show();
}

void CDefRightBase::SetStock(const foundation::CStockRecord* stock) {
  if (stock != m_pStock) m_pStock = stock;
  if (m_pGrid == nullptr) GetGrid();
}

void CDefRightBase::OnActivatePanel(int panelId, const foundation::CStockRecord* stock) {
  if (panelId < kFirstActivePanel || panelId > kLastActivePanel || stock == nullptr) return;
  SetStock(stock);
}

pages::CViewCutPage* CDefRightBase::FindParentCutPage() const {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* page = dynamic_cast<pages::CViewCutPage*>(w)) return page;
  }
  return nullptr;
}

childframe::CZQChildFrame* CDefRightBase::FindParentChildFrame() const {
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* frame = dynamic_cast<childframe::CZQChildFrame*>(w)) return frame;
  }
  return nullptr;
}

int CDefRightBase::ActivateInChildFrame(platform::Window* view) {
  childframe::CZQChildFrame* frame = FindParentChildFrame();
  if (frame == nullptr) return 0;
  frame->SetCurrentView(view);
  return 1;
}

bool CDefRightBase::IsOwnRequest(platform::WParam wParam, platform::LParam lParam) const {
  const auto* record = reinterpret_cast<const views::PanelPageCommand*>(lParam);
  return record != nullptr && wParam == static_cast<platform::WParam>(m_panelId) && record->code == m_panelId;
}

platform::LResult CDefRightBase::OnParentMsg(platform::WParam wParam, platform::LParam lParam) {
  // Only a key that the panel's own grid offers.
  auto* grid = m_pGrid;
  if (grid == nullptr || lParam == 0 || wParam != static_cast<platform::WParam>(grid->GetIdentity())) return 0;
  std::uint32_t key = 0;
  std::memcpy(&key, reinterpret_cast<const std::byte*>(lParam) + 8, sizeof key);
  if (IsArrowKey(key)) return 0;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return 0;
  platform::Window* view = platform::Window::FromHandle(frame->ActiveView());
  if (view == nullptr || dynamic_cast<views::CZQView*>(view) == nullptr) return 0;
  SendKeyDown(view, key);
  return 1;
}

platform::LResult CDefRightBase::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == ParentMessage()) return OnParentMsg(wParam, lParam);
  return platform::Window::OnMessage(message, wParam, lParam);
}

void CDefRightBase::RecalcLayout(const QRect& rect) {
  if (m_pGrid == nullptr) return;
  QRect area = rect;
  area.setTop(area.top() + kGridTopMargin);
  m_pGrid->setGeometry(area.normalized());
  m_pGrid->update();
}

void CDefRightBase::OnPaint(QPainter& painter, const QRect&) { OnDraw(painter, rect()); }

void CDefRightBase::OnSize(int, int) { RecalcLayout(rect()); }

void CDefRightBase::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
  if (keypad && key == Qt::Key_Plus) return OnPanelKeyDown(kKeyAdd);
  if (keypad && key == Qt::Key_Minus) return OnPanelKeyDown(kKeySubtract);
  const int code = platform::VirtualKeyOf(key);
  if (code == platform::vk::kUp || code == platform::vk::kDown) return OnPanelKeyDown(static_cast<std::uint32_t>(code));
  platform::Window::OnKeyDown(key, modifiers, autoRepeat);
}

void CDefRightBase::OnPanelKeyDown(std::uint32_t key) {
  if (key == kKeyAdd || key == kKeySubtract) {
    SendKeyDown(parentWidget(), key);
    return;
  }
  const bool up = key == static_cast<std::uint32_t>(platform::vk::kUp);
  const bool down = key == static_cast<std::uint32_t>(platform::vk::kDown);
  if (m_pGrid == nullptr || !m_pGrid->isVisible() || (!up && !down)) {
    SendKeyDown(parentWidget(), key);
    return;
  }
  const grids::CGridCellRange range = m_pGrid->GetVisibleNonFixedCellRange();
  // Up: the row above the visible ones (not above row 0); Down: the last visible row.
  const int row = up ? std::max(range.minRow - 1, 0) : std::max(range.maxRow, 0);
  const int col = std::max(range.minCol, 0);
  if (row < m_pGrid->GetRowCount()) {
    m_pGrid->SetFocusCell(row, col);
    m_pGrid->EnsureVisible(row, col);
  }
  m_pGrid->OnVScroll(up ? grids::sb::kLineUp : grids::sb::kLineDown, 0, nullptr);
  m_pGrid->Redraw();
}

void CDefRightBase::OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button != Qt::LeftButton) return;
  std::uint32_t flags = 0x0001;
  if ((modifiers & Qt::ShiftModifier) != 0) flags |= 0x0004;
  if ((modifiers & Qt::ControlModifier) != 0) flags |= 0x0008;
  OnLButtonDblClk(flags, point);
}

void CDefRightBase::OnLButtonDblClk(std::uint32_t flags, QPoint point) {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  // The panel's point in the parent's coordinates, through the screen.
  SendDoubleClick(parent, parent->mapFromGlobal(mapToGlobal(point)), flags);
}

}  // namespace pages::rightpanels
