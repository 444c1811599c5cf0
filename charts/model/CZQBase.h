#pragma once
// The root of every object that a chart or quote view draws and feeds with data: cuts, figures,
// panes, text tables and line studies. Each object has a process-unique id, a rectangle in its
// view, a parent and child objects, a transient state byte and a saved style word, a visibility
// byte and a section name. It receives server answers through the view (CDataReceiver) and takes
// an answer only while the answer's tag is current and the answer is its own: by the requester key,
// which is the object's live token, or by its instrument.
//
// Objects live on the user-interface thread. A parent does not delete its children; each container
// states its own ownership.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/model/AnswerHelpers.h"
#include "childframe/CodeListRequest.h"
#include "foundation/CStockRecord.h"
#include "platform/LiveTokens.h"
#include "views/CZQView.h"

namespace platform {
class Archive;
}  // namespace platform

namespace charts {

// Style bits shared by the object model.
inline constexpr std::uint32_t kStyleResizeHandles = 0x00000004;
inline constexpr std::uint32_t kStyleNoIntersect = 0x00000008;
inline constexpr std::uint32_t kStyleFullRedraw = 0x00100000;
inline constexpr std::uint32_t kStyleHiddenInCut = 0x02000000;
inline constexpr std::uint32_t kStyleHiddenByShow = 0x10000000;
// State bits.
inline constexpr std::uint8_t kStateActive = 0x01;
// Drag modes.
inline constexpr std::uint8_t kDragHorizontal = 0;
inline constexpr std::uint8_t kDragVertical = 1;
inline constexpr std::uint8_t kDragFree = 2;
// Bytes that Serialize writes: id, rect, old rect, extent, style, visible.
inline constexpr std::size_t kSerializedBytes = 49;

// The name of an object: its section name, or a part's name under a point.
class CNamedObject {
 public:
  virtual ~CNamedObject() = default;
  // Stores the text as the name; a null text leaves it unchanged.
  virtual void SetName(const char* text) {
    if (text != nullptr) m_name = text;
  }
  virtual std::string GetNameAt(QPoint point) const { return m_name; }
  const std::string& Name() const { return m_name; }

 protected:
  std::string m_name;
};

class CZQBase : public views::CDataReceiver, public CNamedObject {
 public:
  CZQBase();
  explicit CZQBase(const QRect& rect);
  // Leaves its view's object list.
  ~CZQBase() override;
  CZQBase(const CZQBase&) = delete;
  CZQBase& operator=(const CZQBase&) = delete;

  // The class name pages create the object by.
  virtual const char* GetClassName() const { return "CZQBase"; }
  // Takes the next id and resets every field but the rectangle and the parent.
  void Reset();
  // Takes a fixed id above the counter (the counter stays); false and nothing changed when the
  // counter is at or above the id.
  bool RestoreId(std::uint32_t id, std::uint8_t dragMode);
  std::uint32_t GetId() const { return m_id; }
  // The id the next object will take.
  static std::uint32_t LastIdIssued();

  // Saving with a page: id, rect, old rect, extent, style, visible (49 bytes). False when a load
  // runs short; the object is unchanged then.
  virtual bool Serialize(platform::Archive& archive);

  // The key this object's requests carry and its answers echo.
  platform::LiveToken RequestKey() const { return m_token.Token(); }

  // State and style.
  bool HasState(std::uint8_t bits) const { return (m_state & bits) != 0; }
  void AddState(std::uint8_t bits) { m_state |= bits; }
  std::uint8_t State() const { return m_state; }
  bool HasStyle(std::uint32_t bits) const { return (m_style & bits) != 0; }
  void AddStyle(std::uint32_t bits) { m_style |= bits; }
  void RemoveStyle(std::uint32_t bits) { m_style &= ~bits; }
  std::uint32_t GetStyle() const { return m_style; }

  // View and parent.
  views::CZQView* GetView() const override { return m_view; }
  virtual void SetView(views::CZQView* view) { m_view = view; }
  virtual void SetParent(CZQBase* parent) { m_parent = parent; }
  CZQBase* GetParent() const { return m_parent; }
  void DetachView(views::CZQView* view) override;

  // Children (not owned).
  void AddChild(CZQBase* child);
  void RemoveChild(CZQBase* child);
  CZQBase* FindChild(std::uint32_t id) const;
  CZQBase* GetChildAt(std::int16_t index) const;
  int GetChildCount() const { return static_cast<int>(m_children.size()); }

  // Geometry (view coordinates).
  virtual void SetRect(const QRect& rect);
  virtual bool SetRectInView(const QRect& rect, views::CZQView* view) { return false; }
  virtual QRect GetObjectRect() const { return m_rect; }
  virtual QRect GetDisplayRect() const { return m_rect; }
  QRect GetOldRect() const { return m_oldRect; }
  void SetExtent(std::int32_t a, std::int32_t b) { m_extent = {a, b}; }
  QPoint Extent() const { return m_extent; }
  // The screen rectangle of the view's window less 10 pixels left and right and 15 at top and
  // bottom; false without a view.
  virtual bool GetClipRect(QRect& out, QPoint point) const;

  // Visibility.
  virtual void SetVisible(bool visible, views::CZQView* view);
  virtual bool IsVisible() const;
  void SetVisibleByte(std::uint8_t value) { m_visible = value; }
  bool IsActive() const { return IsVisible() && HasState(kStateActive); }
  // 1 shows, 0 hides (style bit 0x10000000).
  void Show(bool show);

  // Redrawing through the view.
  virtual QRect InvalidatePart(const QRect& rect);
  virtual void Invalidate(views::CZQView* view = nullptr);

  // Drag mode and groups.
  void SetDragMode(std::uint8_t mode) { m_dragMode = mode; }
  bool IsHorizontalDrag() const { return m_dragMode == kDragHorizontal; }
  bool IsVerticalDrag() const { return m_dragMode == kDragVertical; }
  void SetGroup(std::uint8_t group) { m_group = group; }
  bool IsInGroup(std::int16_t group) const { return m_group == group; }

  // Dragging the object: Begin at the press (false when it may not move), Move gives the dragged
  // rectangle for a cursor point, End applies a changed rectangle and tells the parent; true when
  // the object moved. Cancel ends it like End does.
  virtual bool BeginDrag(QPoint press);
  QRect DragTo(QPoint point);
  bool EndDrag(QPoint release);
  bool IsDragging() const { return m_dragging; }
  virtual void OnRectChanged() {}
  virtual void OnChildMoved(CZQBase* child) {}

  // Requests and answers.
  virtual void RequestData() {}
  // Builds the object's request; the default asks nothing (empty buffer).
  virtual childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock,
                                                 std::int8_t tag, int mode,
                                                 childframe::StockItemList& items) {
    return {};
  }
  // The object's instrument; null when it has none.
  virtual const foundation::CStockRecord* GetStockRecord() const { return nullptr; }
  // Whether the answer's requester key is this object's.
  bool IsAnswerForMe(AnswerBytes answer) const;
  // Whether the answer's instrument is the record's (the object's own for null).
  bool IsAnswerForStock(AnswerBytes answer, const foundation::CStockRecord* stock) const;
  // The first three steps of taking an answer: complete, current and the object's own (by key,
  // instrument, or its instrument among the records of a per-stock answer).
  bool AcceptsAnswer(const CommEvent* event) const;

  // Saving the view's picture: kind 2 writes the bitmap (0, or -1 after "保存失败"); other kinds
  // show that only pictures can be saved and return 0.
  virtual int SaveDataAsText(const std::string& fileName, int kind);
  // The folder of saved drawings, with a trailing '/'.
  virtual std::string GetSaveDirectory() const;

  virtual double GetMaxValue() const { return 50.0; }
  virtual double GetMinValue() const { return -50.0; }
  virtual int OnKeyDown(int key, int flags, views::CZQView* view) { return 1; }

 protected:
  std::uint16_t m_extraFlags = 0;
  std::uint32_t m_id = 0;
  std::vector<CZQBase*> m_children;
  std::uint8_t m_dragMode = kDragFree;
  std::uint8_t m_state = 0;
  CZQBase* m_parent = nullptr;
  views::CZQView* m_view = nullptr;
  QRect m_rect;
  QRect m_oldRect;
  QPoint m_extent;
  std::uint32_t m_style = 0;
  std::uint8_t m_visible = 1;
  std::uint8_t m_group = 0;

 private:
  platform::ScopedLiveToken<CZQBase> m_token{this};
  bool m_dragging = false;
  QPoint m_dragPress;
  QRect m_dragStart;
};

}  // namespace charts
