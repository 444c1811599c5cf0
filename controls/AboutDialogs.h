#pragma once
// The about dialog (CVerInfoDlg: the picture "about.bmp" without a frame, or the program title, a
// notice line and the stamped modules with their versions) and the tip of the day (CTipOfDayDlg:
// one line of "tips.txt" at a time, remembering its place in the profile's section "Tip").

#include <QtGui/QImage>
#include <cstdint>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"

namespace controls {

inline constexpr int kAboutPictureTemplate = 7108;
inline constexpr int kAboutClassicTemplate = 26106;
inline constexpr int kTipOfDayTemplate = 113;

class CVerInfoDlg : public COrvBaseDialog {
  Q_OBJECT
 public:
  CVerInfoDlg(int templateId, QWidget* parent);
  // The main frame's about command: the picture when "about.bmp" exists in the settings folder,
  // else the classic dialog; run modally.
  static int ShowAbout(QWidget* parent);
  // The module rows of the classic dialog: "n、title(file)" and the version.
  std::vector<std::pair<std::string, std::string>> ModuleRows() const;

 protected:
  bool OnInitDialog() override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;

 private:
  QImage m_picture;
  int m_templateId;
};

class CTipOfDayDlg : public COrvBaseDialog {
  Q_OBJECT
 public:
  // Loads the state: start-up flag, position, and the first tip to show.
  explicit CTipOfDayDlg(QWidget* parent);
  ~CTipOfDayDlg() override;

  int m_bStartup = 1;
  std::string m_strTip;
  std::string m_strHeader;
  std::string m_strFooter;

  // Reads the next tip (from the start again after the last line).
  void GetNextTipString();
  bool FileOpen() const { return m_file != nullptr; }

 protected:
  void DoDataExchange(CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  std::FILE* m_file = nullptr;
  std::string m_tipsPath;
};

// Splits a tips line at its tabs: text, then header, then footer (leading blanks and tabs
// removed). Header "您是否知道..." and no footer when the line does not give them.
void SplitTipLine(std::string_view line, std::string& tip, std::string& header, std::string& footer);

}  // namespace controls
