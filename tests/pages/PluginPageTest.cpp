#include "pages/CViewExternDllPage.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>

#include <dlfcn.h>
#include <filesystem>

#include "pages/CChildFrameSplit.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "platform/FilePicker.h"
#include "platform/Messages.h"
#include "tests/support/TestFolder.h"

namespace {

// The test plug-in copied into the program folder; its delete count read through the loaded copy.
class PluginPageTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(PAGES_TEST_PLUGIN, folder + "TestPlugin.so",
                               std::filesystem::copy_options::overwrite_existing);
  }
  static int DeleteCount() {
    void* library = dlopen((testsupport::ProgramFolder() + "TestPlugin.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return -1;
    auto* count = reinterpret_cast<int (*)()>(dlsym(library, "TestPlugin_DeleteCount"));
    const int result = count != nullptr ? count() : -1;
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

TEST_F(PluginPageTest, OnlyPlainNamesInTheProgramFolderLoad) {
  pages::CViewExternDllPage page;
  for (const char* name : {"../TestPlugin.so", "/tmp/TestPlugin.so", "sub/TestPlugin.so"}) {
    EXPECT_FALSE(page.SetPluginFile(name)) << name;
  }
  ASSERT_TRUE(page.SetPluginFile("Missing.so"));
  EXPECT_FALSE(page.LoadPlugin());
  // A failed file is not tried again until the file changes.
  EXPECT_FALSE(page.LoadPlugin());
  EXPECT_EQ(page.PluginWindow(), nullptr);

  // A library picked outside the program folder is refused; one inside it loads.
  const std::string outside = testsupport::WriteFile("other/TestPlugin.so", "");
  std::string answer = outside;
  platform::SetFilePickAnswerer([&](const platform::FilePickRequest& request) {
    EXPECT_EQ(std::filesystem::path(request.folder), std::filesystem::path(folder));
    return platform::FilePickReply{true, {answer}};
  });
  page.resize(300, 200);
  page.OnLButtonDown(views::kMouseLeft, QPoint(10, 10));
  EXPECT_EQ(page.PluginFile(), "Missing.so");
  answer = folder + "TestPlugin.so";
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

}  // namespace
