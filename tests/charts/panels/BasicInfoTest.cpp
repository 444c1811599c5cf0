// The basic-information object: made by class name and by the views' maker, attached to a view
// once, and never to no view.

#include <gtest/gtest.h>

#include <algorithm>

#include "charts/panels/CDrawRBasicInfo.h"
#include "platform/RuntimeClass.h"
#include "views/CZQView.h"
#include "views/MainCutMakers.h"

namespace {

TEST(BasicInfoTest, JoinsItsViewOnceAndIsMadeByNameAndForTheView) {
  charts::InstallBasicInfoObject();
  const platform::CRuntimeClass* record = platform::FindRuntimeClass("CDrawRBasicInfo");
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->IsDerivedFrom(&charts::CDrawRTable::kRuntimeClass));

  views::CZQView view;
  charts::CDrawRBasicInfo info;
  EXPECT_EQ(info.AttachToView(nullptr, true), 0);
  EXPECT_EQ(info.OwnView(), nullptr);
  EXPECT_EQ(info.AttachToView(&view, true), 1);
  EXPECT_EQ(info.AttachToView(&view, true), 1);
  EXPECT_EQ(info.OwnView(), &view);
  const auto& objects = view.GetObjectList();
  EXPECT_EQ(std::count(objects.begin(), objects.end(), &info), 1) << "registered once";
  view.RemoveObject(&info);

  views::CutMakerArgs args;
  args.view = &view;
  const std::unique_ptr<views::CViewObject> made = views::MakePanel(views::OwnedPanel::kBasicInfo, args);
  EXPECT_NE(dynamic_cast<charts::CDrawRBasicInfo*>(made.get()), nullptr);
}

}  // namespace
