#include "pages/CViewExternDllPage.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>

#include <dlfcn.h>
#include <cstring>
#include <filesystem>

#include "pages/CChildFrameSplit.h"
#include "pages/CViewPQNSmall.h"
#include "pages/CViewTuvSmall.h"
#include "charts/tables/CDrawRSmallViewQuote.h"
#include "tests/settings/CodeTables.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "platform/FilePicker.h"
#include "platform/Messages.h"
#include "tests/support/TestFolder.h"

namespace {

// The test plug-in copied into the plug-in folder "ExternDll/"; its delete count read through the
// loaded copy.
class PluginPageTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(plugins);
    std::filesystem::copy_file(PAGES_TEST_PLUGIN, plugins + "TestPlugin.so",
                               std::filesystem::copy_options::overwrite_existing);
  }
  static int DeleteCount() {
    void* library = dlopen((testsupport::ProgramFolder() + "ExternDll/TestPlugin.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return -1;
    auto* count = reinterpret_cast<int (*)()>(dlsym(library, "TestPlugin_DeleteCount"));
    const int result = count != nullptr ? count() : -1;
    dlclose(library);
    return result;
  }
  // The test plug-in's small page of the kind, or (kind 0) how many of its last hand-overs were taken.
  static int SmallPageOfPlugin(int kind) {
    void* library = dlopen((testsupport::ProgramFolder() + "ExternDll/TestPlugin.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return -1;
    auto* value = reinterpret_cast<int32_t (*)(int32_t)>(dlsym(library, "TestPlugin_SmallPage"));
    const int result = value != nullptr ? value(kind) : -1;
    dlclose(library);
    return result;
  }
  static settings::CodeRecord Code(const char* text) {
    settings::CodeRecord record;
    record.kind = 96;
    record.code = foundation::StockCode(0x1101, text);
    return record;
  }
  const std::string folder = testsupport::ProgramFolder();
  const std::string plugins = folder + "ExternDll/";
};

TEST_F(PluginPageTest, PluginReceivesTheInstrumentAndIsDeletedOnce) {
  int before = 0;
  {
    pages::CViewExternDllPage page;
    page.resize(400, 300);
    ASSERT_TRUE(page.SetPluginFile("TestPlugin.dll"));
    page.ChangeCode(Code("600000"), false, false, 0, false);
    auto* label = page.findChild<QLabel*>(QStringLiteral("TestPluginView"));
    ASSERT_NE(label, nullptr) << page.LoadError();
    EXPECT_EQ(page.PluginWindow(), label);
    EXPECT_EQ(label->text(), QStringLiteral("1101 600000 1"));
    EXPECT_EQ(label->geometry(), page.rect());
    page.ChangeCode(Code("600036"), false, false, 0, false);
    EXPECT_EQ(label->text(), QStringLiteral("1101 600036 1"));
    before = DeleteCount();
    // The release message first, then the page goes: the plug-in deletes its view once.
    platform::SendMessage(page.Handle(), pages::kReleaseResourcesMessage, 0, 0);
    EXPECT_EQ(DeleteCount(), before + 1);
  }
  EXPECT_EQ(DeleteCount(), -1);  // unloaded with the page
}

TEST_F(PluginPageTest, SavedPluginReopensWithoutAsking) {
  platform::Archive stored;
  {
    pages::CViewExternDllPage page;
    ASSERT_TRUE(page.SetPluginFile("TestPlugin.so"));
    ASSERT_TRUE(page.Serialize(stored));
  }
  const auto bytes = stored.Bytes();
  platform::Archive loading(std::vector<std::byte>(bytes.begin(), bytes.end()));
  loading.SetLoadVersion(pages::kPageFileVersion);
  pages::CViewExternDllPage page;
  ASSERT_TRUE(page.Serialize(loading));
  EXPECT_EQ(page.PluginFile(), "TestPlugin.so");
  page.ChangeCode(Code("000001"), false, false, 0, false);
  EXPECT_NE(page.PluginWindow(), nullptr);
}

TEST_F(PluginPageTest, OnlyPlainNamesInThePluginFolderLoad) {
  pages::CViewExternDllPage page;
  for (const char* name : {"../TestPlugin.so", "/tmp/TestPlugin.so", "sub/TestPlugin.so"}) {
    EXPECT_FALSE(page.SetPluginFile(name)) << name;
  }
  // A library beside the program rather than in its plug-in folder is not loaded.
  std::filesystem::copy_file(PAGES_TEST_PLUGIN, folder + "BesidePlugin.so", std::filesystem::copy_options::overwrite_existing);
  for (const char* name : {"Missing.so", "BesidePlugin.so"}) {
    pages::CViewExternDllPage other;
    ASSERT_TRUE(other.SetPluginFile(name));
    EXPECT_FALSE(other.LoadPlugin()) << name;
    // A failed file is not tried again until the file changes.
    EXPECT_FALSE(other.LoadPlugin()) << name;
    EXPECT_EQ(other.PluginWindow(), nullptr) << name;
  }
  ASSERT_TRUE(page.SetPluginFile("Missing.so"));

  // A library picked outside the plug-in folder is refused; one inside it loads.
  std::string answer;
  platform::SetFilePickAnswerer([&](const platform::FilePickRequest& request) {
    EXPECT_EQ(std::filesystem::path(request.folder), std::filesystem::path(plugins));
    return platform::FilePickReply{true, {answer}};
  });
  page.resize(300, 200);
  for (const std::string& outside : {testsupport::WriteFile("other/TestPlugin.so", ""), folder + "BesidePlugin.so"}) {
    answer = outside;
    page.OnLButtonDown(views::kMouseLeft, QPoint(10, 10));
    EXPECT_EQ(page.PluginFile(), "Missing.so") << outside;
  }
  answer = plugins + "TestPlugin.so";
  page.OnLButtonDown(views::kMouseLeft, QPoint(10, 10));
  EXPECT_EQ(page.PluginFile(), "TestPlugin.so");
  EXPECT_NE(page.PluginWindow(), nullptr);
  platform::SetFilePickAnswerer({});
}

TEST_F(PluginPageTest, OnlyTheActivationRequestActivatesThePage) {
  pages::CChildFrameSplit frame;
  auto* page = new pages::CViewExternDllPage(&frame);
  const platform::MessageId notify = platform::RegisterMessage(pages::kPluginNotifyMessage);
  EXPECT_EQ(platform::SendMessage(page->Handle(), notify, 12345, 0), 0);
  EXPECT_EQ(frame.ActivePageId(), 0);
  EXPECT_EQ(platform::SendMessage(page->Handle(), notify, pages::kPluginActivate, 0), 0);
  EXPECT_NE(frame.ActivePageId(), 0);
  // A second request for the same page changes nothing.
  EXPECT_FALSE(frame.ActivatePage(frame.ActivePageId()));
}

TEST_F(PluginPageTest, PluginPlacesBothSmallPagesInItsViewAndHandsThemItsInstrument) {
  settingstest::ResetTables();
  ASSERT_EQ(settingstest::Build(settingstest::Market(
                "上海", 0x1100, settingstest::NamedEntries(0x1100, 1),
                {settingstest::Instrument(0x1101, "600000", "浦发银行"), settingstest::Instrument(0x1101, "600036")})),
            1);
  pages::CViewExternDllPage page;
  page.resize(400, 300);
  ASSERT_TRUE(page.SetPluginFile("TestPlugin.so"));
  page.ChangeCode(Code("600000"), false, false, 0, false);
  auto* view = page.findChild<QLabel*>(QStringLiteral("TestPluginView"));
  ASSERT_NE(view, nullptr) << page.LoadError();
  std::vector<pages::CViewCutPage*> small = page.SmallPages();
  ASSERT_EQ(small.size(), 2u);
  auto* quote = dynamic_cast<pages::CViewPQNSmall*>(small[0]);
  auto* bars = dynamic_cast<pages::CViewTuvSmall*>(small[1]);
  ASSERT_NE(quote, nullptr);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(SmallPageOfPlugin(PQN_SMALL_QUOTE_PAGE), static_cast<int>(quote->Handle()));
  EXPECT_EQ(SmallPageOfPlugin(PQN_SMALL_DAY_BAR_PAGE), static_cast<int>(bars->Handle()));
  // Inside the plug-in's own view, where the plug-in put them.
  EXPECT_EQ(quote->parentWidget(), view);
  EXPECT_EQ(bars->parentWidget(), view);
  EXPECT_EQ(quote->geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(bars->geometry(), QRect(0, 200, 300, 40));
  EXPECT_EQ(SmallPageOfPlugin(0), 2);
  ASSERT_NE(quote->Table(), nullptr);
  ASSERT_NE(quote->Table()->GetStockRecord(), nullptr);
  EXPECT_EQ(quote->Table()->GetStockRecord()->GetCodeText(), "600000");
  EXPECT_EQ(bars->ShownText(), "600000");

  // Every instrument of the page reaches both; one the tables do not know reaches neither.
  page.ChangeCode(Code("600036"), false, false, 0, false);
  EXPECT_EQ(SmallPageOfPlugin(0), 2);
  EXPECT_EQ(quote->Table()->GetStockRecord()->GetCodeText(), "600036");
  EXPECT_EQ(bars->ShownText(), "600036");
  page.ChangeCode(Code("699999"), false, false, 0, false);
  EXPECT_EQ(SmallPageOfPlugin(0), 0);
  EXPECT_EQ(bars->ShownText(), "600036");

  // The services take numbers only, and refuse what names no page or small page of the page.
  const PQN_Host& host = page.Host();
  PQN_StockInfo known{0x1101, "600000", ""};
  PQN_StockInfo outside{0x1101, "../../x", ""};
  PQN_StockInfo unended{};
  unended.marketType = 0x1101;
  std::memset(unended.code, '6', sizeof unended.code);
  const std::int32_t quoteNumber = static_cast<std::int32_t>(quote->Handle());
  const struct {
    const char* name;
    std::int32_t result;
  } refused[] = {
      {"a page number of no page", host.CreateSmallPage(0, PQN_SMALL_QUOTE_PAGE, 0, 0, 10, 10)},
      {"a small page number of another page's window", host.MoveSmallPage(host.page, host.page, 0, 0, 10, 10)},
      {"an unknown kind", host.CreateSmallPage(host.page, 3, 0, 0, 10, 10)},
      {"an unknown small page", host.SetSmallPageStock(host.page, 12345, &known)},
      {"a code with a path in it", host.SetSmallPageStock(host.page, quoteNumber, &outside)},
      {"a code without its zero", host.SetSmallPageStock(host.page, quoteNumber, &unended)},
      {"no instrument", host.SetSmallPageStock(host.page, quoteNumber, nullptr)},
      {"a small page of the page asked through another number", host.DeleteSmallPage(quoteNumber, quoteNumber)},
  };
  for (const auto& row : refused) EXPECT_EQ(row.result, 0) << row.name;
  EXPECT_EQ(quote->Table()->GetStockRecord()->GetCodeText(), "600036");
  EXPECT_EQ(host.SetSmallPageStock(host.page, quoteNumber, &known), 1);
  EXPECT_EQ(quote->Table()->GetStockRecord()->GetCodeText(), "600000");

  // Sizes stay within bounds; the view holds a bounded number of small pages.
  const std::int32_t huge = host.CreateSmallPage(host.page, PQN_SMALL_DAY_BAR_PAGE, -(1 << 30), 5, 1 << 30, -5);
  ASSERT_NE(page.FindSmallPage(huge), nullptr);
  EXPECT_EQ(page.FindSmallPage(huge)->geometry(), QRect(-4096, 5, 4096, 0));
  while (host.CreateSmallPage(host.page, PQN_SMALL_QUOTE_PAGE, 0, 0, 10, 10) != 0) {
  }
  EXPECT_EQ(page.SmallPages().size(), pages::kMaxPluginSmallPages);
  EXPECT_EQ(host.DeleteSmallPage(host.page, huge), 1);
  EXPECT_EQ(page.FindSmallPage(huge), nullptr);
  EXPECT_EQ(host.DeleteSmallPage(host.page, huge), 0);

  // The small pages go with the plug-in's view.
  platform::SendMessage(page.Handle(), pages::kReleaseResourcesMessage, 0, 0);
  EXPECT_TRUE(page.SmallPages().empty());
  settingstest::ResetTables();
}

}  // namespace
