// The user rights that a sign-in's rights text fills.

#include <gtest/gtest.h>

#include "settings/CUserRights.h"

namespace {

TEST(UserRightsTest, RightsTextFillsFunctionsAndTexts) {
  settings::CUserRights rights;
  rights.Grant(20, 20);
  rights.values[2] = 99;
  rights.texts[0] = "old";
  rights.texts[1] = "kept";
  rights.textList = {"old"};
  rights.FillFromRightsText("FunList=11;12; 13 ;x|QQ=12345|TechListGroup=组1|MoniMoney=500|"
                            "JiaoYiParam=a;b;c|market=1101;1201|noequal|express=1");
  for (int granted : {20, 11, 12, 13}) EXPECT_TRUE(rights.HasRight(granted)) << granted;
  EXPECT_FALSE(rights.HasRight(14));
  EXPECT_EQ(rights.values[2], 12345);
  EXPECT_EQ(rights.texts[0], "");
  EXPECT_EQ(rights.texts[1], "kept") << "only the texts of the rights text are emptied";
  EXPECT_EQ(rights.texts[3], "组1");
  EXPECT_EQ(rights.texts[4], "500");
  EXPECT_EQ(rights.texts[5], "a");
  EXPECT_EQ(rights.textList, (std::vector<std::string>{"b", "c"}));

  rights.FillFromRightsText("");
  EXPECT_EQ(rights.values[2], 0);
  EXPECT_TRUE(rights.textList.empty());
  EXPECT_TRUE(rights.HasRight(11)) << "granted functions stay";
}

// The all-rights flag grants every function.
TEST(UserRightsTest, AllRightsFlagGrantsEveryFunction) {
  settings::CUserRights rights;
  EXPECT_FALSE(rights.HasRight(7));
  rights.values[3] = settings::CUserRights::kAllRights;
  EXPECT_TRUE(rights.HasRight(7));
  EXPECT_TRUE(rights.HasRight(-1));
}

}  // namespace
