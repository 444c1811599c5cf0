#include "tools/quoteserver/InfoConnectionLists.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "foundation/InfoSites.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace quoteserver {
namespace {

constexpr std::uint16_t kInfoSiteRequestType = 0x0502;
constexpr std::size_t kInfoSiteRequestBytes = 420;
constexpr std::size_t kInfoSitePathFieldsAt = 36;
constexpr std::size_t kInfoSitePathFieldsBytes = 128;
constexpr std::size_t kInfoSiteListHead = 20;
constexpr std::size_t kInfoSiteListItem = 256;

struct ServedInfoItem {
  std::int32_t time;  // HHMMSS
  const char* title;
};
constexpr ServedInfoItem kServedIntradayItems[] = {
    {94500, "资讯中心：早盘成交活跃"},
    {103000, "资讯中心：公司发布经营简报"},
    {141500, "资讯中心：午后资金流入"},
};

}  // namespace

std::optional<std::string> IntradayInfoListFor(std::span<const std::byte> request, std::int32_t date) {
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  if (request.size() < kInfoSiteRequestBytes || !reader.ReadU16LE(type) || type != kInfoSiteRequestType) {
    return std::nullopt;
  }
  std::string fields;
  reader.Seek(kInfoSitePathFieldsAt);
  if (!reader.ReadGbkText(kInfoSitePathFieldsBytes, fields)) return std::nullopt;
  if (foundation::ParseInfoPathEntry(fields).keyFormat != foundation::kInfoKeyIntraday) return std::nullopt;
  constexpr std::size_t count = std::size(kServedIntradayItems);
  std::string list(kInfoSiteListHead + count * kInfoSiteListItem, '\0');
  platform::ByteWriter writer{std::span<std::byte>(reinterpret_cast<std::byte*>(list.data()), list.size())};
  writer.WriteU16LE(kIntradayInfoListType);
  // The request's tag, kind, key and instrument come back as they went.
  std::memcpy(list.data() + 2, request.data() + 2, 14);
  writer.Seek(16);
  writer.WriteI16LE(static_cast<std::int16_t>(count));
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t at = kInfoSiteListHead + n * kInfoSiteListItem;
    writer.Seek(at + 3);
    writer.WriteU32LE(static_cast<std::uint32_t>(date));
    writer.WriteU32LE(static_cast<std::uint32_t>(kServedIntradayItems[n].time));
    const std::string title = platform::Utf8ToGbkField(kServedIntradayItems[n].title, 64);
    std::memcpy(list.data() + at + 11, title.data(), std::min<std::size_t>(title.size(), 64));
  }
  return list;
}

}  // namespace quoteserver
