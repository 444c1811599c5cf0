// Applying changed display settings, and the frame's hand-over of a chosen combination.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>
#include <string>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameCommands.h"
#include "controls/DataTip.h"
#include "controls/dialogs/DialogTip.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "frame/RegisteredMessages.h"

namespace {

// A view that keeps the "Compile Drag Data" it receives and counts its paints.
class DragView : public platform::Window {
 public:
  std::string name;
  platform::WParam code = 0;
  int paints = 0;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == frame::CompileDragDataMessage()) {
      code = wParam;
      name = reinterpret_cast<const char*>(lParam);
      return 5;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
  void OnPaint(QPainter&, const QRect&) override { ++paints; }
};

TEST(DisplaySettings, TheTipWindowTakesTheConfigurationsTipColours) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  config.Color(123).colour = 0x102030;
  config.Color(124).colour = 0x405060;
  config.Color(121).colour = 0x708090;
  config.Color(122).colour = 0xA0B0C0;
  childframe::CZQChildFrame frame;
  frame.ApplyDisplaySettings();
  controls::CZQDataTip* tip = controls::GetDialogTipWnd();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetBkColor(), 0x102030u);
  EXPECT_EQ(tip->GetTextColor(), 0x405060u);
  EXPECT_EQ(tip->GetTitleBkColor(), 0x708090u);
  EXPECT_EQ(tip->GetTitleTextColor(), 0xA0B0C0u);
  controls::DestroyDialogTipWnd();
}

TEST(DisplaySettings, EveryShownWindowRepaints) {
  DragView view;
  view.resize(50, 50);
  view.show();
  QCoreApplication::processEvents();
  const int before = view.paints;
  childframe::RedrawEveryWindow();
  QCoreApplication::processEvents();
  EXPECT_GT(view.paints, before);
  controls::DestroyDialogTipWnd();
}

TEST(DisplaySettings, AChosenCombinationGoesToTheFramesPage) {
  childframe::CZQChildFrame frame;
  const std::string name = "趋势";
  EXPECT_EQ(frame.DispatchMessage(frame::CompileDragDataMessage(), childframe::kCombinationChosenCode,
                                  reinterpret_cast<platform::LParam>(name.c_str())),
            0)
      << "no page: nothing";
  DragView view;
  frame.AddView(&view);
  EXPECT_EQ(frame.DispatchMessage(frame::CompileDragDataMessage(), childframe::kCombinationChosenCode,
                                  reinterpret_cast<platform::LParam>(name.c_str())),
            5);
  EXPECT_EQ(view.name, "趋势");
  EXPECT_EQ(view.code, childframe::kCombinationChosenCode);
  frame.RemoveView(&view);
}

}  // namespace
