#pragma once
// The small picture of the bottom panel: a cut that wraps one chart figure for one picture id,
// the cost distribution (40008, mode 1) or the "testcm" figure (40051, mode 2), or holds only a
// placeholder (40056 mode 4, 40055 mode 8). The figure belongs to the panel that lays the picture
// out: the panel owns and deletes it, once; the cut only places it and names it to the main host.

#include <memory>

#include "charts/cuts/CCutBase.h"

namespace settings {
class CMainHost;
}

namespace charts {

// Picture modes and the picture ids they stand for.
inline constexpr int kSmallPictureCost = 1;
inline constexpr int kSmallPictureSecond = 2;
inline constexpr int kSmallPictureFour = 4;
inline constexpr int kSmallPictureEight = 8;
inline constexpr int kCostPicture = 40008;
inline constexpr int kSecondPicture = 40051;
inline constexpr int kPictureFour = 40056;
inline constexpr int kPictureEight = 40055;
// The main-chart kind of the second figure.
inline constexpr const char* kSecondFigureKind = "testcm";
inline constexpr const char* kCostPictureSection = "[个股-右小图成]";

// The picture mode of a picture id (0 for ids that are no small picture).
int SmallPictureModeOf(int pictureId);

// A chart object that stands in for a picture that shows nothing of its own: showing it does
// nothing, a panel notice is always taken (1), and it draws nothing.
class CPlaceholderChartObject : public CZQBase {
 public:
  CPlaceholderChartObject(views::CZQView* view, int value, int mode);
  void OnShowPicture(int flag) {}
  int OnPanelNotify(int a, int b) { return 1; }
  int Mode() const { return m_mode; }
  int Value() const { return m_value; }

 private:
  int m_value = 0;
  int m_mode = 0;
};

// The figures a main host knows by name: the cost distribution of the bottom panel and its second
// small figure. Null when none is registered (or no host is given).
enum class HostFigure { kCostDistribution, kSecondSmall };
CZQDrawObj* HostSmallFigure(const settings::CMainHost* host, HostFigure which);
void SetHostSmallFigure(const settings::CMainHost* host, HostFigure which, CZQDrawObj* figure);

class CCutSmallPicture : public CCutBase {
 public:
  CCutSmallPicture(const QRect& rect, const foundation::CStockRecord* stock, views::CZQView* view, int mode);
  ~CCutSmallPicture() override;

  int PictureMode() const { return m_mode; }
  // Makes the figure of the mode (null for modes 4 and 8); the caller owns it.
  std::unique_ptr<CZQDrawObj> CreateFigure(int pictureId);
  // Makes the figure and hands it to the parent cut, which owns it from then on; the cut keeps it
  // as its first pane. Nothing is handed on when no figure was made. The figure, or null.
  CZQDrawObj* AddFigureTo(int pictureId, CCutBase& parent);
  // Names the figure to the main host of the view; the cut itself for flag 0, else the figure.
  CZQBase* GetFigure(int flag);
  CZQDrawObj* Figure() const { return m_figure; }
  CPlaceholderChartObject* Placeholder() const { return m_placeholder.get(); }

  // The figure belongs to the parent: nothing is freed here.
  void FreeStockRecord() override {}
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  void Refresh(views::CZQView* view, int a, int b) override;
  void OnShowPicture(int flag);
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  int OnKeyDown(int key, int flags, views::CZQView* view) override { return 0; }
  void RequestData() override {}
  // Without a placeholder 0; otherwise the placeholder's answer, and the cut is redrawn.
  int OnPanelNotify(int a, int b);
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // The figure takes the rectangle; in mode 2 its top two thirds. 0.
  int RecalcLayout(const QRect& rect, views::CZQView* view, int mode) override;
  bool Serialize(platform::Archive& archive) override { return true; }

 private:
  settings::CMainHost* Host() const;

  int m_mode = 0;
  CZQDrawObj* m_figure = nullptr;
  std::unique_ptr<CPlaceholderChartObject> m_placeholder;
};

}  // namespace charts
