#pragma once
// A page view that holds other views as tabs: one view shows at a time, a tab strip lets the user
// switch between them (shown once two or more tabs are there), captions that repeat are numbered,
// and an instrument switch reaches every tab (the current one through the stock-to-stock mapping
// while code linkage is on). The tabs, their classes and their own data are saved with the page.

#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grids/controls/CoolTabHosts.h"
#include "views/CZQBaseView.h"

namespace grids {
class COrvCoolTab;
}

namespace pages {

// Flags of the manager (view flags).
inline constexpr std::uint32_t kTabsOnTop = 0x08;
inline constexpr std::uint32_t kTabStripShown = 0x10;
inline constexpr std::uint32_t kCodeLinkage = 0x8000;
// Commands of the strip's menu.
inline constexpr std::uint32_t kCommandTabsOnTop = 40520;
inline constexpr std::uint32_t kCommandCloseTab = 40508;
// The settings file of the stock-to-stock mapping.
inline constexpr const char* kStockMapFile = "StockToStock.ini";

// The mapping of "StockToStock.ini" (section "code": "1101.600000=2101.000001" pairs map both
// instruments to each other). Read on the first look-up while the map is empty.
class StockToStockMap {
 public:
  // The mapped code of an instrument; false when there is none.
  bool Map(const foundation::StockCode& code, foundation::StockCode& out);
  // Reads the file (a missing file leaves the map empty); pairs naming an unknown instrument are
  // skipped when `known` is given and answers false.
  void Load(const std::string& path, const std::function<bool(const foundation::StockCode&)>& known);
  bool Empty() const { return m_map.empty(); }

 private:
  std::map<foundation::StockCode, foundation::StockCode> m_map;
};

// The strip's archive part of the tabs names each page view tab's own data (CCoolTabPageArchiver).
class CZQTabManagerView : public views::CZQBaseView, public grids::CCoolTabPageArchiver {
  Q_OBJECT
 public:
  explicit CZQTabManagerView(QWidget* parent = nullptr);
  ~CZQTabManagerView() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Makes a view of the class as a new tab and makes it current; null (no tab) when the class is
  // not a view or cannot be made.
  views::CZQBaseView* AddTab(const std::string& viewClass, const std::string& caption, std::int32_t command);
  // Takes an existing view as a new current tab.
  void AddTabView(std::unique_ptr<views::CZQBaseView> view, const std::string& caption, std::int32_t command);
  // Closes the current tab; false when there is none.
  virtual bool CloseCurrentTab();
  // Hands every tab view to the other manager (the current one stays current there); this one
  // is left empty.
  void MoveTabsTo(CZQTabManagerView& other);
  void ActivateTab(int index);
  int TabCount() const { return static_cast<int>(m_tabs.size()); }
  int CurrentIndex() const { return m_current; }
  views::CZQBaseView* CurrentView() const;
  views::CZQBaseView* TabView(int index) const;
  std::string TabCaption(int index) const;
  std::int32_t TabCommand(int index) const;
  grids::COrvCoolTab* TabStrip() const { return m_strip; }
  QWidget* GetSecondBar() const override;

  // The stock-to-stock mapping of the current view's instrument while code linkage is on; the
  // code unchanged otherwise; false (no code for the current view) when linkage finds no mapping.
  bool MapStockToStock(const foundation::StockCode& code, foundation::StockCode& out);

  // --- Titles of layout units (pages/CViewCutPageUnitFile.cpp) ---
  // Shows the title on the tab of the view (a view of this manager or one inside it); false when
  // no tab holds the view.
  bool SetTabCaptionOf(const QWidget* view, const std::string& caption);

  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  bool Serialize(platform::Archive& archive) override;
  int OnKeyDownDefault(int key, int repeat, std::uint32_t flags) override;

  // --- The strip's archive part: a tab's class, caption, command and the view's own data ---
  bool IsTabPage(std::uintptr_t data) const override;
  bool StoreTabPage(platform::Archive& archive, std::uintptr_t data) override;
  bool LoadTabPage(platform::Archive& archive) override;

 protected:
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnSize(int width, int height) override;
  // Places the strip and the current view; a derived manager adds bars of its own.
  virtual void LayoutTabs();
  // The height kept free at the top for the design-mode caption (0 outside design mode).
  int CaptionStripHeight() const;
  // What a derived manager saves after its tabs (a split unit's panes). `LoadLayoutPart` runs
  // on every load, with `present` false when the page file has no such part.
  virtual bool WritesLayoutPart() const { return false; }
  virtual bool StoreLayoutPart(platform::Archive& archive) { return true; }
  virtual bool LoadLayoutPart(platform::Archive& archive, bool present) { return !present; }
  // The strip's context menu.
  virtual void OnTabStripMenu(QPoint global);
  // A tab chosen on the strip: a double click closes the current tab (while another one
  // stays), any other code shows the tab. Then the frame learns of the new view, and a page view
  // with an instrument asks for that instrument's data again (only asks for an index, else also
  // switches its linked units).
  virtual void OnTabSelected(int index, int code);

 private:
  struct Tab {
    QPointer<views::CZQBaseView> view;
    std::string caption;
    std::int32_t command = 0;
  };
  void RetitleForNew(std::string& caption);
  void RebuildStrip();
  // One tab's record: its class, caption and command, then the view made by class name with its
  // own data; null when any of it is refused.
  static std::unique_ptr<views::CZQBaseView> ReadTabView(platform::Archive& archive, std::string& caption,
                                                         std::int32_t& command);
  // Reads the tabs into a list of their own; the page's tabs change only when all of them read.
  bool LoadTabs(platform::Archive& archive);

  std::vector<Tab> m_tabs;
  int m_current = -1;
  grids::COrvCoolTab* m_strip = nullptr;
  StockToStockMap m_stockMap;
};

}  // namespace pages
