#pragma once
// The hypertext tab of the left tree bar: an HTML information dialog on the page that "FilterMenu.cfg"
// names in section "选项" key "左边超文本页签-地址" (default "leftInfo.htm" of Face/1/), with the
// express downloads of its links on. The tab is made only when its page is a web address or a file
// that is there. User-interface thread only.

#include <string>

#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace html {

class CHtmlInfoDlg;

inline constexpr const char* kLeftTabPageKey = "左边超文本页签-地址";
inline constexpr const char* kLeftTabDefaultPage = "leftInfo.htm";
inline constexpr const char* kLeftTabLabel = "超文本";

// The tab's page as the setting names it.
std::string LeftHypertextPage();

class CLeftHypertextTab : public QWidget {
  Q_OBJECT
 public:
  CLeftHypertextTab(QWidget* parent, const std::string& page);
  ~CLeftHypertextTab() override;

  // The tab while it exists.
  static CLeftHypertextTab* Instance();
  CHtmlInfoDlg* Dialog() const { return m_dialog; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CHtmlInfoDlg* m_dialog = nullptr;
};

// The tab under the parent with its label, or null when its page is a local file that is missing.
QWidget* MakeLeftHypertextTab(QWidget* parent, QString* label);

}  // namespace html
