#pragma once
// The news store of a prepared program folder: two local sample feeds in "RSSItemData/" and the
// store with both as sources, the first one's articles saved (one of them read) and the second
// one's left for the first 刷新.

#include <string>

namespace news {

// Writes the feeds and the store; an existing store is kept unless replace is set.
bool WriteRSSStoreSample(bool replace, std::string* error);

}  // namespace news
