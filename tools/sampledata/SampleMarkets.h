#pragma once
// The small markets of the sample beside Shanghai and Shenzhen: a Hong Kong main board with its
// stock-option and index-option markets, a futures exchange and a foreign-exchange market, each
// with its code table, code file and a snapshot of the last day in the layout of its class's
// real-time rows, so that every quote row of the terminal has instruments to show. Every
// instrument carries the day's minutes (the trend of the intraday page, whose high, low and
// volume the snapshot repeats; the forex market trades around the clock, from 06:00 to 06:00 the
// next morning); the Hong Kong and futures instruments also carry the day's book records behind
// the bid/ask panel, the futures contracts the open interest of each minute and about a year of
// day bars that end in the snapshot's day.
#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// Writes the markets for the trading days (ascending, YYYYMMDD; the last is the snapshot's day);
// `created` is the creation time the day files carry. With `nextDay` the last date is the day
// after the sample's last: the same markets a day on, whose previous closes are the sample's
// latest prices (where the day closes again) and whose futures bars are the sample's with that
// day after them. The number of
// instruments written, or -1 with a message on the first failure.
int WriteOtherMarkets(std::uint64_t seed, const std::vector<std::uint32_t>& dates, std::uint32_t created,
                      bool nextDay, std::string* error);

}  // namespace sampledata
