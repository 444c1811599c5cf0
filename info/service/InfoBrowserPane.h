#pragma once
// The browser pane of the information page: the embedded browser in which CViewInfo shows HTML
// information and web addresses. The pane lives on the browser engine, which sits above this
// library: the program installs the factory at start-up (tests install a fake). Without a factory
// no pane is made and the view says so.

#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Archive;
}

namespace info {

class CInfoBrowserPane : public QWidget {
 public:
  using QWidget::QWidget;
  ~CInfoBrowserPane() override = default;

  virtual void SetTitle(const std::string& title) = 0;
  // 1 shows the pane's navigation bars, 0 hides them.
  virtual void SetBarsVisible(int bars) = 0;
  // Opens the address; an empty address keeps the current page (or shows the start page when
  // there is none); the address shown now is not loaded again.
  virtual void Navigate(const std::string& address) = 0;
  // The address shown now; empty before the first navigation.
  virtual std::string GetAddress() const = 0;
  virtual void SetViewStyle(std::uint32_t style, int value) {}
  // The pane's own part of a page file (its address); true on success.
  virtual bool Serialize(platform::Archive& archive) { return true; }
};

using InfoBrowserPaneFactory = std::function<CInfoBrowserPane*(QWidget* parent)>;
// Installed by the start-up sequence; an empty factory makes no pane.
void InstallInfoBrowserPaneFactory(InfoBrowserPaneFactory factory);
// A new pane, child of parent; null without a factory.
CInfoBrowserPane* MakeInfoBrowserPane(QWidget* parent);

}  // namespace info
