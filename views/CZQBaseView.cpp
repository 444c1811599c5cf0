#include "views/CZQBaseView.h"

#include <QtGui/QCursor>
#include <QtGui/QFocusEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <algorithm>
#include <cmath>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "childframe/KeyboardWizard.h"
#include "platform/ItemDrag.h"
#include "platform/VirtualKeys.h"
#include "settings/CurrentStock.h"
#include "settings/ShortcutTables.h"
#include "frame/RegisteredMessages.h"
#include "views/CViewObject.h"
#include "views/PaintSuspension.h"

namespace views {

const platform::CRuntimeClass CZQBaseView::kRuntimeClass =
    platform::MakeRuntimeClass<CZQBaseView>("CZQBaseView", &platform::CObject::kRuntimeClass);
namespace {
[[maybe_unused]] const bool kBaseViewRegistered = platform::RegisterRuntimeClass(&CZQBaseView::kRuntimeClass);

// Device pixels around a selected object's rectangle that its handles cover.
constexpr int kHandleSlack = 5;
// Spare pixels of a new back buffer in each direction.
constexpr int kBitmapSlack = 10;
// Key codes of the keys the view routes itself.
constexpr int kKeyEnter = platform::vk::kReturn;
constexpr int kKeyF10 = 121;

// Set while a typed character is handed to the objects.
bool g_typedCharacterKey = false;

std::uint32_t KeyModifierBits(Qt::KeyboardModifiers modifiers) {
  std::uint32_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= childframe::kKeyModifierShift;
  if (modifiers & Qt::ControlModifier) bits |= childframe::kKeyModifierCtrl;
  if (modifiers & Qt::AltModifier) bits |= childframe::kKeyModifierAlt;
  return bits;
}

}  // namespace

platform::MessageId PrintOnPrintMessage() {
  static const platform::MessageId message = platform::RegisterMessage("ORV PRINT ONPRINT");
  return message;
}

CZQBaseView::CZQBaseView(QWidget* parent) : platform::Window(parent) {
  setObjectName(QStringLiteral("CZQBaseView"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

CZQBaseView::~CZQBaseView() {
  CZQBaseView::ReleaseContents();
  if (m_preview) delete m_preview.data();
}

void CZQBaseView::ReleaseContents() {
  if (m_preview) m_preview->deleteLater();
  // The view owns none of its objects: each one forgets the view and stays with its maker.
  const std::vector<CViewObject*> objects = std::move(m_objects);
  m_objects.clear();
  m_selection.clear();
  for (CViewObject* object : objects) object->DetachView(this);
  m_instruments.reset();
}

int CZQBaseView::OnCommData(const CommEvent* event) {
  if (event == nullptr) return 0;
  // Nested offers (an object that makes the view handle another answer) restart their own walk.
  const bool outer = !m_walking;
  const std::size_t saved = m_walkIndex;
  m_walking = true;
  for (m_walkIndex = 0; m_walkIndex < m_objects.size(); ++m_walkIndex) {
    m_objects[m_walkIndex]->OnCommData(event, this);
  }
  m_walkIndex = saved;
  if (outer) m_walking = false;
  return 0;
}

void CZQBaseView::OnActivateView(bool activate) {
  const int state = activate ? 1 : 0;
  if (state == m_active) return;
  m_active = state;
  // Handles show only on an active view.
  for (CViewObject* object : m_selection) InvalidateObject(object);
}

void CZQBaseView::focusInEvent(QFocusEvent* event) {
  platform::Window::focusInEvent(event);
  // A view that holds its frame's page (a chart shown over a report's table, a chart beside its
  // side pane) hands the focus to that page: the keys typed next are the page's. Focus comes here
  // when the desktop moves it on from a closed page.
  if (childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this)) {
    platform::Window* page = platform::Window::FromHandle(frame->ActiveView());
    if (page != nullptr && page != this && isAncestorOf(page) && page->isVisible() && page->isEnabled()) {
      page->setFocus(event->reason());
      return;
    }
  }
  OnActivateView(true);
}

// --- Coordinates ---

void CZQBaseView::LogicalToDevice(QPoint& point) {
  point = QPoint(static_cast<int>(std::lround(point.x() * logicalDpiX() / 100.0)),
                 static_cast<int>(std::lround(point.y() * logicalDpiY() / 100.0)));
}

void CZQBaseView::DeviceToLogical(QPoint& point) {
  point = QPoint(static_cast<int>(std::lround(point.x() * 100.0 / logicalDpiX())),
                 static_cast<int>(std::lround(point.y() * 100.0 / logicalDpiY())));
}

void CZQBaseView::LogicalToDeviceRect(QRect& rect) {
  QPoint topLeft = rect.topLeft(), end = rect.bottomRight() + QPoint(1, 1);
  LogicalToDevice(topLeft);
  LogicalToDevice(end);
  rect = QRect(topLeft, end - QPoint(1, 1));
}

void CZQBaseView::DeviceToLogicalRect(QRect& rect) {
  QPoint topLeft = rect.topLeft(), end = rect.bottomRight() + QPoint(1, 1);
  DeviceToLogical(topLeft);
  DeviceToLogical(end);
  rect = QRect(topLeft, end - QPoint(1, 1));
}

void CZQBaseView::PrepareDC(QPainter& painter) const {
  painter.scale(logicalDpiX() / 100.0, logicalDpiY() / 100.0);
}

// --- Selection ---

void CZQBaseView::SelectObject(CViewObject* object, bool add) {
  if (!add) {
    const std::vector<CViewObject*> before = std::move(m_selection);
    m_selection.clear();
    // Their handles go with the selection.
    for (CViewObject* old : before) {
      if (old != object) InvalidateObject(old);
    }
  }
  if (object != nullptr && !IsObjectSelected(object)) {
    m_selection.push_back(object);
    InvalidateObject(object);
  }
}

void CZQBaseView::SelectObjectsInRect(const QRect& rect, bool add) {
  if (!add) SelectObject(nullptr, false);
  QRect logical = rect.normalized();
  DeviceToLogicalRect(logical);
  for (CViewObject* object : m_objects) {
    if (object->IntersectsRect(logical)) SelectObject(object, true);
  }
}

bool CZQBaseView::DeselectObject(CViewObject* object) {
  auto it = std::find(m_selection.begin(), m_selection.end(), object);
  if (it == m_selection.end()) return false;
  m_selection.erase(it);
  InvalidateObject(object);
  return true;
}

bool CZQBaseView::IsObjectSelected(const CViewObject* object) const {
  return std::find(m_selection.begin(), m_selection.end(), object) != m_selection.end();
}

// --- Areas and redrawing ---

QRect CZQBaseView::ClientLessBar() const {
  QRect area = rect();
  // A bar counts while it is shown within the view, also while the view itself is hidden (a page
  // laid out before the frame shows it again): its panels must not run under the bar then.
  if (QWidget* title = GetTitleBar(); title != nullptr && title->isVisibleTo(this)) area.setTop(area.top() + title->height());
  if (QWidget* bar = GetSecondBar(); bar != nullptr && bar->isVisibleTo(this)) {
    if (HasViewFlag(kViewFlagBarOnTop)) {
      area.setTop(area.top() + bar->height());
    } else {
      area.setBottom(area.bottom() - bar->height());
    }
  }
  return area;
}

QRect CZQBaseView::GetClientArea() const {
  QRect area = ClientLessBar();
  if (HasViewFlag(kViewFlagTopStrip)) area.setTop(area.top() + static_cast<int>(std::lround(20 * logicalDpiY() / 100.0)));
  return area;
}

void CZQBaseView::GetDrawRect(QRect& out) {
  // The view has no tab bar of its own.
  m_viewFlags &= ~kViewFlagOwnTabBar;
  out = ClientLessBar();
  DeviceToLogicalRect(out);
}

void CZQBaseView::LayoutBars() {
  // The title bar lies along the top; the second bar below it or along the bottom.
  int top = 0;
  if (QWidget* title = GetTitleBar()) {
    title->setGeometry(0, 0, width(), title->height());
    if (title->isVisibleTo(this)) top = title->height();
  }
  QWidget* bar = GetSecondBar();
  if (bar == nullptr) return;
  const int height = bar->height();
  bar->setGeometry(0, HasViewFlag(kViewFlagBarOnTop) ? top : this->height() - height, width(), height);
}

void CZQBaseView::SetScrollExtent(int width, int height, int mode) {
  // The view never scrolls: its scroll range is its client size, so only the picture is redone.
  if (mode == 1) MarkSceneDirty(QRect(0, 0, width, height));
}

void CZQBaseView::MarkSceneDirty(const QRect& device) {
  if (device.isEmpty()) return;
  m_sceneDirty += device;
  update(device);
}

void CZQBaseView::RedrawRect(const QRect& rect) {
  QRect device = rect.normalized();
  LogicalToDeviceRect(device);
  MarkSceneDirty(device.adjusted(-1, -1, 1, 1) & GetClientArea());
}

void CZQBaseView::InvalidateObject(CViewObject* object) {
  if (IsPaintingSuspended() || !isVisible()) return;
  if (object == nullptr) {
    // The whole view, as the flag and rectangle changes ask.
    MarkSceneDirty(GetClientArea());
    return;
  }
  if (!object->IsVisible()) return;
  const QRect objectRect = object->GetOldRect().normalized();
  if (objectRect.isEmpty()) return;
  const bool withHandles = m_active != 0 && IsObjectSelected(object);
  QRect area;
  // The area of the same rectangle is reused; one with handles differs from one without.
  if (objectRect == m_lastAskedRect && !withHandles) {
    area = m_lastInvalidArea;
  } else {
    m_lastAskedRect = withHandles ? QRect() : objectRect;
    area = objectRect;
    LogicalToDeviceRect(area);
    if (withHandles) area.adjust(-4, -kHandleSlack, kHandleSlack, 4);
    area.adjust(-4, -4, 4, 4);
  }
  area &= GetClientArea();
  m_lastInvalidArea = area;
  MarkSceneDirty(area);
}

void CZQBaseView::RestoreFromBitmap(const QRect& rect) {
  // The window repaints the part from the back buffer; the picture itself is not redrawn.
  update(rect);
}

bool CZQBaseView::IsEmbedded() const {
  if (HasViewFlag(kViewFlagSplitB) || HasViewFlag(kViewFlagSplitA)) return true;
  QWidget* parent = parentWidget();
  if (parent == nullptr) return false;
  QWidget* grand = parent->parentWidget();
  if (grand != nullptr && dynamic_cast<CZQBaseView*>(grand) == nullptr) return false;
  return parent->inherits("QSplitter");
}

std::uint32_t CZQBaseView::GetOwnerContext() const {
  if (m_ownerContext != 0) return m_ownerContext;
  for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    if (auto* frame = dynamic_cast<childframe::CZQChildFrame*>(parent)) return frame->Token();
  }
  return 0;
}

bool CZQBaseView::TrackContextMenu(CZQView* origin, int x, int y, QMenu* menu) {
  if (menu == nullptr) return false;
  QPoint at = origin == this ? mapToGlobal(QPoint(x, y)) : QCursor::pos();
  menu->popup(at);
  return true;
}

void CZQBaseView::DrawOverlayPicture(QPainter& painter) {
  if (m_overlayPicture.isNull() || m_overlayRect.isEmpty()) return;
  painter.drawPixmap(m_overlayRect, m_overlayPicture);
}

// --- Drawing ---

void CZQBaseView::DrawObjects(QPainter& painter, const QRect& rect, bool printing) {
  CViewObject* kline = GetKLineCut(4);
  if (m_mainObject != nullptr &&
      (m_mainObject == OwnedCut(MainCut::kKLine) || m_mainObject == BorrowedCut(MainCut::kKLine)) && kline != nullptr) {
    m_mainObject->PreDraw(painter);
  }
  for (CViewObject* object : m_objects) {
    if (object->IsReplaying()) {
      object->DrawReplay(painter, rect);
    } else if (object->IsVisible()) {
      object->Draw(painter, rect);
      if (m_active != 0 && !printing && IsObjectSelected(object)) object->DrawHandles(painter, rect);
    }
  }
  for (CViewObject* object : m_objects) {
    if (object->IsVisible() && !object->IsReplaying()) object->DrawSecondPass(painter, rect);
  }
}

void CZQBaseView::OnPaint(QPainter& painter, const QRect& dirty) {
  QRegion clip(dirty);
  for (const auto& [name, item] : m_namedItems) clip -= item;
  painter.setClipRegion(clip);
  const QRect drawRect = GetClientArea() & dirty;
  const QSize need(width() + kBitmapSlack, height() + kBitmapSlack);
  if (m_memoryBitmap.isNull() || m_memoryBitmap.width() < width() || m_memoryBitmap.height() < height()) {
    m_memoryBitmap = QImage(need, QImage::Format_RGB32);
    m_memoryBitmap.fill(Qt::black);
    m_sceneDirty = QRegion(rect());
  }
  if (drawRect.isEmpty()) {
    m_lastDrawnRect = dirty;
    painter.drawImage(dirty, m_memoryBitmap, dirty);
    return;
  }
  m_lastDrawnRect = drawRect;
  const QRegion render = m_sceneDirty & drawRect;
  if (!render.isEmpty()) {
    QPainter memory(&m_memoryBitmap);
    memory.setClipRegion(render);
    PrepareDC(memory);
    memory.setBackgroundMode(Qt::TransparentMode);
    QRect logical = render.boundingRect();
    DeviceToLogicalRect(logical);
    FillBackground(memory, QRect(), false);
    DrawAfterBackground(memory);
    OnPreDraw(memory);
    DrawObjects(memory, logical, false);
    OnDrawExtraA(memory, logical);
    OnDrawExtraB(memory, logical);
    m_sceneDirty -= render;
  }
  painter.drawImage(drawRect, m_memoryBitmap, drawRect);
  painter.save();
  PrepareDC(painter);
  QRect logical = drawRect;
  DeviceToLogicalRect(logical);
  for (CViewObject* object : m_objects) {
    if (object->IsVisible()) object->DrawDirect(painter, logical);
  }
  painter.restore();
  PaintTransient(painter);
}

void CZQBaseView::OnSize(int width, int height) {
  platform::Window::OnSize(width, height);
  if (width <= 0 || height <= 0) return;
  SetScrollExtent(width, height, 1);
  LayoutBars();
}

// --- Answers and messages ---

platform::LResult CZQBaseView::OnMessage(platform::MessageId message, platform::WParam wParam,
                                         platform::LParam lParam) {
  if (message == frame::CommDataMessage()) {
    OnCommData(reinterpret_cast<const CommEvent*>(lParam));
    return 1;
  }
  if (message == platform::ItemDragMessage()) {
    return OnItemDrag(static_cast<platform::ItemDragPhase>(wParam), reinterpret_cast<const platform::DraggedItem*>(lParam));
  }
  if (message == childframe::kMsgTypedCodeCommand) {
    const auto kind = static_cast<int>(wParam);
    if (kind < 0 || kind >= settings::kShortcutKindCount) return 0;
    HotKeyAction(kind, this, 0, 0);
    return 1;
  }
  if (message == childframe::kMsgCodeChosen) {
    return OnCodeChosen(static_cast<int>(wParam), reinterpret_cast<const foundation::StockCode*>(lParam));
  }
  if (message == PrintOnPrintMessage()) {
    auto* painter = reinterpret_cast<QPainter*>(wParam);
    const auto* printable = reinterpret_cast<const QRect*>(lParam);
    if (painter != nullptr && printable != nullptr) PrintPage(*painter, *printable);
    return 0;
  }
  return platform::Window::OnMessage(message, wParam, lParam);
}

bool CZQBaseView::OnCommand(std::uint32_t id) {
  if (id == kCommandFilePrint) return OnFilePrint();
  if (id == kCommandFilePrintPreview) return OnFilePrintPreview();
  if (id >= kLineStudyFirst && id <= kLineStudyLast) return OnLineStudyCommand(id);
  return platform::Window::OnCommand(id);
}

int CZQBaseView::OnMainObjectCommand(std::uint32_t command) {
  return m_mainObject != nullptr ? m_mainObject->OnCutCommand(command) : 0;
}

// --- Keys ---

bool IsTypedCharacterKey() { return g_typedCharacterKey; }

int CZQBaseView::OnViewKey(int key, int repeat, std::uint32_t flags) {
  const std::vector<CViewObject*> selected = m_selection;
  for (CViewObject* object : selected) {
    if (!CViewObject::IsLive(object) || !object->IsVisible()) continue;
    if (int taken = object->OnCursorKey(key, repeat, flags, this)) return taken;
  }
  const std::vector<CViewObject*> objects = m_objects;
  for (CViewObject* object : objects) {
    if (!CViewObject::IsLive(object) || !object->IsVisible()) continue;
    if (int taken = object->OnCursorKey(key, repeat, flags, this)) return taken;
  }
  return 0;
}

int CZQBaseView::OnKeyDownDefault(int key, int repeat, std::uint32_t flags) {
  if (OnViewKey(key, repeat, flags) != 0) return 0;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr || frame->IsDestroyed()) return 0;
  auto* active = dynamic_cast<CZQBaseView*>(platform::Window::FromHandle(frame->ActiveView()));
  // A key a text field of the view let pass (Shift before a shifted character) leaves the focus
  // in the field.
  if (active != nullptr && !childframe::IsTextFieldFocused()) {
    frame->SetActiveView(active);
    active->setFocus();
  }
  if (key == kKeyEnter) settings::SetCurrentRequest(nullptr);
  return 1;
}

void CZQBaseView::OnViewKeyDown(int key, int repeat, std::uint32_t flags) {
  if (OnKeyDownDefault(key, repeat, flags) != 0) return;
  if (QApplication::focusWidget() == this) return;
  PassKeyToFrame(childframe::kKeyMessageChar, key);
}

void CZQBaseView::OnViewChar(char32_t character) {
  // The key press of the character opened an editor of one of the view's objects (a text study):
  // the character is typed nowhere.
  if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && focused != this && isAncestorOf(focused)) {
    return;
  }
  if (character >= 96 && character <= 135) {
    PassKeyToFrame(childframe::kKeyMessageChar, static_cast<int>(character));
    return;
  }
  if (character == '\r' || character == '+') return;
  const bool outer = g_typedCharacterKey;
  g_typedCharacterKey = true;
  const bool taken = OnViewKey(static_cast<int>(character), 1, 0) != 0;
  g_typedCharacterKey = outer;
  if (!taken || character == '.') PassKeyToFrame(childframe::kKeyMessageChar, static_cast<int>(character));
}

bool CZQBaseView::OnSysKeyDown(int key, std::uint32_t) {
  if (key != kKeyF10) return false;
  if (OnViewKey(key, 1, 0) == 0) PassKeyToFrame(childframe::kKeyMessageDown, key);
  return true;
}

void CZQBaseView::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  const int code = platform::VirtualKeyOf(key);
  if (code == 0) {
    platform::Window::OnKeyDown(key, modifiers, autoRepeat);
    return;
  }
  if (code == kKeyF10 || (modifiers & Qt::AltModifier)) {
    if (!OnSysKeyDown(code, KeyModifierBits(modifiers))) platform::Window::OnKeyDown(key, modifiers, autoRepeat);
    return;
  }
  OnViewKeyDown(code, 1, KeyModifierBits(modifiers));
}

void CZQBaseView::OnChar(char32_t character) { OnViewChar(character); }

void CZQBaseView::PassKeyToFrame(std::intptr_t message, int key) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  childframe::HandleKeyboardWizardKey(frame, {message, key, 0});
}

}  // namespace views
