#pragma once
// CTabAddButton: the small push button a tab strip places at its far end (the page lists, the
// close-current-page button, "版面", "签", "下单", "手机炒股", "设置"). The two page-list buttons open
// their list on the press itself; the buttons 1206 and 1208 may carry an action read from section
// "TAB添加按钮" of the application profile; the layout buttons answer that they drop a menu down.
// A press on any other button sends its control id to the strip as a command.

#include <QtCore/QSize>

#include <cstdint>
#include <functional>
#include <string>

#include "controls/OrvButton.h"

namespace grids {

class COrvCoolTab;

class CTabAddButton : public controls::COrvButton {
  Q_OBJECT
 public:
  inline static constexpr const char* kActionSection = "TAB添加按钮";
  // Action kinds of a profile value "x;target;kind".
  static constexpr int kActionInfoPage = 0;
  static constexpr int kActionShellOpen = 1;
  static constexpr int kActionCommand = 2;

  // constructionId: 1206 or 1208 for a button that may carry an action, 0 otherwise; controlId the
  // id it sends and answers by.
  CTabAddButton(COrvCoolTab* strip, int controlId, int constructionId);
  ~CTabAddButton() override;

  // Reads "TAB添加按钮" / construction id: "x;target;kind" sets the target and the kind; fewer than
  // three fields leave the action unset.
  void LoadAction();
  void RunAction();
  // The menu-availability answer of the layout buttons 1204 and 1211.
  bool HasDropDown() const;

  int ControlId() const { return m_controlId; }
  int ActionKind() const { return m_actionKind; }
  const std::string& ActionTarget() const { return m_actionTarget; }
  // The button's size along the strip (width) and across it (height), set by the strip.
  QSize ButtonSize() const { return m_size; }
  void SetButtonSize(QSize size) { m_size = size; }

  // Where kinds 1 and "other" go: opening a file or address through the desktop, and starting a
  // program; tests put recorders here. The defaults do the real thing.
  using Starter = std::function<bool(const std::string& target)>;
  static Starter SetShellOpener(Starter opener);
  static Starter SetProgramStarter(Starter starter);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool IsPageListButton() const { return m_controlId == 1201 || m_controlId == 1202; }

  COrvCoolTab* m_strip;
  int m_controlId;
  int m_constructionId;
  int m_actionKind = -1;
  std::string m_actionTarget;
  QSize m_size;
};

}  // namespace grids
