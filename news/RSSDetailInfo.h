#pragma once
// The article window "资讯内容浏览器" (30894): one top-level window at a time that shows an article
// of the news panel. The article goes into the page template "RSSItemData/ReadTitle.txt", the page
// is written whole to "RSSItemData/Disp.htm" and shown in an embedded browser page without an
// address bar. Esc and the close button only hide the window. The article's texts come from the
// network: they are HTML-escaped before they enter the page, so a feed cannot put markup or
// script into it.

#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "news/RSSFeedReader.h"

namespace html {
class CZQHtmlManView;
}

namespace news {

inline constexpr int kRSSDetailTemplate = 30894;
inline constexpr int kRSSDetailPageId = 102;
inline constexpr const char* kRSSTemplateFileName = "ReadTitle.txt";
inline constexpr const char* kRSSPageFileName = "Disp.htm";

class CRSSDetailInfo;
// Shows the article in the article window, made when there is none.
CRSSDetailInfo* ShowRSSDetail(const CRSSItem& article);
// The article window, or null.
CRSSDetailInfo* RSSDetailWindow();

class CRSSDetailInfo : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CRSSDetailInfo(QWidget* parent = nullptr);
  ~CRSSDetailInfo() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  void ShowItem(const CRSSItem& article);
  // The template with the article's texts in place of its six placeholders (empty without a template).
  static std::string BuildPage(const CRSSItem& article);
  // Writes "Disp.htm" whole; its path, or empty when it cannot be written.
  static std::string WritePage(const std::string& page);
  // "Sat, 12 Dec 2009 10:05:00 -0800" to "12 DEC 2009 10:05:00".
  static std::string FormatDisplayDate(const std::string& pubDate);
  // Forgets the template read so far (tests change the file).
  static void ForgetTemplate();

  html::CZQHtmlManView* Page() const { return m_page; }
  // The file or address last shown.
  const std::string& ShownAddress() const { return m_shownAddress; }

 protected:
  bool OnInitDialog() override;
  void OnSize(int width, int height) override;
  void OnOK() override {}
  void OnCancel() override;

 private:
  class EscapeWatcher;
  html::CZQHtmlManView* m_page = nullptr;
  // Esc anywhere in the window, the embedded page included, hides it.
  EscapeWatcher* m_escape = nullptr;
  std::string m_shownAddress;
};

}  // namespace news
