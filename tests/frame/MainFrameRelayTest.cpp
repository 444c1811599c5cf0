#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/PPTooltip.h"
#include "settings/TipsAndLog.h"
#include "frame/CChildFrameBase.h"
#include "frame/CMainFrame.h"
#include "frame/RegisteredMessages.h"

namespace {

struct Seen {
  std::string frame;
  platform::MessageId message = 0;
  platform::WParam wParam = 0;
  platform::LParam lParam = 0;
};

// A page frame that notes every registered message it is sent and answers 41.
class CNotingFrame : public frame::CChildFrameBase {
 public:
  CNotingFrame(std::string name, std::vector<Seen>& log) : m_name(std::move(name)), m_log(log) {}

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override {
    if (message >= 0xC000) {
      m_log.push_back({m_name, message, wParam, lParam});
      return 41;
    }
    return frame::CChildFrameBase::OnMessage(message, wParam, lParam);
  }

 private:
  std::string m_name;
  std::vector<Seen>& m_log;
};

TEST(MainFrameRelay, RegisteredMessagesGoUnchangedToTheActivePageFrameOnly) {
  std::vector<Seen> log;
  CMainFrame frame;
  const platform::WindowHandle main = frame.MessageHandle();
  // Without a page frame nothing is relayed.
  EXPECT_EQ(platform::SendMessage(main, frame::CommDataMessage(), 0, 5), 0);

  auto* first = new CNotingFrame("first", log);
  auto* second = new CNotingFrame("second", log);
  frame.AddPageFrame(first);
  frame.AddPageFrame(second);  // the active one
  const platform::MessageId relayed[] = {
      frame::CommDataMessage(),       frame::WindowDataExchangeMessage(),
      frame::InfoDataRequestMessage(), frame::CompileDataMessage(),
      frame::DownloadZqMessage(),     frame::DownloadDataMessage(),
      frame::CompileDragDataMessage(), frame::GetOrvMainMessage()};
  for (platform::MessageId message : relayed) {
    log.clear();
    EXPECT_EQ(platform::SendMessage(main, message, 7, 1234), 41) << message;
    ASSERT_EQ(log.size(), 1u) << message;
    EXPECT_EQ(log[0].frame, "second");
    EXPECT_EQ(log[0].message, message);
    EXPECT_EQ(log[0].wParam, 7u);
    EXPECT_EQ(log[0].lParam, 1234);
  }
  // The main frame keeps this one for itself.
  log.clear();
  platform::SendMessage(main, frame::DownloadOtherMessage(), 1, 2);
  EXPECT_TRUE(log.empty());
  // Every name gives its own number.
  std::vector<platform::MessageId> all(std::begin(relayed), std::end(relayed));
  all.push_back(frame::DownloadOtherMessage());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(MainFrameRelay, RichTipRequestsStayWithTheFrame) {
  std::vector<Seen> log;
  CMainFrame frame;
  frame.AddPageFrame(new CNotingFrame("page", log));
  const platform::MessageId message = frame::GetOrvMainMessage();
  settings::RichTipRequest request{1000, "标题", "正文", QRect(1, 2, 30, 40), 0};
  EXPECT_EQ(platform::SendMessage(frame.MessageHandle(), message, message + 500,
                                  reinterpret_cast<platform::LParam>(&request)),
            0);
  EXPECT_TRUE(log.empty());
  ASSERT_NE(frame.RichTip(), nullptr);
  ASSERT_EQ(frame.RichTip()->Tips().size(), 1u);
  EXPECT_EQ(frame.RichTip()->Tips()[0].text, controls::RichTipText("标题", "正文"));
  EXPECT_EQ(frame.RichTip()->Tips()[0].id, 1000u);
  // The frame's balloon: white into grey, top to bottom.
  EXPECT_EQ(frame.RichTip()->PaletteColor(18), 0xFFFFFFu);
  EXPECT_EQ(frame.RichTip()->PaletteColor(20), 0xD0C0C0u);
}

}  // namespace
