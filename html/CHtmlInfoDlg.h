#pragma once
// The HTML information dialog: a modeless dialog whose client area is one embedded main HTML view.
// It shows a page of a face folder (or a web address), places itself by the page's title
// parameters or the pop-up settings of "FilterMenu.cfg", and runs the links of its page that act
// as buttons (HtmlInfoLinks.cpp). The hypertext bars of the main window and the HTML pop-ups use
// it. The account's password never goes into an address it builds. User-interface thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QRect>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CStockRecord.h"
#include "html/CFilterMenuTracker.h"

namespace controls {
class COrvMenu;
}  // namespace controls

namespace html {

class CZQHtmlView;

// One pop-up message: its text, its instrument and an extra number.
struct PopupMessageRecord {
  std::string text;
  foundation::CStockRecord stock;
  std::int32_t extra = 0;
};

// The second face number of a dialog: 0 none.
enum class PageKind : int { kNone = 0, kUserPage = 1, kMessage = 4, kAlarm = 5, kUserInfo = 7, kToolBar = 10 };

// Where the dialog goes: `Left` and `Top` are main-window client coordinates (align 5).
struct PageGeometry {
  int Left = 0;
  int Top = 0;
  int width = 0;
  int height = 0;
  int align = 0;
};

// Dialog templates of the dialog's uses.
inline constexpr int kInfoDlgTemplate = 10275;   // child, 241 x 158 units
inline constexpr int kToolBarTemplate = 30926;   // child, 424 x 57 units
inline constexpr int kPopupTemplate = 30889;     // pop-up on top, 247 x 108 units
inline constexpr int kInfoViewId = 10163;
inline constexpr const char* kRetryText = "请鼠标双击重试！";
inline constexpr const char* kLoadingText = "数据装载中...";
inline constexpr const char* kFaceBackground = "快捷菜单下半部背景.bmp";

// The face folder: Face/<face>/ with page kind 0, else Face/<face>/<kind>/ (trailing "/").
std::string FaceDirectory(int face, int pageKind);
// An address the dialog takes as it stands: after lower-casing it begins "http://" or "www.".
bool IsWebAddress(std::string_view page);
// The address with "%username%" as the account name. "%password%" is left empty: the password
// never travels in an address (case-sensitive, as written).
std::string ReplaceAccountPlaceholders(std::string text, const std::string& accountName);
// The account name of the site settings.
std::string AccountName();
// A web address with its placeholders, else the face folder followed by the page.
std::string BuildPageAddress(const std::string& page, int face, int pageKind);

// What a page's <title> gave: geometry keys and the placeholder texts to replace.
struct TitleParams {
  PageGeometry geometry;
  std::vector<std::string> userNames;  // placeholders of the account name (kinds 1, 7)
  std::vector<std::string> dispTexts;  // placeholders of the display text (kind 5)
};
// The title parameters of a page's text (lower-cased first): nothing when the title is missing or
// has fewer than two ";"-parts. Keys not named keep the values of `before`.
std::optional<TitleParams> ParseTitleText(std::string_view fileText, int pageKind, const PageGeometry& before);

// The pop-up settings of "FilterMenu.cfg" section "超文本弹出框".
struct PopupTextSettings {
  int width = 305;
  int height = 121;
  std::string startMarker;
  std::string endMarker;
  int align = 4;
};
PopupTextSettings ReadPopupTextSettings(const std::string& filterMenuPath);

// Two hexadecimal digits a byte, high digit first; a character other than a hex digit counts 0;
// an odd last digit forms the last byte alone.
std::string DecodeHexText(std::string_view hex);

// Where the dialog goes for an align value on the reference rectangle (main-window client
// coordinates); nothing for a value that does not move it. `centre` is set for align 0.
std::optional<QRect> PlaceRect(const PageGeometry& geometry, const QRect& reference, bool* centre = nullptr);

class CHtmlInfoDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // Makes the dialog window from its template under the parent; shows it when `show` is set.
  CHtmlInfoDlg(QWidget* parent, CHtmlInfoDlg** ownerSlot, const std::string& page, int face, int pageKind,
               int templateId, bool show);
  ~CHtmlInfoDlg() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void SetPage(const std::string& page);
  void Reload();
  CZQHtmlView* CreateHtmlView();
  void PlaceAndShow();
  void CloseNow();
  int ParseTitleParams();
  // "HTML_MSG_CLICKURL": a load notice (wParam the message number) or a clicked link (wParam 0,
  // lParam the link text); 1 when handled.
  platform::LResult OnClickUrl(platform::WParam wParam, platform::LParam lParam);
  // The link commands of a clicked link; 1 when handled, 0 when the view navigates.
  int OnLinkClicked(const std::string& link);
  int HandleExpressDownload(const std::string& link);
  int ApplyIndicatorLink(int kind, const std::string& name);
  int ShowMultiChartMenu(CFilterMenuTracker* tracker, int x, int y, const std::string& section);
  int ShowLineStudyMenu(CFilterMenuTracker* tracker, int x, int y, const std::string& section);
  int ShowMultiPeriodMenu(CFilterMenuTracker* tracker, int x, int y, const std::string& section);

  // The timers: the first places and shows the dialog, the second closes it.
  void StartShowTimer(int ms);
  void StartCloseTimer(int ms);

  void SetExpressDownloadMode(int mode) { m_expressDownload = mode; }
  int ExpressDownloadMode() const { return m_expressDownload; }
  void SetDisplayText(const std::string& text) {
    m_displayText = text;
    m_displayIsHtml = false;
  }
  // A display text that is HTML already (its characters escaped where they must be).
  void SetDisplayHtml(const std::string& html) {
    m_displayText = html;
    m_displayIsHtml = true;
  }
  void AttachMessage(std::unique_ptr<PopupMessageRecord> message) { m_message = std::move(message); }
  // The view lets the user drag the main window by its top strip (mode 1).
  void SetDragMode(int mode);
  // Told after each load notice has been handled (a bar takes the height its page asks for).
  void SetLoadedHook(std::function<void()> hook) { m_loadedHook = std::move(hook); }

  CZQHtmlView* View() const { return m_view; }
  const std::string& PageAddress() const { return m_pageAddress; }
  const std::string& StatusText() const { return m_statusText; }
  bool Loaded() const { return m_loaded; }
  int PageKindValue() const { return m_pageKind; }
  const PageGeometry& Geometry() const { return m_geometry; }
  const std::string& DisplayText() const { return m_displayText; }
  CFilterMenuTracker& MenuTracker() { return m_menuTracker; }
  // The text the last pop-up insertion or title replacement wrote (for a look from outside).
  const std::vector<std::pair<std::string, std::string>>& Replacements() const { return m_replacements; }

  static constexpr platform::TimerId kShowTimer = 1;
  static constexpr platform::TimerId kCloseTimer = 2;

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void BeforeCancel() override;
  void BeforePostNcDestroy() override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnSize(int width, int height) override;
  void OnTimer(platform::TimerId id) override;
  void OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void OnPageLoaded();
  void OnPageNotFound();
  int RunToolBarCommand(const std::vector<std::string>& fields);
  // The point of a FilterMenu.cfg menu: the cursor, with the offsets when given.
  QPoint MenuPoint(const std::vector<std::string>& fields) const;
  int TrackMenu(CFilterMenuTracker* tracker, const std::string& key, controls::COrvMenu& menu, int x, int y);

  CZQHtmlView* m_view = nullptr;
  PageGeometry m_geometry;
  CHtmlInfoDlg** m_ownerSlot = nullptr;
  std::string m_pageAddress;
  std::string m_statusText;
  bool m_loaded = false;
  int m_face = 1;
  int m_pageKind = 0;
  CFilterMenuTracker m_menuTracker;
  std::string m_displayText;
  bool m_displayIsHtml = false;
  std::unique_ptr<PopupMessageRecord> m_message;
  int m_expressDownload = 0;
  int m_dragMode = 0;
  std::vector<std::pair<std::string, std::string>> m_replacements;
  std::function<void()> m_loadedHook;
};

// What the dialog's links do beyond the page frames' requests (tests replace them).
struct InfoDlgActions {
  // Gives the focus back to the active page frame's view.
  std::function<void()> focusCurrentPage;
  // A download of the address (express-download pages).
  std::function<void(const std::string& address)> download;
  // Opens 30121 and shows the file of "SelfMenu/" in its HTML view.
  std::function<void(const std::string& file)> openMenuPage;
  // The signed-in user holds the right of the function number.
  std::function<bool(int functionNumber)> hasRight;
  // An indicator group (kind 1) or formula (kind 2) on the chart: 1 when one went to a chart.
  std::function<int(int kind, const std::string& name)> applyIndicator;
  std::function<void(const std::string& address)> openWebLink;
  // The main window: 0 close, 1 maximise or restore, 2 minimise.
  std::function<void(int what)> mainWindow;
  std::function<void()> editIndexBar;
  std::function<void()> connectMenu;
  // WM_COMMAND to the active page frame; false without one.
  std::function<bool(std::uint32_t command)> frameCommand;
  std::function<void(const std::string& name)> openPageLayout;
  // The service-centre request (number, text).
  std::function<void(std::int32_t number, const std::string& text)> serviceCenter;
  std::function<void()> openUserInfo;
};
InfoDlgActions InstallInfoDlgActions(InfoDlgActions actions);
const InfoDlgActions& GetInfoDlgActions();

// "FilterMenu.cfg" of the settings folder.
std::string FilterMenuFilePath();
// "TopTitleButton.cfg" of the settings folder.
std::string GetTopTitleButtonCfgPath();

// The service centre: sends the record (number, at most 128 bytes of text) to the service-centre
// program; none runs beside this terminal, which says so. false when it was not sent.
bool SendServiceCenterRequest(std::int32_t number, const std::string& text);

// Opens (or shows again) the user-information pop-up "PopUserInfo.htm".
CHtmlInfoDlg* OpenUserInfoPopup();
CHtmlInfoDlg* UserInfoPopup();

// Registers the dialog templates and the class for creation by name.
void RegisterHtmlInfoDlg();

}  // namespace html
