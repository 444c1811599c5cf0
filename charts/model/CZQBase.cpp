#include "charts/model/CZQBase.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "childframe/CZQChildFrame.h"
#include "foundation/PacketTypes.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/StockLookup.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"

namespace charts {
namespace {

// Ids only grow; the first object gets 1.
std::uint32_t g_lastId = 0;

// The rectangle's edges as saved: left, top, right, bottom (right and bottom exclusive).
void WriteRect(platform::Archive& archive, const QRect& rect) {
  archive.WriteLong(rect.x());
  archive.WriteLong(rect.y());
  archive.WriteLong(rect.x() + rect.width());
  archive.WriteLong(rect.y() + rect.height());
}

bool ReadRect(platform::Archive& archive, QRect& rect) {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  if (!archive.ReadLong(left) || !archive.ReadLong(top) || !archive.ReadLong(right) ||
      !archive.ReadLong(bottom)) {
    return false;
  }
  // Edges that no rectangle can span are refused rather than overflowed.
  const std::int64_t width = static_cast<std::int64_t>(right) - left;
  const std::int64_t height = static_cast<std::int64_t>(bottom) - top;
  // The last column and row (right - 1, bottom - 1) must be numbers too.
  if (width < INT32_MIN / 2 || width > INT32_MAX / 2 || height < INT32_MIN / 2 ||
      height > INT32_MAX / 2 || right == INT32_MIN || bottom == INT32_MIN) {
    return false;
  }
  rect = QRect(left, top, static_cast<int>(width), static_cast<int>(height));
  return true;
}

// Whether the object's class or one of its bases has a record of that name.
bool IsOfClassNamed(const platform::CObject& object, std::string_view name) {
  for (const platform::CRuntimeClass* record = object.GetRuntimeClass(); record != nullptr; record = record->base) {
    if (record->className != nullptr && name == record->className) return true;
  }
  return false;
}

// The record of an object: the object's own for null.
const foundation::CStockRecord* RecordOr(const CZQBase& object, const foundation::CStockRecord* stock) {
  return stock != nullptr ? stock : object.GetStockRecord();
}

}  // namespace

const platform::CRuntimeClass CZQBase::kRuntimeClass =
    platform::MakeRuntimeClass<CZQBase>("CZQBase", &platform::CObject::kRuntimeClass);
namespace {
[[maybe_unused]] const bool kRegistered = platform::RegisterRuntimeClass(&CZQBase::kRuntimeClass);
}  // namespace

CZQBase::CZQBase() { Reset(); }

CZQBase::CZQBase(const QRect& rect) : m_rect(rect) { Reset(); }

CZQBase::~CZQBase() {
  if (m_view != nullptr) m_view->RemoveObject(this);
}

std::uint32_t CZQBase::LastIdIssued() { return g_lastId; }

void CZQBase::Reset() {
  m_id = ++g_lastId;
  m_dragMode = kDragFree;
  m_state = 0;
  m_oldRect = QRect();
  m_extent = QPoint(0, 0);
  m_style = 0;
  m_visible = 1;
  m_group = 0;
  m_name.clear();
  m_view = nullptr;
}

bool CZQBase::RestoreId(std::uint32_t id, std::uint8_t dragMode) {
  if (g_lastId >= id) return false;
  m_dragMode = dragMode;
  m_id = id;
  return true;
}

bool CZQBase::Serialize(platform::Archive& archive) {
  if (archive.IsStoring()) {
    archive.WriteDword(m_id);
    WriteRect(archive, m_rect);
    WriteRect(archive, m_oldRect);
    archive.WriteLong(m_extent.x());
    archive.WriteLong(m_extent.y());
    archive.WriteDword(m_style);
    archive.WriteByte(m_visible);
    return true;
  }
  std::uint32_t id = 0, style = 0;
  QRect rect, oldRect;
  std::int32_t a = 0, b = 0;
  std::uint8_t visible = 0;
  if (!archive.ReadDword(id) || !ReadRect(archive, rect) || !ReadRect(archive, oldRect) ||
      !archive.ReadLong(a) || !archive.ReadLong(b) || !archive.ReadDword(style) ||
      !archive.ReadByte(visible)) {
    return false;
  }
  m_id = id;
  m_rect = rect;
  m_oldRect = oldRect;
  m_extent = QPoint(a, b);
  m_style = style;
  m_visible = visible;
  return true;
}

views::CZQView* CZQBase::GetView() const {
  if (m_view != nullptr) return m_view;
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return nullptr;
  return dynamic_cast<views::CZQView*>(platform::Window::FromHandle(frame->ActiveView()));
}

void CZQBase::DetachView(views::CZQView* view) {
  if (m_view == view) m_view = nullptr;
}

void CZQBase::AddChild(CZQBase* child) {
  if (child == nullptr) return;
  m_children.push_back(child);
  child->SetParent(this);
}

void CZQBase::RemoveChild(CZQBase* child) {
  m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

CZQBase* CZQBase::FindChild(std::uint32_t id) const {
  for (CZQBase* child : m_children) {
    if (child != nullptr && child->m_id == id) return child;
  }
  return nullptr;
}

CZQBase* CZQBase::GetChildAt(std::int16_t index) const {
  if (index < 0 || index >= static_cast<int>(m_children.size())) return nullptr;
  return m_children[static_cast<std::size_t>(index)];
}

void CZQBase::SetRect(const QRect& rect) {
  if (m_view != nullptr) SetRectInView(rect, m_view);
}

QRect CZQBase::GetRect(QRect& out) const {
  out = GetObjectRect();
  return out;
}

bool CZQBase::GetClipRect(QRect& out, QPoint) const {
  if (m_view == nullptr || m_view->ViewWindow() == nullptr) return false;
  platform::Window* window = m_view->ViewWindow();
  const QRect screen(window->mapToGlobal(QPoint(0, 0)), window->size());
  out = screen.adjusted(10, 15, -10, -15);
  return true;
}

void CZQBase::SetVisible(bool visible, views::CZQView* view, bool) {
  const std::uint8_t value = visible ? 1 : 0;
  if (value == m_visible) return;
  m_visible = value;
  // Only drawable objects show on their own; their class lives above, so it is known by name.
  if (view == nullptr) view = m_view;
  if (view != nullptr && IsOfClassNamed(*this, kDrawObjClassName)) {
    m_oldRect = m_rect;
    view->RedrawRect(m_oldRect);
  }
}

bool CZQBase::IsVisible() const { return !HasStyle(kStyleHiddenInCut) && m_visible != 0; }

void CZQBase::Show(bool show) {
  if (show) {
    RemoveStyle(kStyleHiddenByShow);
  } else {
    AddStyle(kStyleHiddenByShow);
  }
}

QRect CZQBase::InvalidatePart(const QRect& rect) {
  if (m_view != nullptr) {
    const QRect kept = m_oldRect;
    m_oldRect = rect;
    m_view->RedrawRect(m_oldRect);
    m_oldRect = kept;
  }
  return rect;
}

void CZQBase::Invalidate(views::CZQView* view) {
  if (view == nullptr) view = m_view;
  if (view != nullptr) view->RedrawRect(m_rect);
}

int CZQBase::OnLButtonDown(std::uint32_t, int x, int y, views::CZQView*) {
  return BeginDrag(QPoint(x, y)) ? 1 : 0;
}

bool CZQBase::BeginDrag(QPoint press) {
  QRect clip;
  if (!IsVisible() || !GetClipRect(clip, press)) return false;
  m_dragging = true;
  m_dragPress = press;
  m_dragLast = press;
  m_dragStart = m_rect;
  return true;
}

QRect CZQBase::DragTo(QPoint point) {
  if (!m_dragging) return m_rect;
  m_dragLast = point;
  QPoint move = point - m_dragPress;
  if (m_dragMode == kDragHorizontal) move.setY(0);
  if (m_dragMode == kDragVertical) move.setX(0);
  return m_dragStart.translated(move);
}

bool CZQBase::EndDrag(QPoint release) {
  if (!m_dragging) return false;
  const QRect moved = DragTo(release);
  m_dragging = false;
  if (moved == m_dragStart) return false;
  SetRect(moved);
  OnRectChanged();
  if (m_parent != nullptr) m_parent->OnChildMoved(this);
  return true;
}

bool CZQBase::CancelDrag() { return m_dragging && EndDrag(m_dragLast); }

std::int64_t CZQBase::FindInAnswer(AnswerBytes answer, const foundation::CStockRecord* stock) const {
  stock = RecordOr(*this, stock);
  return stock != nullptr ? charts::FindInAnswer(answer, stock->Code()) : -1;
}

std::int64_t CZQBase::FindInLongAnswer(AnswerBytes answer,
                                       const foundation::CStockRecord* stock) const {
  stock = RecordOr(*this, stock);
  return stock != nullptr ? charts::FindInLongAnswer(answer, stock->Code()) : -1;
}

std::int64_t CZQBase::CollectInAnswer(AnswerBytes answer, AnswerBytes* found,
                                      const foundation::CStockRecord* stock,
                                      std::vector<AnswerBytes>* matches) const {
  stock = RecordOr(*this, stock);
  if (stock == nullptr) return -1;
  return charts::CollectInAnswer(answer, stock->Code(), marketdata::RealTimeRowLength, found,
                                 matches);
}

bool CZQBase::IsAnswerForMe(AnswerBytes answer) const {
  if (answer.size() < foundation::RequestHeader::kKeyOffset + 4) return false;
  const platform::LiveToken key = RequestKey();
  return key != 0 && foundation::PacketKeyOf(answer) == key;
}

bool CZQBase::IsAnswerForStock(AnswerBytes answer, const foundation::CStockRecord* stock) const {
  if (answer.size() < foundation::RequestHeader::kCountOffset) return false;
  stock = RecordOr(*this, stock);
  if (stock == nullptr) return false;
  const foundation::StockCode code = foundation::StockCode::FromBytes(answer.subspan<8, 8>());
  if (code.marketType == 0) return false;
  const foundation::CStockRecord* found = marketdata::FindStockOrDefault(&code);
  return found != nullptr && foundation::IsSameStockCode(&found->Code(), &stock->Code());
}

bool CZQBase::AcceptsAnswer(const CommEvent* event) const {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0) {
    return false;
  }
  const AnswerBytes answer(event->answer, static_cast<std::size_t>(event->totalLength));
  if (!IsCurrentAnswer(answer)) return false;
  if (IsAnswerForMe(answer) || IsAnswerForStock(answer, nullptr)) return true;
  const foundation::CStockRecord* own = GetStockRecord();
  return own != nullptr && IsPerStockAnswer(answer) && FindInAnswer(answer, own) >= 0;
}

int CZQBase::SaveDataAsText(const std::string& fileName, int kind, platform::Window* window) {
  if (window == nullptr && m_view != nullptr) window = m_view->ViewWindow();
  if (kind == 2) {
    if (m_view != nullptr && m_view->SaveBitmap(fileName)) return 0;
    return SaveFailed(window);
  }
  platform::MessageBox(window, "对不起，此页面仅支持图形方式的导出！");
  return 0;
}

int CZQBase::SaveFailed(platform::Window* window) {
  platform::MessageBox(window, "保存失败");
  return -1;
}

int CZQBase::WriteTextExport(const std::string& fileName, const std::string& utf8, platform::Window* window) {
  return platform::WriteFileAtomically(fileName, platform::Utf8ToGbk(utf8)) ? 1 : SaveFailed(window);
}

std::string CZQBase::GetSaveDirectory(std::string& out) const {
  out = foundation::GetPathByKind(foundation::path_kind::kSaveDrawInfo);
  return out;
}

std::string CZQBase::FormatAxisText(std::string& out, int, double, int) {
  out.clear();
  return {};
}

}  // namespace charts
