// prepare-program-folder: writes the sample data into a program folder that has none, and the
// settings files (the standard formula set) into one that lacks them.
//
//   prepare-program-folder <folder> [--full] [--seed N] [--date YYYYMMDD] [--next-day] [--force] [--no-flush] [--html-menu] [--html-toolbar] [--top-title]
//
// --next-day writes the market of the same seed one trading day on: the days up to --date as
// without it and the trading day after as the folder's last day, whose previous closes are the
// closes of --date (the market that the test quote server serves beside a folder made without it);
// --full writes the 5,000-instrument set of the benchmarks; --force writes even when the folder
// already holds code files (and writes the settings files anew); --html-menu writes the HTML main
// menu page SelfMenu/webmenu.htm, which 主菜单 then shows in place of the keyboard menu; --html-toolbar
// writes the HTML tool bar of the main window with its pop-up and menus; --top-title writes the
// hypertext title bar's page and the "TopTitleButton.cfg" that names it. Every folder also gets the sample
// plug-in and the information library (both from beside this program) in "ExternDll/" and, when it lacks it, the page file that shows it,
// and the user page "板块首页" of the category home view when it lacks its page file, and the user
// page "浏览器关联" of a browser unit when it lacks its page file. --no-flush writes without waiting for
// the disk, for a folder made for one run and thrown away after it (the tests' folders).
#include <QtWidgets/QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "news/RSSStoreSample.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramFolder.h"
#include "tools/sampledata/FunctionHelpTexts.h"
#include "tools/sampledata/HtmlPages.h"
#include "tools/sampledata/NoticePictures.h"
#include "tools/sampledata/ReportTemplate.h"
#include "tools/sampledata/NewsFeedFiles.h"
#include "tools/sampledata/SampleAlarmCondition.h"
#include "tools/sampledata/SampleBrowserUnitPage.h"
#include "tools/sampledata/SampleCommandPages.h"
#include "tools/sampledata/SampleLayoutPage.h"
#include "tools/sampledata/SampleNotices.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleHomePage.h"
#include "tools/sampledata/SamplePluginPage.h"
#include "tools/sampledata/SettingsFiles.h"

constexpr const char* kArguments = "<folder> [--full] [--seed N] [--date YYYYMMDD] [--next-day] [--force] [--no-flush] [--html-menu] [--html-toolbar] [--top-title]";

int main(int argc, char** argv) {
  // The page file is written by the terminal's own page, which is made but never shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  sampledata::SampleOptions options;
  std::string folder;
  bool force = false;
  bool htmlMenu = false;
  bool htmlToolBar = false;
  bool topTitle = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--full") {
      options.full = true;
    } else if (argument == "--next-day") {
      options.nextDay = true;
    } else if (argument == "--force") {
      force = true;
    } else if (argument == "--no-flush") {
      platform::SetWritesReachDisk(false);
    } else if (argument == "--html-menu") {
      htmlMenu = true;
    } else if (argument == "--html-toolbar") {
      htmlToolBar = true;
    } else if (argument == "--top-title") {
      topTitle = true;
    } else if (argument == "--seed" && i + 1 < argc) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (argument == "--date" && i + 1 < argc) {
      options.lastDate = std::atoi(argv[++i]);
    } else if (folder.empty() && !argument.starts_with("--")) {
      folder = argument;
    } else {
      std::fprintf(stderr, "usage: %s %s\n", argv[0], kArguments);
      return 2;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: %s %s\n", argv[0], kArguments);
    return 2;
  }
  const int year = options.lastDate / 10000;
  if (year < 2000 || year > 2032 || options.lastDate % 100 == 0) {
    std::fprintf(stderr, "the date must be a day from 2000 to 2032\n");
    return 2;
  }
  platform::SetProgramFolder(folder);
  // The help of the built-in functions belongs to the program: written on every run.
  std::string helpError;
  if (!sampledata::WriteFunctionHelp(&helpError)) {
    std::fprintf(stderr, "function help: %s\n", helpError.c_str());
    return 1;
  }
  std::string error;
  // The settings files go into every folder that lacks them, also one that holds data already.
  if (!sampledata::WriteSettingsFiles(force, &error)) {
    std::fprintf(stderr, "settings files: %s\n", error.c_str());
    return 1;
  }
  // The status bar's page and its news always; the HTML main menu only when asked for.
  if (!sampledata::WriteStatusPageFiles(force, &error) || !sampledata::WriteBrowserPageFiles(force, &error) || (htmlMenu && !sampledata::WriteHtmlMenuPage(force, &error)) ||
      (htmlToolBar && !sampledata::WriteHtmlToolBarFiles(force, &error)) ||
      (topTitle && !sampledata::WriteTopTitleFiles(force, &error))) {
    std::fprintf(stderr, "html pages: %s\n", error.c_str());
    return 1;
  }
  if (!sampledata::WriteSampleNotices(force, &error)) {
    std::fprintf(stderr, "notices: %s\n", error.c_str());
    return 1;
  }
  // The notice window's title strip and close box, and the alarm pop-up's page.
  if (!sampledata::WriteNoticePictures(force, &error) || !sampledata::WriteAlarmPopupPage(force, &error)) {
    std::fprintf(stderr, "notice pictures: %s\n", error.c_str());
    return 1;
  }
  // The industry news: the article page template, the feeds' hosts and two small feeds.
  if (!sampledata::WriteNewsFeedFiles(force, &error)) {
    std::fprintf(stderr, "news feeds: %s\n", error.c_str());
    return 1;
  }
  if (!sampledata::WriteSampleAlarmCondition(force, &error)) {
    std::fprintf(stderr, "alarm condition: %s\n", error.c_str());
    return 1;
  }
  if (!sampledata::InstallSamplePlugin(QCoreApplication::applicationDirPath().toStdString(), force, &error)) {
    std::fprintf(stderr, "sample plug-in: %s\n", error.c_str());
    return 1;
  }
  if (!sampledata::InstallExternLibrary(QCoreApplication::applicationDirPath().toStdString(),
                                       sampledata::kInfoLibraryFile, &error)) {
    std::fprintf(stderr, "information library: %s\n", error.c_str());
    return 1;
  }
  if (!sampledata::WriteReportTemplate(force, &error)) {
    std::fprintf(stderr, "report template: %s\n", error.c_str());
    return 1;
  }
  if (!sampledata::WriteSampleHomePage(force, &error)) {
    std::fprintf(stderr, "home page: %s\n", error.c_str());
    return 1;
  }
  if (!sampledata::WriteSampleBrowserUnitPage(force, &error)) {
    std::fprintf(stderr, "browser unit page: %s\n", error.c_str());
    return 1;
  }
  if (!sampledata::WriteSampleLayoutPage(force, &error)) {
    std::fprintf(stderr, "page layout: %s\n", error.c_str());
    return 1;
  }
  if (!sampledata::WriteSampleCommandPages(force, &error)) {
    std::fprintf(stderr, "command pages: %s\n", error.c_str());
    return 1;
  }
  // The news store of 功能 → 新闻订阅 with its two sample feeds.
  if (!news::WriteRSSStoreSample(force, &error)) {
    std::fprintf(stderr, "news store: %s\n", error.c_str());
    return 1;
  }
  if (!force && sampledata::HasSampleData()) {
    std::printf("%s already holds market data; nothing written\n", folder.c_str());
    return 0;
  }
  sampledata::SampleSummary summary;
  if (!sampledata::WriteSampleData(options, &summary, &error)) {
    std::fprintf(stderr, "sample data: %s\n", error.c_str());
    return 1;
  }
  std::printf("sample data: %d instruments, %lld day bars in %s\n", summary.instruments,
              static_cast<long long>(summary.dayBars), folder.c_str());
  return 0;
}
