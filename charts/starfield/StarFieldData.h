#pragma once
// The data of the star field: one star per stock, the 0x0202 request that asks the server for the
// two chosen quantities of every stock of a category, sector or code list, and the reading of its
// answer and of the pushed code-list rows. Answers are read within the bytes received: a stated
// length or row count that runs past them, or a record cut short, refuses the answer whole.

#include <cstdint>
#include <span>
#include <vector>

#include "charts/model/AnswerHelpers.h"
#include "childframe/CodeListRequest.h"
#include "foundation/CStockRecord.h"
#include "settings/CurrentStock.h"
#include "settings/ReportColumns.h"

namespace charts {

inline constexpr std::uint16_t kStarFieldRequestType = 0x0202;
inline constexpr std::uint16_t kCodeListRowsType = 0x0A01;
// Field ids the star field treats apart.
inline constexpr int kFieldChangePercent = 10057;
inline constexpr int kFieldLastPrice = 10049;
inline constexpr int kFieldTradableShares = 11157;
inline constexpr int kFieldTradableSharesB = 11155;
// The star's flag of the selected star.
inline constexpr std::uint16_t kStarSelected = 0x100;

// One star: the stock's two values, whether it is up (0, also without a quote), down (1) or
// unchanged (2), and its selection flag. The stock is not owned.
struct StarRecord {
  double x = 0.0;
  double y = 0.0;
  std::int8_t kind = 0;
  std::uint16_t flags = 0;
  const foundation::CStockRecord* stock = nullptr;
};

// What a code record stands for in the request.
enum class StarRange { kCategory, kSector, kCodeList };
// 0x200 in the record's kind bits (flags & 0x0F00) is a named sector, 0x300 a list of codes, any
// other a stock category.
StarRange RangeOfRecord(const settings::CodeRecord& record);

// The 0x0202 request: the masks of the two fields (the last price always added to the first),
// the range of the record and, for a list, the codes of the members (a missing member leaves its
// 8 bytes zero). The head's count states the body in 8-byte entries, as every request does. Empty
// when neither field needs quote data.
childframe::RequestBuffer BuildStarFieldRequest(const settings::CodeRecord& record,
                                                std::span<const foundation::CStockRecord* const> members,
                                                int xField, int yField, std::int8_t tag, std::uint32_t key,
                                                const foundation::CStockRecord* stock);

// One stock's quote as an answer carries it.
struct StarQuote {
  foundation::StockCode code;
  settings::QuoteNowData now;
  settings::QuoteExtraData extra;
};

// The records of a 0x0202 answer (masks at 16 and 20, length at 24, records from 28). False, and
// nothing read, when the answer is shorter than its head, its length runs past the bytes or its
// records do not divide it.
bool ReadFieldRowsAnswer(AnswerBytes answer, std::vector<StarQuote>& out);
// The rows of a code-list answer 0x0A01 (row count at 16, rows from 20, each a 32-byte head and
// the quote record of its market). False, and nothing read, when a row runs past the bytes.
bool ReadCodeListRows(AnswerBytes answer, std::vector<StarQuote>& out);

// The star of a stock: its kind from the quote against the previous close and its two values.
void FillStar(StarRecord& star, const StarQuote* quote, const foundation::CStockRecord* stock, int xField,
              int yField);

}  // namespace charts
