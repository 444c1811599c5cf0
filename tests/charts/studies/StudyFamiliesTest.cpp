// The rectangle, parallel, percentage and band studies: their pieces and handles on the test
// figure, handle drags, labels, pictures, records and hostile records.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <cstring>

#include "charts/studies/StudyFamilies.h"
#include "platform/Archive.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "tests/charts/studies/StudyFixture.h"
#include "tests/support/TestFolder.h"

namespace {

using charts::studies::CStudySegment;
using charts::studies::CDrawLBase;
using charts::studies::CDrawLParallel;
using charts::studies::CDrawLPercent;

std::unique_ptr<CDrawLBase> MakeTool(std::uint32_t tool, const QRect& rect, charts::CZQMinuteFigure* figure) {
  std::unique_ptr<charts::CLineStudy> study = charts::studies::MakeLineStudy(tool, rect, figure);
  auto* base = dynamic_cast<CDrawLBase*>(study.get());
  if (base == nullptr) return nullptr;
  study.release();
  base->SetToolId(tool);
  return std::unique_ptr<CDrawLBase>(base);
}

std::string SavedBytes(charts::CLineStudy& study) {
  platform::Archive archive;
  EXPECT_TRUE(study.Serialize(archive));
  return std::string(reinterpret_cast<const char*>(archive.Bytes().data()), archive.Bytes().size());
}

// The rectangle (40, 60)-(140, 110) holds the anchors (30, 17.5) and (130, 15).
const QRect kStudyRect(40, 60, 100, 50);

TEST(StudyFamilies, PiecesOfEachToolOnTheFigure) {
  studytest::CStudyView view;
  struct Piece {
    std::uint32_t tool;
    int piece;
    QPoint first, second;  // both null: the empty piece
  } pieces[] = {
      // The rectangle's four sides, corner to corner; even pieces are empty.
      {30095, 1, {40, 60}, {140, 60}},
      {30095, 3, {140, 60}, {140, 110}},
      {30095, 5, {140, 110}, {40, 110}},
      {30095, 7, {40, 110}, {40, 60}},
      {30095, 2, {}, {}},
      // The percentage lines span the drawing area at the anchors and at 12.5 % of the way.
      {30089, 1, {10, 60}, {252, 60}},
      {30089, 2, {10, 110}, {252, 110}},
      {30089, 3, {10, 66}, {252, 66}},
      {30089, 12, {}, {}},
      // The band lines at 25 %, 33 % and 50 %.
      {30088, 5, {10, 85}, {252, 85}},
      {30088, 6, {}, {}},
      // The parallel: the main line open at both ends, the parallel 20 pixels above it.
      {30086, 1, {10, 45}, {252, 166}},
      {30086, 4, {}, {}},
      // The Gann grid with four fractions: box sides, levels, times, rays and the diagonal (21).
      {30083, 1, {40, 60}, {140, 60}},
      {30083, 5, {40, 66}, {140, 66}},
      {30083, 9, {53, 60}, {53, 110}},
      {30083, 16, {40, 60}, {252, 113}},
      {30083, 20, {40, 60}, {190, 210}},
      {30083, 21, {40, 60}, {140, 110}},
      {30083, 22, {}, {}},
      // The speed lines: rays at half and three quarters of the range, and the line through both anchors.
      {30082, 9, {40, 60}, {252, 113}},
      {30082, 10, {40, 60}, {252, 140}},
      {30082, 13, {40, 60}, {252, 166}},
      {30082, 0, {}, {}},
      {30082, 11, {}, {}},
  };
  for (const Piece& row : pieces) {
    std::unique_ptr<CDrawLBase> study = MakeTool(row.tool, kStudyRect, view.figure.get());
    ASSERT_NE(study, nullptr) << row.tool;
    const CStudySegment segment = study->CalcShape(row.piece);
    EXPECT_EQ(segment.First(), row.first) << row.tool << " piece " << row.piece;
    EXPECT_EQ(segment.Second(), row.second) << row.tool << " piece " << row.piece;
  }
  // The parallel's third handle is 20 pixels from the first anchor across the main line, and its
  // piece runs through it with the main line's slope from edge to edge.
  std::unique_ptr<CDrawLBase> parallel = MakeTool(30086, kStudyRect, view.figure.get());
  EXPECT_EQ(parallel->GetHandle(3), QPoint(49, 43));
  const CStudySegment through = parallel->CalcShape(3);
  ASSERT_FALSE(through.IsNull());
  EXPECT_TRUE(through.HitTest({49, 43}));
  EXPECT_NEAR(through.Line().Slope(), 0.5, 1e-9);
  // The percentage handles sit where the line between the anchors crosses each level.
  std::unique_ptr<CDrawLBase> percent = MakeTool(30089, kStudyRect, view.figure.get());
  EXPECT_EQ(percent->GetHandleCount(), 12);
  EXPECT_EQ(percent->GetHandle(8), QPoint(90, 85));
  EXPECT_EQ(percent->GetHandle(13), QPoint(-1, -1));
  // The Gann handles sit on the diagonal but do not move; the speed lines have only the anchors.
  std::unique_ptr<CDrawLBase> gann = MakeTool(30083, kStudyRect, view.figure.get());
  EXPECT_EQ(gann->GetHandleCount(), 21);
  EXPECT_EQ(gann->GetHandle(7), QPoint(90, 85));
  EXPECT_EQ(gann->MoveHandle(7, {90, 95}, &view), 0);
  std::unique_ptr<CDrawLBase> speed = MakeTool(30082, kStudyRect, view.figure.get());
  EXPECT_EQ(speed->GetHandle(3), QPoint(-1, -1));
  EXPECT_EQ(speed->MoveHandle(4, {90, 95}, &view), 0);
}

TEST(StudyFamilies, AnchorsOnOneBarStillGiveLevels) {
  studytest::CStudyView view;
  std::unique_ptr<CDrawLBase> percent = MakeTool(30089, QRect(60, 60, 0, 50), view.figure.get());
  const CStudySegment top = percent->CalcShape(1);
  ASSERT_FALSE(top.IsNull());
  EXPECT_EQ(top.First().y(), top.Second().y());
  EXPECT_NE(percent->GetCurrentRecord().firstTime, percent->GetCurrentRecord().secondTime);
}

TEST(StudyFamilies, HandleDragsMoveParallelsAndFractions) {
  studytest::ScopedTools tools;
  studytest::CStudyView view;
  view.Draw(30086, {40, 60}, {140, 110});
  auto* parallel = dynamic_cast<CDrawLParallel*>(view.figure->Studies().back().get());
  ASSERT_NE(parallel, nullptr);
  EXPECT_EQ(parallel->Offset(), 20);
  // Handle 3 dragged across the main line puts the parallel on the other side.
  view.Mouse(QEvent::MouseButtonPress, parallel->GetHandle(3));
  view.Mouse(QEvent::MouseMove, {60, 90});
  view.Mouse(QEvent::MouseButtonRelease, {60, 100});
  EXPECT_LT(parallel->Offset(), 0);
  const QPoint moved = parallel->GetHandle(3);
  const std::optional<int> mainY = charts::studies::CStudyLine({40, 60}, {140, 110}).YAtX(moved.x());
  ASSERT_TRUE(mainY);
  EXPECT_GT(moved.y(), *mainY);
  // Outside the data area nothing moves.
  EXPECT_EQ(parallel->MoveHandle(3, {400, 400}, &view), 0);

  std::unique_ptr<CDrawLBase> study = MakeTool(30089, kStudyRect, view.figure.get());
  auto* percent = dynamic_cast<CDrawLPercent*>(study.get());
  struct Drag {
    int y;
    int result;
    double fraction;
  } drags[] = {{60, 0, 0.125}, {110, 0, 0.125}, {40, 0, 0.125}, {85, 1, 0.5}};
  for (const Drag& row : drags) {
    EXPECT_EQ(percent->MoveHandle(4, {80, row.y}, &view), row.result) << row.y;
    EXPECT_DOUBLE_EQ(percent->Fractions()[0], row.fraction) << row.y;
  }
  // A slot not in use has no handle to drag.
  EXPECT_EQ(percent->MoveHandle(14, {80, 85}, &view), 0);
}

TEST(StudyFamilies, PicturesWithLabelsUntilTheButtonIsHeld) {
  studytest::ScopedTools tools;
  studytest::CStudyView view;
  view.Draw(30095, {30, 30}, {90, 70});
  view.Draw(30086, {120, 40}, {220, 60});
  view.Draw(30089, {40, 100}, {120, 150});
  view.Draw(30088, {150, 160}, {230, 205});
  ASSERT_EQ(view.figure->Studies().size(), 4u);
  const QImage labelled = view.Picture();
  ASSERT_TRUE(labelled.save(QString::fromStdString(testsupport::ProgramFolder() + "studies-families.png")));
  view.SetViewFlag(views::kViewFlagButtonHeld, true);
  const QImage held = view.Picture();
  view.ClearViewFlag(views::kViewFlagButtonHeld, true);
  EXPECT_NE(held, labelled);
  // The rectangle's top side is on the picture.
  auto inked = [&](QPoint logical) { return studytest::Inked(labelled, view, logical); };
  EXPECT_TRUE(inked({60, 30}));
  EXPECT_FALSE(inked({60, 50}));

  // Saved, reloaded and saved again, the drawing file is the same byte for byte.
  const std::string path = view.figure->DrawLinesPath(view.stock);
  const std::string saved = testsupport::ReadFile(path);
  ASSERT_FALSE(saved.empty());
  studytest::CStudyView again;
  ASSERT_TRUE(again.figure->LoadSaveDrawLines(&again.stock, false));
  ASSERT_EQ(again.figure->Studies().size(), 4u);
  EXPECT_EQ(again.Picture(), labelled);
  ASSERT_TRUE(again.figure->LoadSaveDrawLines(&again.stock, true));
  EXPECT_EQ(testsupport::ReadFile(path), saved);
}

TEST(StudyFamilies, GannAndSpeedPictures) {
  studytest::ScopedTools tools;
  studytest::CStudyView view;
  view.Draw(30083, {30, 30}, {110, 110});
  view.Draw(30082, {130, 120}, {200, 190});
  const QImage picture = view.Picture();
  ASSERT_TRUE(picture.save(QString::fromStdString(testsupport::ProgramFolder() + "studies-gann-speed.png")));
  auto inked = [&](QPoint logical) { return studytest::Inked(picture, view, logical); };
  // The grid's diagonal and its level at a half; the speed line through both anchors runs on.
  EXPECT_TRUE(inked({70, 70}));
  EXPECT_TRUE(inked({50, 70}));
  EXPECT_TRUE(inked({215, 205}));
  EXPECT_FALSE(inked({20, 150}));
}

TEST(StudyFamilies, ListSettingsAndHostileRecords) {
  studytest::CStudyView view;
  const std::string ini = frame::AppProfilePath();
  // Junk, empty and negative pieces are skipped; only entries above 0 count.
  platform::WriteProfileString(ini, "PercentLine", "Percent", "0.5;x;-0.25;;0.75;1e999;");
  std::unique_ptr<CDrawLBase> study = MakeTool(30089, kStudyRect, view.figure.get());
  auto* percent = dynamic_cast<CDrawLPercent*>(study.get());
  EXPECT_EQ(percent->Fractions()[0], 0.5);
  EXPECT_EQ(percent->GetHandleCount(), charts::studies::FractionsInUse(percent->Fractions()) + 3);
  for (int piece = 1; piece <= 16; ++piece) percent->CalcShape(piece);
  platform::WriteProfileString(ini, "PercentLine", "Percent", "");

  // A parallel's record: base, 12 doubles, then the offset.
  std::unique_ptr<CDrawLBase> parallel = MakeTool(30086, kStudyRect, view.figure.get());
  const std::string bytes = SavedBytes(*parallel);
  ASSERT_EQ(bytes.size(), 153u + 96u + 4u);
  std::int32_t offset = 0;
  std::memcpy(&offset, bytes.data() + 249, 4);
  EXPECT_EQ(offset, 20);
  auto loads = [&](const std::string& record) {
    std::unique_ptr<CDrawLBase> copy = MakeTool(30086, QRect(), view.figure.get());
    platform::Archive in{std::string_view(record)};
    return copy->Serialize(in);
  };
  EXPECT_TRUE(loads(bytes));
  for (std::size_t length = 153; length < bytes.size(); ++length) EXPECT_FALSE(loads(bytes.substr(0, length))) << length;
  std::string huge = bytes;
  const std::int32_t far = 0x7FFFFFFF;
  std::memcpy(huge.data() + 249, &far, 4);
  EXPECT_FALSE(loads(huge));
  // A huge fraction reads, and the handle it gives stays a plain point.
  std::string wide = bytes;
  const double big = 1e300;
  std::memcpy(wide.data() + 153, &big, 8);
  std::unique_ptr<CDrawLBase> copy = MakeTool(30086, QRect(), view.figure.get());
  platform::Archive in{std::string_view(wide)};
  ASSERT_TRUE(copy->Serialize(in));
  copy->GetHandle(4);
  copy->CalcShape(4);
}

}  // namespace
