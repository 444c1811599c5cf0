#pragma once
// The HTML of a feed article's description, made safe to show inside the terminal's own page:
// the tags of plain formatting stay, without attributes (a link keeps an http, https or mailto
// address and opens nothing by itself); scripts, styles, frames, embedded objects and forms go
// with their contents; pictures go (they would fetch remote content unasked), their alternative
// text stays; every other tag goes and its text stays; text and comments are never passed raw.

#include <string>
#include <string_view>

namespace news {

std::string SanitizedFeedHtml(std::string_view html);

}  // namespace news
