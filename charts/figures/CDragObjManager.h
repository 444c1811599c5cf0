#pragma once
// Binds a group of figures that move as one: the main price figure and the indicator figures that
// share its time axis, or overlaid figures that share its rectangle. The manager lives in the cut
// that owns the figures and keeps only their ids, finding them in that cut when it needs them;
// it gives every member one rectangle, scrolls them together, passes painter settings to all of
// them and puts them first in the view's object list. It owns none of them and saves nothing.

#include <QtCore/QRect>
#include <cstdint>
#include <vector>

#include "charts/model/CZQBase.h"

namespace charts {

class CZQMinuteFigure;

// Kinds of scroll request.
inline constexpr std::uint8_t kScrollAll = 7;
inline constexpr std::uint8_t kScrollLeaderA = 8;
inline constexpr std::uint8_t kScrollLeaderB = 11;

class CDragObjManager : public CZQBase {
 public:
  CDragObjManager();
  CDragObjManager(const QRect& rect, views::CZQView* view, CZQBase* parentCut);

  // A manager is rebuilt by its cut after loading: nothing is written or read.
  bool Serialize(platform::Archive& archive) override { return true; }
  // A non-empty rectangle becomes the group's; every member found gets the group's rectangle.
  // The number of members.
  int SetGroupRect(const QRect& rect);
  void SetRect(const QRect& rect) override { SetGroupRect(rect); }
  // Appends the id; asked to unite, the group's rectangle grows to take the new object in.
  void AddObject(std::uint32_t id, bool unite);
  void RemoveObject(std::uint32_t id, bool reapply);
  bool Contains(std::uint32_t id) const;
  bool IndexOf(std::uint32_t id, std::int16_t& index) const;
  // The member at the position, looked up in the cut; null outside the list or without a cut.
  CZQBase* GetObjectAt(std::int16_t index) const;
  CZQBase* GetFirstObject() const;
  CZQBase* GetLastObject() const;
  void CopyFrom(const CDragObjManager* other);
  // Scrolls the K-line members the request allows (kind 7 all, 8 and 11 only the leader, none
  // for other kinds, all without a request); stops at the first failure with a message box.
  void Scroll(const void* step, int position, const std::uint8_t* request);
  void SetPainterState(std::uint32_t bits);
  void ClearPainterState(std::uint32_t bits);
  // Kind 2 stores the value as the painters' mode, 1 sets its bits in their state, -1 clears them.
  int SetPainterValue(int kind, std::int32_t value);
  void ToggleOptionBit();
  // The id of the member whose indicator is the formula (or, unless only exact, one whose
  // formula has the same style); -1 for none.
  std::int32_t FindByIndicator(const void* formula, bool exactOnly,
                               bool (*sameStyle)(const void* a, const void* b) = nullptr) const;
  std::int32_t FindByIndicatorFlag(std::uint32_t bits) const;
  // Puts the members that lead (not followers) first in the view's object list, in reverse
  // member order; only for groups of two or more.
  void BringToFront();

  const std::vector<std::uint32_t>& MemberIds() const { return m_memberIds; }

 private:
  CZQMinuteFigure* FigureOf(std::uint32_t id) const;

  std::vector<std::uint32_t> m_memberIds;
};

}  // namespace charts
