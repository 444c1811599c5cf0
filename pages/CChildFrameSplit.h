#pragma once
// The frames of split pages: they take commands like any page frame and hand every answer to all
// the views inside them, and leave painting, sizing and data requests to those views. The
// super-stock page has a frame of its own that differs only in its background.

#include <cstdint>
#include <functional>
#include <string>

#include "childframe/CZQChildFrame.h"

namespace views {
class CZQBaseView;
}  // namespace views

namespace pages {

// The message through which the frame's area is asked for its content; split frames answer 0.
inline constexpr platform::MessageId kFrameContentQuery = 1124;
// The option bit set when a page layout is opened into the frame.
inline constexpr std::uint32_t kLayoutOpenedOption = 0x4000000;

class CChildFrameSplit;
// Loads a page layout file into a split frame (the analysis units of split pages install it);
// false with the reason when the layout cannot be read.
using SplitLayoutLoader =
    std::function<bool(CChildFrameSplit& frame, const std::string& path, int kind, std::string* error)>;
void InstallSplitLayoutLoader(SplitLayoutLoader loader);

class CChildFrameSplit : public childframe::CZQChildFrame {
  Q_OBJECT
 public:
  explicit CChildFrameSplit(QWidget* parent = nullptr);
  ~CChildFrameSplit() override;

  bool IsMultiViewFrame() const override { return true; }

  // A page of the frame asks to become the active one; true when it was not already.
  bool ActivatePage(std::int32_t pageId);
  std::int32_t ActivePageId() const { return m_activePage; }
  // The placeholder view that registered itself with the frame, or null.
  void SetPlaceholderView(views::CZQBaseView* view) { m_placeholder = view; }
  views::CZQBaseView* PlaceholderView() const { return m_placeholder; }
  std::uint32_t OptionWord() const { return m_options; }
  void SetOptionWord(std::uint32_t options) { m_options = options; }
  // Whether the frame's background is erased (split frames leave it to their views).
  virtual bool ErasesBackground() const { return false; }

  // Loads the layout file into the frame through the installed loader; without one, or when the
  // layout cannot be read, the frame is left as it is, false, and `error` says why, so a caller
  // never shows an empty split page as if the layout had opened.
  bool LoadLayoutFile(const std::string& path, int a, int b, int kind, std::string* error);

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override {}
  void OnSize(int width, int height) override {}
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::int32_t m_activePage = 0;
  views::CZQBaseView* m_placeholder = nullptr;
  std::uint32_t m_options = 0;
};

// The frame of the super-stock split page: it erases its background.
class CChildFrameSuperStock : public CChildFrameSplit {
  Q_OBJECT
 public:
  explicit CChildFrameSuperStock(QWidget* parent = nullptr) : CChildFrameSplit(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }
  bool ErasesBackground() const override { return true; }
};

}  // namespace pages
