// A window that is no page frame (a settings page) offers a key to the frame (host command 23):
// the keyboard entry opens on the frame and the stock chosen there goes back to that window.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "childframe/HostCommandState.h"
#include "outside/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "shell/RegisteredMessages.h"

namespace {

namespace hc = childframe::host_command;

// A frame whose keyboard entry only records what it was opened with.
class EntryFrame : public childframe::CZQChildFrame {
 public:
  std::optional<std::string> opened;
  std::intptr_t OpenKeyboardEntry(std::string_view text) override {
    opened = std::string(text);
    return 1;
  }
};

// Keeps the StockCode of every "Compile Drag Data" record it receives.
class OwnerWindow : public platform::Window {
 public:
  std::vector<foundation::StockCode> chosen;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != shell::CompileDragDataMessage()) return platform::Window::OnMessage(message, wParam, lParam);
    const auto* record = reinterpret_cast<const std::byte*>(lParam);
    platform::ByteReader reader(std::span<const std::byte>(record, childframe::kChosenStockRecordBytes));
    reader.Seek(childframe::kChosenStockCodeAt);
    foundation::StockCode code;
    foundation::ReadStockCode(reader, code);
    chosen.push_back(code);
    return 1;
  }
};

TEST(KeyEntryOwnerTest, TheChoiceGoesBackToTheWindowThatOfferedTheKey) {
  childframe::ResetHostCommandState();
  EntryFrame frame;
  OwnerWindow owner;
  childframe::KeyRouteQuery query{owner.Handle(), 0x0100, '6'};
  EXPECT_EQ(frame.OnHostCommand(hc::kKeyRoute, reinterpret_cast<std::intptr_t>(&query)), 1);
  EXPECT_EQ(frame.opened, "6");
  childframe::KeyRouteQuery blank{owner.Handle(), 0x0102, 0};
  EXPECT_EQ(frame.OnHostCommand(hc::kKeyRoute, reinterpret_cast<std::intptr_t>(&blank)), 1);
  EXPECT_EQ(frame.opened, "");
  childframe::KeyRouteQuery arrow{owner.Handle(), 0x0100, 0x26};
  frame.opened.reset();
  EXPECT_EQ(frame.OnHostCommand(hc::kKeyRoute, reinterpret_cast<std::intptr_t>(&arrow)), 0);
  EXPECT_FALSE(frame.opened.has_value());

  KeyboardEntryChoice choice;
  choice.text = "600000";
  choice.marketType = 0x1101;
  choice.code = {'6', '0', '0', '0', '0', '0'};
  EXPECT_EQ(frame.OnHostCommand(hc::kKeyboardEntryChosen, reinterpret_cast<std::intptr_t>(&choice)), 1);
  ASSERT_EQ(owner.chosen.size(), 1u);
  EXPECT_EQ(owner.chosen[0], foundation::StockCode(0x1101, "600000"));
  // The owner is told once: the next choice goes to the page as before.
  frame.OnHostCommand(hc::kKeyboardEntryChosen, reinterpret_cast<std::intptr_t>(&choice));
  EXPECT_EQ(owner.chosen.size(), 1u);
  childframe::ResetHostCommandState();
}

}  // namespace
