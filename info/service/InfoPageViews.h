#pragma once
// The information-tree page (信息树浏览, 28496) and the information search page (数据搜索页面,
// 26041). The tree page's whole area is the information browser panel; the browser comes with its
// own part of the program and installs the panel factory then. Until it does, the page shows a
// panel that says the browser is not available yet, and OpenInfoTreePage opens the page but loads
// nothing.

#include <QtCore/QPointer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "pages/CViewCutPage.h"

namespace info {

inline constexpr std::int32_t kInfoTreePageCommand = 28496;
inline constexpr std::int32_t kSearchPageCommand = 26041;
inline constexpr int kInfoBrowsePanelTemplate = 30872;

// The arguments the information browser's LoadContent takes (address through the style byte).
struct InfoBrowseContent {
  std::string address;
  std::int32_t values[4] = {0, 0, 0, 0};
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
  // True while the panel is the stand-in that says the browser is not there yet.
  bool IsPanelStandIn() const { return m_standIn; }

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
