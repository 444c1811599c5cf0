#pragma once
// CZQHtmlDlg, the HTML page dialog of the information service: a tab strip whose tabs come from a
// program-wide table, each showing a page in an embedded HTML view. Its one tab "添加账户" shows the
// add-account form of the information server; the form's add-user command and the express command
// of the dialog's own pages become records that the active page frame sends on
// ("ORV_ZiXun_Data_Request"); the results of page commands ("ORV_DOWNLOADDATA_Other_MSG") are stored
// as files below "SelfTemp/". At most one dialog at a time. User-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

#include <QtCore/QPointer>
#include <QtCore/QRect>

#include "controls/OrvTabCtrl.h"
#include "controls/dialogs/OrvBaseDialog.h"

namespace html {

class CZQHtmlView;
class CZQHtmlDlg;

inline constexpr int kHtmlDlgTemplate = 10044;
inline constexpr int kHtmlDlgTabs = 10163;
inline constexpr int kAddAccountResource = 10045;
inline constexpr std::uint32_t kCommandHtmlDialog = 29811;
inline constexpr std::uint16_t kHtmlTabResource = 64;
inline constexpr std::uint16_t kHtmlTabBuiltIn = 256;

// One tab of the table: flags (64 + 256: the program's own page whose number is the value), caption
// and value.
struct HtmlTabEntry {
  std::uint16_t flags = 0;
  std::string caption;
  std::string value;
  // Shows the entry in the dialog's view.
  void Open(CZQHtmlDlg& dialog) const;
};
// The program-wide table: "添加账户", 320, "10045".
const std::vector<HtmlTabEntry>& HtmlTabTable();

// The program's own page of a number as a file below "SelfTemp/" (written from the program's
// resources); empty when there is no such page or it cannot be written.
std::string ProgramPageFile(int number);

class CZQHtmlDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CZQHtmlDlg(QWidget* parent);
  ~CZQHtmlDlg() override;

  void InsertTabs();
  CZQHtmlView* CreateBrowser();
  QRect GetBrowserRect() const;
  void OpenSelectedTab();
  void Navigate(const std::string& address);
  // Opens the program's page of the number.
  void LoadProgramPage(int number);

  // The page commands (the view's navigation hook): sent on only from the dialog's own pages.
  void OnAddUserCommand(const std::string& query);
  void OnExpressCommand(const std::string& text);
  // A page-command result record (u32 1024 at 16, the result's length as u32 at 24, its address at
  // 32); the files written.
  std::vector<std::string> OnCommandResult(const std::byte* message);

  CZQHtmlView* View() const { return m_view; }
  controls::COrvDrawTabCtrl& Tabs() { return m_tabs; }
  // The page the dialog opened last (its own pages' address).
  const std::string& OwnPage() const { return m_ownPage; }
  int RecordsSent() const { return m_recordsSent; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  void OnSize(int width, int height) override;
  void OnDestroy() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  bool ShowsOwnPage() const;
  void SendRecord(const std::vector<std::byte>& record);

  controls::COrvDrawTabCtrl m_tabs;
  QPointer<CZQHtmlView> m_view;
  std::string m_ownPage;
  int m_recordsSent = 0;
};

// The one dialog (null when none is open).
CZQHtmlDlg* HtmlDialog();
// Shows the dialog with the show command, creating it first when there is none.
CZQHtmlDlg* OpenHtmlDialog(int showCommand);
// Installs command 29811 and the page commands of the views the dialog owns.
void InstallHtmlPageDialog();

}  // namespace html
