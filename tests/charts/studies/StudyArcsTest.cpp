// The arc and half-arc studies: their hit tests on the ellipse and circle equations, huge
// coordinates, the radius a handle drag stores, and their picture.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "charts/studies/StudyArcs.h"
#include "platform/Archive.h"
#include "platform/Profile.h"
#include "frame/AppProfile.h"
#include "tests/charts/studies/StudyFixture.h"
#include "tests/support/TestFolder.h"

namespace {

using charts::studies::ArcHit;
using charts::studies::CDrawLHalfArc;
using charts::studies::HalfArcHit;

TEST(StudyArcs, HitTestsOnTheEquationsAndTheirTolerance) {
  struct ArcCase {
    QPoint first, second, point;
    bool hit;
  } arcs[] = {
      // The ellipse through (40, 60) and (140, 110) centred on (140, 60): both anchors and the mirror point.
      {{40, 60}, {140, 110}, {40, 60}, true},
      {{40, 60}, {140, 110}, {140, 110}, true},
      {{40, 60}, {140, 110}, {240, 60}, true},
      {{40, 60}, {140, 110}, {140, 60}, false},
      {{40, 60}, {140, 110}, {140, 125}, false},
      // A flat arc accepts any x while (y - y1)² · dx² stays below the tolerance.
      {{40, 60}, {140, 60}, {5000, 60}, true},
      {{40, 60}, {140, 60}, {90, 91}, true},
      {{40, 60}, {140, 60}, {90, 92}, false},
      // Screen points at the ends of the int range overflow nothing and are not on the arc.
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {0, 0}, false},
      {{-1000000, -1000000}, {1000000, 1000000}, {INT_MAX, INT_MIN}, false},
  };
  for (const ArcCase& row : arcs) {
    EXPECT_EQ(ArcHit(row.first, row.second, row.point), row.hit)
        << row.first.x() << "," << row.first.y() << " " << row.second.x() << "," << row.second.y() << " "
        << row.point.x() << "," << row.point.y();
  }
  struct HalfCase {
    double ratio;
    QPoint point;
    bool hit;
  } halves[] = {
      // Radius 50 about (100, 100): the half circle at 0.5 has radius 25, tolerance 200 in squares.
      {0.5, {125, 100}, true},
      {0.5, {100, 128}, true},
      {0.5, {100, 129}, false},
      // A ratio of 0 accepts points close to the centre.
      {0.0, {105, 105}, true},
      {0.0, {110, 110}, false},
      {1e300, {100, 100}, false},
  };
  for (const HalfCase& row : halves) {
    EXPECT_EQ(HalfArcHit({100, 100}, {100, 150}, row.ratio, row.point), row.hit) << row.ratio << " " << row.point.y();
  }
}

TEST(StudyArcs, OnlyTheFirstFiveRatiosAreHitAndDragsStoreTheRadius) {
  studytest::ScopedTools tools;
  studytest::CStudyView view;
  const std::string ini = frame::AppProfilePath();
  platform::WriteProfileString(ini, "ArcLine2", "Percent", "0.9;0.8;0.7;0.6;0.5;0.3;0.2;0.1;0.05;0.04;0.03;0.02;");
  view.Draw(30097, {100, 60}, {100, 160});
  platform::WriteProfileString(ini, "ArcLine2", "Percent", "");
  auto* half = dynamic_cast<CDrawLHalfArc*>(view.figure->Studies().back().get());
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->GetHandleCount(), 15);
  // Radius 100 about (100, 60): ratio 0.5 (fifth) is hit, 0.3 (sixth) is drawn but not hit.
  EXPECT_EQ(half->HitTest({150, 60}, &view, false, 0), -1);
  EXPECT_EQ(half->HitTest({130, 60}, &view, false, 0), 0);
  EXPECT_EQ(half->HitTest({100, 160}, &view, false, 0), 2);

  // Handle 2 moved by mouse: the radius is the distance between the new corners, and it is saved.
  view.Mouse(QEvent::MouseButtonPress, {100, 160});
  view.Mouse(QEvent::MouseMove, {160, 140});
  view.Mouse(QEvent::MouseButtonRelease, {160, 140});
  EXPECT_EQ(half->GetHandle(2), QPoint(160, 140));
  EXPECT_NEAR(half->Radius(), 100.0, 1e-9);
  const std::string saved = testsupport::ReadFile(view.figure->DrawLinesPath(view.stock));
  double radius = 0;
  ASSERT_GE(saved.size(), 8u);
  std::memcpy(&radius, saved.data() + saved.size() - 8, 8);
  EXPECT_EQ(radius, half->Radius());
  // All twelve arcs are drawn, on the side of the second anchor.
  const QImage picture = view.Picture();
  ASSERT_TRUE(picture.save(QString::fromStdString(testsupport::ProgramFolder() + "studies-half-arcs.png")));
  auto inked = [&](QPoint logical) { return studytest::Inked(picture, view, logical); };
  EXPECT_TRUE(inked({100, 110}));
  EXPECT_TRUE(inked({100, 150}));
  EXPECT_FALSE(inked({100, 40}));
}

TEST(StudyArcs, TheArcPicture) {
  studytest::ScopedTools tools;
  studytest::CStudyView view;
  view.Draw(30096, {40, 60}, {140, 110});
  view.Draw(30096, {40, 200}, {140, 150});
  const QImage picture = view.Picture();
  ASSERT_TRUE(picture.save(QString::fromStdString(testsupport::ProgramFolder() + "studies-arcs.png")));
  auto inked = [&](QPoint logical) { return studytest::Inked(picture, view, logical); };
  // The lower half through the second anchor, the upper half for an anchor above the first.
  EXPECT_TRUE(inked({140, 110}));
  EXPECT_TRUE(inked({140, 150}));
  EXPECT_FALSE(inked({140, 10 + 0}));
}

}  // namespace
