#pragma once
// CDlgUniteAnalysis ("联动分析", 功能 → 联动分析...): one sortable list of the companies whose
// shares trade as A, B and H shares, from "UniteAnalyseStock.ini": the codes and names of the linked
// instruments, the share-capital ratios from the A share's finance record, and the prices of the
// one real-time request the window sends for all of them. The column layout is kept in
// "UniteAnalyseColName.def". One modeless window, made on first use and then only shown and hidden.

#include <QtCore/QPoint>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/StockCode.h"

struct CommEvent;

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace controls {
class CListCtrl;
}  // namespace controls

namespace dialogs {

inline constexpr int kUniteAnalysisTemplate = 7010;
inline constexpr int kUniteList = 10158;
inline constexpr std::uint32_t kCommandUniteAnalysis = 29809;
inline constexpr std::uint32_t kFirstUniteColumnCommand = 11223;
inline constexpr std::uint32_t kLastUniteColumnCommand = 11323;
inline constexpr std::uint32_t kDeleteUniteColumnCommand = 11271;
inline constexpr char kUnitePairFileName[] = "UniteAnalyseStock.ini";
inline constexpr char kUniteColumnFileName[] = "UniteAnalyseColName.def";
// A finance value that truncates to this counts as missing.
inline constexpr std::int32_t kMissingFinanceValue = -2147483647 - 1;

// One line of the pair file; a member is null when that form is not configured.
struct UniteStockPair {
  const foundation::CStockRecord* A = nullptr;
  const foundation::CStockRecord* B = nullptr;
  const foundation::CStockRecord* H = nullptr;
};

struct UniteColumn {
  std::uint16_t id = 0;
  std::string caption;
  bool operator==(const UniteColumn&) const = default;
};

struct UniteRow {
  std::vector<std::string> cells;
  std::size_t pair = 0;
  int row = 0;
};

// The instrument of a code, or null when the code tables do not hold it.
using UniteLookup = std::function<const foundation::CStockRecord*(const foundation::StockCode& code)>;
// Sections "0", "1", … of the pair file, in order, until the first without a member; the values are
// read through `read` (section, key -> value, "" when missing). A member whose code the lookup does
// not find stays absent and its code text goes to `unknown` (when given).
using UniteProfileRead = std::function<std::string(const std::string& section, const char* key)>;
std::vector<UniteStockPair> ReadUnitePairs(const UniteProfileRead& read, const UniteLookup& lookup,
                                           std::vector<std::string>* unknown = nullptr);
// The message naming the codes of the pair file that the code tables do not hold.
std::string UniteUnknownCodesText(const std::vector<std::string>& codes);

// The twelve default columns.
std::vector<UniteColumn> DefaultUniteColumns();
// The caption of a column the header menu makes: its name among the columns the window fills,
// empty for any other id.
std::string UniteColumnCaption(std::uint16_t id);
// The column file: a 32-bit count, then per column its 16-bit id and its caption (archive string).
std::vector<std::byte> WriteUniteColumns(const std::vector<UniteColumn>& columns);
// The columns of the file's bytes; false (and `columns` untouched) when the bytes are empty, too
// short for what their count says, or malformed.
bool ReadUniteColumns(std::span<const std::byte> bytes, std::vector<UniteColumn>& columns);

// Which member a column id refers to: 0 A, 1 B, 2 H, -1 none.
int UniteColumnMember(std::uint16_t id);
// The cell of a column for a pair; `unchanged` when the column leaves the cell as it is. Finance
// values come through `finance` (field id -> value; nothing when the A share has no record).
using UniteFinance = std::function<bool(const foundation::CStockRecord& a, int field, double& value)>;
bool UniteCellText(const UniteStockPair& pair, std::uint16_t id, const UniteFinance& finance, std::string& text);

// The quote request: 28 + 24 x pairs bytes, type 0x0201, the tag at 2, the count 3 x pairs at 16,
// the A, B and H codes of every pair from 20 (zeros for an absent member).
std::vector<std::byte> BuildUniteRequest(std::int8_t tag, const std::vector<UniteStockPair>& pairs);

// The comparison of the sort: two numbers (a trailing "%" allowed) by their values, anything else
// byte-wise; with `descending` the order is reversed.
bool UniteCellBefore(const std::string& left, const std::string& right, bool descending);

class CDlgUniteAnalysis : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDlgUniteAnalysis(QWidget* parent);
  ~CDlgUniteAnalysis() override;

  const std::vector<UniteStockPair>& Pairs() const { return m_pairs; }
  const std::vector<UniteColumn>& Columns() const { return m_columns; }
  const std::vector<UniteRow>& Rows() const { return m_rows; }
  controls::CListCtrl* List() const { return m_list; }
  std::uint8_t RequestTag() const { return m_tag; }
  const std::vector<std::byte>& LastRequest() const { return m_lastRequest; }
  void SetCurrentColumn(int index) { m_currentColumn = index; }

  // Shows the window, on top.
  void ShowWindowOnTop();
  // Takes an answer event: 1 when it was the answer to the window's request.
  int TakeAnswer(const CommEvent* event);
  // A click on the title of a list column.
  void SortByColumn(int column);
  // A column command (11223-11323).
  void RunColumnCommand(std::uint32_t id);
  // The right button on the list's header: the menu of the columns the window fills and "删除...",
  // run on the column under the mouse (appended past the last column).
  void ShowColumnMenu(QPoint global, int column);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  void OnCancel() override;
  void OnSize(int width, int height) override;
  void OnDestroy() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void LoadPairs();
  void PutColumns();
  void FillColumn(std::size_t index);
  void FillList();
  void SendQuoteRequest();
  void WriteColumnFile();
  // The columns of the column file with a row of empty cells for every pair: false (nothing
  // changed) when the file is missing, empty or cannot be read whole.
  bool ReadColumnFile();
  std::string PriceCell(std::uint16_t id, const UniteStockPair& pair) const;
  void RefreshPrices();

  std::vector<UniteStockPair> m_pairs;
  std::vector<UniteColumn> m_columns;
  std::vector<UniteRow> m_rows;
  int m_currentColumn = 0;
  std::string m_pairPath;
  std::string m_columnPath;
  std::uint8_t m_sortColumn = 255;
  int m_sortFlag = 0;
  controls::CListCtrl* m_list = nullptr;
  std::uint8_t m_tag = 0;
  std::vector<std::byte> m_lastRequest;
  // Prices of the last answer by code, with the instruments' units applied.
  std::unordered_map<foundation::StockCode, double> m_prices;
  std::unordered_map<foundation::StockCode, std::string> m_priceTexts;
};

CDlgUniteAnalysis* UniteAnalysisWindow();
// 29809: creates the window on first use, then shows it.
bool OpenUniteAnalysis(childframe::CZQChildFrame& frame, std::uint32_t command);
void InstallUniteAnalysis();
void RemoveUniteAnalysis();

}  // namespace dialogs
