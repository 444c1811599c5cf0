// The anchor record as the trading tools reach it.

#include <gtest/gtest.h>

#include "charts/studies/StudyLines.h"

namespace {

TEST(StudyAnchor, GetLineAnchorIsTheStudysRecordAndClearingKeepsTheTimes) {
  charts::studies::CDrawLSegment line(QRect(0, 0, 10, 10), nullptr);
  // Without a figure both anchors are 0.0.
  EXPECT_EQ(line.GetLineAnchor(), (charts::StudyAnchors{0.0, 0.0, 0.0, 0.0}));
  line.SetAnchors({20240603, 10.5, 20240607, 12.25});
  charts::StudyAnchors& anchors = line.GetLineAnchor();
  EXPECT_EQ(&anchors, &line.GetLineAnchor());
  charts::studies::ClearLineAnchor(anchors);
  EXPECT_EQ(line.GetLineAnchor(), (charts::StudyAnchors{20240603, 0.0, 20240607, 0.0}));
}

}  // namespace
