#include <gtest/gtest.h>

#include <QtCore/QProcess>

#include "tests/outside/CommHarness.h"

namespace {

// The terminal's start beside the test server: the server names itself in the settings, the
// connection finds it there, and the server's "drop" command breaks the link.
TEST(QuoteServerProgram, NamesItselfInTheSettingsAndObeysItsCommands) {
  foundation::GetSitePublicBlock() = foundation::SitePublicBlock();
  commharness::InstallLibrary();
  const std::string sitesFile = foundation::CSiteSettings().GetFileName();
  QProcess server;
  server.start(QUOTESERVER_PROGRAM, {"--port", "0", "--write-sites", QString::fromStdString(sitesFile)});
  ASSERT_TRUE(server.waitForStarted(5000));
  ASSERT_TRUE(commharness::WaitFor([&] { return server.canReadLine(); }));
  const std::string line = server.readLine().trimmed().toStdString();
  ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;

  foundation::CSiteSettings sites;
  foundation::SitePublicBlock block;
  ASSERT_GT(sites.LoadPublic(block), 1);
  EXPECT_TRUE(block.AutoConnect());
  EXPECT_EQ(block.SiteName(1), "行情测试服务器");

  foundation::CCommManager manager(true);
  commharness::RecordingSink sink(manager);
  commharness::CommWindow window(manager, sink);
  manager.SetAutoStart(false);
  manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
  foundation::CCommChannel* channel = manager.FindByKind(1);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(":" + std::to_string(channel->Params().port), line.substr(line.rfind(':')));
  channel->Connect();
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.Count(comm_event::kConnected) == 1; }));
  server.write("drop\n");
  ASSERT_TRUE(commharness::WaitFor([&] { return sink.Count(comm_event::kClosed) == 1; }));
  manager.CloseAll();
  server.write("quit\n");
  EXPECT_TRUE(server.waitForFinished(5000));
  EXPECT_EQ(server.exitCode(), 0);

  QProcess bad;
  bad.start(QUOTESERVER_PROGRAM, {"--port", "70000"});
  ASSERT_TRUE(bad.waitForFinished(5000));
  EXPECT_EQ(bad.exitCode(), 2);
}

}  // namespace
