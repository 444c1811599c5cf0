#pragma once
// CSettingListBox: the list of the display-settings windows. Each row is one setting entry drawn
// as a small swatch area (a colour sample, a check box or a "字体设置" label) and the entry's text.
// A click inside the swatch area edits the setting in place: a colour opens the drop-down colour
// palette, a font the font dialog, an option toggles. Changes go straight into the configuration
// object and the open windows redraw. The list keeps private copies of its callers' entries.
//
// The same class is the floating list of the indicator combinations (CreatePopup): plain rows,
// and a double click or Enter hands the chosen name to the active page frame.

#include <QtCore/QPointer>
#include <QtWidgets/QListWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "childframe/FrameCommands.h"
#include "controls/ColorPalette.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "platform/Window.h"
#include "settings/CColorItem.h"

namespace dialogs {

using childframe::kCombinationChosenCode;

// Kinds of entry.
namespace setting_kind {
inline constexpr std::uint8_t kLineStudy = 0;
inline constexpr std::uint8_t kColour = 1;
inline constexpr std::uint8_t kFont = 2;
inline constexpr std::uint8_t kOption = 8;
inline constexpr std::uint8_t kCostGroup = 64;
}  // namespace setting_kind

struct CSettingListItem {
  std::uint8_t kind = 0;
  std::uint8_t subKind = 0;  // option entries: 1 = a bit of the display-option flags
  std::int32_t id = 0;       // low 16 bits: the configuration item's id
  std::int32_t value = 0;    // colour, or the option's mask while it is on
  std::string text;
};

// Messages the list answers (and 0x7E9 it sends its parent on every selection change).
inline constexpr platform::MessageId kMsgSettingSelected = 0x7E9;
inline constexpr platform::MessageId kMsgSettingColour = 0x7EC;
inline constexpr platform::MessageId kMsgSettingColourToo = 0x7ED;
inline constexpr platform::MessageId kMsgSettingFreeItems = 0x7EE;
// What the parent gets after the list's own handling of a left press (wParam 1, lParam y << 16 | x).
inline constexpr platform::MessageId kMsgParentLeftButtonDown = 0x0201;
// Style bit of CreatePopup: rows sorted.
inline constexpr std::uint32_t kListSorted = 0x0002;
// Swatch widths and the palette's size.
inline constexpr int kColourSwatchWidth = 60;
inline constexpr int kOptionSwatchWidth = 18;
inline constexpr int kPaletteWidth = 300;
inline constexpr int kPaletteHeight = 200;
inline constexpr int kCheckImagesBitmap = 311;

class CSettingListBox : public platform::Window {
  Q_OBJECT
 public:
  using OwnerSlot = controls::COrvBaseDialog::OwnerSlot;

  explicit CSettingListBox(QWidget* parent = nullptr);
  ~CSettingListBox() override;

  // A row at `row` (callers add at the end) with a copy of the entry; the row, or -1.
  int AddItem(int row, const CSettingListItem& item);
  // Deletes the row and frees its entry.
  void DeleteItem(int row);
  // Frees every entry; the rows stay.
  void FreeItems();
  // Removes every row (the entries stay until FreeItems).
  void ResetContent();
  // A plain row without an entry; its index.
  int AddString(const std::string& text);

  int GetCount() const;
  int GetCurSel() const;
  void SetCurSel(int row);
  std::string GetText(int row) const;
  // The entry of a row, or null.
  CSettingListItem* ItemRecord(int row) const;
  std::size_t OwnedCount() const { return m_items.size(); }
  QListWidget& List() { return *m_list; }

  // Sets the selected entry's colour (any kind), its colour item's too, and redraws.
  void SetSelectedColor(settings::ColorRef colour);

  // Geometry in the list's own coordinates (its viewport).
  int ItemHeight() const;
  int SwatchWidth(std::uint8_t kind) const;
  QRect ItemRect(int row) const;
  QRect HotRect(int row) const;
  QRect SwatchRect(int row) const { return HotRect(row).adjusted(1, 1, -1, -1); }

  // Paints a row; `selectionOnly` is the framework's "only the selection changed".
  void DrawItem(QPainter& painter, const QRect& rect, int row, bool selected) const;
  static int CompareItems(const CSettingListItem& a, const CSettingListItem& b);

  // The selection moved (or was clicked again) with the pointer at `point`: the parent hears of
  // it, and a point in the swatch area edits the setting.
  void OnSelChange(QPoint point);

  // The floating list: a top-level window at `rect` (screen coordinates) owned by `owner`; the
  // slot is emptied and the list deleted when it closes (it closes when it loses the focus).
  bool CreatePopup(OwnerSlot slot, std::uint32_t style, const QRect& rect, QWidget* owner);
  bool IsPopup() const { return m_popup && m_slot.Holds(); }
  // The floating list's choice: the selected row's text to the active page frame; false without one.
  bool SendChosenName();
  // The list lost the focus: a floating list closes.
  void OnKillFocus();

  controls::CFODropColorPopupWnd* Palette() const { return m_palette; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPostDestroy() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class SettingRows;
  void AfterLeftPress(QPoint point);
  void OnDoubleClick();
  bool OnListKey(int key);
  void RedrawRow(int row);
  // The selected row's entry, or null.
  CSettingListItem* SelectedEntry() const;
  void NotifyParent(platform::MessageId message, platform::WParam wParam, platform::LParam lParam);
  void OpenPalette(int row, settings::CColorItem& item);
  void ToggleOption(CSettingListItem& entry);
  void ChooseFontFor(CSettingListItem& entry, int row);
  platform::LResult OnPaletteMessage(platform::MessageId message, platform::WParam wParam);

  QListWidget* m_list;
  std::vector<std::unique_ptr<CSettingListItem>> m_items;
  std::vector<QPixmap> m_checks;
  QPointer<controls::CFODropColorPopupWnd> m_palette;
  OwnerSlot m_slot;
  bool m_popup = false;
};

// Has the active page frame redraw every window in the current settings (nothing without one).
void ApplyDisplaySettingsNow();

}  // namespace dialogs
