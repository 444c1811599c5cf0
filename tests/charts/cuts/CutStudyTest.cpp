// A line study drawn on a cut with the mouse, saved to its drawn-lines file and loaded back.

#include <gtest/gtest.h>

#include "tests/charts/cuts/CutFixture.h"
#include "tests/controls/Pictures.h"
#include "tests/charts/figures/SegmentStudyFixture.h"
#include "tests/support/TestFolder.h"

namespace {

class CutStudyTest : public ::testing::Test, public cutfixture::CutViewFixture {};

TEST_F(CutStudyTest, ASegmentDrawnWithTheMouseIsSavedAndLoadsBackAsItWas) {
  studyfixture::ScopedSegmentMaker maker;
  const QPoint from = Device({200, 100}), to = Device({320, 180});
  const QImage empty = Picture();
  ASSERT_TRUE(view.OnLineStudyCommand(30084));
  Drag(from, to);
  auto* price = cut.Price();
  ASSERT_EQ(price->Studies().size(), 1u);
  auto* segment = static_cast<studyfixture::CSegmentStudy*>(price->Studies().front().get());
  EXPECT_EQ(segment->First(), Logical(from));
  EXPECT_EQ(segment->Second(), Logical(to));
  EXPECT_EQ(segment->StudyName(), "线段");
  EXPECT_EQ(view.GetDrawTool(), 0);
  const QImage drawn = Picture();
  EXPECT_NE(drawn, empty);
  testpictures::Keep(drawn, "cut-segment");

  ASSERT_TRUE(view.OnLineStudyCommand(30108));
  const std::string path = price->DrawLinesPath(stock);
  const std::string saved = testsupport::ReadFile(path);
  ASSERT_FALSE(saved.empty());

  // Delete every line, then load them back: the picture and the file come back the same.
  view.LineStudyAction(3);
  EXPECT_TRUE(price->Studies().empty());
  EXPECT_EQ(Picture(), empty);
  ASSERT_TRUE(view.OnLineStudyCommand(30109));
  ASSERT_EQ(price->Studies().size(), 1u);
  EXPECT_EQ(Picture(), drawn);
  ASSERT_TRUE(view.OnLineStudyCommand(30108));
  EXPECT_EQ(testsupport::ReadFile(path), saved);
}

TEST_F(CutStudyTest, TheSelectedStudyIsDeletedWithTheDeleteKey) {
  studyfixture::ScopedSegmentMaker maker;
  ASSERT_TRUE(view.OnLineStudyCommand(30084));
  Drag(Device({200, 100}), Device({260, 150}));
  ASSERT_EQ(cut.Price()->Studies().size(), 1u);
  EXPECT_EQ(cut.OnCursorKey(charts::kKeyDelete, 1, 0, &view), 1);
  EXPECT_TRUE(cut.Price()->Studies().empty());
}

}  // namespace
