#pragma once
// The hypertext bars at the top of the main window: the HTML tool bar (the page
// "Face/1/10/htmlToolbar.htm", shown only when that page is there) and the top title bar (the page
// that "TopTitleButton.cfg" names in section "WebButton" key "Url", made only when it names one;
// the main window can be dragged by it). Each holds one HTML information dialog whose page's links
// are the bar's buttons. User-interface thread only.

#include <string>

#include <QToolBar>

class CMainFrame;

namespace html {

class CHtmlInfoDlg;

inline constexpr const char* kToolBarPage = "htmlToolbar.htm";
inline constexpr const char* kUserInfoPage = "PopUserInfo.htm";

// The path of the tool bar's page.
std::string HtmlToolBarPagePath();
// The page of the top title bar ("" when none is set).
std::string TopTitlePage();

class CHtmlToolBar : public QToolBar {
  Q_OBJECT
 public:
  // A bar with the page of a face folder (kind 10: the tool bar; kind 0 with drag mode 1: the top
  // title bar).
  CHtmlToolBar(QWidget* parent, const std::string& page, int pageKind, int templateId, int dragMode);
  ~CHtmlToolBar() override;

  // The tool bar and the top title bar of the main window, or null.
  static CHtmlToolBar* ToolBar();
  static CHtmlToolBar* TopTitle();

  CHtmlInfoDlg* Dialog() const { return m_dialog; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CHtmlInfoDlg* m_dialog = nullptr;
  QWidget* m_holder = nullptr;
};

// Puts the bars whose pages are there at the top of the main window; false when neither is.
bool InstallHtmlBars(CMainFrame& frame);

}  // namespace html
