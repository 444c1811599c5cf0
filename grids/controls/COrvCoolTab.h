#pragma once
// COrvCoolTab: the owner-drawn tab strip of the whole user interface (market and report tabs under
// the quote tables, the page tabs of tabbed page views and of the main window's page tab bar, the
// side tabs of the K-line page). It keeps three ordered item lists (left fixed items, page items,
// right fixed items), paints them itself, carries up to eight small child buttons and tells its
// parent window everything the user does through two registered messages. Painting is also the
// layout: every item's rectangle is stored while it is painted, and all hit tests use it.
//
// Item indices below are page items unless said otherwise. Out-of-range indices change nothing.
// User-interface thread only.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grids/controls/CoolTabAppearance.h"
#include "platform/RuntimeClass.h"
#include "platform/Window.h"

class QListWidget;

namespace platform {
class Archive;
}

namespace settings {
class CFontItem;
}

namespace grids {

class CTabAddButton;
class CZQListBoxIndex;

// Style bits of a strip.
namespace cool_tab {
inline constexpr std::uint32_t kAddArea = 0x4;
inline constexpr std::uint32_t kCloseBoxes = 0x8;
inline constexpr std::uint32_t kLayoutButton = 0x10;
inline constexpr std::uint32_t kListMode = 0x1000;
inline constexpr std::uint32_t kEqualWidth = 0x2000;
inline constexpr std::uint32_t kTwoRows = 0x4000;
inline constexpr std::uint32_t kDarkFill = 0x8000;
inline constexpr std::uint32_t kLeftSide = 0x10000;
inline constexpr std::uint32_t kTop = 0x20000;
inline constexpr std::uint32_t kRightSide = 0x40000;
inline constexpr std::uint32_t kBottom = 0x80000;
inline constexpr std::uint32_t kPageListButton = 0x200000;
inline constexpr std::uint32_t kCloseButton = 0x800000;
inline constexpr std::uint32_t kOrderButton = 0x1000000;
inline constexpr std::uint32_t kLayoutButton2 = 0x2000000;
inline constexpr std::uint32_t kMobileButton = 0x4000000;
inline constexpr std::uint32_t kSettingsButton = 0x20000000;
inline constexpr std::uint32_t kMarkButton = 0x40000000;

// Item flags.
inline constexpr std::uint32_t kItemNotifyReselect = 0x2000;
inline constexpr std::uint32_t kItemDisabled = 0x4000;  // drawn grey; its owner ignores it
inline constexpr std::uint32_t kItemExtendedMarkets = 0x100000;
inline constexpr std::uint32_t kAddUnique = 0x10000000;

// Notification codes of "BCGM_ONCHANGE_ACTIVE_TAB" (and -7 of "BCGM_ONRBUP_ACTIVE_TAB").
inline constexpr std::int32_t kNotifySelected = -1;
inline constexpr std::int32_t kNotifyDoubleClick = -2;
inline constexpr std::int32_t kNotifyFixedClick = -3;
inline constexpr std::int32_t kNotifyFixedRightClick = -5;
inline constexpr std::int32_t kNotifyHover = -6;
inline constexpr std::int32_t kNotifyMissedRightClick = -7;
inline constexpr std::int32_t kNotifyClose = -8;

// The kinds of the K-line page's side tabs, remembered when chosen.
inline constexpr std::int32_t kKindIndicatorTabs = 0x2000000;
inline constexpr std::int32_t kKindTemplateTabs = 0x4000000;
inline constexpr std::int32_t kKindCustomCommand = 0x40000000;
inline constexpr std::int32_t kKindLeftBar = 0x8000;

// The window style CreateTabStrip gives (child, visible, clip siblings and children).
inline constexpr std::uint32_t kWindowStyle = 0x56000000;
// Where the item order and the K-line side tab are kept.
inline constexpr const char* kTabSection = "Tab设置";
inline constexpr const char* kKLineTabKey = "K线图里TAB选中项位置";
}  // namespace cool_tab

// One item. Owned by the list that holds it.
struct CCoolTabItem {
  std::uint32_t flags = 0;
  QRect rect;  // where the item was painted last (strip coordinates); empty when it did not fit
  std::string text;
  std::int32_t kind = -1;
  std::uintptr_t data = 0;
  std::string command;    // custom command text, and the second text of FindItemByText
  std::string persisted;  // the value SaveOrder writes; empty: not persisted
  std::int32_t image = -1;
  std::uint16_t extra = 0;
  std::uint16_t dropDownWidth = 0;
  QRect closeRect;
};

// The lParam of both notifications (sent synchronously, so its address stays valid meanwhile).
struct CoolTabNotify {
  std::int32_t code = 0;
  class COrvCoolTab* strip = nullptr;
};

// The record of GetItem and SetItem. GetItem copies at most textSize - 1 bytes of the caption
// (never a part of a character); SetItem takes at most textSize bytes of `text` (all of it when
// textSize is 0 or less).
struct CCoolTabItemQuery {
  static constexpr std::uint32_t kText = 1;
  static constexpr std::uint32_t kKind = 2;
  static constexpr std::uint32_t kData = 8;
  std::uint32_t mask = 0;
  std::string text;
  int textSize = 0;
  std::int32_t kind = -1;
  std::uintptr_t data = 0;
};

// The rows of a two-row strip with that many page items: two above 12 (above 9 on a screen at most
// 800 pixels wide), else one.
int CoolTabRowsFor(int pageItems, bool smallScreen);

// The registered message numbers of the notifications.
platform::MessageId CoolTabChangeMessage();
platform::MessageId CoolTabRightButtonMessage();

class COrvCoolTab : public platform::Window, public platform::CObject {
  Q_OBJECT
 public:
  // Made by class name: style 0x20000 (a strip at the top of its owner).
  COrvCoolTab();
  explicit COrvCoolTab(std::uint32_t style);
  ~COrvCoolTab() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // --- Creation and set-up ---
  // A strip of the style with the appearance key prefix, created (visible) as a child of the
  // parent; null when no window resulted. The parent owns the strip.
  static COrvCoolTab* CreateTabStrip(QWidget* parent, std::uint32_t style, std::string_view prefix);
  // Creates the window: image list, the unit "文", the child buttons of the style, the appearance
  // and the pictures. false when there is no parent.
  virtual bool Create(QWidget* parent, std::uint32_t windowStyle, int id);
  void SetAppearance(settings::CFontItem* font);
  // The INI file and section of the item order; dragging reorders only when both are set.
  void SetPersistence(std::string file, std::string section);
  void RefreshFont();
  void SetAppearancePrefix(std::string prefix) { m_prefix = std::move(prefix); }
  const std::string& AppearancePrefix() const { return m_prefix; }

  // --- Page items ---
  int AddItem(std::uint32_t flags, int index, std::string_view text, std::int32_t kind = -1, std::uintptr_t data = 0,
              std::uint16_t extra = 0, std::string_view persisted = {});
  int DeleteItem(int n);
  int DeleteAllItems();
  int GetItemCount() const;
  CCoolTabItem* GetItemPtr(int n) const;
  CCoolTabItem* GetCurSelItem() const { return GetItemPtr(m_selected); }
  int GetItem(int n, CCoolTabItemQuery& query) const;
  int SetItem(int n, const CCoolTabItemQuery& query);
  int GetCurSel() const;
  // Selects without telling anyone and without a redraw; -1 when n is selected already and force
  // is 0.
  int SetCurSel(int n, int force = 0);
  int FindItemByData(std::uintptr_t data) const;
  // mode 0: by caption; 1: by command text.
  int FindItemByText(std::string_view text, int mode = 0) const;
  // A pop-up of the items from..to-1 ("%i、%s"): the chosen item number (index + 1), or 0. A choice
  // becomes the selection.
  int TrackItemMenu(int from, int to, int force = 1);
  // Moves item i to position j; false for a bad index.
  bool MoveItem(int i, int j);
  int SaveOrder();

  // --- Fixed items ---
  void AddStandardTabs(std::uint32_t flags);
  // Takes the standard items out of the strip.
  void RemoveStandardTabs();
  void AddCustomItem(std::uint32_t flags, std::string_view text, std::string_view command);
  // Removes the custom command items; the number of custom items there are.
  void RemoveCustomItems();
  int CustomItemCount() const;
  bool HasFixedItem(std::int32_t kind) const;
  bool HasFixedItemText(std::int32_t kind, std::string_view text) const;
  int SetFixedItemText(std::int32_t kind, std::string_view text);
  CCoolTabItem* GetFixedItem(int n) const;
  int GetFixedItemCount() const { return static_cast<int>(m_left.size()); }
  CCoolTabItem* GetRightItem(int n) const;
  int GetRightItemCount() const { return static_cast<int>(m_right.size()); }
  int GetSavedFixedIndex() const { return m_savedFixed; }
  void SetSavedFixedIndex(int n) { m_savedFixed = static_cast<std::int16_t>(n); }

  // --- Other operations ---
  // List mode: the list CZQListBoxIndex (child 1001, made on the first switch on and kept) shows
  // one row a page item in place of the painted tabs; items added, removed and selected meanwhile
  // are the list's rows. 1 when the list was made or switched, 0 when switching off a strip that
  // never had one.
  int SetListMode(bool on);
  bool IsListMode() const;
  void AttachSubStrip(COrvCoolTab* strip);
  COrvCoolTab* SubStrip() const { return m_subStrip.data(); }
  void ShowSubStrip(bool show, QWidget* layoutOwner);
  void ShowLayoutButton(bool show);
  int GetTabOverlap() const { return m_overlap; }
  void SetTabOverlap(int overlap) { m_overlap = static_cast<std::int16_t>(overlap); }
  std::uint32_t GetStyle() const { return m_style; }
  bool IsHorizontal() const { return (m_style & (cool_tab::kTop | cool_tab::kBottom)) != 0; }
  int GetHotItem() const { return m_hot; }
  int GetFirstVisible() const { return m_firstVisible; }
  int GetRows() const { return m_rows; }
  // The window docked at the far end (owned by its owner).
  void SetDockedWindow(QWidget* window) { m_docked = window; }

  // Archive form of the page tabs: 1 on success, 0 when the archive failed or refused.
  virtual int Serialize(platform::Archive& archive);

  // --- Layout and painting (grids/controls/CoolTabPaint.cpp) ---
  void LoadAppearance(std::string_view prefix);
  const CCoolTabAppearance& Appearance() const { return m_appearance; }
  // The size the strip wants (the row count of a two-row strip is chosen here); (-1, -1) in
  // list-box mode.
  QSize CalcLayout();
  int GetPreferredRect(QRect& out);
  int GetReservedWidth() const;
  int EnsureVisible(int n);
  // Paints the whole strip (and so lays its items out) into the painter.
  void PaintStrip(QPainter& painter);
  // Lays the items out now (a paint into a scratch picture); tests and callers that hit-test
  // before the first paint.
  void Layout();
  int ButtonWidth() const { return m_buttonWidth; }
  bool HasPicture(CoolTabPicture picture) const;
  QRect ArrowRect(bool right) const { return right ? m_rightArrow : m_leftArrow; }
  int ArrowItem(bool right) const { return right ? m_rightArrowItem : m_leftArrowItem; }
  QRect AddAreaRect() const { return m_addArea; }

  // --- Actions (grids/controls/CoolTabActions.cpp) ---
  // Runs a fixed item's action and notifies (Part of the standard tabs); the action's result.
  int OnItemAction(CCoolTabItem* item, platform::Window* notifyWindow, CoolTabNotify* notify);
  void ShowMarketMenu(QWidget* frame, QPoint point, std::int32_t kind, std::uint32_t itemFlags,
                      std::string_view caption, CCoolTabItem* item);
  static std::int32_t GetDropDownKind(const CCoolTabItem* item);
  int HandleDropDown(CCoolTabItem* item, QPoint point);
  int TrackDropDownMenu(std::uintptr_t source, QPoint screenPoint);
  void OnTabCommand(int id);
  virtual void OnMarketCommand(int id);
  // The outside order programs of "外部委托设置": one opens at once, several as a menu at (x, y).
  static void ShowExternalOrderMenu(QWidget* owner, int x, int y);
  // Runs a custom command item ("page;file", "url;address", …); 1 when done.
  int RunCustomCommand(const CCoolTabItem& item);

  // The child button of a control id, or null.
  CTabAddButton* FindButton(int id) const;

  // Told after a drag moved page item `from` to `to` and SaveOrder ran (an owner whose persisted
  // form differs from the strip's keeps its own list in step here).
  Q_SIGNAL void ItemsReordered(int from, int to);

  // Hit tests (strip coordinates): indices or -1.
  int HitTestPage(QPoint point) const;
  int HitTestLeft(QPoint point) const;
  int HitTestRight(QPoint point) const;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  void OnSize(int width, int height) override;
  bool OnCommand(std::uint32_t id) override;
  void leaveEvent(QEvent* event) override;

 private:
  friend class CoolTabPainter;
  using ItemList = std::vector<std::unique_ptr<CCoolTabItem>>;

  void Notify(platform::MessageId message, platform::WParam wParam, std::int32_t code);
  platform::Window* ParentWindow() const;
  CZQListBoxIndex* ListBox() const;
  void RedrawStrip();
  void CreateButtons();
  void LayoutButtons();
  int HitTestList(const ItemList& list, QPoint point, int from) const;
  // Close boxes, the add area and the overflow arrows; true when the press was handled.
  bool HitTestButtons(QPoint point);
  // The rest of a press on page item i: its drop-down menu, or its selection and the notice.
  void ClickPage(int i, QPoint point);
  void EndReorder(QPoint point, bool cancelled);
  int TextWidth(std::string_view text) const;
  const QFont& StripFont() const;
  bool IsDroppedDown(const CCoolTabItem& item) const;

  ItemList m_left;
  ItemList m_pages;
  ItemList m_right;
  std::int16_t m_selected = -1;
  std::int16_t m_hot = -1;
  std::int16_t m_hotClose = -1;
  std::int16_t m_firstVisible = 0;
  std::int16_t m_savedFixed = -1;
  std::uint32_t m_style = 0;
  std::int16_t m_rows = 2;
  std::int16_t m_overlap = 6;
  int m_buttonWidth = 0;
  QSize m_unit;  // the extent of "文" in the strip font
  settings::CFontItem* m_font = nullptr;
  CCoolTabAppearance m_appearance;
  std::array<QImage, kCoolTabPictureCount> m_pictures;
  QRect m_leftArrow;
  QRect m_rightArrow;
  QRect m_addArea;
  int m_leftArrowItem = -1;
  int m_rightArrowItem = -1;
  QPointer<QListWidget> m_listBox;
  QImage m_imageList;  // the 9-pixel icons of the child buttons
  std::vector<CTabAddButton*> m_buttons;      // every child button, in creation order
  std::vector<CTabAddButton*> m_laidButtons;  // those the layout places
  QPointer<COrvCoolTab> m_subStrip;
  bool m_subStripShown = false;
  QPointer<QWidget> m_docked;
  std::string m_persistFile;
  std::string m_persistSection;
  std::string m_prefix;

  // A press on a page item while reordering is on: the drag runs until the button comes up.
  struct Reorder {
    int item = -1;
    QPoint press;
    QPoint offset;
    bool active = false;
  } m_reorder;
};

}  // namespace grids
