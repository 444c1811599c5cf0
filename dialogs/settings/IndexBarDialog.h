#pragma once
// CDlgIndexUserDef: the dialog "指数条设置". Four lists hold the instruments of the index bar's four
// groups (at most six each, reordered by dragging); instruments are added by a drop, by the
// keyboard entry or through the contract chooser, and deleted from the list that last had the
// focus. OK writes the lists into the index bar's record, in list order, with the two show flags;
// the opener keeps the interval. Cancel changes nothing.

#include <QtCore/QPointer>
#include <array>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CStockRecord.h"
#include "frame/CMainStatusWnd.h"

class QListWidget;

namespace settings {
struct ViewRequestBlock;
}  // namespace settings

namespace dialogs {

inline constexpr int kIndexBarTemplate = 10166;

namespace index_bar {
inline constexpr std::array<int, 4> kGroupLists = {10158, 16134, 10317, 33404};
inline constexpr int kAdd = 10066;
inline constexpr int kDelete = 10065;
inline constexpr int kInterval = 10036;
inline constexpr int kShowGroup3 = 10377;
inline constexpr int kShowGroup4 = 33405;
}  // namespace index_bar

inline constexpr char kInvalidIndexCodeText[] = "不是有效的代码，请重新选择！";

class CDlgIndexUserDef : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDlgIndexUserDef(QWidget* parent = nullptr);
  ~CDlgIndexUserDef() override;

  // The opener's interval in seconds; without it the interval edit is left alone.
  int* m_pSeconds = nullptr;
  bool m_showGroup3 = false;
  bool m_showGroup4 = false;

  QListWidget* GroupList(int group) const;
  // The list that last had the focus, or null.
  QListWidget* FocusedList() const { return m_focused; }
  void SetFocusedList(QListWidget* list) { m_focused = list; }

  // Adds the instrument a drag-data record names to the focused list: 0 when nothing was added,
  // 1 without an active page frame, else the page frame's window.
  platform::LResult AddInstrument(const settings::ViewRequestBlock* block);
  void OnAdd();
  void OnDelete();

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QPointer<QListWidget>, 4> m_lists{};
  QPointer<QListWidget> m_focused;
};

// Runs the dialog for the index bar's settings command (installed as the bar's editor).
bool RunIndexBarDialog(QWidget* parent, frame::IndexBarDialogValues& values);

}  // namespace dialogs
