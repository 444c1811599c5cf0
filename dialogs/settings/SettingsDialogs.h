#pragma once
// What the settings dialogs install at start-up: the line-study property sheet of the views, the
// multi-period prompt of command 29852, the tip window's style from the configuration, and the
// floating list of the indicator combinations that a chart's title item asks for.

#include <QtCore/QPoint>

class QWidget;

namespace dialogs {

class CSettingListBox;

// The page request of a chart's title item and the item of the combinations' list.
inline constexpr int kPageRequestTitleItem = 28741;
inline constexpr int kTitleItemCombinations = 256;
// The floating list's size.
inline constexpr int kCombinationPopupWidth = 60;
inline constexpr int kCombinationPopupHeight = 100;

// Replaces the open floating list of the combinations by a new one over `page` at the screen
// point, sorted, one row per name; the list, or null when it could not be made.
CSettingListBox* ShowCombinationPopup(QWidget* page, QPoint screen);
// The open floating list, or null.
CSettingListBox* CombinationPopup();

void InstallSettingsDialogs();
void RemoveSettingsDialogs();

}  // namespace dialogs
