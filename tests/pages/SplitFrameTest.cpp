#include "pages/CChildFrameSplit.h"

#include <gtest/gtest.h>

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

}  // namespace
