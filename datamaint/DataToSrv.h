#pragma once
// The forwarding window of the server download dialog: a list of target servers, each with a
// connection of its own, to which every answer the download dialog receives is pushed (0x0406,
// with the target's send password); the targets' progress, notices and process tables show in
// the list, in a notice window and in a file of the settings folder. Its second mode, the site
// test, connects to every site of a site file, reads each server's load from its login answer and
// makes a lightly loaded one the current site of its kind in that file.
//
// The administration switch is off in this terminal, so no window opens the push mode; the site
// test runs hidden before the first connection after the start when the main kind lists several
// sites (InstallLoginSiteTest). User-interface thread only.

#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/ListCtrl.h"
#include "controls/OrvEdit.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "datamaint/PushRecords.h"
#include "foundation/AnswerInflateQueue.h"
#include "foundation/CommManager.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace datamaint {

inline constexpr int kPushTemplate = 30861;
inline constexpr int kSiteTestTemplate = 30876;
inline constexpr int kTargetNoticeTemplate = 30877;

namespace push_ids {
inline constexpr int kList = 10381;
inline constexpr int kEdit = 1011;
inline constexpr int kSpare1 = 10064;
inline constexpr int kSpare2 = 10065;
inline constexpr int kConnectAll = 10377;
inline constexpr int kAdd = 10378;
inline constexpr int kRemoveSelected = 10379;
inline constexpr int kRemoveAll = 10380;
inline constexpr int kStopAll = 10382;
inline constexpr int kPassword = 10383;
inline constexpr int kReconnectSelected = 10384;
inline constexpr int kStopSelected = 10385;
inline constexpr int kLoadFile = 10386;
inline constexpr int kSave = 10387;
}  // namespace push_ids

// The event of a connection's transfer progress (received and total lengths).
inline constexpr std::int32_t kTransferProgressEvent = 64;

// Target states.
inline constexpr std::int32_t kTargetIdle = 0;
inline constexpr std::int32_t kTargetFailed = 2;
inline constexpr std::int32_t kTargetConnected = 4;

// Site-test states besides a row index that waits for a better site.
inline constexpr int kSiteTestRunning = -3;
inline constexpr int kSiteTestChosen = -2;
inline constexpr int kSiteTestFinished = -1;

// The option values of a target's connection: a push target only while the terminal's own
// connection of the kind is up or absent; a site-test target at once.
inline constexpr std::int32_t kPushConnectOption = 0x13000;
inline constexpr std::int32_t kSiteTestConnectOption = 0x10800;
// How long the site test waits for the servers' answers: the seconds of "单服务器测试时间" that the
// system settings keep in the settings profile, 10 seconds without them (or beyond an hour).
inline constexpr const char* kSiteTestWaitSection = "通讯测试时间";
inline constexpr const char* kSiteTestWaitKey = "自动连接测试最长等待时间";
inline constexpr int kDefaultSiteTestWaitMs = 10000;
int SiteTestWaitMs();
// The seconds of "单服务器测试时间" for the site test of the first connection after the start: the
// settings profile's value, else the option's; 0 (no test) when it is 0.
int LoginSiteTestSeconds();

// One target server.
class PushTarget {
 public:
  PushTarget();
  // Closes every connection of the target.
  ~PushTarget();
  PushTarget(const PushTarget&) = delete;
  PushTarget& operator=(const PushTarget&) = delete;

  // The wait after a success, from a status block (the target's own when none is given).
  int GetLoadScore(const ServerStatus* status = nullptr) const;
  std::string GetStatusText() const;

  std::int32_t password = 0;  // the send password; 0 until set
  foundation::CCommManager connections;
  ServerSiteRecord site;
  std::int32_t state = kTargetIdle;
  std::int32_t option = 0;  // copied into the site's option word before every connect
  ServerStatus status{};
  std::int32_t statusFlag = 0;  // kLoginStatusFlag when the login answer carried the block
  CommParams params;            // the site file's record of a target from a site file
};

// The site test's two login texts, read from the profile (section "站点测试", keys "登录名" and
// "登录口令" of "FennoStar.ini"); empty when not set.
struct SiteTestLogin {
  std::string name;
  std::string password;
};
SiteTestLogin ReadSiteTestLogin();

// The notice window of a target's server text ("提示："), centred over the forwarding window;
// it deletes itself when closed.
class CTargetNotice : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CTargetNotice(QWidget* over, const std::string& text);
  const std::string& Text() const { return m_text; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;

 private:
  std::string m_text;
};

class CDataToSrv : public controls::COrvBaseDialog, public foundation::CCommSink {
  Q_OBJECT
 public:
  // Creates the window at once: shown in push mode; hidden and centred on the screen's work area
  // in site-test mode. `creatorSlot` is cleared when the window is destroyed.
  CDataToSrv(QWidget* parent, CDataToSrv** creatorSlot, int templateId);
  ~CDataToSrv() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The site the download dialog takes its data from (kept by the creator).
  void SetSourceSite(const ServerSiteRecord* site) { m_sourceSite = site; }
  // The page frame whose connection settings 添加 opens.
  void SetFrame(childframe::CZQChildFrame* frame);
  // The creator goes first: its pointer is no longer cleared.
  void DetachCreator() { m_creatorSlot = nullptr; }
  bool IsSiteTest() const { return m_templateId == kSiteTestTemplate; }

  // Pushes one complete answer of the source to every target; the sum of the send results (0 when
  // no target took it).
  int PushAnswer(const CommEvent* event, const std::uint16_t* operation);
  int PushAnswerToTarget(const CommEvent* event, const std::uint16_t* operation, int row);
  int CountConnectedTargets() const;
  bool IsTargetConnected(int row) const;

  // What a target's connection reports ("ORV Comm Data" with wParam 0).
  platform::LResult OnCommData(platform::WParam wParam, const CommEvent* event);
  platform::LResult OnQuoteEvent(platform::WParam wParam, const CommEvent* event) override;
  platform::LResult OnInfoEvent(platform::WParam wParam, const CommEvent* event) override;
  // One unpacked answer of a target; a null event takes no channel address.
  void OnTargetAnswer(std::span<const std::byte> answer, int row, const CommEvent* event);
  void ShowRepairStatus(const std::string& text, int row, int column);

  // The commands.
  void AddTarget();
  int AddTargetFromSite(const ServerSiteRecord& site, const CommParams* params);
  void LoadTargetsFromChosenFile();
  int LoadTargetsFromFile(const std::string& path, const std::string& loginName, const std::string& loginText);
  void ConnectAllTargets();
  void StopAllTargets();
  void StopSelectedTarget();
  void ReconnectSelectedTarget();
  void RemoveSelectedTarget();
  void RemoveAllTargets();
  void ChangeTargetPassword();

  // The site test.
  int StartSiteTest(int timeoutMs);
  void FinishSiteTest();
  // Called once when the site test has finished (after the targets stopped); the handler must not
  // destroy the window before it returns.
  void SetFinishedHandler(std::function<void()> handler) { m_onFinished = std::move(handler); }
  int TimeoutMs() const { return m_timeoutMs; }
  int SetTestTimer(int timer, bool force, int ms);
  void KillTestTimer(int timer);
  static bool IsSiteTestRunning();
  int TestState() const { return m_testState; }
  int TargetsDone() const { return m_targetsDone; }
  const ServerSiteRecord& BestSite() const { return m_bestSite; }
  bool IsTestTimerRunning(int timer) const;

  // Uncalled in this terminal: a request to every connected target with its password at 8; a
  // waiting loop over the site test; an answer handled for every row.
  int SendToTargets(std::span<const std::byte> packet, int kind);
  bool WaitSiteTest();
  int AnswerToAllTargets(std::span<const std::byte> answer);

  int FindTargetByHandle(std::int32_t handle) const;
  foundation::CCommChannel* FindChannelByHandle(std::int32_t handle) const;
  int TargetCount() const { return static_cast<int>(m_targets.size()); }
  PushTarget* Target(int row) const;
  controls::CListCtrl& List() { return m_list; }
  // The connection kind every target channel is looked up by.
  static int ToolKind();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  bool OnCommand(std::uint32_t id) override;
  void OnTimer(platform::TimerId id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void DoDataExchange(controls::CDataExchange& exchange) override;

 private:
  void FreeTargets();
  std::unique_ptr<PushTarget> NewTarget();
  void AppendRow(std::unique_ptr<PushTarget> target, const std::string& passwordText);
  bool HasTarget(const ServerSiteRecord& site) const;
  void SetCell(int row, int column, const std::string& text);
  int SelectedRow() const;
  void StopTarget(int row);
  void ConnectTarget(PushTarget& target);
  void OnConnected(const CommEvent* event, int row);
  void FinishSiteTestAfterEvent();
  void WriteProcessTable(std::span<const std::byte> answer, int row, const CommEvent* event);
  void ShowTargetNotice(const std::string& text);
  bool AskPassword(const std::string& caption, std::string& text);
  platform::LResult RunIdleWork();

  controls::CListCtrl m_list;
  controls::COrvEdit m_edit;
  std::vector<std::unique_ptr<PushTarget>> m_targets;
  // The targets' answers on their way: a large compressed one is inflated on a worker.
  std::unique_ptr<foundation::AnswerInflateQueue> m_answers;
  const ServerSiteRecord* m_sourceSite = nullptr;
  ServerSiteRecord m_bestSite;
  CDataToSrv** m_creatorSlot = nullptr;
  QPointer<childframe::CZQChildFrame> m_frame;
  std::string m_siteFile;
  std::string m_loginName;
  std::string m_loginText;
  platform::WindowHandle m_notifyWindow = 0;  // never set in this terminal
  std::function<void()> m_onFinished;
  std::int64_t m_startTick = 0;
  std::int64_t m_successTick = 0;
  int m_waitMs = 0;
  int m_timeoutMs = 0;
  int m_testState = kSiteTestFinished;
  int m_testTimer[2] = {-1, -1};
  int m_targetsDone = 0;
  int m_idleCount = 0;
  int m_templateId = kPushTemplate;
  bool m_ownsRunningTest = false;
  platform::MessageId m_commMessage = 0;
};

}  // namespace datamaint
