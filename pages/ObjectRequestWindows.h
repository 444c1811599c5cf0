#pragma once
// The windows of other units that a page opens when its chart objects ask for them (the page's
// object requests): the small HTML page of the right-hand panel, the floating list of the stored
// indicator combinations, the K-line data editor and the history replay window. Each unit
// installs its member at start-up; without it the request says "「…」暂不可用" (the history window
// stays silent: its request answers 0 either way). User-interface thread only.

#include <QtCore/QPoint>

#include <functional>
#include <string>

class QWidget;

namespace pages {

class CViewCutPage;
struct DataEditRequest;

// The control id and the option of the small HTML page (40007 with action 2).
inline constexpr int kSmallPageControlId = 10163;
inline constexpr const char* kSmallPageSection = "选项";
inline constexpr const char* kSmallPageKey = "右边小图htm";
inline constexpr const char* kSmallPageDefault = "right.htm";

struct ObjectRequestWindows {
  // A visible child HTML view of the page showing the address (the option above, as the user
  // wrote it); null when it cannot be made.
  std::function<QWidget*(CViewCutPage& page, const std::string& address)> smallPage;
  // The floating list of the stored indicator combinations over the page at the screen point,
  // replacing the list open before (28741 with 256).
  std::function<void(CViewCutPage& page, QPoint screen)> chartSetList;
  // A new K-line data editor for the request's figure kind and data owner over the page; the
  // editor, or null (28729).
  std::function<QWidget*(CViewCutPage& page, const DataEditRequest& request)> dataEdit;
  // The history replay window takes (40003, record).
  std::function<void(int code, void* data)> historyWindow;
};
void InstallObjectRequestWindows(ObjectRequestWindows windows);
const ObjectRequestWindows& GetObjectRequestWindows();

// The address of the small HTML page: "右边小图htm" of "选项" in "FilterMenu.cfg", else "right.htm".
std::string SmallPageAddress();

}  // namespace pages
