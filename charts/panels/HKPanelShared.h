#pragma once
// What the Hong Kong panels share: where an answer carries the instrument's 108-byte Hong Kong
// now-data and its trade block, the 28-byte one-code request of their own answer types, the
// process-wide Hong Kong delay setting and the K/M volume texts.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <QtGui/QColor>

#include "charts/panels/PanelQuoteAnswers.h"
#include "childframe/RequestBatch.h"
#include "foundation/StockCode.h"

namespace charts {

class CDrawRTable;

inline constexpr std::size_t kHKNowDataBytes = 108;
inline constexpr std::uint16_t kHKBrokerQueueType = 0x0A05;
inline constexpr std::uint16_t kHKStatisticsType = 0x0609;
inline constexpr std::uint16_t kAveragePriceType = 0x060A;

// The now-data and trade block of the table's instrument in a live quote answer: its row of a
// code list (0x0A01), the first row of 0x0201 when that row is a Hong Kong one, 0x0301, 0x0E06
// and 0x0305. Nothing on a history page or for another instrument.
QuoteBlocks FindHKQuoteBlocks(const CDrawRTable& table, std::span<const std::byte> answer, bool history);

// The 28-byte request of `type` for the code (head, the code again at byte 20, count 1).
childframe::RequestBuffer BuildHKCodeRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                             const foundation::StockCode& code);

// The delay setting of the Hong Kong connection (non-zero: the queues are delayed and not shown).
// The child frame stores it when it takes the Hong Kong login answer; 0 until then.
int GetHKDelaySetting();
void SetHKDelaySetting(int value);

// A volume of the Hong Kong text panels: above 100,000,000 in 亿, above 10,000 in 万 (2 decimals
// each), else the whole number; with the value formatter's marker.
std::string HKVolumeText(double value);

// Colour and font items of the configuration that the Hong Kong panels paint with.
namespace hk_item {
inline constexpr int kBackground = 4;       // "背景"
inline constexpr int kFixedText = 5;        // "固定文本"
inline constexpr int kNameText = 6;         // "名称文本"
inline constexpr int kRise = 9;             // "上涨"
inline constexpr int kFall = 10;            // "下跌"
inline constexpr int kFlat = 11;            // "平盘"
inline constexpr int kTotalVolume = 12;     // "总手;手数"
inline constexpr int kLastVolume = 13;      // "现手"
inline constexpr int kAmount = 14;          // "成交额"
inline constexpr int kHorizontal = 17;      // "横线"
inline constexpr int kVertical = 18;        // "竖线"
inline constexpr int kBidBand = 129;        // "港股买盘标题背景"
inline constexpr int kAskBand = 130;        // "港股卖盘标题背景"
inline constexpr int kTitleBackground = 131;  // "港股相关证券标题背景"
inline constexpr int kTitleText = 132;      // "港股相关证券标题前景"
inline constexpr int kArrowOn = 133;        // "可翻页箭头色"
inline constexpr int kArrowOff = 134;       // "不可翻页箭头色"
inline constexpr int kTableFont = 2003;     // "固定文本"
inline constexpr int kNameFont = 2004;      // "名称标题文本"
inline constexpr int kCodeFont = 2020;      // "标题代码字体"
inline constexpr int kBrokerFont = 2026;    // "港股龙虎榜字体"
inline constexpr int kPriceFont = 2027;     // "港股买卖盘字体"
}  // namespace hk_item

// The colour of a configuration colour item.
QColor HKItemColour(int id);

// A 64-bit result of answer figures cut to the 32-bit range the formatter takes.
std::int32_t ClampToInt32(std::int64_t value);

// " %d" of a trading unit.
std::string HKUnitText(int unit);

}  // namespace charts
