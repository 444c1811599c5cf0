#pragma once
// CInfoSend, "资讯录入": the modeless dialog in which an operator of the information service writes
// an item (title with recent titles, column, star grade, text in the HTML editor, up to four
// attachments, a return note) and submits it for audit; below, the operator's own items of every
// column with their audit, return and void states, refreshed every 30 s, sortable by column; a
// double click loads an item with its notes and fetches its attachments one after another; an item
// not yet audited can be voided. Answers come as "ORV Comm Data" and are taken only when they carry
// the dialog's token (and, for the 0x05xx answers, the tag of the dialog's own latest request).
// User-interface thread only.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/OrvListCtrlBase.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "publish/InfoPublishRecords.h"
#include "platform/LiveTokens.h"

struct CommEvent;

namespace htmleditor {
class CHtmlEditor;
}  // namespace htmleditor

namespace info {

inline constexpr int kInfoSendTemplate = 10196;
inline constexpr char kInfoSendCaption[] = "资讯录入";
inline constexpr std::uint32_t kCommandInfoSend = 28694;

namespace info_send {
inline constexpr int kItemList = 10395;
inline constexpr int kRefresh = 10396;
inline constexpr int kAllColumns = 10417;
inline constexpr int kAutoRefresh = 10418;
inline constexpr int kShowUnaudited = 10419;
inline constexpr int kAutoLoad = 10420;
inline constexpr int kVoid = 10398;
inline constexpr int kTitle = 10405;
inline constexpr int kColumn = 10042;
inline constexpr int kStarLabel = 10410;
inline constexpr int kStar = 10045;
inline constexpr int kEditorPlace = 10415;
inline constexpr int kAddAttachment = 10392;
inline constexpr int kDeleteAttachment = 10391;
inline constexpr int kDeleteAll = 10394;
inline constexpr int kClearContent = 4;
inline constexpr int kAttachmentList = 10389;
inline constexpr int kReturnedCount = 10399;
inline constexpr int kReturnedText = 10037;
inline constexpr int kWho = 10044;
inline constexpr int kNote = 10040;
inline constexpr int kSpareEdit = 10038;
inline constexpr int kSubmit = 1;
inline constexpr int kAuditScreen = 5;
inline constexpr int kClose = 2;
inline constexpr int kImport = 7;
inline constexpr int kExport = 8;
inline constexpr int kHiddenEdit = 10039;
inline constexpr int kDepartment = 10043;
inline constexpr int kSpaceLabel = 10393;
inline constexpr int kToolBar = 0xE800;
// The menu commands of the dialog.
inline constexpr std::uint32_t kCommandExport = 33306;
inline constexpr std::uint32_t kCommandClear = 33307;
inline constexpr std::uint32_t kCommandSubmit = 33308;
inline constexpr std::uint32_t kCommandAudit = 33312;
inline constexpr std::uint32_t kCommandDelete = 33314;
inline constexpr std::uint32_t kCommandDeleteAll = 33315;
inline constexpr std::uint32_t kCommandToggleToolBar = 33318;
inline constexpr std::uint32_t kCommandClose = 33364;
inline constexpr std::uint32_t kToolCommandFirst = 33372;
inline constexpr std::uint32_t kToolCommandLast = 33402;
// The editor tool bar's commands the dialog gives: clear the text, export it.
inline constexpr int kToolClear = 4109;
inline constexpr int kToolExport = 33;
inline constexpr int kToolBarHeight = 28;
inline constexpr int kRefreshMs = 30000;
}  // namespace info_send

// The logged-in operator as the dialog sees it: the rights word (0xF0000000 operator rights,
// 0x10000000 or 0x40000000 publishing, 0x800000..0x8000000 the star), the operator and department.
struct InfoPublisher {
  std::uint32_t rights = 0;
  std::int32_t operatorNo = 0;
  std::int32_t departNo = 0;
};
InfoPublisher& GetInfoPublisher();

class CInfoSend : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CInfoSend(QWidget* parent, CInfoSend** holder);
  ~CInfoSend() override;

  std::uint32_t Token() const { return m_token.Token(); }

  // ---- Entry ----
  void Publish();
  void OnSubmit();
  void OnAuditScreen();
  void OnTitleKillFocus();
  // Asks for a file and adds it.
  void OnAddAttachment();
  // Adds the file's bytes under its name (the checks of OnAddAttachment); true when added.
  bool AddAttachment(const std::string& name, std::vector<std::byte> data);
  void OnDeleteAttachment();
  void ClearAttachments();
  void OnToggleToolBar();
  void OnAutoRefresh();
  // The editor tool bar's command: 4109 clears the text, 33 exports it.
  void EditorToolCommand(int command);

  // ---- Review ----
  int OnCommData(const CommEvent* event);
  int HandleAnswer(std::span<const std::byte> answer);
  void RequestIndexList();
  void OnIndexColumnClick(int column);
  // Loads the item of the row (a double click on the item list).
  void LoadItem(int row);
  bool RequestAttach(int row);
  void OnVoidInfo();

  // ---- What the dialog holds ----
  const std::vector<InfoListEntry>& Entries() const { return m_entries; }
  const std::vector<InfoAttachmentEntry>& Attachments() const { return m_attachments; }
  std::uint64_t AttachmentTotal() const { return m_attachmentTotal; }
  const std::vector<std::string>& RecentTitles() const { return m_titles; }
  const ZiXunListMap& Columns() const { return m_columns; }
  const ZiXunListMap& Departments() const { return m_departments; }
  htmleditor::CHtmlEditor* Editor() const { return m_editor.get(); }
  QWidget* ToolBar() const { return m_toolBar; }
  QRect ToolBarPlace() const { return m_toolBarRect; }
  QRect EditorPlace() const { return m_editorRect; }
  controls::COrvListCtrlBase& ItemList() { return m_itemList; }
  controls::COrvListCtrlBase& AttachmentList() { return m_attachmentList; }
  const ReturnNoteRecord& OwnNote() const { return m_ownNote; }
  const ReturnNoteRecord& OtherNote() const { return m_otherNote; }
  bool HasCurrentItem() const { return m_hasCurrent; }
  bool IsDownloading() const { return m_downloading; }
  bool IsRefreshTimerOn() const { return m_refresh.isActive(); }
  int PublishedCount() const { return m_published; }
  std::string LastMessage() const { return m_lastMessage; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void OnDestroy() override;

 private:
  void Say(const std::string& text, bool warning = false);
  void LoadRecentTitles();
  void SaveRecentTitles();
  void FillTitleBox();
  void OnActionAnswer(const InfoActionAnswer& answer);
  void OnIndexListAnswer(std::span<const std::byte> data);
  void SortAndFill(int column, bool descending);
  void ShowReturnedCount();
  void ColourRows();
  void OnContentAnswer(std::span<const std::byte> data);
  void OnAttachmentAnswer(std::span<const std::byte> data);
  void StartAttachmentDownload();
  void AfterAttachmentAnswer();
  void RefreshAttachmentRows();
  void OnListNotify(platform::WParam code, platform::LParam lParam);
  std::vector<std::string> AttachmentNames() const;
  std::string EditorHtml() const;
  void ShowEditorText(const std::string& utf8);
  bool CreateEditorAndToolBar();

  platform::ScopedLiveToken<CInfoSend> m_token{this};
  CInfoSend** m_holder = nullptr;
  controls::COrvListCtrlBase m_itemList;
  controls::COrvListCtrlBase m_attachmentList;
  std::vector<std::string> m_titles;
  std::uint32_t m_rights = 0;
  std::int32_t m_operatorNo = 0;
  std::int32_t m_departNo = 0;
  bool m_starOpen = false;
  ZiXunListMap m_stars;
  ZiXunListMap m_departments;
  ZiXunListMap m_columns;
  ZiXunListMap m_groups;
  std::unordered_map<std::uint32_t, std::uint32_t> m_parents;
  std::vector<InfoAttachmentEntry> m_attachments;
  std::uint64_t m_attachmentTotal = 0;
  ReturnNoteRecord m_ownNote;
  ReturnNoteRecord m_otherNote;
  std::vector<InfoListEntry> m_entries;
  std::array<bool, 5> m_sortFlags{};
  bool m_hasCurrent = false;
  InfoIndexRecord m_current{};
  bool m_downloading = false;
  int m_downloadIndex = 0;
  // The tags of the dialog's own latest list and item requests.
  std::int8_t m_listTag = 0;
  std::int8_t m_itemTag = 0;
  bool m_listAsked = false;
  bool m_itemAsked = false;
  QTimer m_refresh;
  std::unique_ptr<htmleditor::CHtmlEditor> m_editor;
  QPointer<QWidget> m_toolBar;
  QRect m_toolBarRect;
  QRect m_editorRect;
  int m_published = 0;
  std::string m_lastMessage;
};

// The one dialog (null when none is open).
CInfoSend* InfoSendDialog();
// Command 28694: opens the dialog, or shows the open one.
CInfoSend* OpenInfoSendDialog(QWidget* parent);
// Installs command 28694 and the asking for the department and column lists when the dialog opens.
void InstallInfoSendCommands();

}  // namespace info
