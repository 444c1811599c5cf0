// The test quote server program: quoteserver --port N [--server-id N] [--login-flags N]
// [--capability N] [--load CURRENT,MOST] [--user NAME] [--compress-above N] [--push-ms N] [--commentary-ms N] [--write-sites FILE]
// [--data FOLDER] [--files DIR] [--login-days N] [--refuse N] [--info FOLDER] [--info-notice TEXT]
// [--site-user NAME] [--reports PAUSE_MS] [--info-site 0|1] [--unpriced CODE]... --unpriced serves the
// instrument of that code without a price (as before the open): its real-time rows carry 0 for the
// prices, the volume and the amount. --info-site 1 also names the server as the
// information site, whose connection carries the instruments' intraday information lists. --site-user names the sign-in user in the site it writes;
// --reports also serves research reports over HTTP (files sent with that pause between slices) and
// names that server in the profile beside the sites file. It answers from the local store of its program
// folder (its own folder); with --data it serves the whole market data of that program folder
// instead (code tables, rows and snapshots), the code tables' day as its trading day. The default's
// code tables are a small fixed sample of 2024-01-02, not the store's market: the start script
// (run-with-server.sh), the end-to-end tests and the screenshots serve with --data a folder of the
// terminal's sample one trading day on (prepare-program-folder --next-day). With --refuse it refuses every sign-in with a reason
// of N bytes (0: an empty one); with --refuse-gbk TEXT with TEXT in GBK among stray bytes. It listens on 127.0.0.1, prints "listening on 127.0.0.1:<port>"
// and reads commands from its standard input: "drop" closes every connection, "stall" stops
// answering, "resume" answers again, "count" prints "connections <accepted since the start>",
// "received TYPE" prints how many requests of the type came and their lengths (waiting for one),
// "seen TYPE" how many came so far,
// "file NAME PATH" sends every client the file at PATH as a file answer named NAME, "popup TEXT"
// sends every client TEXT (with "\n" for a line break) as a message for the pop-up message page,
// "notice TEXT" sends it as a text message for the notice window, "prompt INDEX PATH TITLE" sends an
// information prompt, "alarm MARKET:CODE|CONDITION|PRICE ..." an alarm notice, "bombs N" sends every
// client N compressed answers that each inflate to 64 MiB, "parts" one combined answer of 65,535
// parts (HostileAnswers.h), "quit" ends
// it (so does the end of the input). With --info it is the loopback information server too: forward
// packets are answered from the table files of FOLDER (InfoAnswers.h), and --info-notice sends one
// notice record before the first information answer. With --commentary-ms it pushes real-time
// commentary (0x0A08) to every signed-in client at that interval. With --http-folder it also
// serves that folder over HTTP on 127.0.0.1 (port --http-port, default 17710), as the news sites of the
// terminal's news feeds.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/SiteSettings.h"
#include "marketdata/StockFiles.h"
#include "platform/Gbk.h"
#include "tools/quoteserver/FolderHttpServer.h"
#include "tools/quoteserver/HostileAnswers.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/ReportHttpServer.h"
#include "platform/Profile.h"

namespace {

bool ParseNumber(const char* text, long long low, long long high, long long& out) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

// Names the server as the current quote site of a "Communication.ini", keeping what else the file
// holds, and asks the terminal to connect when its first page is shown.
// With the information site, the server is also named as the current "资讯" site (kind 3).
bool WriteSites(const std::string& file, std::uint16_t port, const std::string& siteUser, bool informationSite) {
  foundation::CSiteSettings sites;
  CommParams site;
  site.siteName = "行情测试服务器";
  site.siteText1 = siteUser;
  site.address = "127.0.0.1";
  site.port = port;
  foundation::SitePublicBlock block;
  sites.LoadPublic(block, file);
  block.SetSiteName(1, site.siteName);
  block.SetAutoConnect(true);
  CommParams information = site;
  information.siteName = "资讯测试服务器";
  if (informationSite) {
    block.SetSiteName(3, information.siteName);
    if (sites.WriteSite(information.siteName, information, file) != 1) return false;
  }
  return sites.WriteSite(site.siteName, site, file) == 1 && sites.SavePublic(block, file) == 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: quoteserver --port N [--server-id N] [--login-flags N] [--capability N] [--load CURRENT,MOST]"
               " [--user NAME] [--compress-above N] [--push-ms N] [--commentary-ms N] [--write-sites FILE] [--data FOLDER]"
               " [--files DIR] [--login-days N] [--refuse N] [--refuse-gbk TEXT] [--info FOLDER] [--info-notice TEXT] [--info-site 0|1]"
               " [--site-user NAME] [--reports PAUSE_MS] [--http-folder DIR] [--http-port N] [--unpriced CODE]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  quoteserver::ServerOptions options;
  bool havePort = false;
  std::string sitesFile;
  std::string dataFolder;
  quoteserver::StartupFiles startup;
  std::string infoFolder;
  std::string infoNotice;
  bool serveInfo = false;
  std::string siteUser;
  int reportPauseMs = -1;
  std::string httpFolder;
  std::uint16_t httpPort = 17710;
  std::vector<std::string> unpriced;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    long long n = 0;
    if (option == "--port" && ParseNumber(value, 0, 65535, n)) {
      options.port = static_cast<std::uint16_t>(n);
      havePort = true;
    } else if (option == "--server-id" && ParseNumber(value, -32768, 32767, n)) {
      options.serverId = static_cast<std::int16_t>(n);
    } else if (option == "--login-flags" && ParseNumber(value, 0, 0x7FFFFFFF, n)) {
      options.loginFlags = static_cast<std::int32_t>(n);
    } else if (option == "--capability" && ParseNumber(value, 0, 0xFFFF, n)) {
      options.capability = static_cast<std::uint16_t>(n);
    } else if (option == "--load") {
      // "--load CURRENT,MOST": the connections the login answer reports, as a site test reads them.
      long long current = 0, most = 0;
      const std::string text = value;
      const std::size_t comma = text.find(',');
      if (comma == std::string::npos || !ParseNumber(text.substr(0, comma).c_str(), 0, 0x7FFFFFFF, current) ||
          !ParseNumber(text.substr(comma + 1).c_str(), 0, 0x7FFFFFFF, most)) {
        return Usage();
      }
      options.load = std::make_pair(static_cast<std::int32_t>(current), static_cast<std::int32_t>(most));
    } else if (option == "--write-sites") {
      sitesFile = value;
    } else if (option == "--data") {
      dataFolder = value;
    } else if (option == "--site-user") {
      siteUser = value;
    } else if (option == "--reports" && ParseNumber(value, 0, 10000, n)) {
      reportPauseMs = static_cast<int>(n);
    } else if (option == "--user") {
      options.requiredUser = value;
    } else if (option == "--compress-above" && ParseNumber(value, 0, 1 << 30, n)) {
      options.compressAbove = static_cast<std::size_t>(n);
    } else if (option == "--push-ms" && ParseNumber(value, 0, 3600000, n)) {
      options.pushIntervalMs = static_cast<int>(n);
    } else if (option == "--commentary-ms" && ParseNumber(value, 0, 3600000, n)) {
      options.commentaryIntervalMs = static_cast<int>(n);
    } else if (option == "--info-site" && ParseNumber(value, 0, 1, n)) {
      options.informationSite = n != 0;
    } else if (option == "--info") {
      infoFolder = value;
      serveInfo = true;
    } else if (option == "--info-notice") {
      infoNotice = value;
      serveInfo = true;
    } else if (option == "--http-folder") {
      httpFolder = value;
    } else if (option == "--http-port" && ParseNumber(value, 0, 65535, n)) {
      httpPort = static_cast<std::uint16_t>(n);
    } else if (option == "--files") {
      startup.folder = value;
    } else if (option == "--login-days" && ParseNumber(value, 0, 3650, n)) {
      startup.loginDays = static_cast<std::int32_t>(n);
    } else if (option == "--refuse" && ParseNumber(value, 0, 8 << 20, n)) {
      // A reason of Chinese text, as a server writes it, cut to the byte count asked for.
      std::string reason;
      while (reason.size() < static_cast<std::size_t>(n)) reason += "拒绝登录";
      reason.resize(static_cast<std::size_t>(n), 'x');
      options.refusal = std::move(reason);
    } else if (option == "--unpriced") {
      unpriced.emplace_back(value);
    } else if (option == "--refuse-gbk") {
      // A reason as some servers write it: GBK text with stray bytes before, inside and after it.
      const std::string gbk = platform::Utf8ToGbk(value);
      const std::size_t middle = platform::GbkPrefixLength(gbk, gbk.size() / 2);
      options.refusal = "\xFF" + gbk.substr(0, middle) + "\x80\x01" + gbk.substr(middle) + "\xFE";
    } else {
      return Usage();
    }
  }
  if (!havePort) return Usage();
  quoteserver::QuoteServer server(options);
  server.Answers().SetStartupFiles(startup);
  if (serveInfo) server.Answers().SetInfoAnswers(std::make_shared<quoteserver::InfoAnswers>(infoFolder, infoNotice));
  // The publishing side comes with the information server.
  if (serveInfo) server.Answers().SetPublishAnswers(std::make_shared<quoteserver::PublishAnswers>());
  std::string error;
  if (!dataFolder.empty()) {
    if (!quoteserver::ServeProgramFolder(server.Answers(), dataFolder, &error)) {
      std::fprintf(stderr, "quoteserver: %s\n", error.c_str());
      return 1;
    }
  } else {
    // Beyond its sample code tables the server answers from the program folder's store, through
    // the terminal's own provider. The snapshot stores stay closed: the terminal beside it owns
    // them.
    marketdata::LoadStockFiles("");
    server.Answers().SetAnswerer(quoteserver::LocalStoreAnswerer());
  }
  server.Answers().SetUnpriced(std::move(unpriced));
  std::unique_ptr<quoteserver::FolderHttpServer> web;
  if (!httpFolder.empty()) {
    web = std::make_unique<quoteserver::FolderHttpServer>(httpFolder, httpPort);
    if (!web->Listen()) {
      std::fprintf(stderr, "quoteserver: cannot listen for HTTP on port %u\n", static_cast<unsigned>(httpPort));
      return 1;
    }
  }
  if (!server.Start(&error)) {
    std::fprintf(stderr, "quoteserver: %s\n", error.c_str());
    return 1;
  }
  // The research-report server, named in the terminal's profile beside the sites file.
  std::unique_ptr<quoteserver::ReportHttpServer> reports;
  if (reportPauseMs >= 0) {
    reports = std::make_unique<quoteserver::ReportHttpServer>(reportPauseMs);
    if (!reports->Start(&error)) {
      std::fprintf(stderr, "quoteserver: %s\n", error.c_str());
      return 1;
    }
    if (!sitesFile.empty()) {
      const std::string profile = sitesFile.substr(0, sitesFile.find_last_of('/') + 1) + "FennoStar.ini";
      platform::WriteProfileString(profile, "SETURL", "ReportServer",
                                   "http://127.0.0.1:" + std::to_string(reports->Port()));
    }
  }
  if (!sitesFile.empty() && !WriteSites(sitesFile, server.Port(), siteUser, options.informationSite)) {
    std::fprintf(stderr, "quoteserver: cannot write %s\n", sitesFile.c_str());
    return 1;
  }
  std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  std::string command;
  while (std::getline(std::cin, command)) {
    if (command == "drop") server.DropConnections();
    else if (command == "stall") server.SetStalled(true);
    else if (command == "resume") server.SetStalled(false);
    else if (command == "count") {
      std::printf("connections %d\n", server.ConnectionCount());
      std::fflush(stdout);
    } else if (command.rfind("file ", 0) == 0) {
      std::istringstream words(command.substr(5));
      std::string name;
      std::string path;
      words >> name >> path;
      std::ifstream file(path, std::ios::binary);
      std::ostringstream content;
      content << file.rdbuf();
      if (!name.empty() && file) server.SendFile(name, content.str());
    }
    else if (command.rfind("bombs ", 0) == 0) {
      // Hostile but legal: compressed answers that each inflate to the largest answer there is.
      const int count = std::atoi(command.c_str() + 6);
      if (count > 0 && count <= 1000) server.SendRaw(quoteserver::InflateBombFrames(count));
    } else if (command == "parts") {
      server.SendRaw(quoteserver::ManyPartsFrame());
    }
    else if (command.rfind("popup ", 0) == 0) {
      // "\n" in the text stands for a line break.
      std::string text = command.substr(6);
      for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
      }
      server.SendPopupText(text);
    }
    else if (command.rfind("notice ", 0) == 0) {
      std::string text = command.substr(7);
      for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\r\n");
      }
      server.SendNoticeText(text);
    }
    else if (command.rfind("prompt ", 0) == 0) {
      // "prompt INDEX PATH TITLE": an information prompt of the item.
      std::istringstream words(command.substr(7));
      long long index = 0;
      std::string number;
      std::string path;
      words >> number >> path;
      std::string title;
      std::getline(words, title);
      if (!title.empty() && title.front() == ' ') title.erase(0, 1);
      if (ParseNumber(number.c_str(), 0, 0x7FFFFFFF, index)) {
        server.SendInfoPrompt(title, path, static_cast<std::int32_t>(index));
      }
    }
    else if (command.rfind("alarm ", 0) == 0) {
      // "alarm MARKET:CODE|CONDITION|PRICE ..." (market a number, "0x" for hex): one item each.
      std::istringstream words(command.substr(6));
      std::vector<quoteserver::QuoteServer::AlarmItem> items;
      for (std::string word; words >> word;) {
        const std::size_t colon = word.find(':');
        const std::size_t bar = word.find('|');
        const std::size_t bar2 = bar == std::string::npos ? bar : word.find('|', bar + 1);
        long long market = 0;
        if (colon == std::string::npos || bar2 == std::string::npos ||
            !ParseNumber(word.substr(0, colon).c_str(), 0, 0xFFFF, market)) {
          continue;
        }
        quoteserver::QuoteServer::AlarmItem item;
        item.code = foundation::StockCode(static_cast<foundation::MarketType>(market), word.substr(colon + 1, bar - colon - 1));
        item.condition = word.substr(bar + 1, bar2 - bar - 1);
        item.price = word.substr(bar2 + 1);
        items.push_back(std::move(item));
      }
      if (!items.empty()) server.SendAlarmNotice(items);
    }
    else if (command.rfind("seen ", 0) == 0) {
      // "seen TYPE": at once, "seen TYPE <count>" of the requests of that type come so far.
      long long type = 0;
      const std::string word = command.substr(5);
      if (!ParseNumber(word.c_str(), 0, 0xFFFF, type)) continue;
      std::size_t count = 0;
      for (const std::string& request : server.ReceivedRequests()) {
        if (request.size() >= 2 && (static_cast<unsigned char>(request[0]) | static_cast<unsigned char>(request[1]) << 8) == type) ++count;
      }
      std::printf("seen %s %zu\n", word.c_str(), count);
      std::fflush(stdout);
    }
    else if (command.rfind("received ", 0) == 0) {
      // "received TYPE": waits up to 30 seconds for a request of that type (a number, "0x" for
      // hex), then prints "received TYPE <count> <bytes of each>".
      long long type = 0;
      const std::string word = command.substr(9);
      if (!ParseNumber(word.c_str(), 0, 0xFFFF, type)) continue;
      std::vector<std::size_t> sizes;
      for (int tries = 0; tries < 1500 && sizes.empty(); ++tries) {
        for (const std::string& request : server.ReceivedRequests()) {
          if (request.size() >= 2 && (static_cast<unsigned char>(request[0]) | static_cast<unsigned char>(request[1]) << 8) == type) {
            sizes.push_back(request.size());
          }
        }
        if (sizes.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      std::string line = "received " + word + " " + std::to_string(sizes.size());
      for (const std::size_t size : sizes) line += " " + std::to_string(size);
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
    else if (command == "quit") break;
  }
  server.Stop();
  return 0;
}
