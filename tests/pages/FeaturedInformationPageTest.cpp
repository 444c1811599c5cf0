#include "pages/CViewSpecial.h"

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <cstring>
#include <vector>

#include "frame/RegisteredMessages.h"
#include "platform/VirtualKeys.h"
#include "settings/StringTable.h"

namespace {

// Notes the keys and characters that reach the page.
class NotingSpecialPage : public pages::CViewSpecial {
 public:
  void OnViewKeyDown(int key, int repeat, std::uint32_t flags) override { keys.push_back(key); }
  void OnViewChar(char32_t character) override { characters.push_back(character); }
  std::vector<int> keys;
  std::vector<char32_t> characters;
};

std::vector<std::byte> Relayed(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam) {
  std::vector<std::byte> record(pages::kRelayedMessageBytes);
  std::memcpy(record.data() + 6, &message, 4);
  std::memcpy(record.data() + 10, &wParam, 4);
  std::memcpy(record.data() + 14, &lParam, 4);
  return record;
}

TEST(FeaturedInformationPage, EscapeAndTypedCharactersReachThePage) {
  NotingSpecialPage page;
  const struct {
    const char* name;
    std::vector<std::byte> record;
    int result;
  } rows[] = {
      {"Esc", Relayed(0x0100, platform::vk::kEscape, 0), 1},
      {"another key", Relayed(0x0100, 'A', 0), 0},
      {"a character", Relayed(0x0102, 'x', 0), 1},
      {"a character beyond ASCII", Relayed(0x0102, 0x4E2D, 0), 1},
      {"another message", Relayed(0x0200, 0, 0), 0},
      {"a short record", std::vector<std::byte>(pages::kRelayedMessageBytes - 1), 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(page.OnRelayedMessage(row.record), row.result);
  }
  EXPECT_EQ(page.keys, std::vector<int>{platform::vk::kEscape});
  EXPECT_EQ(page.characters, (std::vector<char32_t>{U'x', U'\u4E2D'}));

  // Through the page's "ORV Comm Data" entry.
  const std::vector<std::byte> escape = Relayed(0x0100, platform::vk::kEscape, 0);
  EXPECT_EQ(page.DispatchMessage(frame::CommDataMessage(), frame::CommDataMessage(),
                             reinterpret_cast<platform::LParam>(escape.data())),
            1);
  EXPECT_EQ(page.keys.size(), 2u);
}

TEST(FeaturedInformationPage, HostedWindowCoversThePageAndReleaseForgetsIt) {
  pages::CViewSpecial page;
  page.resize(300, 200);
  auto* hosted = new QWidget(&page);
  page.SetHostedWindow(hosted);
  EXPECT_EQ(hosted->geometry(), QRect(-4, -4, 306, 206));
  page.resize(400, 250);
  page.RecalcLayout(QRect(), 0);
  EXPECT_EQ(hosted->geometry(), QRect(-4, -4, 406, 256));

  // Without a news library in the program's ExternDll folder the release does nothing more.
  page.ReleasePage();
  EXPECT_EQ(page.HostedWindow(), nullptr);
  EXPECT_FALSE(pages::IsNewsLibraryLoaded());
  page.ReleasePage();
  EXPECT_FALSE(pages::IsNewsLibraryLoaded());
}

TEST(FeaturedInformationPage, TitleComesFromItsStringIdUpToTheLineBreak) {
  pages::CViewSpecial page;
  EXPECT_EQ(page.GetPageTitle(), "");
  settings::InstallStringTableLookup([](int id) -> std::optional<std::string> {
    if (id == 61234) return std::string("特色资料浏览\n资讯");
    return std::nullopt;
  });
  page.SetTitleId(61234);
  EXPECT_EQ(page.GetPageTitle(), "特色资料浏览");
  settings::InstallStringTableLookup({});
}

}  // namespace
