#pragma once
// The information site that the test quote server also plays: a terminal that names the server as
// its "资讯" site keeps a second connection to it (server type 267). An instrument's intraday
// information list, asked for on the quote connection (0x0502 with the key "%s分时资讯路径"), is
// then sent on that information connection as the information library reads it (0x0103: the
// request's tag and instrument, an item count at 16, 256-byte items from 20), and the quote
// connection gives no answer of its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quoteserver {

inline constexpr std::int32_t kInfoSiteServerType = 267;
inline constexpr std::uint16_t kIntradayInfoListType = 0x0103;

// The information connection's list that answers the request, or none for any other request.
// The items lie on `date`: three titles at 09:45, 10:30 and 14:15.
std::optional<std::string> IntradayInfoListFor(std::span<const std::byte> request, std::int32_t date);

}  // namespace quoteserver
