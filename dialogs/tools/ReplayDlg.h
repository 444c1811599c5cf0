#pragma once
// CReplayDlg ("历史播放器："), the history player over the active chart page: a small translucent
// modal dialog that replays every K-line figure of the page bar by bar. 播放 steps one bar at a
// time at a number of bars per minute, the tool bar steps one or ten bars back and forth or to
// either end of the replay range, and a chosen date and time jumps to the bar nearest it. The
// figures replay from the dialog's opening to its cancel; it never leaves one replaying.

#include <QtCore/QPointer>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTimeEdit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/ToolBarEx.h"
#include "controls/dialogs/OrvBaseDialog.h"

namespace charts {
class CDrawRStockQuote;
class CKLineReplay;
}  // namespace charts

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace views {
class CViewObject;
class CZQView;
}  // namespace views

namespace dialogs {

inline constexpr int kReplayTemplate = 120;
inline constexpr int kReplayToolBar = 125;
inline constexpr int kReplayGoBitmap = 10284;
inline constexpr std::uint32_t kCommandHistoryReplay = 30070;

namespace replay {
inline constexpr int kPosition = 1007;
inline constexpr int kSpeed = 1008;
inline constexpr int kTrack = 1009;
inline constexpr int kDate = 1011;
inline constexpr int kTime = 1012;
inline constexpr int kGo = 1013;
inline constexpr std::uint32_t kPlay = 40053;
inline constexpr std::uint32_t kFastBack = 40055;
inline constexpr std::uint32_t kFastForward = 40056;
inline constexpr std::uint32_t kForward = 40059;
inline constexpr std::uint32_t kToStart = 40060;
inline constexpr std::uint32_t kToEnd = 40061;
inline constexpr std::uint32_t kBack = 40062;
inline constexpr std::uint32_t kPause = 40063;
inline constexpr platform::TimerId kTimerId = 1;
inline constexpr int kDefaultSpeed = 120;
// The fastest play: one bar a millisecond.
inline constexpr int kFastestSpeed = 60000;
}  // namespace replay

inline constexpr char kReplaySpeedRefused[] = "每分钟播放的格数应为 1 到 60000 之间的整数。";

// The speed typed into the speed box: a whole number of bars a minute from 1 to 60000, nothing
// for any other text.
std::optional<int> ParseReplaySpeed(const std::string& text);
// The step of a tool-bar command with the replay range's end e: 40055 -10, 40056 +10, 40059 +1,
// 40062 -1, 40060 -e, 40061 +e, any other 0.
int ReplayStepOf(std::uint32_t command, int end);

class CReplayDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CReplayDlg(views::CZQView* view, QWidget* parent = nullptr);
  ~CReplayDlg() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  int Speed() const { return m_speed; }
  bool IsPlaying() const { return m_playing != 0; }
  // The timer's period while playing: 60000 / speed milliseconds.
  int TimerPeriod() const { return m_timerPeriod; }
  std::size_t FigureCount() const { return m_figures.size(); }
  controls::CFrameToolBar* ToolBar() const { return m_toolBar; }

  // Steps every figure by n bars, then shows the first figure's position.
  void Step(int n);
  // Jumps to the first bar any figure finds for the chosen date and time.
  void GoToChosenTime();
  void TogglePlay();
  // The position text and the track bar from the first figure.
  void Refresh();

 protected:
  // The replayed figures of the view: its K-line figures in the order of its objects.
  struct Figure {
    charts::CKLineReplay* replay = nullptr;
    const views::CViewObject* object = nullptr;  // null for a figure that is no chart object
  };
  virtual std::vector<Figure> TakeFigures() const;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;
  bool OnCommand(std::uint32_t id) override;
  void OnTimer(platform::TimerId id) override;
  void DoDataExchange(controls::CDataExchange& exchange) override;

 private:
  // The figures still alive.
  std::vector<charts::CKLineReplay*> LiveFigures() const;
  bool CreateToolBar();
  void SetPlaying(bool playing);
  void EndReplay();
  // The quote tables of the page and of the panel beside it show the bar the replay shows last.
  std::vector<charts::CDrawRStockQuote*> PageQuoteTables() const;
  void ShowReplayedBar();

  views::CZQView* m_view;
  std::vector<Figure> m_figures;
  // The quote tables that show a replayed bar, given back their own texts when the replay ends.
  std::vector<charts::CDrawRStockQuote*> m_quoteTables;
  int m_speed = replay::kDefaultSpeed;
  int m_playing = 0;
  int m_timerPeriod = 0;
  QPointer<controls::CFrameToolBar> m_toolBar;
  QSlider m_track;
  QDateEdit m_date;
  QTimeEdit m_time;
};

// 30070 历史重演 for the active page view of the frame.
bool RunHistoryReplay(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace dialogs
