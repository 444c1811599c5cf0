#include "controls/ControlText.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace controls {
namespace {

TEST(ControlTextTest, TrimmedTextsAndComboDataReportWhatTheyFound) {
  std::string out = "stale";
  EXPECT_EQ(GetWindowTextTrimmed(nullptr, out), 0);
  EXPECT_EQ(out, "");
  QLineEdit edit;
  edit.setText(" \t 12.5 \r\n");
  EXPECT_EQ(GetWindowTextTrimmed(&edit, out), 1);
  EXPECT_EQ(out, "12.5");
  edit.setText("  ");
  EXPECT_EQ(GetWindowTextTrimmed(&edit, out), 0);
  EXPECT_EQ(GetDlgItemTextTrimmed(nullptr, 1, out), 0);

  QComboBox combo;
  std::intptr_t data = 9;
  EXPECT_EQ(GetComboSelData(&combo, data, -1), 0);
  EXPECT_EQ(data, 0);
  combo.addItem("a", 41);
  combo.addItem("b", 42);
  combo.setCurrentIndex(1);
  EXPECT_EQ(GetComboSelData(&combo, data, -1), 1);
  EXPECT_EQ(data, 42);
  EXPECT_EQ(GetComboSelData(&combo, data, 0), 1);
  EXPECT_EQ(data, 41);
  EXPECT_EQ(GetComboSelData(&combo, data, 5), 0);
  EXPECT_EQ(GetComboSelData(nullptr, data, 0), 0);
}

}  // namespace
}  // namespace controls
