#pragma once
// The bars of the Level-2 quote page: two bars docked on the right, each hosting a narrow
// right-hand page with a Level-2 panel (the full panel 18 in CLvl2Right, the simple panel 19 with
// its "逐" and "龙" tabs in CLvl2Simple), and an empty bar docked at the bottom (CLvl2Bottom).
// The right-hand bars remember their size per market class in section "右小图宽度" of the
// application profile (key: the class in decimal; value: width and height as letter pairs), read
// when a bar is made and written after every resize by the user and when the bar goes.
// User-interface thread only.

#include <QtCore/QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "pages/rightpanels/CDlgToolBarBase.h"

namespace childframe {
class CZQChildFrame;
}
namespace views {
class CZQBaseView;
}

namespace pages {
class CViewRight;
}

namespace pages::rightpanels {

class CTabRight;

inline constexpr int kRightInfoBarId = 4096;
inline constexpr int kLevel2RightBarId = 4104;
inline constexpr int kLevel2SimpleBarId = 4105;
inline constexpr int kLevel2BottomBarId = 4112;
inline constexpr std::uint32_t kLevel2RightStyle = 0x4108;
inline constexpr std::uint32_t kLevel2BottomStyle = 0x8208;
inline constexpr int kLevel2FullPanel = 18;
inline constexpr int kLevel2SimplePanel = 19;
inline constexpr const char* kPanelSizeSection = "右小图宽度";

// The file the bar sizes are kept in: the application profile.
std::string PanelSizeFile();

// A bar size as stored: width and height, two 32-bit little-endian integers.
struct PanelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The sizes per market class that a right-hand Level-2 bar keeps (each bar has its own copy).
class CLvl2SizedBar : public CDlgToolBarBase {
  Q_OBJECT
 public:
  explicit CLvl2SizedBar(int panelKind);
  ~CLvl2SizedBar() override;

  CViewRight* HostedView() const { return m_view.data(); }
  int PanelKind() const { return m_panelKind; }

  // Fills the map from the settings file: every key that is a non-zero number, in file order.
  void LoadPanelSizes();
  // Writes every entry into the settings file.
  void SavePanelSizes();
  // Stores the size under the market class of the type (0: of the instrument shown); 1 when stored,
  // 0 without a market.
  int SetSizeForMarket(std::uint16_t marketType, QSize size);
  // The size stored for the class (0: of the instrument shown); the current size, stored, when the
  // class has none; the current size without a market.
  QSize GetSizeForMarket(std::uint16_t marketType);
  void FreePanelSizes();
  const std::map<std::uint16_t, std::unique_ptr<PanelSize>>& PanelSizes() const { return m_sizes; }

  // The instrument the hosted page shows changed: the bar takes the size stored for its class
  // (when the class differs from the last one) and the frame lays its bars out again. 1 when the
  // size changed.
  int TakeSizeOfMarket(std::uint16_t marketType);
  // The hosted page shows an instrument (its panel manager is made with the first one).
  virtual void OnHostedInstrument() {}

  // Kind 0: the square of `size` in the bottom-right corner; kind 2: the content rectangle (less
  // the pixel on the edge facing the page); kind 1: the base's edge and cursor.
  std::optional<Qt::CursorShape> CalcSizingEdge(QRect& rect, int size, int kind) override;
  void SaveSettings() override { SavePanelSizes(); }

 protected:
  int OnCreate() override;
  bool OnEraseBkgnd(QPainter& painter) override;
  void LayoutContent() override;
  void DestroyContent() override;
  // The content rectangle less what the bar shows below the hosted page.
  virtual QRect ViewRect(const QRect& content) { return content; }
  // Run after the hosted page has its panel manager.
  virtual void AfterCreate() {}

  std::uint16_t MarketOfShown() const;

  std::uint16_t m_lastMarketClass = 0;

 private:
  int m_panelKind;
  QPointer<CViewRight> m_view;
  std::map<std::uint16_t, std::unique_ptr<PanelSize>> m_sizes;
};

class CLvl2Right : public CLvl2SizedBar {
  Q_OBJECT
 public:
  CLvl2Right();
  ~CLvl2Right() override;
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};

class CLvl2Simple : public CLvl2SizedBar {
  Q_OBJECT
 public:
  CLvl2Simple();
  ~CLvl2Simple() override;
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // The base's, then display-option flag 0x80 cleared while the bar is shown, set otherwise.
  void ShowBar(int how) override;
  int OnMarketChanged(std::uint16_t marketType) override;
  int OnPageNotify(int code, int panelKind, const foundation::CStockRecord* stock) override;
  CTabRight* RightTab() const { return m_tabs.data(); }
  // Once the hosted page has its panel manager, it shows the picture of the chosen tab (逐 at
  // first).
  void OnHostedInstrument() override;

 protected:
  bool OnEraseBkgnd(QPainter& painter) override;
  QRect ViewRect(const QRect& content) override;
  void AfterCreate() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  QPointer<CTabRight> m_tabs;
  bool m_pictureChosen = false;
};

// An empty bar at the bottom of the page, painted in the background colour; it keeps no sizes
// and writes nothing.
class CLvl2Bottom : public CDlgToolBarBase {
  Q_OBJECT
 public:
  CLvl2Bottom();
  ~CLvl2Bottom() override;
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  std::optional<Qt::CursorShape> CalcSizingEdge(QRect& rect, int size, int kind) override;

 protected:
  // The background colour over the whole bar and the separator line along the edge facing the
  // page, as the simple bar has when it floats.
  bool OnEraseBkgnd(QPainter& painter) override;

 private:
  std::map<std::uint16_t, std::unique_ptr<PanelSize>> m_sizes;  // never filled
};

// The bar of the id for the frame: the one its map holds while its window lives, else a new one
// (4104, 4105, 4112 for a Level-2 page; none for other ids). Null when none can be made.
CDlgToolBarBase* CreateControlBar(childframe::CZQChildFrame& frame, int id);
// The bars a page frame gets for its page: 4104, 4105 and 4112 for a Level-2 page, whose hosted
// pages go to the page; nothing for other pages (they keep their side pane).
void CreatePageBars(childframe::CZQChildFrame& frame, views::CZQBaseView& page);
// The frame's bar of the id, when it is one of these bars.
CDlgToolBarBase* FindFrameBar(const childframe::CZQChildFrame& frame, int id);
// Installs CreatePageBars as the page frames' bar factory.
void InstallLevel2Bars();

}  // namespace pages::rightpanels
