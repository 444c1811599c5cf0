#pragma once
// CViewInfoIndex: the page view of an instrument's information mines ("历史信息地雷"): the dated
// after-market titles of the instrument, newest first, in a list from which the user opens a title
// in the page's information view, adds titles to the information favourites or deletes rows of a
// favourites or search file shown in the same list. Made by class name (插入内容 → 资讯索引).
// User-interface thread only.

#include <QtCore/QPointer>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/InfoFiles.h"
#include "info/service/NewsTreeCtrl.h"
#include "pages/CViewCutPage.h"
#include "platform/LiveTokens.h"

class QMenu;

namespace controls {
class COrvListCtrlBase;
}  // namespace controls

namespace info {

class CViewInfo;

namespace info_index {
inline constexpr int kListId = 30776;
inline constexpr int kPageKind = 105;
inline constexpr int kMenuId = 466;
inline constexpr std::uint32_t kCommandAddFavourite = 30796;
inline constexpr std::uint32_t kCommandDeleteSelected = 30797;
inline constexpr std::uint32_t kCommandSearch = 28509;
inline constexpr std::uint32_t kCommandSelectAll = 30798;
inline constexpr int kCaptionHeight = 20;
inline constexpr char kKeyFormat[] = "%s盘后资讯路径";
inline constexpr char kCaption[] = "历史信息地雷";
inline constexpr char kListColumn[] = "标题列表";
inline constexpr platform::WParam kEmptyListOperation = 6;  // "Info Module Operate Message"
}  // namespace info_index

// The path entry of a favourite: the four fields joined with ";", each empty one a single blank.
std::string JoinInfoPathEntry(const std::string& keyFormat, const std::string& provider, const std::string& key,
                              const std::string& file);

class CViewInfoIndex : public pages::CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewInfoIndex(QWidget* parent = nullptr);
  ~CViewInfoIndex() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void OnInitialUpdate() override;
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value, bool forceIntraday) override;
  void SetStock(const foundation::CStockRecord* stock) override;
  // The caption strip is the rectangle's top 20 pixels, the list the rest.
  void SetViewRect(const QRect& rect) override;
  childframe::RequestBuffer BuildRequest(std::int8_t tag, int mode, childframe::StockItemList& items) override;
  void RequestData() override;
  int OnCommData(const CommEvent* event) override { return OnIndexAnswer(event); }
  int OnPageCommData(platform::WParam, const CommEvent* event) override { return OnIndexAnswer(event); }
  // The title answer of this view: -2 without a complete answer, -1 when taken or not this view's,
  // 0 for other types.
  int OnIndexAnswer(const CommEvent* event);
  // The rows: title records (256 bytes) of the dated groups, newest first, or whole favourite
  // records (520 bytes) of the file `listFile` (a favourites or search file). A history switch of
  // "Y", "y", "N" or "n" is kept; any other leaves it.
  void SetTitleRows(const std::vector<foundation::InfoRecordGroup>& groups, char history = 0);
  void SetFavouriteRows(std::span<const std::byte> records, const std::string& listFile, char history = 0);
  // A row's text: "yyyy年mm月dd日hh:mm:ss   title", the date or time left out when 0 and the
  // title alone when both are.
  static std::string RowText(std::uint32_t date, std::uint32_t time, const std::string& title);
  void OpenSelectedTitle();
  // The commands of the list's menu; 1 when done.
  int AddSelectedToFavourites();
  int DeleteSelectedRows();
  void SelectAllRows();
  // The page's information view (operation 30786 with the value), or null.
  CViewInfo* GetInfoView(int value) const;

  controls::COrvListCtrlBase* List() const { return m_list; }
  int RowCount() const;
  std::string RowTextAt(int row) const;
  bool IsFavouriteRow(int row) const;
  void SelectRow(int row, bool selected);
  // The list's report 0x040A: 24 makes this view the frame's current one, 515 with a row's record
  // shows the information browser on the information mines; -1.
  platform::LResult OnOpenTitle(platform::WParam code, const std::byte* record);
  // The window items the page frame adds to the list's menu: those of the unit that shows the view.
  void AppendFrameItems(QMenu& menu);
  std::string CaptionText() const;
  std::uint32_t Token() const { return m_token.Token(); }
  char HistorySwitch() const { return m_history; }
  void SetHistorySwitch(char value) { m_history = value; }
  // The flags the content request of the selected row leaves with.
  std::uint32_t ContentRequestFlags() const;
  // The rows' records, for the probe and tests.
  const std::vector<std::vector<std::byte>>& RowRecords() const { return m_rows; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  bool OnCommand(std::uint32_t id) override;
  void OnSize(int width, int height) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
 public:
  // Page file: the caption, the page kind and the page's code record.
  bool Serialize(platform::Archive& archive) override;

 private:
  void CreateList();
  void LayoutIndexList(const QRect& rect);
  void AddRow(std::vector<std::byte> record, const std::string& text, bool favourite);
  void ClearRows();
  // The rows' item data: each row's record.
  void RefreshRowData();
  bool IsRowSelected(int row) const;
  void KeepHistorySwitch(char history);

  platform::ScopedLiveToken<CViewInfoIndex> m_token{this};
  QPointer<controls::COrvListCtrlBase> m_list;
  std::vector<std::vector<std::byte>> m_rows;
  std::unique_ptr<foundation::CStockRecord> m_stock;
  std::string m_keyFormat = info_index::kKeyFormat;
  std::string m_provider;
  std::string m_key;
  std::string m_file = "infopath.ini";
  std::string m_listFile;  // the favourites or search file behind favourite rows
  char m_history = '-';
  std::unique_ptr<GroupPtrArray> m_mines;
  std::vector<foundation::InfoRecordGroup> m_groups;  // the same mines as the browser reads them
  std::string m_caption = info_index::kCaption;
  std::int32_t m_pageKind = info_index::kPageKind;
  QRect m_titleRect;
  std::int8_t m_tag = 0;
};

void RegisterInfoIndexView();

}  // namespace info
