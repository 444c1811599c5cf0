#pragma once
// The analysis unit of a split page ("分析单元"): a tab manager whose tabs hold what the user put
// into the unit through the insert-content menu. It adds a unit number, a caption in design mode,
// the layout commands of its context menu (lock, link, close, insert content) and hands the
// view interface to the view of its current tab. Also the placeholder views of split frames.

#include <cstdint>
#include <span>
#include <string>

#include "pages/CZQTabManagerView.h"

namespace pages {

// Unit flags (view flags).
inline constexpr std::uint32_t kUnitDesignMode = 0x100;
inline constexpr std::uint32_t kUnitSelected = 0x200;
inline constexpr std::uint32_t kUnitLinkCandidate = 0x400;
inline constexpr std::uint32_t kUnitLocked = 0x800;
inline constexpr std::uint32_t kUnitWidthLocked = 0x2000;
inline constexpr std::uint32_t kUnitHeightLocked = 0x4000;
inline constexpr std::uint32_t kUnitFollowsList = 0x08000000;
inline constexpr std::uint32_t kUnitClickLinkage = 0x20000000;
// Layout commands of the unit's menu.
inline constexpr std::uint32_t kCommandLinkSettings = 40509;
inline constexpr std::uint32_t kCommandLockUnit = 40510;
inline constexpr std::uint32_t kCommandLockWidth = 40511;
inline constexpr std::uint32_t kCommandLockHeight = 40512;
inline constexpr std::uint32_t kCommandCodeLinkage = 40513;
inline constexpr std::uint32_t kCommandFollowList = 40514;
inline constexpr std::uint32_t kCommandClickLinkage = 40516;
// The prompt of an empty unit.
inline constexpr const char* kEmptyUnitPrompt = "请用鼠标右键选择分析单元！";

// The number a unit takes when its window is made: one more than the largest of its own number
// and the numbers of the other units of its page.
std::int16_t NextUnitNumber(std::int16_t own, std::span<const std::int16_t> others);

class CZQSplitViewBase : public CZQTabManagerView {
  Q_OBJECT
 public:
  explicit CZQSplitViewBase(QWidget* parent = nullptr);
  ~CZQSplitViewBase() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  bool IsUnitNumber(std::int16_t number) const { return number == m_unitNumber; }
  std::int16_t GetUnitNumber() const { return m_unitNumber; }
  void SetUnitNumber(std::int16_t number) { m_unitNumber = number; }
  // The width or height lock, while the unit has not been split itself.
  virtual bool IsWidthLocked() const { return HasViewFlag(kUnitWidthLocked) != 0; }
  virtual bool IsHeightLocked() const { return HasViewFlag(kUnitHeightLocked) != 0; }
  virtual bool IsSizeLocked() const { return HasViewFlag(kUnitWidthLocked | kUnitHeightLocked) != 0; }

  // A layout command or an insert-content entry; false when not taken.
  bool OnLayoutCommand(std::uint32_t command);
  // Puts the content of an insert-content entry into the unit: as a new tab when `addTab`, else
  // in place of the current tab. false when the entry names no view that can be made.
  bool InsertContent(std::int32_t command, bool addTab);

  std::string GetTitleText() const override;
  void OnPreDraw(QPainter& painter) override;
  void OnRButtonUp(std::uint32_t flags, QPoint point) override;
  bool IsInSplitView() const override { return true; }

 protected:
  bool OnCommand(std::uint32_t id) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Marks the page as changed.
  void MarkPageChanged();
  void ToggleFlag(std::uint32_t bit);

  std::int16_t m_unitNumber;
  bool m_numbered = false;
};

// The placeholder view of a split frame: it registers itself with its frame and stays hidden.
class CViewNewSplit : public views::CZQBaseView {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  // The page reset a split frame runs when it opens a split page: registers and hides the view.
  int ResetPage();

 protected:
  void OnPaint(QPainter& painter, const QRect& dirty) override;
};

// The placeholder view of the super-stock frame.
class CViewSuperStock : public CViewNewSplit {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
};

// Registers the view classes of split pages (the split page kinds open from then on).
void RegisterSplitPageViews();

}  // namespace pages

class CMainFrame;

namespace pages {

// Start-up of split pages: registers their view classes and the plug-in and program pages,
// builds the insert-content menu and installs the layout loader of split frames (a layout is a
// page file read into the frame's page).
void InstallSplitPages();
// The window tab bar of the main frame, made and attached once; detached and gone at shutdown,
// when the programs of program pages are ended too.
void AttachPageTabBar(CMainFrame& frame);
void ShutDownSplitPages();

}  // namespace pages
