#pragma once
// CDlgZQInfoDataBrowse, "资讯浏览": the window in which the user reads information items. At the
// top the title list (one row per item: title, and for items of the information server author,
// source and, with grade checking, stars); below it a title row with the selected item's title and
// a small tool bar; at the bottom the content pane, an information view that shows the selected
// item's text or page. The pop-up variant (template 10034) exists once: Open reuses it, and the
// page frames pass it every answer while it lives. The embedded variant (template 30872) is a child
// of an information page and receives every "ORV Comm Data" itself.
//
// Selecting a row shows the item: a text item at once, a file or server item by a content request
// (0x0503) keyed by a token the dialog renews at each request, so that an answer to an earlier
// selection is never shown under a later one. Server items are marked read in the read-mark file
// of their service, stored below "html/" and reported to the information server when the user (not
// the dialog itself) chose them.

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/OrvListCtrlBase.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "info/browse/InfoBrowseRecords.h"
#include "platform/LiveTokens.h"

struct CommEvent;

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace info {

class CViewInfo;

namespace info_browser {
inline constexpr int kPopupTemplate = 10034;
inline constexpr int kEmbeddedTemplate = 30872;
inline constexpr int kList = 10158;
inline constexpr int kTitle = 10283;
inline constexpr int kContentPane = 256;
inline constexpr int kToolBarBitmap = 10125;
inline constexpr int kItemBitmap = 10291;
inline constexpr std::uint32_t kAddFavourite = 32881;
inline constexpr std::uint32_t kSaveAs = 32882;
inline constexpr std::uint32_t kOpenInBrowser = 32883;
inline constexpr std::uint32_t kClearData = 32884;
inline constexpr std::uint32_t kFind = 32885;
inline constexpr platform::MessageId kItemMessage = platform::kMsgUser + 10;        // 1034
inline constexpr platform::MessageId kDividerMessage = platform::kMsgUser + 1001;   // 2025
inline constexpr std::uint32_t kPageCommand = 28912;
inline constexpr int kToolBarWidth = 112;
inline constexpr std::uint16_t kContentRequest = 0x0503;
inline constexpr std::uint16_t kAttachmentRequest = 0x0507;
inline constexpr std::uint16_t kReadReportFunction = 20096;
inline constexpr char kCaption[] = "资讯浏览";
inline constexpr char kSection[] = "信息地雷";
inline constexpr char kFavouritesFile[] = "最近收藏.fav";
inline constexpr std::uint32_t kUpgradeGrade = 34485;
inline constexpr std::uint32_t kDeleteSelected = 1;
inline constexpr std::uint32_t kDeleteAll = 2;
// Modes of ShowInfo.
inline constexpr std::uint8_t kModeHttpList = 255;
inline constexpr std::uint8_t kModeTextAnswer = 254;
inline constexpr std::uint8_t kModeClear = 2;
}  // namespace info_browser

// One listed item, owned by the dialog: its kind and its record bytes (256, or 520 for a file
// record). The row's data is its address.
struct InfoBrowseItem {
  enum Kind { kText, kFile, kIndex };
  Kind kind = kIndex;
  std::vector<std::byte> bytes;
  std::span<const std::byte> Record() const { return bytes; }
};

class CDlgZQInfoDataBrowse : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CDlgZQInfoDataBrowse(QWidget* parent, CDlgZQInfoDataBrowse** ownerSlot, const void* preselected, int templateId,
                       bool listEnabled);
  ~CDlgZQInfoDataBrowse() override;

  // The one way into the browser (see the header comment). `preselect` is the caller's item to
  // select; `serverItems` and `dayGroups` are copied. Open kind 1 hands the list to the active page
  // when it is an information view (its view is returned), 4 opens without a title list. The
  // browser, or null when none could be made.
  static QWidget* Open(QWidget* parent, const std::string& pathKey, const void* preselect,
                       const foundation::CStockRecord* stockHolder, std::vector<InfoDayGroup>* dayGroups,
                       const std::vector<InfoIndexRecord>* serverItems, const std::string& title,
                       const std::string& listFile, const std::string& listKey, const std::string& sourceFile,
                       const InfoFileRecord* records, int recordCount, std::uint8_t mode, std::uint8_t openKind);

  void ShowInfo(const std::string& pathKey, const void* preselect, const foundation::CStockRecord* stockHolder,
                std::vector<InfoDayGroup>* dayGroups, const std::vector<InfoIndexRecord>* serverItems,
                const std::string& title, const std::string& listFile, const std::string& listKey,
                const std::string& sourceFile, const InfoFileRecord* records, int recordCount, std::uint8_t mode);
  void SortList(int column, bool descending, bool selectFirst);
  void OnColumnClick(int column);
  void ClearItems();
  platform::LResult OnItemMessage(platform::WParam wParam, platform::LParam lParam);
  int OnCommData(const CommEvent* event);
  // The divider moved by `distance` pixels (message 2025).
  void OnDividerMoved(int distance);
  void RecalcLayout();
  // The text answer of an HTTP list, on the dialog's own thread.
  void TakeHttpText(const std::string& url, const std::string& text);

  // The tool bar and menu commands 32881-32885: add the selected rows to "最近收藏.fav", save the
  // shown content, delete selected or all rows of a local list, open the information search.
  void OnToolCommand(std::uint32_t id);
  // Adds the item of one row to the favourites file; true when the file holds it afterwards.
  bool AddToFavourites(int row);
  void SaveItemAs(const InfoBrowseItem& item);
  // Asks for attachment `number` of the attachment item in a download dialog; 1 when it opened.
  int DownloadAttachment(int number);
  // "HTML_MSG_CLICKURL": the information link keywords of a shown page; 0 for a malformed
  // attachment or reservation link.
  platform::LResult OnClickUrl(platform::WParam wParam, platform::LParam lParam);
  void OnUpgradeGrade();
  // The content pane's text as a file would hold it, and whether it is a page (HTML).
  std::string ShownContent(bool& page) const;
  // The page view that hosts the embedded variant: it takes the focus from the panel and its
  // Cancel.
  void SetOwnerView(QWidget* view) { m_ownerView = view; }

  // State, for the probe and tests.
  controls::COrvListCtrlBase& TitleList() { return m_titleList; }
  CViewInfo* ContentView() const;
  QLabel& TitleText() { return m_titleText; }
  QToolBar* ToolBar() const { return m_toolBar.data(); }
  const std::vector<std::unique_ptr<InfoBrowseItem>>& Items() const { return m_items; }
  bool ListEnabled() const { return m_listEnabled; }
  bool StarColumn() const { return m_starColumn; }
  int ListMode() const { return m_listMode; }
  int TemplateId() const { return m_templateId; }
  std::uint32_t ContentToken() const { return m_contentToken; }
  int ReportsSent() const { return m_reportsSent; }
  const std::set<std::string>& ReadMarks() const { return m_readMarks; }
  const std::vector<InfoAttachmentEntry>& Attachments() const { return m_attachments; }
  const InfoIndexRecord* AttachmentItem() const { return m_attachmentItem; }
  int AttachmentIndex() const { return m_attachmentIndex; }
  const std::string& ListFile() const { return m_listFile; }
  // The file the last server page was stored in (empty before any).
  const std::string& PageFile() const { return m_pageFile; }
  // The text the content pane was last given (empty after a clear).
  const std::string& ShownText() const { return m_shownText; }
  int RowOfItem(const InfoBrowseItem* item) const;
  // Where a read report would go: replaced by tests and by the start-up (the information channel).
  using ReportSender = std::function<void(std::span<const std::byte> packet, std::uint32_t token)>;
  static void InstallReportSender(ReportSender sender);

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnSize(int width, int height) override;
  void OnCancel() override;
  void OnDestroy() override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;

 private:
  void DeleteSelectedRows();
  void DeleteAllRows();
  void TakeAttachmentAnswer(std::span<const std::byte> data);
  void ReadPlacement();
  void WritePlacement();
  void SetToolEnabled(std::uint32_t id, bool enabled);
  void PrepareColumns(bool threeColumns);
  void SelectRow(int row);
  InfoBrowseItem* ItemOfRow(int row) const;
  InfoBrowseItem* ItemOfData(platform::LParam data) const;
  void ShowContentText(const std::string& text);
  void ClearContent();
  void SendReadReport(const InfoBrowseItem& item);
  bool HandleKey(int key, bool typedEnter);
  int FocusedSelectedRow() const;

  CDlgZQInfoDataBrowse** m_ownerSlot = nullptr;
  QPointer<CViewInfo> m_contentView;
  controls::COrvListCtrlBase m_titleList;
  const void* m_preselected = nullptr;
  const InfoIndexRecord* m_attachmentItem = nullptr;
  InfoIndexRecord m_attachmentCopy{};
  std::vector<InfoAttachmentEntry> m_attachments;
  int m_attachmentIndex = 0;
  std::vector<std::uint8_t> m_sortDescending;
  std::map<const InfoBrowseItem*, int> m_itemRows;
  bool m_suppressReport = false;
  std::set<std::string> m_readMarks;
  int m_imageBitmapId = info_browser::kItemBitmap;
  std::string m_columnSuffix;
  QLabel m_titleText;
  QPointer<QWidget> m_ownerView;
  std::vector<std::unique_ptr<InfoBrowseItem>> m_items;
  const foundation::CStockRecord* m_stockRecord = nullptr;
  std::string m_pathKey;
  std::string m_listFile;
  std::string m_listKey;
  std::string m_sourceFile;
  QPointer<QToolBar> m_toolBar;
  int m_placeX = 135, m_placeY = 24, m_placeCX = 500, m_placeCY = 528;
  int m_topCX = 500, m_topCY = 100, m_bottomCX = 500, m_bottomCY = 398;
  bool m_firstLayout = false;
  int m_templateId = info_browser::kPopupTemplate;
  bool m_starColumn = false;
  bool m_listEnabled = true;
  int m_listMode = 1;

  // The token of the last content request: an answer must carry it.
  std::uint32_t m_contentToken = 0;
  int m_reportsSent = 0;
  std::string m_pageFile;
  std::string m_shownText;
  InfoStarTextMap m_starTexts;
  bool m_tracking = false;
  int m_trackStart = 0;
  int m_trackLast = 0;
  bool m_filling = false;
};

class CDlgDownloadAttachFile;

// The program-wide objects of the browser.
CDlgZQInfoDataBrowse*& InfoBrowserSlot();
// The attachment download dialog of the browser, null when none is open.
CDlgDownloadAttachFile*& InfoAttachDialog();
// The address of the running HTTP list fetch, empty when none runs (read by the worker too).
std::string InfoHttpUrl();
void SetInfoHttpUrl(const std::string& url);
std::vector<std::string>& InfoTextItems();
int& InfoPageCounter();
int& InfoBrowserSelectIndex();
// The worker routine of an HTTP list: fetches InfoHttpUrl and hands the text to the dialog on its
// own thread. 1.
int InfoHttpGetText(QPointer<CDlgZQInfoDataBrowse> dialog);

}  // namespace info
