#pragma once
// 系统 → 数据下载: the dialog "数据下载/维护(通讯只要配置主服务器即可)". It connects to the main
// server of the connection settings on a connection of its own, lists the server's markets under
// "所有品种", and downloads the bars of the ticked markets and added instruments into the local
// store. Each dialog is independent ("新建下载" opens another); the open count and the close flag
// are shared. User-interface thread only.

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QDateTimeEdit>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "datamaint/DataDownloadRecords.h"
#include "datamaint/DownloadWorker.h"
#include "datamaint/PushRecords.h"
#include "dialogs/settings/UpdatePanHouData.h"
#include "marketdata/DayRecord.h"
#include "foundation/CommManager.h"
#include "platform/LiveTokens.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace html {
class CDlgPrompt;
}  // namespace html

namespace datamaint {

class CDataToSrv;

inline constexpr int kDataDownloadTemplate = 309;
inline constexpr std::uint32_t kCommandDataDownload = 30025;
inline constexpr const char* kDataDownloadCaption = "数据下载/维护(通讯只要配置主服务器即可)";

namespace download_ids {
inline constexpr int kTree = 1589;
inline constexpr int kOperation = 1007;
inline constexpr int kStartPicker = 10132;
inline constexpr int kEndPicker = 10133;
inline constexpr int kMessage = 1011;
inline constexpr int kStatus = 1020;
inline constexpr int kProgress = 1010;
inline constexpr int kStartStop = 1006;
inline constexpr int kDataPath = 10070;
inline constexpr int kSupplementAll = 1019;
inline constexpr int kCommSettings = 10064;
inline constexpr int kNewDownload = 10067;
inline constexpr int kToggleMain = 10068;
inline constexpr int kAddInstrument = 10066;
inline constexpr int kReconnect = 10065;
inline constexpr int kCloseMainWhenDone = 10134;
inline constexpr int kCloseWhenDone = 10131;
inline constexpr int kPassword = 10363;
inline constexpr int kPasswordLabel = 10364;
}  // namespace download_ids

// One entry of the operation combo.
struct DownloadOperation {
  int code = 0;
  const char* text = "";
  std::uint16_t operation = 0;
  std::uint32_t dataKind = 0;      // 0: unchanged
  std::uint16_t multiplier = 0;
  bool setsMultiplier = false;
};
// The operation of a combo code; null for a code outside the table.
const DownloadOperation* FindDownloadOperation(int code);
// The codes the combo lists: 102, 103 and 110 while the administration switch is off; with it
// on every operation, the groups parted by separators (0).
std::vector<int> ListedOperationCodes();

// The range of a start: YYYYMMDD for day codes, minute stamps (end + 2400) for the others, the
// whole range with "全部补充"; false when a stamp cannot be formed.
bool OperationRange(int code, bool supplementAll, const QDate& start, const QDate& end, std::uint32_t& from,
                    std::uint32_t& to);

// The dialog's caption for the site it downloads from: "从 <address>:<port> 下载", or the
// template's own caption while no quote site is set (no address or no port).
std::string DownloadCaption(const std::string& address, int port);

class CDataDownload : public controls::COrvBaseDialog, public foundation::CCommSink, public dialogs::CServerBarOwner {
 public:
  explicit CDataDownload(QWidget* parent = nullptr);
  ~CDataDownload() override;

  bool CreateModeless() override;
  // The page frame whose connection settings 通讯设置 opens.
  void SetFrame(childframe::CZQChildFrame* frame);
  static int OpenCount();
  static bool CloseMainWhenDone();
  // The folders of 数据路径, shared by every download dialog: where a current-day download's
  // files are copied when complete, and the folder the bars go to instead of the store (empty:
  // the store itself).
  static std::string TodayDirectory();
  static std::string AfterCloseDirectory();
  // Where a current-day download's files arrive ("修改数据/时时数据路径/").
  const std::string& DownloadDirectory() const { return m_downloadDirectory; }

  // What a connection reports ("ORV Comm Data" with wParam 0).
  platform::LResult OnQuoteEvent(platform::WParam wParam, const CommEvent* event) override;
  // One whole answer as the connection delivered it: handed to the dialog's worker, which stores
  // bars answers and hands every other answer back (HandleReport) in the order of arrival.
  void HandleAnswer(std::span<const std::byte> answer);
  // The notice window of the server's last notice, null while none is shown.
  html::CDlgPrompt* NoticeWindow() const { return m_notice; }
  std::uint32_t Token() const { return m_token.Token(); }
  int ExpectedAnswers() const { return m_expected; }

  // Forwarding (with the administration switch on): the window that pushes every complete answer
  // of the source to its target servers, made anew with the dialog's site; null while off.
  CDataToSrv* OpenForwardWindow();
  CDataToSrv* ForwardWindow() const { return m_forward; }

  // The bar editor of a modification operation (121-129 chosen in the combo), null while none is open.
  dialogs::CUpdatePanHouData* BarEditor() const { return m_barEditor; }
  QWidget* OwnerWindow() override { return this; }
  // Sends the changed bars of an instrument to the server after the user confirmed it: 1 when sent.
  int UploadBars(int code, const foundation::StockCode& stock, std::span<const marketdata::DayRecord> bars) override;

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  void PostNcDestroy() override;

 private:
  friend class DataDownloadTestAccess;
  void OnStartStop();
  // 数据路径 (10070): the folders and options; true when confirmed.
  bool OnSetDataPath();
  // Asks before a current-day download and ends the server's programs when answered Yes.
  void CloseServerPrograms();
  // The current-day file sets of the chosen markets, copied on the worker when the download ends.
  void CopyTodayFilesLater();
  void ApplyStoreOptions();
  void Stop(const std::string& message);
  void EnableControls(bool enable);
  void OnSupplementAll();
  void OnOperationChanged();
  void CloseBarEditor();
  void OnReconnect();
  void OnCommSettings();
  void OnAddInstrument();
  void AddInstrument(const foundation::StockCode& code);
  void OnToggleMainWindow();
  void Connect();
  void SetMessage(const std::string& text);
  void SetStatus(const std::string& text);
  void SetProgress(int value);
  // The progress of the answers as they are stored: shown a moment later, the latest only, so
  // that a fast download does not spend its time drawing each answer.
  void ShowLater(std::optional<int> progress, std::optional<std::string> message, std::optional<std::string> status);
  void ShowNow();
  // What the worker did with an answer, on this thread.
  void HandleReport(DownloadReport report);
  // An answer other than bars, unpacked; `current` when it belongs to the running operation.
  void HandleUnpacked(std::span<const std::byte> answer, bool current);
  void Finish(const std::string& done = "顺利完成");
  int SelectedCode() const;
  bool IsRunning() const;
  QTreeWidget* Tree() const;
  void ShowNotice(const std::string& text);

  QPointer<childframe::CZQChildFrame> m_frame;
  QDateTimeEdit m_startPicker;
  QDateTimeEdit m_endPicker;
  foundation::CCommManager m_manager;
  platform::ScopedLiveToken<CDataDownload> m_token{this};
  std::vector<foundation::StockCode> m_records;  // markets and instruments under the root
  QTreeWidgetItem* m_root = nullptr;
  DataMaintainBody m_body;
  std::vector<foundation::MarketType> m_chosenMarkets;
  std::string m_downloadDirectory;
  int m_noTodayFill = 1;
  int m_ticks = 0;
  int m_otherLayout = 0;
  int m_largeHistory = 0;
  std::vector<std::string> m_serverPrograms;
  std::string m_siteAddress;
  int m_sitePort = 0;
  ServerSiteRecord m_site;             // the source, as the forwarding window compares it
  CDataToSrv* m_forward = nullptr;     // cleared by the forwarding window when it goes
  dialogs::CUpdatePanHouData* m_barEditor = nullptr;  // cleared by the editor when it goes
  int m_received = 0;
  int m_expected = 0;
  bool m_listAsked = false;
  std::uint64_t m_run = 1;  // answers of an operation that was stopped are dropped
  std::vector<std::string> m_failed;  // instruments whose bars were not stored
  bool m_flushFailed = false;
  html::CDlgPrompt* m_notice = nullptr;  // cleared by the window when it goes
  QTimer m_showTimer;
  std::optional<int> m_laterProgress;
  std::optional<std::string> m_laterMessage;
  std::optional<std::string> m_laterStatus;
  platform::MessageId m_commMessage = 0;
  platform::MessageId m_compileData = 0;
  platform::MessageId m_compileDragData = 0;
  // Last, so that it ends before anything it reports to.
  std::unique_ptr<CDownloadWorker> m_worker;
};

// Opens another download dialog (the frame's command 30025).
bool OpenDataDownloadDialog(childframe::CZQChildFrame* frame, std::uint32_t command);
// Installs 30025 on the page frames' commands.
void InstallDataDownloadCommand();

}  // namespace datamaint
