#pragma once
// The strip of small bitmap buttons that cuts and K-line figures draw in their title area. Each
// button takes its pictures from a strip image named by its picture text ("file,index,count": the image
// is cut into `count` equal frames and the button's start at frame `index`: normal, second,
// pressed). The strip lays the buttons out from the right, hovers them with a red frame and a tip,
// and hands a press to its owner.

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace views {
class CZQView;
}  // namespace views

namespace charts {

class CChartDC;

// A hidden button.
inline constexpr std::uint32_t kButtonHidden = 0x20000;
// The display-option bit under which the button of key 3 shows its normal picture.
inline constexpr std::uint32_t kButtonThreeNormal = 0x20000000;

struct ChartButton {
  std::uint32_t flags = 0;
  QRect rect;
  std::int32_t key = 0;
  QImage normalBitmap;
  QImage secondBitmap;
  QImage pressedBitmap;
  QImage currentBitmap;
  std::string spec;
  std::string secondText;
  std::string tipText;
  // The function of a user's top tab button (its record's kind and number), 0 for the others.
  std::int32_t functionKind = 0;
  std::int32_t functionId = 0;
};

// Where the pictures the program ships are kept.
inline constexpr const char* kShippedButtonPictures = ":/res/bitmaps/";
// The folder of a button's picture: the button-image folder when the picture is there (a face of
// the user's own), else the pictures the program ships.
std::string ButtonPictureFolder(const std::string& file);

class CButtonStrip {
 public:
  using PressHandler = std::function<void(const ChartButton& button)>;

  // A button whose pictures come from the picture text, looked up in the folder; null when that text has
  // fewer than three parts or its picture cannot be read.
  ChartButton* Add(const std::string& pictures, std::int32_t key, const std::string& folder);
  // The top tab buttons of the user's from their records "picture,kind,number,parameter 1,
  // parameter 2,tip,caption" (as the top tab-button settings write them), keyed from `firstKey`
  // on, in place of the buttons keyed so before them and ahead of the strip's other buttons. Each
  // shows its picture whole (from the folder of ButtonPictureFolder) with the record's tip, else
  // its caption; a record of fewer than three parts or whose picture cannot be read adds nothing.
  // The number of buttons added.
  int ReplaceTabButtons(const std::vector<std::string>& records, std::int32_t firstKey);
  bool SetPressed(std::int32_t key, bool pressed);
  bool SetFlags(std::int32_t key, bool set, std::uint32_t bits);
  void SetPressHandler(PressHandler handler) { m_onPress = std::move(handler); }
  // A press on a visible button: the owner runs it; 1, else 0.
  int HitTest(QPoint point, views::CZQView* view);
  // Hover: the button under the point gets the red frame and shows its tip; 1 over a button.
  int OnMouseMove(QPoint point, views::CZQView* view);
  // Lays the buttons out right to left inside the rectangle; the width taken plus 2.
  int Draw(CChartDC& dc, const QRect& rect);
  const std::vector<std::unique_ptr<ChartButton>>& Buttons() const { return m_buttons; }
  const QRect& HoverRect() const { return m_hoverRect; }

 private:
  ChartButton* Find(std::int32_t key) const;

  std::vector<std::unique_ptr<ChartButton>> m_buttons;
  QRect m_hoverRect;
  QRect m_tipRect;
  PressHandler m_onPress;
};

}  // namespace charts
