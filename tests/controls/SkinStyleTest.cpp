// The skin layer: fixture skin images drawn on a window with a skinned menu bar, the buttons of a
// maximised page window and a bar in style 5; the menu colour scheme read from "AdvanceFile.cfg";
// the image loader and its draw modes.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

#include "Pictures.h"
#include "controls/skin/MenuColorScheme.h"
#include "controls/skin/SkinImages.h"
#include "controls/skin/SkinStyle.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

using controls::FromColorRef;
using controls::GetMenuColor;

// A solid ".bmp" of the size and colour in the skin folder (face 2).
void WriteSkinImage(const std::string& name, QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  const std::string path = testsupport::ProgramFolder() + "Face/2/images/" + name;
  QDir().mkpath(QString::fromStdString(testsupport::ProgramFolder() + "Face/2/images"));
  ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}

QColor Pixel(const QImage& image, QPoint point) { return QColor(image.pixel(point)); }

class SkinStyleTest : public testing::Test {
 protected:
  void SetUp() override {
    controls::ClearSkinImageCache();
    controls::ResetMenuColorScheme();
  }
  void TearDown() override {
    controls::ClearSkinImageCache();
    controls::ResetMenuColorScheme();
  }
};

TEST_F(SkinStyleTest, HarnessWindowShowsTheSkinImagesOnTheMenuBarTheMdiButtonsAndAStyleFiveBar) {
  WriteSkinImage("menu_back.bmp", {8, 8}, QColor(0, 128, 0));
  WriteSkinImage("工具.bmp", {10, 10}, QColor(200, 0, 200));
  WriteSkinImage("工具2.bmp", {10, 10}, QColor(0, 200, 200));
  WriteSkinImage("关闭.bmp", {30, 24}, QColor(255, 0, 0));
  WriteSkinImage("关闭2.bmp", {30, 24}, QColor(255, 128, 0));
  WriteSkinImage("最小化.bmp", {28, 22}, QColor(0, 0, 255));
  WriteSkinImage("最大化.bmp", {28, 22}, QColor(255, 255, 0));
  EXPECT_EQ(controls::MdiButtonSize(), QSize(28, 22)) << "sized after 关闭2.bmp, less 2";

  // The main frame installs the skin for the whole program, so the page buttons the menu bar
  // makes for a maximised page take it too.
  const QString previousStyle = QApplication::style()->name();
  QApplication::setStyle(new controls::SkinStyle);
  QMainWindow window;
  window.resize(420, 240);
  QMenuBar* bar = window.menuBar();
  bar->addMenu(QStringLiteral("文件(&F)"))->addAction(QStringLiteral("退出"));
  bar->addMenu(QStringLiteral("工具(&S)"))->addAction(QStringLiteral("选项"));
  controls::SetBarStyle(bar, controls::kSkinnedBarStyle);
  auto* plainBar = window.addToolBar(QStringLiteral("plain"));
  plainBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  plainBar->addAction(QStringLiteral("普通"));
  QAction* labelled = plainBar->addAction(QStringLiteral("工具(&S)"));
  auto* area = new QMdiArea;
  window.setCentralWidget(area);
  QMdiSubWindow* page = area->addSubWindow(new QWidget);
  page->setWindowTitle(QStringLiteral("页面"));
  window.show();
  page->showMaximized();
  QApplication::processEvents();

  const QImage picture = window.grab().toImage();
  testpictures::Keep(picture, "skin-harness");
  const QPoint barOrigin = bar->mapTo(&window, QPoint(0, 0));
  // The empty part of the menu bar is covered with menu_back.bmp.
  EXPECT_EQ(Pixel(picture, barOrigin + QPoint(bar->width() / 2, bar->height() / 2)), QColor(0, 128, 0));
  // "工具(&S)" is drawn from 工具.bmp instead of its text.
  QAction* tools = bar->actions().at(1);
  const QRect toolsRect = bar->actionGeometry(tools);
  EXPECT_EQ(Pixel(picture, barOrigin + toolsRect.center()), QColor(200, 0, 200));
  // "文件(&F)" has no image: its text is painted over the skinned background.
  const QRect fileRect = bar->actionGeometry(bar->actions().at(0));
  bool textPainted = false;
  for (int x = fileRect.left(); x <= fileRect.right(); ++x) {
    for (int y = fileRect.top(); y <= fileRect.bottom(); ++y) {
      textPainted = textPainted || Pixel(picture, barOrigin + QPoint(x, y)) != QColor(0, 128, 0);
    }
  }
  EXPECT_TRUE(textPainted);
  // The maximised page's buttons in the menu bar corner are the skin images at their top-left.
  QWidget* corner = bar->cornerWidget(Qt::TopRightCorner);
  ASSERT_NE(corner, nullptr) << "the maximised page shows its buttons in the menu bar";
  const QPoint cornerOrigin = corner->mapTo(&window, QPoint(0, 0));
  const QRect controlsRect(0, 0, corner->width(), corner->height());
  const int top = (controlsRect.height() - 22) / 2;
  EXPECT_EQ(Pixel(picture, cornerOrigin + QPoint(2 + 5, top + 5)), QColor(0, 0, 255));
  EXPECT_EQ(Pixel(picture, cornerOrigin + QPoint(2 + 30 + 5, top + 5)), QColor(255, 255, 0));
  EXPECT_EQ(Pixel(picture, cornerOrigin + QPoint(2 + 60 + 5, top + 5)), QColor(255, 0, 0));
  // A tool-bar button with a label is drawn from the label's image too.
  QWidget* labelledButton = plainBar->widgetForAction(labelled);
  ASSERT_NE(labelledButton, nullptr);
  EXPECT_EQ(Pixel(picture, labelledButton->mapTo(&window, labelledButton->rect().center())), QColor(200, 0, 200));
  // A bar of another style keeps the look's own background.
  const QPoint plainOrigin = plainBar->mapTo(&window, QPoint(0, 0));
  EXPECT_NE(Pixel(picture, plainOrigin + QPoint(plainBar->width() - 3, plainBar->height() / 2)), QColor(0, 128, 0));
  window.close();
  QApplication::setStyle(previousStyle);
}

TEST_F(SkinStyleTest, StyleFiveBarWithoutItsImageKeepsTheLooksBackground) {
  controls::SkinStyle style;
  QToolBar skinned;
  skinned.setStyle(&style);
  skinned.resize(120, 30);
  controls::SetBarStyle(&skinned, controls::kSkinnedBarStyle);
  QToolBar plain;
  plain.setStyle(&style);
  plain.resize(120, 30);
  const QImage a = skinned.grab().toImage();
  const QImage b = plain.grab().toImage();
  EXPECT_EQ(Pixel(a, {60, 15}), Pixel(b, {60, 15}));
}

TEST_F(SkinStyleTest, MenuColoursComeFromTheFileWithDefaultsForMissingOrEmptyKeys) {
  testsupport::WriteFile("Setting/AdvanceFile.cfg",
                         platform::Utf8ToGbk("[菜单颜色]\n菜单-选中颜色=255\n菜单-边框颜色=0,0,300\n"
                                             "菜单-文本颜色=\n菜单-背景颜色=12,34\n菜单边框宽度=3\n"));
  controls::LoadMenuColorScheme(false);
  EXPECT_EQ(GetMenuColor("菜单-选中颜色", 7), 0x0000FFu);
  EXPECT_EQ(GetMenuColor("菜单-边框颜色", 7), 0x2C0000u) << "the low 8 bits of 300";
  EXPECT_EQ(GetMenuColor("菜单-背景颜色", 7), 0x00220Cu);
  EXPECT_EQ(GetMenuColor("分隔条-线颜色", 7), 0x00220Cu) << "defaults to the background read";
  EXPECT_EQ(GetMenuColor("菜单-文本颜色", 7), controls::ToColorRef(QGuiApplication::palette().color(QPalette::Text)));
  EXPECT_EQ(GetMenuColor("选中渐近开始", 7), controls::kNoMenuColor);
  EXPECT_EQ(GetMenuColor("选中渐近结束", 7), 0xC0C0C0u);
  EXPECT_EQ(GetMenuColor("工具条-文本颜色", 7), 0u);
  EXPECT_EQ(GetMenuColor("没有的键", 7), 7u);
  EXPECT_EQ(controls::GetMenuBorderWidth(), 3);

  testsupport::WriteFile("Setting/AdvanceFile.cfg", platform::Utf8ToGbk("[菜单颜色]\n菜单-选中颜色=0,255\n"));
  controls::LoadMenuColorScheme(false);
  EXPECT_EQ(GetMenuColor("菜单-选中颜色", 7), 0x0000FFu) << "read once per run";
  controls::LoadMenuColorScheme(true);
  EXPECT_EQ(GetMenuColor("菜单-选中颜色", 7), 0x00FF00u);
}

TEST_F(SkinStyleTest, ImagesAreLoadedOnceAndDrawnByMode) {
  WriteSkinImage("块.bmp", {4, 6}, QColor(10, 20, 30));
  const std::string path = controls::GetSkinImagePath("块.bmp");
  const QImage* first = controls::LoadSkinImage(path);
  ASSERT_NE(first, nullptr);
  std::remove(path.c_str());
  EXPECT_EQ(controls::LoadSkinImage(path), first) << "kept, not read again at each paint";
  controls::ClearSkinImageCache();
  EXPECT_EQ(controls::LoadSkinImage(path), nullptr);

  WriteSkinImage("块.bmp", {4, 6}, QColor(10, 20, 30));
  controls::ClearSkinImageCache();
  const struct {
    std::uint32_t mode;
    QRect expected;
  } cases[] = {
      {0, {10, 10, 4, 6}},
      {1 | (2u << 16), {10 - 2 - 1, 10, 6, 6}},
      {2 | (4u << 16), {10, 10 + 4 - 3, 4, 6}},
      {3, {8, 11, 4, 6}},
      {4, {8, 4, 4, 6}},
  };
  for (const auto& c : cases) {
    const QImage image = testpictures::Paint({40, 40}, [&](QPainter& painter) {
      EXPECT_TRUE(controls::DrawSkinImage(painter, 10, 10, path, c.mode, 0));
    });
    QRect drawn;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (QColor(image.pixel(x, y)) == QColor(10, 20, 30)) drawn |= QRect(x, y, 1, 1);
      }
    }
    EXPECT_EQ(drawn, c.expected) << c.mode;
  }
  QSize size;
  EXPECT_TRUE(controls::GetSkinImageSize("块.bmp", 2, size));
  EXPECT_EQ(size, QSize(4, 6));
  for (const char* bad : {"../块.bmp", "a/b.bmp", "..", ""}) EXPECT_EQ(controls::GetSkinImagePath(bad), "") << bad;
  const QImage none = testpictures::Paint({8, 8}, [](QPainter& painter) {
    EXPECT_FALSE(controls::StretchSkinImage(painter, 0, 0, 8, 8, "缺少.bmp", 2));
  });
  EXPECT_EQ(QColor(none.pixel(4, 4)), QColor(Qt::white));
}

}  // namespace
