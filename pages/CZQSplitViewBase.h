#pragma once
// The analysis unit of a split page ("分析单元"): a tab manager whose tabs hold what the user put
// into the unit through the insert-content menu. It adds a unit number, a caption in design mode,
// the layout commands of its context menu (lock, link, close, insert content) and hands the
// view interface to the view of its current tab. Also the placeholder views of split frames.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/SplitterWnd.h"
#include "pages/CZQTabManagerView.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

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
// Unit commands of the page frame: insert a unit left, above, right or below, delete the unit,
// enlarge it or restore the layout.
inline constexpr std::uint32_t kCommandInsertLeft = 29982;
inline constexpr std::uint32_t kCommandInsertAbove = 29983;
inline constexpr std::uint32_t kCommandInsertRight = 29984;
inline constexpr std::uint32_t kCommandInsertBelow = 29985;
inline constexpr std::uint32_t kCommandDeleteUnit = 29986;
inline constexpr std::uint32_t kCommandEnlargeUnit = 29987;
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

// How a unit is split: not at all, into two rows or into two columns.
enum class UnitSplit : std::uint8_t { kNone = 0, kRows = 1, kColumns = 2 };

// The linkage settings dialog (template 30850), run modally over the page while its units show
// as linkage candidates; its modal result. Installed by the dialog's own unit at start-up; without it
// the command says "「联动设置」暂不可用".
using LinkageDialogHook = std::function<int(QWidget* parent)>;
void InstallLinkageDialog(LinkageDialogHook hook);

// The number a unit takes when its window is made: one more than the largest of its own number
// and the numbers of the other units of its page.
std::int16_t NextUnitNumber(std::int16_t own, std::span<const std::int16_t> others);

class CZQSplitViewBase : public CZQTabManagerView, public controls::SplitPane {
  Q_OBJECT
 public:
  explicit CZQSplitViewBase(QWidget* parent = nullptr);
  ~CZQSplitViewBase() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  bool IsUnitNumber(std::int16_t number) const { return number == m_unitNumber; }
  std::int16_t GetUnitNumber() const { return m_unitNumber; }
  // A number set (a page read into the unit names its unit) stays: the unit's window, when it is
  // first shown, does not number it anew, and other units of its page that bear it are renumbered
  // once the page is read.
  void SetUnitNumber(std::int16_t number) {
    m_unitNumber = number;
    m_numbered = true;
    m_keptNumber = true;
  }
  // The width or height lock, while the unit has not been split itself.
  virtual bool IsWidthLocked() const { return HasViewFlag(kUnitWidthLocked) != 0 && !IsSplit(); }
  virtual bool IsHeightLocked() const { return HasViewFlag(kUnitHeightLocked) != 0 && !IsSplit(); }
  virtual bool IsSizeLocked() const { return HasViewFlag(kUnitWidthLocked | kUnitHeightLocked) != 0; }

  // Design mode (the page designer and the linkage settings): the unit shows its caption strip
  // with its number and lays its content out below it.
  void SetDesignMode(bool on);
  // A layout command or an insert-content entry; false when not taken.
  bool OnLayoutCommand(std::uint32_t command);
  // Puts the content of an insert-content entry into the unit: as a new tab when `addTab`, else
  // in place of the current tab. false when the entry names no view that can be made.
  bool InsertContent(std::int32_t command, bool addTab);

  // --- Splitting (pages/UnitSplitting.cpp) ---
  // Splits the unit in two and moves its content into one side, so that a new empty unit stands
  // beside it: `first` puts the new unit left (or above). false for a unit that is split already.
  bool InsertUnit(UnitSplit split, bool first);
  // The unit commands 29982-29987; false for other ids or when nothing changed.
  bool RunUnitCommand(std::uint32_t command);
  // Removes this unit: the unit that holds its splitter takes the content of the other side.
  bool DeleteUnit();
  // Enlarges the unit at every level of splitting, or brings the full layout back.
  bool ToggleEnlarged();
  // Brings the full layout back when the unit's splitter shows one unit enlarged: 1, else 0.
  int RestoreEnlargedUnit();
  bool IsSplit() const { return m_splitter != nullptr; }
  UnitSplit SplitKind() const { return m_split; }
  controls::ST_SplitterWnd* Splitter() const { return m_splitter; }
  CZQSplitViewBase* Pane(int side) const;
  // The unit whose splitter holds this one; null for the page's top unit.
  CZQSplitViewBase* ParentUnit() const;
  // The units below this one that show content (this unit itself when it is not split).
  std::vector<CZQSplitViewBase*> LeafUnits();
  // The lock bits toward the splitter that holds the unit: the side's minimum follows the width
  // (or height) lock.
  void ApplySizeLock(bool width);

  // SplitPane: a locked side keeps its size when the splitter is resized.
  bool IsWidthFixed() const override { return IsWidthLocked(); }
  bool IsHeightFixed() const override { return IsHeightLocked(); }
  void ResetPaneSizes() override;

  std::string GetTitleText() const override;
  // Read from a page file, the unit takes the number its tabs' pages were saved under, so that the
  // page's stored unit links name it again.
  bool Serialize(platform::Archive& archive) override;
  bool GoBack() override;
  void OnPreDraw(QPainter& painter) override;
  void OnRButtonUp(std::uint32_t flags, QPoint point) override;
  bool IsInSplitView() const override { return true; }
  // A unit that takes a typed instrument has no chart of its own: the default page takes it.
  int OnCodeChosen(int kind, const foundation::StockCode* choice) override;

 protected:
  bool OnCommand(std::uint32_t id) override;
  void showEvent(QShowEvent* event) override;
  void OnSize(int width, int height) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  bool WritesLayoutPart() const override { return m_splitter != nullptr; }
  bool StoreLayoutPart(platform::Archive& archive) override;
  bool LoadLayoutPart(platform::Archive& archive, bool present) override;

 private:
  // Marks the page as changed.
  void MarkPageChanged();
  void ToggleFlag(std::uint32_t bit);
  void RunLinkageSettings();
  // The caption strip of design mode.
  void PaintDesignCaption(QPainter& painter);
  // Makes the splitter of two new units over the unit.
  void InstallSplit(UnitSplit split, std::unique_ptr<CZQSplitViewBase> first, std::unique_ptr<CZQSplitViewBase> second);
  // Takes the content of a unit of its splitter that goes (its tabs, or its own splitter).
  void TakeOver(CZQSplitViewBase& other);
  // Drops the splitter; its units go with it (later, when one of them is running).
  void DropSplit();
  // Puts the page frame's list of units in step with the split tree.
  void SyncFrameUnits();
  CZQSplitViewBase* TopUnit();
  // The units of the page (of its frame, and those below this one) that do not keep a number of
  // their own and bear one that a unit keeps take a free number.
  void KeepUnitNumbersApart();

  std::int16_t m_unitNumber;
  bool m_numbered = false;
  bool m_keptNumber = false;
  UnitSplit m_split = UnitSplit::kNone;
  controls::ST_SplitterWnd* m_splitter = nullptr;
};

// The unit the page frame's unit commands act on: the unit that holds the keyboard focus, else
// the frame's active unit when it shows content, else its first unit that does; null for a page
// without units.
CZQSplitViewBase* FindCommandUnit(childframe::CZQChildFrame& frame);
// The unit commands 29982-29987 and 40509-40516 sent from the main menu or an accelerator.
bool RunFrameUnitCommand(childframe::CZQChildFrame& frame, std::uint32_t command);
// The tab-label settings dialogs: 27192 the top tab buttons, 27193 the bottom indicator lists.
bool RunLabelSettingCommand(childframe::CZQChildFrame& frame, std::uint32_t command);

// The placeholder view of a split frame: it registers itself with its frame and stays hidden.
class CViewNewSplit : public views::CZQBaseView {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  // The page reset a split frame runs when it opens a split page: registers and hides the view.
  int ResetPage();
  // The placeholder shows no instrument: a typed one goes to the default page.
  int OnCodeChosen(int kind, const foundation::StockCode* choice) override;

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
