#pragma once
// The set of start-up requests that a page frame sends to a connection once it has logged in (and
// when the user re-initialises the data), in a fixed order: the market initialisation with the
// dates of the local code tables, the report-information request, the formula files, the alarm
// quotes, the settings files of the settings folder, the login reply, the finance, ex-rights and
// system-sector files, the user-data archives, and last the code lists of the pushed index quotes.
// Missing local files are asked for with 0 (dates, versions, "LastUpdated"), so that the server
// sends them whole.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "childframe/RequestBatch.h"
#include "foundation/ProgramPaths.h"
#include "foundation/StockCode.h"
#include "platform/Messages.h"

namespace childframe {

// The option "系统登录连接后自动更新:系统板块/除权数据/财务数据": whether the start-up set after a
// login asks for the system sectors, ex-rights and finance files (on when the option is missing).
inline constexpr std::uint32_t kOptionAutoUpdateAfterLogin = 26212;
bool AutoUpdateAfterLogin();

// Modes of RequestStartupData: after a login, and the data re-initialisation.
inline constexpr int kStartupAfterLogin = 0;
inline constexpr int kStartupReinitialise = 2;
// wParam of "ORV Comm Data" with which a data-download template window takes its requests.
inline constexpr platform::WParam kStartupHandOverFlag = 1000;

// What a data-download template window receives (80 bytes): the value 4096.0, 16 bytes, then the
// requests of group X and their lengths. The lists are the sender's; the window copies what it
// keeps.
struct StartupHandOver {
  double first = 4096.0;
  std::byte reserved[16] = {};
  const RequestList* requests = nullptr;
  const std::vector<int>* lengths = nullptr;
  std::byte rest[80 - 8 - 16 - 2 * sizeof(void*)] = {};
};

// The two groups of the set: A leaves through the request batch, X through the data-download
// template window when there is one (otherwise it is part of A).
struct StartupRequestGroups {
  RequestList groupA;
  RequestList groupX;
  std::size_t Count() const { return groupA.size() + groupX.size(); }
};

// The market class whose code tables a server type serves (258 stocks, 263 Hong Kong, 264
// futures, 265 foreign exchange, 266 foreign markets; others unchanged).
std::uint16_t MarketClassOfServerType(std::int32_t serverType);
// The local markets: every code table with a date, except 0x1400 and the type 0xF000.
int CollectLocalMarkets(std::vector<foundation::MarketType>& out);
// The market-initialisation request; with kStartupReinitialise it carries no entries.
RequestBuffer BuildMarketInitRequest(std::int8_t tag, int mode, std::int32_t serverType,
                                     std::uint32_t key);
// The version of a local formula file: 0 for a ".dll" name; otherwise the u32 at byte 30 of the
// 295-byte head of the file in the outside-function folder, 0 when that cannot be read whole.
std::uint32_t GetFormulaFileVersion(std::string_view fileName);
RequestBuffer BuildFormulaFileRequest(std::string_view fileName);
// One per outside function file of the configuration, each entry cut at its first ':'.
void BuildFormulaFileRequests(RequestList& out);
// The settings files of the settings folder, in the fixed order.
void BuildConfigFileRequests(std::int8_t tag, RequestList& out);
RequestBuffer BuildArchiveRequest(std::int8_t tag, foundation::PathKind kind, std::string_view name);
void BuildArchiveRequests(std::int8_t tag, RequestList& out);
// The requests of the finance, ex-rights and system-sector files with their files' dates.
void BuildDataFileRequests(std::int8_t tag, RequestList& out);
RequestBuffer BuildLoginReplyRequest();
// The report-information request of the quote connection; empty when it cannot be built.
RequestBuffer BuildReportInfoRequest(std::int8_t tag);
// The code lists of the pushed index quotes, one per connection kind that has codes; the number.
int BuildPushCodeRequests(std::int8_t tag, RequestList& out);

// Whether the public site block makes this the main connection: with a kind other than -1 the
// kind is the main kind, with -1 the server type is that of the main kind. True when the block
// cannot be read.
bool IsMainConnectionKind(std::int32_t serverType, int kind);
// The site name of the channel that serves the server type's kind, or "未知".
std::string GetServerNameOfType(std::int32_t serverType);
// Whether the channel serving the kind has a handle and is connected.
bool IsKindConnected(int kind);

// The program's version name (AdvanceFile.cfg [主程序版本名称] 版本名称, the program title by
// default; empty without the file).
std::string ProgramVersionName();

}  // namespace childframe
