#pragma once
// CViewInfo: the page view that shows information about the current instrument (个股资料 under
// F10, commentary, the provider's columns and reports, user-defined items) and web pages (浏览器).
// It owns up to three panes and shows one content pane at a time: a tab strip of the
// instrument's information titles, the plain-text pane (CInfoTextCtrl) and the browser pane,
// made on first use. It asks for titles and texts with information file requests keyed by its own
// live token and its last tag, and takes only the answers that carry both. A title list pane
// (made on first use) shows dated title lists handed in by the information browser.

#include <QtCore/QPointer>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/InfoFiles.h"
#include "info/service/InfoViewTexts.h"
#include "pages/CViewCutPage.h"
#include "platform/LiveTokens.h"

class QListWidget;
class QListWidgetItem;

namespace grids {
class COrvCoolTab;
struct CoolTabNotify;
struct CCoolTabItem;
}  // namespace grids

namespace info {

class CInfoTextCtrl;
class CInfoBrowserPane;

// Ids of the panes and of the strip's built-in items.
namespace info_view {
inline constexpr int kTabStripId = 100;
inline constexpr int kTextPaneId = 256;
inline constexpr int kBrowserPaneId = 1001;
inline constexpr std::uint32_t kTabStripStyle = 0x88000;
inline constexpr std::int32_t kTitleMenuItem = 0x1000;  // "^"
inline constexpr std::int32_t kProviderItem = 0x4000;   // "配置^"
inline constexpr std::uint32_t kProviderSettingsCommand = 1024;
inline constexpr int kOpenAddressCommand = 4107;
inline constexpr std::uint32_t kOpenTitleMessage = 0x040A;
inline constexpr std::uintptr_t kOpenTitleCode = 515;
inline constexpr std::uint16_t kTitleRequest = 0x0502;
inline constexpr std::uint16_t kTextRequest = 0x0503;
inline constexpr std::uint16_t kFileRequest = 0x0504;
}  // namespace info_view

// The record handed to SetTitleList (the information browser fills it).
struct InfoTitleList {
  std::string keyFormat;
  const foundation::InfoRecord* select = nullptr;
  const foundation::CStockRecord* stock = nullptr;
  std::vector<foundation::InfoRecordGroup>* groups = nullptr;
  std::vector<foundation::InfoRecord>* titles = nullptr;
  std::string caption;
  std::string provider;
  std::string key;
  std::string file;
  std::span<const std::byte> favourites;  // whole 520-byte records
};

class CViewInfo : public pages::CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewInfo(QWidget* parent = nullptr);
  ~CViewInfo() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // --- The view and its panes (CViewInfo.cpp) ---
  void OnInitialUpdate() override;
  // Opens the address in the browser pane (made on first use); 0 when no pane can be made.
  int OrvOpenIE2(const std::string& address, int bars);
  void AssignCodeRecord(const settings::CodeRecord& record) override;
  void RefreshPageTabs();
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  int OnCommData(const CommEvent* event) override { return OnPageCommData(0, event); }
  // The page's answers: the information file answers of this view (its token and last tag).
  int OnPageCommData(platform::WParam wParam, const CommEvent* event) override;
  void SetBrowserBars(int bars);
  void SetTabMode(int mode);
  int GetTabMode() const { return m_tabMode; }
  void SetListMode(bool on);
  std::string GetPageTitle() const override;
  void ApplyColors();
  int OnPageCommand(int command, std::span<const std::byte> data);
  // Kind 2: the view as a picture ("导出文件失败!" when it cannot be written, -1).
  int ExportPage(const std::string& file, int kind);
  void PrintPreview();
  void OnEndPrintPreview();
  void RecalcLayout(const QRect& rect, int value) override;
  bool Serialize(platform::Archive& archive) override;
  // The view's own part of a page file, after the page's: one word (low byte browser mode, high
  // byte tab mode), then the browser pane's part while browser mode is on.
  bool SerializePage(platform::Archive& archive);
  // Folds (collapse 1) or unfolds (0) the tab strip's list box; the pane the list-box mode of the
  // strip asks for. 1 when done.
  int LayoutTabList(int collapse) { return ExpandTitleTabs(collapse); }

  // --- Choosing and requesting (CViewInfoRequests.cpp) ---
  using pages::CViewCutPage::SetStock;
  int SetStock(const settings::CodeRecord* record, std::uint32_t range, const int* kind);
  void RequestData() override;
  childframe::RequestBuffer BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) override;
  // A complete title answer of the page kind; 1 when titles were taken.
  int OnTitleAnswer(int kind, std::span<const std::byte> answer);
  void FillTitleTabs();
  void OnTitleTabSelected();
  int OnTabNotify(std::intptr_t wParam, const grids::CoolTabNotify* notify);
  int OnTabChanging(int oldItem, int newItem);
  int ShowTitleMenu();
  // The provider menu of "配置^": 1 when a provider or the settings changed the page.
  int ShowProviderMenu();
  void ResetTitles(bool keepTabs);
  const foundation::InfoRecord* GetCurrentTitle() const;

  // --- Content and title lists (CViewInfoContent.cpp) ---
  void ShowInfoContent(const std::string& text, int mode, const std::string* title);
  void GetInfoContent(std::string& text, int& mode) const;
  int ExpandTitleTabs(int collapse);
  void SetTitleList(const InfoTitleList& list);
  int OnOpenTitle(std::uintptr_t wParam, const void* record);

  // State, for the page's owner, the probe and tests.
  int BrowserMode() const { return m_browserMode; }
  int BrowserBars() const { return m_browserBars; }
  bool ListMode() const { return m_listMode != 0; }
  const std::string& KeyFormat() const { return m_keyFormat; }
  const std::string& Caption() const { return m_caption; }
  const std::string& StartAddress() const { return m_startAddress; }
  const std::vector<foundation::InfoRecord>& Titles() const { return m_titles; }
  grids::COrvCoolTab* TabStrip() const;
  CInfoTextCtrl* TextPane() const;
  CInfoBrowserPane* BrowserPane() const;
  QListWidget* TitleList() const;
  std::uint32_t Token() const { return m_token.Token(); }
  std::int8_t LastTag() const { return m_tag; }
  // Where the last HTML content was written (empty before any).
  const std::string& ContentFile() const { return m_contentFile; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  bool OnCommand(std::uint32_t id) override;
  void OnSize(int width, int height) override;
  void OnViewKeyDown(int key, int repeat, std::uint32_t flags) override;
  void OnViewChar(char32_t character) override;
  void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CreatePanes();
  // Ends the chart split of the page (its chart pane beside the side pane), when there is one.
  void TakeBackFromChart();
  CInfoBrowserPane* GetBrowserPane();
  void ApplyTabAppearance();
  bool IsBrowserPage() const;
  // Sends the packet through the active page frame; true when it left.
  bool SendInfoRequest(const std::vector<std::byte>& packet);
  // The text of a user item, by sub-kind.
  std::string UserItemValue(int subKind) const;
  bool TakeInfoAnswer(std::span<const std::byte> answer);
  void OnContextMenu(QPoint global);
  void WriteContentPage(const std::string& text, const std::string* title);
  void FillTitleListRows(const InfoTitleList& list);
  void SwitchFocusPane();

  platform::ScopedLiveToken<CViewInfo> m_token{this};
  QPointer<grids::COrvCoolTab> m_tabs;
  QPointer<CInfoTextCtrl> m_text;
  std::string m_caption;
  std::uint8_t m_printing = 0;
  QPointer<CInfoBrowserPane> m_browser;
  int m_browserMode = 0;
  int m_rememberedTab = -1;
  std::vector<foundation::InfoRecord> m_titles;
  std::string m_keyFormat;
  int m_browserBars = 1;
  int m_tabMode = 0;
  std::string m_startAddress;
  std::uint8_t m_listMode = 0;
  QPointer<QListWidget> m_titleList;
  QPointer<QWidget> m_focusPane;
  int m_selectedRow = -1;
  // Rows of the title list: the record copies (256 bytes, or 520 for a favourite row).
  std::vector<std::vector<std::byte>> m_listRecords;
  const foundation::CStockRecord* m_stock = nullptr;
  std::string m_listProvider;
  std::string m_listKey;
  std::string m_listFile;
  std::int8_t m_tag = 0;
  std::string m_contentFile;
  // The title whose text was asked for last (its BIG5 flag chooses the page's charset).
  foundation::InfoRecord m_requestedTitle{};
  bool m_hasRequestedTitle = false;
};

// Makes the information page views known by class name: CViewInfo, CInfoTreeDisp and CViewSearch.
void RegisterInfoPageViews();

}  // namespace info
