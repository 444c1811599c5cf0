#pragma once
// CZiXunUserGrade, "用户等级申请向导": the information-grade application wizard. It shows the user's
// present grade, downloads the grades with their asset conditions and fees and the columns each
// grade opens, lets the user choose a method (daily assets or a membership fee), a grade and a
// payment period, shows the grade's agreement and sends the application. Page -1 waits for the
// downloads, page 0 shows the columns of every grade (● content, △ titles only, ※ nothing), page 1
// the method with its table, page 2 the confirmation and the application.
//
// Requests leave through the information-server request queue with the wizard's own token; its
// answers come as "ORV Comm Data" through the page frame's list of answer windows. Messages to
// itself (2024) carry their own copy of the text, queued in the wizard, never the address of one
// shared record. Modal; user-interface thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/ZiXunTables.h"
#include "info/service/ZiXunLists.h"
#include "platform/LiveTokens.h"

class QComboBox;
class QPlainTextEdit;

namespace controls {
class CListCtrl;
}  // namespace controls

namespace info {

inline constexpr int kGradeWizardTemplate = 10271;
inline constexpr platform::MessageId kGradeWizardMessage = 0x0400 + 1000;  // 2024

// Controls of the wizard.
namespace grade_wizard {
inline constexpr int kTitle = 10404;
inline constexpr int kUser = 10407;
inline constexpr int kName = 10413;
inline constexpr int kCurrent = 10408;
inline constexpr int kHighest = 10409;
inline constexpr int kMethodLabel = 10405;
inline constexpr int kMethod = 10402;
inline constexpr int kGradeLabel = 10406;
inline constexpr int kGrade = 10399;
inline constexpr int kPeriod = 10403;
inline constexpr int kColumnList = 10401;
inline constexpr int kCommissionList = 10400;
inline constexpr int kFeeList = 10396;
inline constexpr int kText = 10414;
inline constexpr int kAutoPrompt = 10412;
inline constexpr int kPrev = 10398;
inline constexpr int kNext = 10397;
inline constexpr int kUpdateInfo = 10410;
inline constexpr int kLogInAgain = 10411;
}  // namespace grade_wizard

// The application methods (item data of the method combo).
enum GradeMethod : std::int32_t { kMethodAssets = 1, kMethodFee = 2 };
// The payment periods (1 + the period combo's selection): 1 quarter, 2 half year, 3 year.
using PaymentPeriod = std::int32_t;

// Shows an agreement with its caption; true when the user accepted it. The settings dialogs
// install theirs at start-up; without one every agreement counts as declined.
using GradeAgreementHook = std::function<bool(QWidget* parent, const std::string& caption, const std::string& text)>;
GradeAgreementHook InstallGradeAgreement(GradeAgreementHook hook);

// The business-container handle that the wizard's construction obtains from "Horvo.dll" of the
// program folder; null while the library is missing.
void* GetBusinessContainerHandle();

class CZiXunUserGrade : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CZiXunUserGrade(QWidget* parent = nullptr);
  ~CZiXunUserGrade() override;

  // Runs the dialog modally; both openers pass 0 and 0.
  int RunModal(int sendHandle, int mode);

  // Takes the data of an answer (from the "2003" prefix or the frame header on): 1 when an answer
  // of the wizard's tables was handled.
  int HandleAnswer(std::span<const std::byte> data);
  // Shows a page: -1 loading, 0 columns, 1 method, 2 confirmation and application; 0 when the page
  // cannot be shown.
  int ShowStep();
  void OnNext();
  void OnPrev();
  void OnExit();
  void ShowMethodPage();
  void OnGradeChanged();
  void OnFeeListClick(int item, int subItem);
  void OnCommissionListClick(int item);
  void OnAutoPromptCheck();
  void OnUpdateInfo();
  void RequestGradeTable();
  void RequestAssetGrade(double value);
  // Queues a message (2024) to itself with a copy of the text: code 1 box then close, 3 box, 4
  // page 0 when both downloads are in, 5 the asset-grade request.
  void PostWizardMessage(const std::string& text, bool send, int code);
  // mode 0 replaces the control's text, 1 appends, 2 appends after CR LF when there is text.
  void SetItemText(int id, const std::string& text, int mode);

  std::uint32_t Token() const { return m_token.Token(); }
  int Step() const { return m_step; }
  const ZiXunListMap& GradeMap() const { return m_grades; }
  const ZiXunListMap& ColumnMap() const { return m_columns; }
  const ZiXunTextRows& ColumnTable() const { return m_columnTable; }
  const ZiXunTextRows& FeeTable() const { return m_feeTable; }
  const ZiXunTextRows& CommissionTable() const { return m_commissionTable; }
  const std::unordered_map<std::string, std::string>& ReadableColumns() const { return m_readable; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  // Enter runs the hidden default button: nothing happens, so no keystroke ends an application.
  void OnOK() override;
  // Esc asks, as 退出 does.
  void OnCancel() override;

 private:
  struct WizardMessageRecord {
    std::uint32_t id = 0;
    std::string text;
    std::string caption;
    std::uint32_t style = 64;
  };

  int OnWizardMessage(platform::WParam code, platform::LParam id);
  void HandleGrades();
  void HandleGradeColumns();
  void HandleAssetGrade(foundation::CZiXunRankByIndexTable& table);
  int ConfirmAndApply();
  void HidePageControls();
  void SendRequest(const foundation::CZiXunTable& table, const std::vector<std::string>& values);
  void ShowControl(int id, bool show);
  void EnableControl(int id, bool enable);
  QComboBox* Combo(int id) const;
  controls::CListCtrl* List(int id) const;
  std::string ColumnDescription() const;

  int m_step = -1;
  std::int32_t m_method = -1;
  std::int32_t m_gradePosition = -1;
  PaymentPeriod m_period = -1;
  int m_servicesReady = 0;
  int m_assetsReady = 0;
  std::string m_userNo;
  std::string m_departNo;
  std::string m_chosenGrade;
  std::string m_caption;
  int m_charWidth = 8;
  foundation::CZiXunRankTable m_rankTable;
  foundation::CZiXunRankServiceTable m_rankServiceTable;
  foundation::CZiXunApplyRankTable m_applyTable;
  ZiXunTextRows m_commissionTable;
  ZiXunTextRows m_feeTable;
  ZiXunTextRows m_columnTable;
  ZiXunListMap m_grades;
  ZiXunListMap m_columns;
  std::unordered_map<std::string, std::string> m_readable;
  std::deque<WizardMessageRecord> m_messages;
  std::uint32_t m_nextMessage = 0;
  platform::ScopedLiveToken<CZiXunUserGrade> m_token{this};
};

// Opens the wizard modally (the grade-dialog hook of the page frame).
void RunGradeWizard(int mode, int value);

}  // namespace info
