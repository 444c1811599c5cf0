#pragma once
// What the end-to-end tests share: the fixture that prepares a program folder and starts the
// terminal alone or beside the test quote server, and the user's moves through the probe (a code
// typed and Enter, a click on a thing the probe points at, a formula dragged from the formula
// lists onto the K-line page).

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/e2e/TerminalProcess.h"
#include "tests/support/TestFolder.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace e2e {

inline constexpr std::uint64_t kTerminalSeed = 20240101;
// The test quote server's market beside the terminal: the terminal's own sample a trading day on,
// as tools/quoteserver/run-with-server.sh serves it (its day follows the store's last day, its
// previous closes are the store's last closes).
inline const std::vector<std::string> kServerMarketOptions = {"--next-day"};
// A market of another seed, for a test that means the server's market not to be the terminal's.
inline constexpr std::uint64_t kServerSeed = 77;

using RowMap = std::map<std::string, std::string>;  // code text to the row's bytes in hex

std::string Hex(std::span<const std::byte> bytes);

// The text of control `id` in a "dialog" report ("… 10013:text|…"), empty when it is not there.
std::string ControlText(const std::string& report, int id);

// What the program folder holds, read by this process: the instruments the tests ask for and
// their rows as the snapshot store keeps them.
class FolderData {
 public:
  FolderData();
  ~FolderData();
  // Two Shanghai A shares and a Shenzhen A share.
  std::vector<foundation::CStockRecord*> Instruments() const;
  // The rows of the store: the code, the common block at 16 of the record, the type block at 40.
  RowMap StoreRows(const std::vector<foundation::CStockRecord*>& stocks);
};

struct Point {
  int x = 0;
  int y = 0;
  std::string Text() const { return std::to_string(x) + " " + std::to_string(y); }
};

// Where the probe finds a thing on the screen ("where <what>"); nothing when it is not there. With
// `await` the probe first waits (within its bound) until the thing is there: a tool bar just shown,
// a window just opened.
std::optional<Point> Where(TerminalProcess& terminal, const std::string& what, bool await = false);
// A click ("left", "right", "double") on the thing, once it is there.
bool ClickAt(TerminalProcess& terminal, const std::string& how, const std::string& what);
// A code typed on the page and Enter: the page's report after it, "" when the input failed.
std::string OpenInstrument(TerminalProcess& terminal, const std::string& code);
// The code typed on the page, the instrument's row chosen among the matches of the entry box with
// Down (an index and a share may share a code) and Enter: the "page" report after it, "" when the
// instrument is not listed.
std::string ChooseInstrument(TerminalProcess& terminal, const std::string& code, const std::string& name);
// The "page" report after Enter on the quote list's row when `page` is the list, else `page`.
std::string OpenListRow(TerminalProcess& terminal, const std::string& page);
// A "page" report without its first two words: the page's kind, period, code and main chart. The
// quote list's report page shows an instrument's chart in place of its table, so the page class
// does not tell which page a user sees.
std::string PageKind(const std::string& line);
// The "page" report once it holds the text (a command may run after the menu that sent it has
// closed), or the last report once the end-to-end wait has run out.
std::string AwaitPageReport(TerminalProcess& terminal, const std::string& text);
std::vector<std::string> Words(const std::string& line);

class TerminalTest : public testing::Test {
 protected:
  void SetUp() override;

  // The run log, read from its GBK file.
  std::string RunLog() const;
  // Closes the terminal as the user does (系统 → 退出系统): the question is answered yes.
  static void Quit(TerminalProcess& terminal);
  void StartAlone(TerminalProcess& terminal);
  // Starts a quote server on a program folder of its own (the terminal's market a day on,
  // kServerMarketOptions) and the terminal beside it, and waits until the terminal takes its
  // quotes from the server.
  void StartBesideServer(QuoteServerProcess& server, TerminalProcess& terminal,
                         const std::vector<std::string>& serverOptions = {});
  // The daily K-line page of the instrument: its code typed, Enter, F5.
  static void OpenKLine(TerminalProcess& terminal, const std::string& code);
  // The formula dragged from the formula management window over the K-line page's area (which
  // the page outlines) and let go there.
  static void DragFormulaOntoArea(TerminalProcess& terminal, const std::string& name, int area);
  // 系统 → 页面另存为 with the file's stem typed as the page's name (the path is SelfDir/<STEM>.qte,
  // the stem without small letters) and a hot key, waiting until the page is written and a tab of
  // the work space; 系统 → 打开页面文件 with the file picker answered with the path.
  void SavePageAs(TerminalProcess& terminal, const std::string& path) const;
  static void OpenPageFile(TerminalProcess& terminal, const std::string& path);

  const std::string folder = testsupport::ProgramFolder();
};

}  // namespace e2e
