#pragma once
// CDlgDownloadAttachFile: a small modeless dialog that fetches one thing for the user and shows
// the progress. Template 10289 "文件下载": an attachment of an information item, asked of the
// information server over a connection of the dialog's own (answer 1287), opened when it has
// arrived. Template 30873 "下载...": the titles of an information column (answer 1282), or a file
// linked from an HTML page ("<url>&ZQINFOZQURL&<id>&<type>", "HTML_MSG_CLICKURL"), fetched over
// HTTP on a thread of its own into a temporary file that is opened when it is complete.
//
// The fetch thread talks to the dialog only by sending the progress ("ORV Comm Data", 144) and by
// posting IDCANCEL when it has finished on its own. The dialog stops it through a manual-reset
// event and never waits for it longer than 1 ms: closing and the next download are retried by
// posting the message again until the thread has ended, so the window never goes under a running
// thread. User-interface thread, but for the fetch thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/AnswerInflateQueue.h"
#include "foundation/CommManager.h"

struct CommEvent;
class QProgressBar;

namespace platform {
class Event;
class Thread;
}  // namespace platform

namespace info {

inline constexpr int kAttachmentTemplate = 10289;
inline constexpr int kTitleDownloadTemplate = 30873;

namespace attach {
inline constexpr int kOpen = 10431;
inline constexpr int kAutoOpen = 10432;
inline constexpr int kFileName = 10433;
inline constexpr int kDetection = 10434;
inline constexpr int kProgress = 10247;
inline constexpr int kIcon = 10444;
inline constexpr int kLabel = 10447;
}  // namespace attach

inline constexpr std::uint16_t kAttachmentAnswerType = 1287;
inline constexpr std::uint16_t kColumnTitlesAnswerType = 1282;
inline constexpr int kAttachTimeoutMs = 30000;

// The suffixes of a linked file by the type field of its link.
inline constexpr std::string_view kAttachmentExtensions[] = {".TXT", ".HTM", ".PDF", ".DOC", ".XLS"};

// A linked file's link read: the address before the marker (without the "&" in front of it), the
// id and the type. false when the marker is missing, the id is empty or the type is not 0 to 4.
struct ReportLink {
  std::string url;
  std::string id;
  int type = -1;
};
bool ParseReportLink(std::string_view text, ReportLink& link);

// Opens a file that a download wrote, or the folder that keeps it, with the desktop's default
// program (tests install their own).
using DownloadedFileOpener = std::function<bool(const std::string& path)>;
DownloadedFileOpener InstallDownloadedFileOpener(DownloadedFileOpener opener);
bool OpenDownloadedFile(const std::string& path);
// Downloaded data named `fileName` (by the server or the link): a document of an openable kind
// (DownloadKinds.h) is written to a new temporary file "attach…" with the name's suffix and opened;
// anything else is kept in the download folder under its plain name, not opened, and the user is
// told so and shown the folder. The path written, "" on failure.
std::string OpenDataAsTempFile(std::span<const std::byte> data, std::string_view fileName,
                               std::string_view contentType = {});
// The same for a file a download has written already: opened where it is, or moved into the
// download folder. The path it ends at, "" on failure.
std::string OpenOrKeepDownloadedFile(const std::string& path, std::string_view fileName, std::string_view contentType);

// The largest linked file fetched.
inline constexpr std::int64_t kMaxLinkedFileBytes = std::int64_t{64} << 20;
// A new unique empty file "attach…" with the suffix in the temporary folder, its path; "" on
// failure.
std::string MakeAttachTempName(std::string_view suffix);

// Where a title answer's first title goes (the information tree page). The information tree page
// installs it (InfoTreePanel.cpp); without it the dialog says that showing titles is not available.
using ColumnTitlesAnswerHandler = std::function<bool(std::span<const std::byte> answer, const std::string& entry)>;
void InstallColumnTitlesAnswerHandler(ColumnTitlesAnswerHandler handler);

// The web page behind the red ".pdf" note of a missing reader ("ReaderDownloadUrl" of section
// "DownloadAttach" in the application profile).
std::string ReaderDownloadAddress();

class CDlgDownloadAttachFile : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CDlgDownloadAttachFile(QWidget* parent, CDlgDownloadAttachFile** ownerSlot, int templateId);
  ~CDlgDownloadAttachFile() override;

  // Filled by the creator before the window is made.
  void SetCaption(std::string text) { m_caption = std::move(text); }
  void SetLabel(std::string text) { m_label = std::move(text); }
  void SetFileName(std::string name) { m_fileName = std::move(name); }
  void SetNoConnection(bool on) { m_noConnection = on; }
  void SetPreparedRequest(std::vector<std::byte> request) { m_request = std::move(request); }
  void SetRequester(std::int32_t requester) { m_requester = requester; }
  // Makes the window modeless, centred and shown.
  bool CreateAndShow();

  platform::LResult OnCommData(platform::WParam wParam, platform::LParam lParam);
  platform::LResult OnClickUrl(platform::WParam wParam, platform::LParam lParam);
  platform::LResult OnDownloadFile(platform::WParam wParam, platform::LParam lParam);
  void OnOpen();
  void OnOK() override;
  void OnCancel() override;

  // What tests and the probe look at.
  int Template() const { return m_templateId; }
  bool ViewerFound() const { return m_viewer; }
  bool AutoStart() const { return m_autoStart; }
  bool HasKeptAttachment() const { return !m_kept.empty(); }
  bool IsFetching() const;
  const std::string& LocalFilePath() const { return m_localPath; }
  std::string ProgressText() const;
  int ProgressValue() const;
  int ProgressMaximum() const;
  bool TimeoutRunning() const { return m_timerId != -1; }
  const std::string& FileName() const { return m_fileName; }
  bool NoConnection() const { return m_noConnection; }
  std::string LabelText() const;
  std::string DetectionText() const;
  bool DetectionIsLink() const;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnTimer(platform::TimerId id) override;
  void PostNcDestroy() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  struct FetchState;
  platform::LResult OnConnectionEvent(const CommEvent& event);
  void OnCompleteAnswer(const CommEvent& event);
  void OnUnpackedAnswer(std::span<const std::byte> answer);
  void CloseAfterAnswer();
  void OnFetchProgress(std::int32_t total, std::int32_t received);
  void StartTimeout(bool force);
  void StopTimeout();
  void SetStatus(const std::string& text);
  void EnableButton(int id, bool on);
  QProgressBar* Progress() const;
  void CloseConnections();

  int m_templateId;
  CDlgDownloadAttachFile** m_ownerSlot;
  std::string m_caption;
  std::string m_label;
  int m_timerId = -1;
  bool m_noConnection = false;
  foundation::CCommManager m_manager;
  // The complete answers on their way, inflated on a worker when they are large.
  std::unique_ptr<foundation::AnswerInflateQueue> m_answers;
  int m_kind = 0;
  std::string m_fileName;
  std::vector<std::byte> m_request;
  std::int32_t m_requester = 0;
  bool m_viewer = false;
  bool m_autoStart = true;
  std::vector<std::byte> m_kept;
  std::unique_ptr<platform::Thread> m_thread;
  std::shared_ptr<FetchState> m_fetch;
  std::shared_ptr<platform::Event> m_stop;
  std::string m_localPath;
  // The linked file's name: its id and its type's suffix.
  std::string m_linkFileName;
  platform::MessageId m_commMessage = 0;
  platform::MessageId m_clickMessage = 0;
  platform::MessageId m_downloadMessage = 0;
};

// The program-wide "progress started" mark of the dialogs.
std::atomic<bool>& AttachProgressStarted();

// Opens the linked-file dialog for a clicked report link, or hands the link to the one already
// open. 1 when the link was taken.
int OpenReportLink(QWidget* parent, const std::string& url);
// The linked-file dialog open now, or null.
CDlgDownloadAttachFile* OpenLinkDialog();

// A link "…&ZQINFOZQURL&<id>&<type>" clicked in a browser view outside the browser page: closes
// the previous such dialog, opens a new "下载..." (label "文件名", the id as file name, no
// connection) and hands it the link. 0 when the address has no "&".
int OpenViewLinkDownload(const std::string& url);
CDlgDownloadAttachFile* ViewLinkDialog();
// The titles of an information-tree entry (section, key of "InfoTree.ini"): closes the previous
// title download, opens "下载资讯标题" (label "栏目名称", the key as name) with the request of its
// titles, sent as soon as its own connection stands. 0 when no request could be made.
int OpenColumnTitlesDownload(const std::string& section, const std::string& key);
CDlgDownloadAttachFile* TitleDownloadDialog();

}  // namespace info
