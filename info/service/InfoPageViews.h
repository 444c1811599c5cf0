#pragma once
// The information-tree page (信息树浏览, 28496) and the information search page (数据搜索页面,
// 26041). The tree page's whole area is the information browser panel; the browser comes with its
// own part of the program and installs the panel factory at start-up; without it (tests of this
// library alone) the page shows a panel that says the browser is not there, and OpenInfoTreePage
// opens the page but loads nothing.

#include <QtCore/QPointer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/InfoFiles.h"
#include "foundation/StockCode.h"

#include "pages/CViewCutPage.h"

namespace info {

inline constexpr std::int32_t kInfoTreePageCommand = 28496;
inline constexpr std::int32_t kSearchPageCommand = 26041;
inline constexpr int kInfoBrowsePanelTemplate = 30872;

// The arguments the information browser's LoadContent takes (address through the style byte):
// the path key format, the item to select (values[0], an index into the titles or the records;
// -1 selects the first row), the instrument, the server's titles, the caption, the path fields
// (provider, key, settings file) and the kept records.
struct InfoBrowseContent {
  std::string address;
  std::int32_t values[4] = {-1, 0, 0, 0};
  foundation::StockCode stock;
  std::vector<foundation::InfoRecord> titles;
  std::string title;
  std::string path;
  std::string text1;
  std::string text2;
  std::span<const std::byte> records;
  std::int32_t recordCount = 0;
  std::uint8_t style = 0;
};

// The browser panel: made by the information browser's part of the program (template 30872, the
// view as owner); LoadContent shows content in it.
struct InfoBrowsePanelHooks {
  std::function<QWidget*(QWidget* owner)> create;
  std::function<void(QWidget* panel, const InfoBrowseContent& content)> loadContent;
};
void InstallInfoBrowsePanel(InfoBrowsePanelHooks hooks);

class CInfoTreeDisp : public pages::CViewCutPage {
  Q_OBJECT
 public:
  explicit CInfoTreeDisp(QWidget* parent = nullptr);
  ~CInfoTreeDisp() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void OnInitialUpdate() override;
  // The panel, made first when missing, laid over the whole view.
  QWidget* GetBrowsePanel();
  void ResizePanel();
  // True while the panel is the stand-in that says "「信息树浏览」暂不可用" (no browse panel installed).
  bool IsPanelStandIn() const { return m_standIn; }
  // The panel as it is now (null before the first GetBrowsePanel).
  QWidget* Panel() const { return m_panel.data(); }

 protected:
  void OnSize(int width, int height) override;

 private:
  QPointer<QWidget> m_panel;
  bool m_standIn = false;
};

// Shows content in the information-tree page: opens (or activates) the page, hands the content to
// its panel and returns the panel; null when the page or its view is missing. The window and mode
// arguments of the browser's entry have no effect here.
QWidget* OpenInfoTreePage(const InfoBrowseContent& content);

// Reads a title answer (1282) of a featured column into the content the page is given: its titles
// (for a stock only those whose text holds the stock's code) with the first to be selected, its
// path fields and the stock. false when it is no such answer or no title remains.
bool ReadColumnTitles(std::span<const std::byte> answer, InfoBrowseContent& content);

class CViewSearch : public pages::CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewSearch(QWidget* parent = nullptr);
  ~CViewSearch() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void OnInitialUpdate() override;

 protected:
  void OnPaint(QPainter& painter, const QRect& dirty) override;
};

}  // namespace info
