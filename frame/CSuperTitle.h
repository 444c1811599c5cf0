#pragma once
// The title bar over a page: one line with the page's title and the items the page's tables write
// into it (10058, 10221, 10223, 10225). It is made from one of the program's own title-bar
// templates (30844 the detail page's, 30846 the analysis-report page's) and lives as long as the
// page that is its parent.

#include <QtWidgets/QWidget>

#include <array>
#include <string>

class QLabel;

namespace frame {

// The title-bar templates and the items the table windows write.
inline constexpr int kTitleBarDetail = 30844;
inline constexpr int kTitleBarAnalysis = 30846;
inline constexpr int kTitleItemName = 10058;
inline constexpr int kTitleItemFirst = 10221;
inline constexpr int kTitleItemSecond = 10223;
inline constexpr int kTitleItemThird = 10225;

class CSuperTitle : public QWidget {
  Q_OBJECT
 public:
  // The bar of the template over the parent page, shown when `show` is set. An unknown template
  // makes the bar of the detail page.
  CSuperTitle(QWidget* parent, int templateId, bool show);

  int TemplateId() const { return m_templateId; }
  void SetTitle(const std::string& text);
  std::string Title() const;
  // false (nothing changed) for an item the bar does not have.
  bool SetItemText(int itemId, const std::string& text);
  // The item's text; empty for an item the bar does not have.
  std::string ItemText(int itemId) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* Item(int itemId) const;
  // A bar too narrow for its texts shortens the range item (10221), whose whole text its tip
  // keeps, so that the items after it stay whole.
  void FitItems();

  int m_templateId = kTitleBarDetail;
  QLabel* m_title = nullptr;
  std::array<QLabel*, 4> m_items{};
  std::array<QString, 4> m_texts{};
};

}  // namespace frame
