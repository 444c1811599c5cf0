#pragma once
// CDynNewsBar: the thin window at the bottom of the main window (or floating above it) that scrolls
// one strip of short items: news lines of "dynnews.ini", a sector's stocks with live quote columns,
// alarm lines and the current real-time notices. The items are rendered once into the strip image
// by Layout; a tick only moves the offset, and a quote answer redraws only its own item. The strip
// stops under the mouse, can be dragged, and opens an item by one or two clicks (the settings
// record's rule). Every bar of the process shares one settings record and one column list
// (NewsBarShared). User-interface thread only.

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "info/newsbar/NewsBarFeeds.h"
#include "info/newsbar/NewsBarProfile.h"
#include "platform/Window.h"

class QMenu;
class QPainter;

namespace controls {
class COrvButton;
}

namespace newsbar {

class CDynNewsBar;

// Draws a one-line index strip into a rectangle (window coordinates of the painter); the bar always
// passes 1 for paint-only.
using StripPainter = std::function<void(QPainter& painter, const QRect& rect, int paintOnly)>;

// Shows notices in the information browser ("当前实时公告", mode 45): the records of the notice file
// (or the one record) and the one to select (null when none matches). The information browser
// installs it; without it the bar says that the browser is not available.
using NoticeOpener = std::function<void(QWidget* parent, const std::vector<NoticeRecord>& records,
                                        const NoticeRecord* preselect)>;
NoticeOpener InstallNoticeOpener(NoticeOpener opener);

// The colour and font choosers of the settings page (the settings dialogs' own); without one the
// swatch or the font button does nothing.
using NewsBarColorChooser = std::function<std::optional<ColorRef>(QWidget* parent, ColorRef initial)>;
using NewsBarFontChooser = std::function<std::optional<settings::LogFont>(QWidget* parent, const settings::LogFont& initial)>;
NewsBarColorChooser InstallNewsBarColorChooser(NewsBarColorChooser chooser);
NewsBarFontChooser InstallNewsBarFontChooser(NewsBarFontChooser chooser);
std::optional<ColorRef> ChooseNewsBarColor(QWidget* parent, ColorRef initial);
std::optional<settings::LogFont> ChooseNewsBarFont(QWidget* parent, const settings::LogFont& initial);

// The state every bar shares, made with the first bar and kept to the end of the run.
struct NewsBarShared {
  NewsBarProfile profile;
  std::vector<FieldId> columns;
  QFont font;
  bool hasFont = false;  // false: texts use the painter's current font
  std::vector<QPixmap> images;
  bool imagesMade = false;
  QCursor handCursor{Qt::PointingHandCursor};
  platform::WindowHandle host = 0;
  QPointer<QWidget> firstParent;
  StripPainter painter;
  std::vector<CDynNewsBar*> bars;
  int clickCounter = 0;
  bool scrolling = true;
  std::string profilePath;  // empty: the application profile
};
NewsBarShared& GetNewsBarShared();
// Forgets every shared value (tests); the bars must be closed first.
void ResetNewsBarShared();
// Makes the bar font from the record's logical font (hasFont false when that fails).
void MakeNewsBarFont();

// Image indexes of the shared image list.
inline constexpr int kStockImage = 0;
inline constexpr int kNewsImage = 2;
inline constexpr int kNoticeImage = 18;
inline constexpr std::int32_t kNoticeItemKind = 2048;

// One entry of the strip, owned by its bar.
struct NewsBarItem {
  QRect rect;  // strip coordinates, set by the layout
  int image = -1;
  std::uint32_t format = 0;
  std::string text;
  std::string command;
  const foundation::CStockRecord* stock = nullptr;  // stock and alarm items; not owned
  const NoticeRecord* notice = nullptr;             // notice items; owned by the bar's notice list
  std::int32_t kind = -1;
  std::map<FieldId, std::string> columns;
  bool dirty = false;  // texts changed since the strip last drew the item

  bool IsStockItem() const { return !columns.empty(); }
  bool IsStock(const foundation::StockCode& code) const;
  // The text of a column, made " -" when the item has none.
  std::string& GetColumnText(FieldId id);
  // Measures (measure set) or draws the item at rect; the rectangle it takes.
  QRect Draw(QPainter& painter, std::uint16_t modeBits, bool measure);
};

// Host requests, sent as "Compile Data" to the host window.
namespace host_request {
inline constexpr platform::WParam kPickSector = 1;
inline constexpr platform::WParam kRequestQuotes = 43;
inline constexpr platform::WParam kFillSector = 80;
inline constexpr platform::WParam kPriceUnit = 0x10002;
inline constexpr platform::WParam kPriceDecimals = 0x10003;
}  // namespace host_request

// "Compile Data" the bar answers, by wParam.
namespace bar_request {
inline constexpr platform::WParam kShowMenu = 1;
inline constexpr platform::WParam kSectorChosen = 2;
inline constexpr platform::WParam kQuoteRequest = 3;
inline constexpr platform::WParam kCollectCodes = 7;
inline constexpr platform::WParam kAlarmHit = 10;
}  // namespace bar_request

// The argument of "Compile Data" 3: in, the request tag; out, the code-list request (empty when the
// bar has no sector stocks). The result is the request's length.
struct NewsBarQuoteRequest {
  std::uint8_t tag = 0;
  std::vector<std::byte> request;
};

// The argument of "Compile Data" 10: the instrument and the condition text of an alarm hit.
struct NewsBarAlarmHit {
  foundation::StockCode code;
  std::string condition;
};

// Menu commands of the bar.
namespace bar_command {
inline constexpr std::uint32_t kNews = 1;
inline constexpr std::uint32_t kSectorStocks = 2;
inline constexpr std::uint32_t kAlarms = 3;
inline constexpr std::uint32_t kMultiLine = 4;
inline constexpr std::uint32_t kFloating = 5;
inline constexpr std::uint32_t kActivateHost = 6;
inline constexpr std::uint32_t kHideHost = 7;
inline constexpr std::uint32_t kCloseHost = 8;
inline constexpr std::uint32_t kSettings = 20;
inline constexpr std::uint32_t kNotices = 30;
inline constexpr std::uint32_t kFirstNotice = 1080;
inline constexpr std::uint32_t kOperationButton = 4097;
}  // namespace bar_command

class CDynNewsBar : public platform::Window {
  Q_OBJECT
 public:
  ~CDynNewsBar() override;

  // The settings record of the application profile (or of the shared profile path).
  static bool LoadProfile();
  static bool SaveProfile();
  static int GetLineHeight();

  void SetScrollTimer(bool on);
  bool IsScrollTimerRunning() const;
  void Layout(const NewsBarItem* anchor);
  void BuildItems();
  int ItemAt(QPoint point) const;  // window coordinates
  NewsBarItem* GetItem(int index);
  const NewsBarItem* GetAnchorItem() const;
  bool HitCaption(QPoint point) const;
  void ShowMenu();
  // Carries out a menu command (0 does nothing).
  void RunCommand(std::uint32_t command);
  // The menu as ShowMenu runs it (the caller owns it).
  std::unique_ptr<QMenu> BuildMenu();

  // One scrolling tick: the offset moves, the hover pauses it.
  void Tick();
  void AdvanceOffset();

  // Sources (BuildItems calls them in this order).
  void LoadNewsItems();
  void LoadSectorItems();
  void LoadAlarmItems();
  std::size_t LoadNotices(std::size_t most);
  void FlushNotices(bool write);
  void OpenNotice(const NoticeRecord& record);
  NewsBarItem* FindStockItem(const foundation::StockCode& code);
  void UpdateStockItem(const QuoteRecord& record);
  void AddAlarmLine(const NewsBarAlarmHit* hit);
  void NotifyHost();
  void OpenItem(NewsBarItem& item);
  // The answer of a server (what "ORV Comm Data" carries).
  void OnCommData(std::span<const std::byte> answer);
  // Switches between the docked and the floating form.
  void SetFloating(bool floating);
  void OpenSettings();

  // State for the tests and the probe.
  const std::vector<std::unique_ptr<NewsBarItem>>& Items() const { return m_items; }
  const std::vector<std::unique_ptr<NoticeRecord>>& Notices() const { return m_notices; }
  const AlarmLines& Alarms() const { return m_alarms; }
  const std::vector<foundation::CStockRecord>& SectorStocks() const { return m_sectorStocks; }
  int Offset() const { return m_offset; }
  void SetOffset(int offset) { m_offset = offset; }
  int StripLength() const { return m_length; }
  QRect ScrollArea() const { return m_scrollArea; }
  // The drawn strip, with every item whose texts changed drawn again first.
  const QImage& Strip() {
    DrawChangedItems();
    return m_strip;
  }
  int CentringOffset() const { return m_centring; }
  bool IsTracking() const { return m_track.active; }

  friend CDynNewsBar* CreateDynNewsBar(QWidget* parent, platform::WindowHandle host, StripPainter painter);

 protected:
  explicit CDynNewsBar(QWidget* parent);
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnSize(int width, int height) override;
  void OnTimer(platform::TimerId id) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  bool OnCommand(std::uint32_t id) override;
  void OnDestroy() override;
  QSize sizeHint() const override;
  void moveEvent(QMoveEvent* event) override;

 private:
  struct Track {
    bool active = false;
    QElapsedTimer started;
    QPoint press;
    int dragBase = 0;
    bool timerRan = false;
    bool dragged = false;
    int dx = 0;
    int dy = 0;
  };

  platform::LResult OnCompileData(platform::WParam wParam, platform::LParam lParam);
  void PlaceScrollArea();
  void EndTrack();
  // Draws the items whose quote texts changed since they were last drawn, in one pass over the strip:
  // those that meet one of the visible parts (strip coordinates), or every one when none is given.
  void DrawChangedItems(std::span<const QRect> visible = {});
  void ApplyFloatingSize();
  // A floating bar's window rectangle goes into floatRect whenever it moves or changes size.
  void StoreFloatRect();
  platform::LResult AskHost(platform::WParam wParam, platform::LParam lParam) const;

  std::vector<std::unique_ptr<NewsBarItem>> m_items;
  std::vector<std::unique_ptr<NoticeRecord>> m_notices;
  // Copies of the sector's instruments: a reload of the code tables leaves the items nothing dangling.
  std::vector<foundation::CStockRecord> m_sectorStocks;
  std::string m_sectorListName;
  AlarmLines m_alarms;
  QImage m_strip;
  bool m_hasChangedItems = false;
  QPixmap m_icon;
  int m_length = 1;
  int m_offset = 0;
  int m_centring = 0;
  QRect m_scrollArea;
  Track m_track;
  QPointer<controls::COrvButton> m_button;
};

// Creates a bar: docked under `parent`, or floating when the record says so. A non-null host
// replaces the stored one; the parent and painter are kept only when none is stored yet.
CDynNewsBar* CreateDynNewsBar(QWidget* parent, platform::WindowHandle host, StripPainter painter);
// Saves the record, then closes the bar (or every bar for null).
void CloseDynNewsBars(CDynNewsBar* bar);
// Restarts the scroll timer of every bar (running when period is not 0).
void RestartDynNewsBarTimers(int ignored, int period);
int ToggleNewsBarColumn(FieldId id, int change);
// The codes of every bar's sector stocks as one 0x0A03 request each (bars with none give none).
std::vector<std::vector<std::byte>> BuildNewsBarQuoteRequests(std::uint8_t tag);
bool HasNewsBarStocks();

}  // namespace newsbar
