#include "pages/CChildFrameSplit.h"

#include <gtest/gtest.h>

#include "pages/CZQMultiDocTemplate.h"
#include "platform/RuntimeClass.h"
#include "views/CZQBaseView.h"

namespace {

// Split frames pass answers to every view, activate a page once, answer the content query with 0
// and, without a layout loader, refuse to open a layout instead of showing an empty split page.
TEST(SplitFrame, ActsAsAFrameOfManyViews) {
  pages::CChildFrameSplit split;
  pages::CChildFrameSuperStock superStock;
  EXPECT_TRUE(split.IsMultiViewFrame());
  EXPECT_TRUE(superStock.IsMultiViewFrame());
  EXPECT_FALSE(split.ErasesBackground());
  EXPECT_TRUE(superStock.ErasesBackground());

  EXPECT_TRUE(split.ActivatePage(7));
  EXPECT_FALSE(split.ActivatePage(7));
  EXPECT_TRUE(split.ActivatePage(8));
  EXPECT_EQ(split.DispatchMessage(pages::kFrameContentQuery, 1, 2), 0);

  std::string error;
  EXPECT_FALSE(split.LoadLayoutFile("SplitDir/版面一", 0, 0, 24, &error));
  EXPECT_NE(error.find("版面一"), std::string::npos);

  std::string loadedPath;
  int loadedKind = 0;
  pages::InstallSplitLayoutLoader([&](pages::CChildFrameSplit& frame, const std::string& path, int kind, std::string*) {
    loadedPath = path;
    loadedKind = kind;
    return &frame == &split;
  });
  EXPECT_TRUE(split.LoadLayoutFile("SplitDir/版面一", 0, 0, 24, &error));
  pages::InstallSplitLayoutLoader({});
  EXPECT_EQ(loadedPath, "SplitDir/版面一");
  EXPECT_EQ(loadedKind, 24);
}

// A view class a page file names for a view inside a page is made only when it is a listed
// page-view class that is there: an unlisted class, even a view, and a listed one that is not
// there yet give nothing.
class CRightTestView : public views::CZQBaseView {
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};
const platform::CRuntimeClass CRightTestView::kRuntimeClass =
    platform::MakeRuntimeClass<CRightTestView>("CViewInfoIndex", &views::CZQBaseView::kRuntimeClass);

TEST(PageViewClasses, OnlyListedPageViewsAreMadeFromAPageFile) {
  ASSERT_TRUE(platform::RegisterRuntimeClass(&CRightTestView::kRuntimeClass));
  EXPECT_EQ(pages::PageViewClassNames().size(), 22u);
  std::unique_ptr<views::CZQBaseView> made = pages::CreatePageView("CViewInfoIndex");
  EXPECT_NE(dynamic_cast<CRightTestView*>(made.get()), nullptr);
  for (const char* name : {"CZQBaseView", "CViewSpecial", "CNotedPageView", "CObject", ""}) {
    EXPECT_EQ(pages::CreatePageView(name), nullptr) << name;
  }
}

}  // namespace
