#pragma once
// The table of futures varieties that the futures calculator works from: each variety's margin
// ratio, trading fee and contract size, with the calculator's remembered choices, kept in
// "FuturesCalc.ini" in the settings folder (section "futures": one key per variety; section
// "system": the choices). The calculator owns the table; the fee settings dialog edits it in
// place. A save writes the file whole and leaves no key of a removed variety behind.
// User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dialogs {

inline constexpr std::string_view kFuturesFeeFile = "FuturesCalc.ini";
inline constexpr std::string_view kFuturesSection = "futures";
inline constexpr std::string_view kFuturesSystemSection = "system";

// One variety.
struct FuturesFeeItem {
  std::string name;         // the key in the file
  float marginRatio = 0.0F; // trading margin, percent of the contract value
  float fee = 0.0F;         // per mille of the turnover (feeKind 0) or yuan per lot
  float t0Fee = 0.0F;       // a trade opened and closed on one day; kept, not calculated with
  float lotUnit = 0.0F;     // tons per lot
  std::uint8_t feeKind = 0;
  std::uint8_t t0FeeKind = 0;
};

// A variety's value in the file: "%.3f;%.3f;%2f;%d;%.3f;%d" of marginRatio, fee, lotUnit,
// feeKind, t0Fee, t0FeeKind.
std::string FormatFeeRecord(const FuturesFeeItem& item);
// Reads a value into the item's numbers (not its name); false, and the item unchanged, with fewer
// than six parts. Parts that are not numbers read as 0.
bool ParseFeeRecord(std::string_view value, FuturesFeeItem& item);

class FuturesFeeTable {
 public:
  // Reads the file (settings folder + "FuturesCalc.ini" when `path` is empty).
  explicit FuturesFeeTable(std::string path = {});
  FuturesFeeTable(const FuturesFeeTable&) = delete;
  FuturesFeeTable& operator=(const FuturesFeeTable&) = delete;

  // Reads the file anew: the varieties in file order (a name met again is skipped, as are values
  // of fewer than six parts) and the choices (0 when missing). The number of varieties.
  int Load();
  // Writes the varieties and the choices into the file, keeping its other sections; false when the
  // file could not be read or written (it is then unchanged).
  bool Save() const;

  // The variety at an index, or null.
  FuturesFeeItem* GetItem(int index);
  const FuturesFeeItem* GetItem(int index) const;
  int Count() const { return static_cast<int>(m_items.size()); }
  // Appends a variety; its index.
  int Add(FuturesFeeItem item);
  // Removes the variety at an index when there is one.
  void Remove(int index);
  // The first variety of that name (compared byte by byte), or null.
  FuturesFeeItem* FindByName(std::string_view name);
  // Whether the file already holds a variety of that name: keys of the file match without regard
  // to ASCII case, so "IF" and "if" would be one.
  bool HasName(std::string_view name) const;
  // The index of the variety the file would keep under that name (see HasName), or -1.
  int IndexOfName(std::string_view name) const;
  const std::string& Path() const { return m_path; }

  float minProfit = 0.0F;  // percent of the open price
  float maxLoss = 0.0F;    // percent of the open price
  int direction = 0;       // 0 long, 1 short
  int selected = 0;        // the variety the calculator opens on
  int t0 = 0;              // kept and written back

 private:
  std::string m_path;
  // Addresses stay put while varieties are added and removed: the dialogs hold item pointers.
  std::vector<std::unique_ptr<FuturesFeeItem>> m_items;
};

}  // namespace dialogs
