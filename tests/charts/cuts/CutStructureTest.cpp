// What every cut shares: showing one pane alone and maximising it, saving its instrument, the
// axis text of a minute index and its strip of buttons.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/ProgramPaths.h"
#include "platform/Archive.h"
#include "tests/charts/cuts/CutFixture.h"
#include "tests/support/TestFolder.h"

namespace {

class CutStructureTest : public ::testing::Test, public cutfixture::CutViewFixture {};

TEST_F(CutStructureTest, OnePaneIsShownAloneAndMaximisingTwiceRestoresTheView) {
  charts::CZQBase* price = cut.Panes()[0].get();
  charts::CZQBase* volume = cut.Panes()[1].get();
  cut.ShowOnlyPane(volume);
  EXPECT_TRUE(price->HasStyle(charts::kStyleHiddenInCut));
  EXPECT_FALSE(volume->HasStyle(charts::kStyleHiddenInCut));
  EXPECT_EQ(cut.GetPaneAtPoint({100, 50}), nullptr);
  cut.ShowOnlyPane(nullptr);
  EXPECT_FALSE(price->HasStyle(charts::kStyleHiddenInCut));
  EXPECT_EQ(cut.GetPaneAtPoint({100, 50}), price);
  EXPECT_EQ(cut.GetPaneAtPoint({100, 350}), volume);

  const std::vector<views::CViewObject*> before = view.GetObjectList();
  cut.ToggleMaximizePane(volume);
  EXPECT_TRUE(cut.IsPaneMaximized());
  EXPECT_EQ(view.GetObjectList(), (std::vector<views::CViewObject*>{volume, &cut}));
  EXPECT_FALSE(price->IsVisible());
  cut.ToggleMaximizePane(volume);
  EXPECT_FALSE(cut.IsPaneMaximized());
  EXPECT_EQ(view.GetObjectList(), before);
  EXPECT_TRUE(price->IsVisible());
}

TEST_F(CutStructureTest, TheInstrumentIsSavedAfterTheDrawableFields) {
  struct Case {
    const char* name;
    bool withStock;
  } cases[] = {{"with an instrument", true}, {"without one", false}};
  for (const Case& row : cases) {
    cutfixture::CTwoPaneCut saved(QRect(0, 0, 100, 100));
    if (row.withStock) saved.SetStockRecord(&stock);
    platform::Archive out;
    ASSERT_TRUE(saved.Serialize(out)) << row.name;
    const auto bytes = out.Bytes();
    ASSERT_GT(bytes.size(), charts::kSerializedBytes) << row.name;
    EXPECT_EQ(std::to_integer<int>(bytes[charts::kSerializedBytes]), row.withStock ? 1 : 0) << row.name;
    if (!row.withStock) EXPECT_EQ(bytes.size(), charts::kSerializedBytes + 1) << row.name;
    platform::Archive in(std::vector<std::byte>(bytes.begin(), bytes.end()));
    cutfixture::CTwoPaneCut loaded{QRect()};
    loaded.SetStockRecord(&stock);
    ASSERT_TRUE(loaded.Serialize(in)) << row.name;
    EXPECT_EQ(loaded.GetStockRecord() != nullptr, row.withStock) << row.name;
    if (row.withStock) EXPECT_EQ(loaded.GetStockRecord()->GetCodeText(), "600000") << row.name;
  }
}

TEST_F(CutStructureTest, TheBaseAxisTextIsEmptyWithoutAnIndexOrInstrument) {
  charts::CCutBase plain(QRect(0, 0, 10, 10));
  std::string text = "x";
  EXPECT_EQ(plain.FormatAxisText(text, 5, 0, 1), "");
  plain.SetStockRecord(&stock);
  EXPECT_EQ(plain.FormatAxisText(text, -1, 0, 1), "");
  EXPECT_TRUE(text.empty());
}

TEST_F(CutStructureTest, ButtonsComeFromTheirPictureStripAndRunWhenPressed) {
  QImage strip(30, 10, QImage::Format_RGB32);
  strip.fill(Qt::green);
  const std::string folder = testsupport::ProgramFolder();
  ASSERT_TRUE(strip.save(QString::fromStdString(folder + "buttons.bmp")));
  charts::CButtonStrip buttons;
  struct Case {
    const char* pictures;
    bool made;
  } cases[] = {{"buttons.bmp", false}, {"buttons.bmp,1", false}, {"missing.bmp,0,3", false},
               {"buttons.bmp,3,3", false}, {"../buttons.bmp,0,3", true}, {"buttons.bmp,1,3", true}};
  for (const Case& row : cases) EXPECT_EQ(buttons.Add(row.pictures, 7, folder) != nullptr, row.made) << row.pictures;
  ASSERT_EQ(buttons.Buttons().size(), 2u);
  EXPECT_EQ(buttons.Buttons()[0]->normalBitmap.width(), 10);
  buttons.Buttons()[1]->key = 8;
  QImage canvas(100, 20, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  charts::CChartDC dc(painter);
  EXPECT_EQ(buttons.Draw(dc, QRect(0, 0, 100, 20)), 22);
  painter.end();
  EXPECT_EQ(buttons.Buttons()[1]->rect, QRect(90, 0, 10, 10));
  EXPECT_EQ(buttons.Buttons()[0]->rect, QRect(80, 0, 10, 10));
  int pressed = 0;
  buttons.SetPressHandler([&](const charts::ChartButton& button) { pressed = button.key; });
  EXPECT_EQ(buttons.HitTest({95, 5}, nullptr), 1);
  EXPECT_EQ(pressed, 8);
  EXPECT_TRUE(buttons.SetFlags(8, true, charts::kButtonHidden));
  EXPECT_EQ(buttons.HitTest({95, 5}, nullptr), 0);
  EXPECT_FALSE(buttons.SetPressed(99, true));
}

// The user's top tab buttons come from their records, each picture whole, ahead of the strip's own
// buttons, and replace the ones made before.
TEST_F(CutStructureTest, TopTabButtonsComeFromTheirRecordsAndReplaceTheOnesBefore) {
  const std::string pictures = foundation::GetPathByKind(foundation::path_kind::kObjectButtomDir);
  std::filesystem::create_directories(pictures);
  QImage picture(16, 12, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString(pictures + "up.bmp"), "BMP"));
  QImage strip(30, 10, QImage::Format_RGB32);
  strip.fill(Qt::green);
  ASSERT_TRUE(strip.save(QString::fromStdString(pictures + "own.bmp"), "BMP"));
  charts::CButtonStrip buttons;
  ASSERT_NE(buttons.Add("own.bmp,0,3", 3, pictures), nullptr);
  const std::vector<std::string> records = {"up.bmp,0,6,,,上一个,前一走势", "up.bmp,512,30012", "up.bmp,0",
                                            "missing.bmp,0,7,,,x,y", "up.bmp,512,30014,,,,个股资料"};
  EXPECT_EQ(buttons.ReplaceTabButtons(records, 100), 3);
  ASSERT_EQ(buttons.Buttons().size(), 4u);
  const struct {
    std::int32_t key, kind, id;
    const char* tip;
  } expected[] = {{100, 0, 6, "上一个"}, {101, 512, 30012, ""}, {102, 512, 30014, "个股资料"}, {3, 0, 0, ""}};
  for (std::size_t i = 0; i < 4; ++i) {
    const charts::ChartButton& button = *buttons.Buttons()[i];
    EXPECT_EQ(button.key, expected[i].key) << i;
    EXPECT_EQ(button.functionKind, expected[i].kind) << i;
    EXPECT_EQ(button.functionId, expected[i].id) << i;
    EXPECT_EQ(button.tipText, expected[i].tip) << i;
  }
  EXPECT_EQ(buttons.Buttons()[0]->normalBitmap.size(), QSize(16, 12));
  // Read again: the records of now alone.
  EXPECT_EQ(buttons.ReplaceTabButtons({"up.bmp,0,7,,,下一个"}, 100), 1);
  ASSERT_EQ(buttons.Buttons().size(), 2u);
  EXPECT_EQ(buttons.Buttons()[0]->tipText, "下一个");
  EXPECT_EQ(buttons.Buttons()[1]->key, 3);
  EXPECT_EQ(buttons.ReplaceTabButtons({}, 100), 0);
  EXPECT_EQ(buttons.Buttons().size(), 1u);
}

}  // namespace
