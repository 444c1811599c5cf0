#pragma once
// CPimReplaceText: the pieces from which the research-report page is made. One HTTP transfer of an
// address into a local file and/or into memory (GetFromWeb), writing a text whole, reading one
// section of the page template "Style_HTML.dat", replace-all and splitting a text into fields.
// BuildReportHtml turns the report server's list into the header row and data rows of the report
// table. No state is kept between calls; GetFromWeb blocks its caller for the whole transfer and
// runs on worker threads.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"

namespace info {

// The record of a transfer's progress message ("ORV Comm Data", wParam 144): the total that the
// server announced (its Content-Length) and the bytes received so far. Valid only while the
// message is handled.
struct FetchProgress {
  std::int32_t total = 0;
  std::int32_t received = 0;
};
inline constexpr platform::WParam kFetchProgressCode = 144;

// The marker of a downloadable report file in a link: "<url>&ZQINFOZQURL&<id>&<type>".
inline constexpr std::string_view kReportLinkMarker = "ZQINFOZQURL";

// The most bytes kept in memory of one answer, whatever its Content-Length announces.
inline constexpr std::int32_t kMaxKeptBodyBytes = 16 << 20;

// How a transfer ended.
enum class WebFetchEnd {
  kDone,     // the whole announced body arrived
  kFailed,   // any failure (a message was shown where errors are shown)
  kStopped,  // the stop check said stop
};

// What a transfer is told to do besides the address and the file.
struct WebFetchOptions {
  bool showErrors = false;
  bool keepText = false;
  // Called with each progress record (the announcement, then after each piece); may be empty.
  std::function<void(const FetchProgress&)> progress;
  // Asked before each piece is read; true ends the transfer at once. May be empty.
  std::function<bool()> stopRequested;
  // Longest wait for the connection and for each piece.
  int timeoutMs = 30000;
  // The largest body fetched (0: no bound); a larger announced body fails before anything is read.
  std::int64_t maxBytes = 0;
};

// What a transfer learnt of the server's answer: its status (0 when none came) and its content
// type (empty when it named none).
struct WebFetchAnswer {
  int status = 0;
  std::string contentType;
};

// One transfer as GetFromWeb describes it; `text` receives the kept body. An answer whose status is
// not a success (2xx) is a failure: nothing is kept or written, and where errors are shown the
// user is told the status.
WebFetchEnd FetchFromWeb(std::string_view url, const std::string& filePath, const WebFetchOptions& options,
                         std::string& text, WebFetchAnswer* answer = nullptr);

// What the user is told of a failed answer's status: "服务器回答 404 (Page or file not found)".
std::string DescribeFetchStatus(int status);

class CPimReplaceText {
 public:
  // The body (keepText) or "1" on success; "" on any failure. An empty path writes no file; a
  // notify window (0: none) is sent "ORV Comm Data" with wParam 144 and a FetchProgress.
  static std::string GetFromWeb(std::string_view url, const std::string& filePath, bool showErrors,
                                platform::WindowHandle notify, bool keepText, WebFetchAnswer* answer = nullptr);
  // 1 when the file was written whole, 0 when it cannot be written.
  static int WriteTextFile(std::string_view text, const std::string& path);
  // The section behind the tag up to the next "[END]"; an empty path reads "Style_HTML.dat" of the
  // settings folder. Read anew on each call; "" when the file, the tag or "[END]" is missing.
  static std::string LoadStyleTemplate(std::string_view tag, const std::string& path = {});
  // A copy with every occurrence replaced; an empty text or find text gives the text unchanged.
  static std::string ReplaceText(std::string_view find, std::string_view replacement, std::string_view text);
  // Empties `fields` and cuts the text at every separator (a missing final one is added); 0 pieces
  // when the text equals the separator, is not longer than it or does not contain it.
  static int SplitFields(std::string_view text, std::string_view separator, std::vector<std::string>& fields);
};

// The page template file of the settings folder.
std::string StyleTemplatePath();

// Text for an HTML text node or a quoted attribute value: & < > " ' written as references.
std::string EscapeHtmlText(std::string_view text);

// What the table builder uses of its dialog: the retrieval state (3 or 4 stop it), the status
// line and the row counter.
struct ReportBuildContext {
  const std::atomic<std::int32_t>* state = nullptr;
  std::function<void(const std::string&)> setStatus;
  std::int32_t rowCounter = 0;
  // The template file; empty: the settings folder's "Style_HTML.dat".
  std::string templatePath;
};

// The header row followed by the data rows of the report list, "" on failure or when stopped.
std::string BuildReportHtml(std::string_view listText, std::string_view fileUrlTemplate, ReportBuildContext& context);

}  // namespace info
