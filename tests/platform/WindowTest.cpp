#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QResizeEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "platform/Window.h"
#include "tests/platform/EventPump.h"
#include "tests/platform/RecordingWindow.h"

using testwindows::RecordingWindow;

namespace {

// ---- Handles ----

TEST(WindowHandle, UniqueNeverReusedAndCheckedForLife) {
  std::set<platform::WindowHandle> seen;
  std::vector<platform::WindowHandle> dead;
  for (int i = 0; i < 50; ++i) {
    auto window = std::make_unique<platform::Window>();
    const platform::WindowHandle handle = window->Handle();
    EXPECT_NE(handle, 0u);
    EXPECT_TRUE(seen.insert(handle).second) << "handle " << handle << " given twice";
    EXPECT_TRUE(platform::IsWindowAlive(handle));
    EXPECT_EQ(platform::Window::FromHandle(handle), window.get());
    if (i % 2 == 0) {
      window.reset();
    } else {
      window->DestroyWindow();
      EXPECT_EQ(window->Handle(), handle);  // the number stays, the life does not
    }
    EXPECT_FALSE(platform::IsWindowAlive(handle));
    EXPECT_EQ(platform::Window::FromHandle(handle), nullptr);
    dead.push_back(handle);
  }
  platform::Window later;
  for (platform::WindowHandle handle : dead) EXPECT_FALSE(platform::IsWindowAlive(handle));
  EXPECT_FALSE(platform::IsWindowAlive(0));
  EXPECT_EQ(platform::Window::FromHandle(0), nullptr);
}

TEST(WindowHandle, AliveIsVisibleFromAWorker) {
  auto window = std::make_unique<platform::Window>();
  const platform::WindowHandle handle = window->Handle();
  bool aliveSeen = false;
  bool deadSeen = true;
  platform::Thread first;
  ASSERT_TRUE(first.Start([&] { aliveSeen = platform::IsWindowAlive(handle); }));
  first.Join();
  window.reset();
  platform::Thread second;
  ASSERT_TRUE(second.Start([&] { deadSeen = platform::IsWindowAlive(handle); }));
  second.Join();
  EXPECT_TRUE(aliveSeen);
  EXPECT_FALSE(deadSeen);
}

// ---- Qt events to handlers ----

TEST(WindowEvents, TranslatedToHandlers) {
  using MakeEvent = std::function<std::unique_ptr<QEvent>()>;
  struct Row {
    const char* what;
    MakeEvent make;
    std::vector<std::string> log;
  };
  const QPointF global(500, 600);
  const Row rows[] = {
      {"left down",
       [&] {
         return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(5, 7), global,
                                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
       },
       {"down left 5,7"}},
      {"right up with shift",
       [&] {
         return std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, QPointF(0, 0), global,
                                              Qt::RightButton, Qt::NoButton, Qt::ShiftModifier);
       },
       {"up right 0,0 shift"}},
      {"double click",
       [&] {
         return std::make_unique<QMouseEvent>(QEvent::MouseButtonDblClick, QPointF(39, 29), global,
                                              Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
       },
       {"dbl left 39,29 ctrl"}},
      {"move with no button",
       [&] {
         return std::make_unique<QMouseEvent>(QEvent::MouseMove, QPointF(3, 4), global,
                                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
       },
       {"move 3,4"}},
      {"drag",
       [&] {
         return std::make_unique<QMouseEvent>(QEvent::MouseMove, QPointF(-2, 4), global,
                                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
       },
       {"move -2,4 held"}},
      {"wheel back one notch",
       [&] {
         return std::make_unique<QWheelEvent>(QPointF(10, 11), global, QPoint(), QPoint(0, -120),
                                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                                              false);
       },
       {"wheel -120 10,11"}},
      {"horizontal wheel only",
       [&] {
         return std::make_unique<QWheelEvent>(QPointF(1, 1), global, QPoint(), QPoint(120, 0),
                                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                                              false);
       },
       {}},
      {"letter key",
       [] {
         return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier,
                                            QStringLiteral("A"));
       },
       {"keydown 65 shift", "char 65"}},
      {"enter types a carriage return",
       [] {
         return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                            QStringLiteral("\r"));
       },
       {"keydown " + std::to_string(Qt::Key_Return), "char 13"}},
      {"arrow types nothing, auto-repeat",
       [] {
         return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier,
                                            QString(), true);
       },
       {"keydown " + std::to_string(Qt::Key_Down) + " repeat"}},
      {"two characters from one key",
       [] {
         return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                            QString::fromUtf8("中文"));
       },
       {"keydown " + std::to_string(Qt::Key_unknown), "char 20013", "char 25991"}},
      {"key up",
       [] {
         return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_F5, Qt::ControlModifier);
       },
       {"keyup " + std::to_string(Qt::Key_F5) + " ctrl"}},
      {"resize",
       [] { return std::make_unique<QResizeEvent>(QSize(640, 480), QSize(10, 10)); },
       {"size 640x480"}},
  };
  RecordingWindow window;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    window.Clear();
    std::unique_ptr<QEvent> event = row.make();
    QCoreApplication::sendEvent(&window, event.get());
    EXPECT_EQ(window.log, row.log);
  }
}

TEST(WindowEvents, PaintDrawsThroughOnPaint) {
  RecordingWindow window;
  window.resize(20, 10);
  QImage image(20, 10, QImage::Format_ARGB32);
  image.fill(Qt::white);
  window.render(&image);
  window.log.erase(std::remove(window.log.begin(), window.log.end(), "size 20x10"),
                   window.log.end());
  EXPECT_EQ(window.log, std::vector<std::string>{"paint"});
  EXPECT_EQ(image.pixelColor(19, 9), QColor(Qt::red));
}

// A key or wheel that a window leaves to the default handler reaches its parent.
TEST(WindowEvents, UnhandledKeysAndWheelGoToTheParent) {
  struct KeyTaker : platform::Window {
    using platform::Window::Window;
    void OnKeyDown(int, Qt::KeyboardModifiers, bool) override {}
  };
  struct CharTaker : platform::Window {
    using platform::Window::Window;
    void OnChar(char32_t) override {}
  };

  RecordingWindow parent;
  parent.resize(100, 100);
  parent.show();
  auto* plain = new platform::Window(&parent);
  auto* keyTaker = new KeyTaker(&parent);
  auto* charTaker = new CharTaker(&parent);
  struct Target {
    const char* what;
    QWidget* child;
    std::vector<std::string> parentLog;
  };
  const std::string key = std::to_string(Qt::Key_B);
  const Target targets[] = {
      {"child handles nothing", plain, {"keydown " + key, "char 98", "wheel 120 5,6"}},
      {"child takes key downs", keyTaker, {"wheel 120 5,6"}},
      {"child takes characters", charTaker, {"wheel 120 5,6"}},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.what);
    parent.Clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(target.child, &press);
    // Wheels that the program sends itself go to their receiver only; one from the screen comes
    // in through the top window, which hands it to the window under the pointer.
    target.child->setGeometry(0, 0, 50, 50);
    target.child->raise();
    QWheelEvent wheel(QPointF(5, 6), QPointF(5, 6), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(parent.windowHandle(), &wheel);
    EXPECT_EQ(parent.log, target.parentLog);
  }
}

// ---- Closing and destroying ----

TEST(WindowLife, CloseDestroysUnlessTheHandlerKeepsTheWindow) {
  struct Keeper : platform::Window {
    int asked = 0;
    void OnClose() override { ++asked; }
  };
  Keeper keeper;
  keeper.show();
  EXPECT_FALSE(keeper.close());
  EXPECT_EQ(keeper.asked, 1);
  EXPECT_TRUE(keeper.isVisible());
  EXPECT_TRUE(platform::IsWindowAlive(keeper.Handle()));

  RecordingWindow plain;
  plain.show();
  EXPECT_TRUE(plain.close());
  EXPECT_FALSE(plain.isVisible());
  EXPECT_TRUE(plain.IsDestroyed());
  EXPECT_FALSE(platform::IsWindowAlive(plain.Handle()));
}

TEST(WindowLife, DestroyRunsOnDestroyParentsFirstWhileHandlesWork) {
  std::vector<std::string> order;
  struct Named : platform::Window {
    Named(QWidget* parent, std::string name, std::vector<std::string>* order)
        : platform::Window(parent), m_name(std::move(name)), m_order(order) {}
    void OnDestroy() override {
      m_order->push_back(m_name + (platform::IsWindowAlive(Handle()) ? " alive" : " dead"));
      // Destroying again from inside a handler changes nothing.
      EXPECT_FALSE(DestroyWindow());
    }
    std::string m_name;
    std::vector<std::string>* m_order;
  };
  Named top(nullptr, "top", &order);
  auto* left = new Named(&top, "left", &order);
  auto* plainBox = new QWidget(&top);  // not a window of ours: windows inside it still count
  auto* inner = new Named(plainBox, "inner", &order);
  auto* right = new Named(&top, "right", &order);
  right->SetTimer(1, 10);
  const platform::WindowHandle handles[] = {top.Handle(), left->Handle(), inner->Handle(),
                                            right->Handle()};
  top.show();

  EXPECT_TRUE(top.DestroyWindow());
  EXPECT_EQ(order,
            (std::vector<std::string>{"top alive", "left alive", "inner alive", "right alive"}));
  for (platform::WindowHandle handle : handles) EXPECT_FALSE(platform::IsWindowAlive(handle));
  EXPECT_FALSE(right->HasTimer(1));
  EXPECT_FALSE(top.isVisible());
  EXPECT_FALSE(top.DestroyWindow());
  EXPECT_EQ(order.size(), 4u);
  EXPECT_EQ(top.DispatchMessage(platform::kMsgUser, 1, 1), 0);
}

TEST(WindowLife, DestroyingAnInnerWindowLeavesTheOthers) {
  RecordingWindow top;
  auto* inner = new RecordingWindow(&top);
  EXPECT_TRUE(inner->DestroyWindow());
  EXPECT_EQ(inner->log, std::vector<std::string>{"destroy alive=1"});
  EXPECT_TRUE(top.log.empty());
  EXPECT_TRUE(platform::IsWindowAlive(top.Handle()));
  EXPECT_TRUE(top.DestroyWindow());
  EXPECT_EQ(top.log, std::vector<std::string>{"destroy alive=1"});
  EXPECT_EQ(inner->log.size(), 1u);  // not destroyed twice
}

}  // namespace
