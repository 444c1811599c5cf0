#pragma once
// The page frame's quick page commands: a text of a page kind and a value ("%i;%i") that names a
// page and how its instrument, market or sector is chosen. The kinds the frame sends:
//   96 (and 36, 105)  the chooser writes an instrument; the default page shows it with the value
//                     (48 intraday trend, 49 买卖力道, 50 量比指标) as its page word;
//   130               a market, category or sector from the chooser, listed in the quote page;
//   272               a market from the chooser: value 74 shows the nine rankings of that market on
//                     the multi-chart page, any other value lists the market in the quote page;
//   256 (and 132)     the instruments of a list from the chooser (132: Shanghai A without one), one
//                     per pane of the multi-stock grid;
//   80                an information page (资料浏览) of the column the value names;
//   16-34             the built-in index of that number in the default page, with no chooser.
// A cancelled chooser, an unknown kind or a page that cannot be opened does nothing.

#include <cstdint>
#include <string_view>

#include "settings/CurrentStock.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace dialogs {

// The record a quick page text starts from (kind, value, market); false for a text that is no
// "kind;value" pair or names a kind no quick page has. `chooserMode` is the chooser's mode word.
bool ParsePageSpec(std::string_view text, settings::CodeRecord& record, std::uint16_t& chooserMode);
// The page command a parsed record opens: 26201 for lists and rankings, 29856 for the grids (the
// nine rankings with 272 and 74), 28491 for the information pages, -1 for the default page.
std::int32_t PageSpecPageCommand(const settings::CodeRecord& record);
// The page a chosen record opens: the nine-ranking grid (272 with 74), else the default page for
// the instrument kinds, the quote page for the lists. 1 when a page was shown.
int ShowPageSpec(childframe::CZQChildFrame& frame, const settings::CodeRecord& record);
// The whole command: the chooser, then the page. 1 when a page was shown.
int RunPageSpec(childframe::CZQChildFrame& frame, std::string_view text);

void InstallPageSpecCommand();
void RemovePageSpecCommand();

}  // namespace dialogs
