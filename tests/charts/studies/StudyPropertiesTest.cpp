// What a text study hands its property sheet and takes back when the sheet is confirmed.

#include <gtest/gtest.h>

#include <cstring>

#include "charts/studies/StudyMarks.h"
#include "tests/charts/studies/StudyFixture.h"
#include "views/DrawObjectProperties.h"

namespace {

TEST(StudyProperties, ATextStudyTakesTheSheetsFontAndTextOnlyWhenConfirmed) {
  studytest::ScopedTools tools;
  studytest::CStudyView view;
  view.Draw(30098, {60, 150}, {60, 150});
  auto* text = dynamic_cast<charts::studies::CDrawLText*>(view.figure->Studies().back().get());
  ASSERT_NE(text, nullptr);
  int answer = 0;
  std::vector<int> kinds;
  views::InstallPropertySheet([&](views::CZQView*, std::vector<views::PropertyRecord>& records) -> int {
    kinds.clear();
    for (views::PropertyRecord& record : records) {
      kinds.push_back(record.kind);
      if (record.kind == 96) {
        EXPECT_EQ(record.size, sizeof(views::PropertyFontRecord));
        const auto* font = static_cast<views::PropertyFontRecord*>(record.data);
        *font->faceName = "黑体";
        *font->height = 18;
        *font->flags = 6;
      }
      if (record.kind == 48) {
        EXPECT_GE(record.size, 7u);
        std::memcpy(record.data, "\xD0\xC2\xCE\xC4\xD7\xD6", 7);  // "新文字" in GBK
      }
    }
    return answer;
  });
  view.figure->DoStudyCommand(&view, 0, 0);
  EXPECT_EQ(kinds, (std::vector<int>{32, 1, 2, 3, 16, 48, 96}));
  EXPECT_NE(text->Text(), "新文字") << "an unconfirmed sheet changes no text";
  answer = 1;
  view.figure->DoStudyCommand(&view, 0, 0);
  views::InstallPropertySheet({});
  EXPECT_EQ(text->FontName(), "黑体");
  EXPECT_EQ(text->FontSize(), 18);
  EXPECT_EQ(text->FontType(), 6);
  EXPECT_EQ(text->Text(), "新文字");
}

}  // namespace
