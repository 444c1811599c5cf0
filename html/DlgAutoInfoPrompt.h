#pragma once
// The corner prompt of the main window: a small skinned pop-up (dialog 139) at the bottom right of
// the main window that tells about one new item: a prompt answer (0x0906) of the information
// server, an information-express headline ("信息速递") or a monitor signal. A click on its text
// opens the item, the link or the signal's chart. Server prompts are kept in the ring file
// "PrompList.dat" of the current server. Each creator keeps a registry of its own, so that it
// shows at most one prompt at a time. Also here: the lines of the alarm pop-up built from an alarm
// notice of the communication library, and the opener of the information-title download.
// User-interface thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QtCore/QRect>
#include <QtGui/QFont>
#include <QtGui/QImage>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "html/CHtmlInfoDlg.h"

struct CommEvent;

namespace html {

inline constexpr int kAutoInfoPromptTemplate = 139;
inline constexpr int kPromptPinButton = 1007;
inline constexpr int kPromptCloseButton = 1008;
inline constexpr int kPromptTextArea = 1011;
inline constexpr int kPromptUnusedLine = 1017;
// The pictures: background, close box and the two further ones that are kept but not drawn.
inline constexpr int kPromptBackgroundBitmap = 154;
inline constexpr int kPromptCloseBitmap = 158;
inline constexpr int kPromptSpareBitmapA = 160;
inline constexpr int kPromptSpareBitmapB = 159;

inline constexpr std::uint16_t kPromptAnswerType = 0x0906;
inline constexpr std::size_t kPromptRecordBytes = 340;
inline constexpr const char* kPromptListFile = "PrompList.dat";
inline constexpr const char* kPromptListSection = "PROMP";
inline constexpr int kPromptListSlots = 20;
// A "LISTCOUNT" beyond this is no ring this program wrote: the file starts again with 20 slots.
inline constexpr int kMaxPromptListSlots = 1000;
inline constexpr const char* kExpressHeader = "信息速递";
inline constexpr const char* kSystemInfoSection = "_系统信息_";

// The 340 bytes of a prompt answer as they came, with its fields read within bounds.
struct PromptRecord {
  std::array<std::byte, kPromptRecordBytes> bytes{};

  foundation::StockCode Code() const;
  std::int32_t ItemIndex() const;
  // The item's file path (bytes 20 to 86, up to the first zero byte), GBK read as UTF-8.
  std::string FilePath() const;
  std::int32_t Date() const;
  std::int32_t Time() const;
  // The 64 title bytes up to the first zero byte, as UTF-8.
  std::string Title() const;
  // Takes the first 340 bytes of an answer (fewer bytes leave the rest zero).
  void Assign(std::span<const std::byte> answer);
};

// The header and the body a prompt draws for a text that is not an express notice: the text
// trimmed; the header lies between the first "[" and the first "]" when both are there; the body
// is what follows the first "]" (the whole text without one).
struct PromptHeading {
  std::string header;
  std::string body;
};
PromptHeading SplitPromptTitle(std::string_view text);

// The folder 2 of the current server below "Temp/" of the program folder (with a trailing "/"),
// or empty when there is no server name or it cannot name a folder.
std::string PromptListFolder(const std::string& serverName);
// Appends a record to "PrompList.dat" of the folder: the slot "LIST" takes it and "LIST" moves on
// around the ring of "LISTCOUNT" slots. The file is read within bounds and written whole; a
// "LISTCOUNT" out of range starts a ring of 20, a "LIST" outside the ring starts at 0. false when
// nothing could be stored.
bool StorePromptRecord(const std::string& folder, const PromptRecord& record);

// The lines of the alarm pop-up from an alarm notice (kind 1 at byte 18, the items' total length
// at byte 20, items from byte 24): one record per alarm item (type 1) whose instrument is known,
// appended to the list; the list's size. Items are read only within the notice's bytes.
int BuildAlarmPromptLines(std::span<const std::byte> notice, std::vector<PopupMessageRecord>& list);

// What the prompt needs of the information windows, which come with the information browser; an
// empty member answers "not available".
struct InfoPromptServices {
  // The information browser selects this item of the list it opens next (-1 none).
  std::function<void(std::int32_t index)> selectIndex;
  // Opens the information tree's browser and tells it whether a prompt answer came; false when
  // there is none.
  std::function<bool(bool answerReceived)> openInfoTreeBrowser;
  // Opens the title download of an entry of "InfoTree.ini"; false when it cannot.
  std::function<bool(const std::string& section, const std::string& key)> showTitleDownload;
};
InfoPromptServices InstallInfoPromptServices(InfoPromptServices services);

// Opens the information-title download of an entry of "InfoTree.ini"; start-up installs the
// download (shell/StartupInfoLinks.cpp); without one the user is told that it is not available.
void ShowInfoTitleDownload(const std::string& section, const std::string& key);

// Where a prompt of the client size goes on the reference window's screen rectangle: 4 pixels
// left of its right edge and 26 above its bottom edge.
QPoint PromptCornerPosition(const QRect& reference, QSize size);

class CDlgAutoInfoPrompt;
// The open prompts of one creator.
using PromptRegistry = std::set<CDlgAutoInfoPrompt*>;

class CDlgAutoInfoPrompt : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // Enters the registry (when given), creates the window from dialog 139 under the parent, places
  // it at the corner and shows it.
  CDlgAutoInfoPrompt(QWidget* parent, CDlgAutoInfoPrompt** ownerSlot, PromptRegistry* registry);
  ~CDlgAutoInfoPrompt() override;

  // The first prompt of the registry, or a new one without parent and owner slot.
  static CDlgAutoInfoPrompt* GetOrCreate(PromptRegistry& registry);

  // "ORV Comm Data" with a CommEvent: a complete 0x0906 answer becomes the shown record. 0.
  platform::LResult OnCommData(platform::WParam wParam, platform::LParam lParam);
  int ShowExpress(const std::string& headline, const std::string& link, QWidget* anchor);
  void SetText(const std::string& text);
  // The monitor-signal path: the signal's instrument and extra value, before SetText.
  void SetSignal(const foundation::CStockRecord& stock, std::int32_t extra);
  void PlaceAtCorner();

  // What the prompt shows now: its header and body.
  PromptHeading Heading() const;
  const PromptRecord& Record() const { return m_record; }
  bool Received() const { return m_received; }
  bool IsExpress() const { return m_express; }
  bool IsAlarm() const { return m_alarm; }
  const std::string& Link() const { return m_link; }
  const QRect& CloseRect() const { return m_closeRect; }
  const QRect& PinRect() const { return m_pinRect; }
  const QRect& TextRect() const { return m_textRect; }
  // The part a point (client coordinates) lies in: 1 text, 8 close, 7 pin, 0 elsewhere.
  int HitTest(QPoint point) const;
  // What a left click at a client point does (as a press there).
  void ClickAt(QPoint point);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void PostNcDestroy() override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  std::uint32_t OnNcHitTest(QPoint screenPoint) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void OpenSignal();
  void OpenExpress();
  void OpenServerPrompt();
  void StorePrompt();

  CDlgAutoInfoPrompt** m_ownerSlot = nullptr;
  PromptRecord m_record;
  QImage m_background;
  QImage m_closePicture;
  QImage m_spareA;
  QImage m_spareB;
  QRect m_closeRect;
  QRect m_pinRect;
  QRect m_textRect;
  bool m_express = false;
  bool m_received = false;
  std::string m_lastTitle;
  std::string m_link;
  QWidget* m_anchor = nullptr;
  QFont m_titleFont;
  QFont m_textFont;
  std::string m_overrideText;
  bool m_alarm = false;
  foundation::CStockRecord m_stock;
  std::int32_t m_extra = 0;
  PromptRegistry* m_registry = nullptr;
  bool m_destroyed = false;
};

// The registries of the creators: the server answers, the page frame's express timer, the monitor
// signals and the information client.
PromptRegistry& ServerPromptRegistry();
PromptRegistry& ExpressPromptRegistry();
PromptRegistry& SignalPromptRegistry();
PromptRegistry& InfoClientPromptRegistry();

// The alarm notice of the communication library: its lines into the alarm pop-up; the number of
// lines (nothing shows for 0).
int ShowAlarmNotice(std::span<const std::byte> notice);

// Installs the prompt into the page frame: the 0x0906 answers, the pop-up information window, the
// monitor signals' pop-up and the main window's alarm notices.
void InstallAutoInfoPrompt();
// Takes the hooks back and closes every open prompt (at shutdown).
void RemoveAutoInfoPrompt();

}  // namespace html
