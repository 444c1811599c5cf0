#pragma once
// CStock2HKDlg ("HA股价差比较", 报价 → 分类报价 → HA股价差比较...): lists the companies that
// "HACompare.txt" names as quoted both as an A share and as an H share, with the last price of
// each side and their difference. The prices come from one real-time request per side, sent in one
// batch 800 ms after the window opens, and from the pushed updates that follow. One modeless window
// kept in an owner slot; it deletes itself when closed. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"

struct CommEvent;

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace controls {
class CListCtrl;
}  // namespace controls

namespace dialogs {

inline constexpr int kStock2HKTemplate = 10272;
inline constexpr int kStock2HKList = 1205;
inline constexpr std::uint32_t kCommandStock2HK = 30068;
inline constexpr char kHACompareFileName[] = "HACompare.txt";
inline constexpr std::uint16_t kRealTimeRowsType = 0x0201;
inline constexpr std::uint16_t kPushedRowsType = 0x0A02;
inline constexpr std::size_t kPushedRecordBytes = 32;
// The pairs a window lists at most: the request's count is a 16-bit field.
inline constexpr std::size_t kMaxHAPairs = 0x7FFF;

// Columns of the list.
enum HAColumn : int { kHAColumnA, kHAColumnH, kHAColumnName, kHAColumnHPrice, kHAColumnAPrice, kHAColumnDiff,
                      kHAColumnDiffPercent, kHAColumnCount };

// One company: copies of its two instruments, the prices received (0 until then) with their texts.
struct HAPair {
  foundation::CStockRecord a;
  foundation::CStockRecord h;
  float aPrice = 0;
  float hPrice = 0;
  int row = -1;
  std::string aText;
  std::string hText;
};

// The instrument of a code text, or null.
using CodeTextLookup = std::function<const foundation::CStockRecord*(std::string_view text)>;
// The pairs of the file's text: lines (CR LF or LF) of at least two fields separated by ","; the
// first two are the A and the H code, further ones are ignored; a line with fewer fields or a code
// the look-up does not know is skipped. At most kMaxHAPairs pairs.
std::vector<HAPair> ReadHAComparePairs(std::string_view text, const CodeTextLookup& lookup);

// The real-time request of one side: type 0x0201, the tag at 2, the key at 4, the pair count at
// 16, the codes of the A shares (or of the H shares) from 20; 28 + 8 x count bytes.
std::vector<std::byte> BuildHARequest(std::int8_t tag, std::uint32_t key, const std::vector<HAPair>& pairs, bool hShares);

// One price of an answer: the instrument and its price word.
struct HAPriceUpdate {
  foundation::StockCode code;
  std::int32_t price = 0;
};
// The prices of a pushed answer (0x0A02: records of 32 bytes from 20, the price at 8 of each) or a
// real-time answer (0x0201: rows stepped by their own length, the price at 44 of each), as many as
// the count at 16 says and the bytes hold; nothing for any other type.
std::vector<HAPriceUpdate> ReadHAPrices(std::span<const std::byte> answer);

// The price text of a pair's side: the direction against the reference ("+", " " or "-") and the
// price in the instrument's unit and decimals; empty for a missing price.
std::string HAPriceText(std::int32_t price, const foundation::CStockRecord& stock);
// The difference columns of a pair: H - A ("%.2f") and (H - A) / A x 100 ("%.2f"); both empty
// until both prices are there.
std::string HADifferenceText(const HAPair& pair);
std::string HADifferencePercentText(const HAPair& pair);

// The pairs with their look-up by code: applies prices and tells which rows changed.
class HAPriceBook {
 public:
  explicit HAPriceBook(std::vector<HAPair> pairs);
  std::vector<HAPair>& Pairs() { return m_pairs; }
  const std::vector<HAPair>& Pairs() const { return m_pairs; }
  // Writes the prices to the pairs whose A share (a code of class 0x1000) or H share (class
  // 0x2000) they name; the indices of the pairs that changed, each once, in order of change.
  std::vector<std::size_t> Apply(const std::vector<HAPriceUpdate>& updates);

 private:
  std::vector<HAPair> m_pairs;
  std::unordered_multimap<foundation::StockCode, std::size_t> m_byA;
  std::unordered_multimap<foundation::StockCode, std::size_t> m_byH;
  std::vector<std::uint8_t> m_seen;
};

class CStock2HKDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // Creates the window at once, centres and shows it, and enters it in the answer-window list.
  CStock2HKDlg(QWidget* parent, OwnerSlot slot);
  ~CStock2HKDlg() override;

  const HAPriceBook& Book() const { return m_book; }
  controls::CListCtrl* List() const { return m_list; }
  // Takes an answer event: 1 when it was one of this window's answers.
  int TakeAnswer(const CommEvent* event);
  // A double click on a row at a column: the A share (column 0) or H share (column 1) shown.
  void ShowPairShare(int row, int column);
  // The two requests, sent now as one batch.
  void SendRequests();
  const std::vector<std::byte>& LastRequest(bool hShares) const { return hShares ? m_lastH : m_lastA; }

 protected:
  bool OnInitDialog() override;
  void OnTimer(std::uintptr_t id) override;
  void OnSize(int width, int height) override;
  void OnDestroy() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void FillRow(const HAPair& pair);

  HAPriceBook m_book{{}};
  controls::CListCtrl* m_list = nullptr;
  std::vector<std::byte> m_lastA;
  std::vector<std::byte> m_lastH;
};

// The command: opens the window, or raises the one already open.
bool OpenStock2HK(childframe::CZQChildFrame& frame, std::uint32_t command);
CStock2HKDlg* Stock2HKWindow();
void InstallStock2HK();
void RemoveStock2HK();

}  // namespace dialogs
