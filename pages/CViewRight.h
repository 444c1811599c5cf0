#pragma once
// The narrow right-hand page beside a chart: its main object is the right-hand panel manager,
// which shows one picture (a panel mode, 40000-40056) of the current instrument at a time. The
// pictures that are child windows (the hosted window of 40007, the pages of 40030 and up) are kept
// by picture id and shown, moved and hidden as the manager lays the page out.

#include <QtCore/QPointer>

#include <functional>
#include <map>

#include "pages/CViewCutPage.h"
#include "platform/Window.h"

namespace pages {

class CViewRight;

// Makes the window of a window picture (40007 the information page, 40030-40048 the right-hand
// panel windows) as a child of the page; null when there is none. Installed with the right-hand
// panel windows; until then the window pictures show nothing but the area they would take.
using RightPictureWindowMaker = std::function<platform::Window*(int pictureId, CViewRight& page)>;
void InstallRightPictureWindowMaker(RightPictureWindowMaker maker);

inline constexpr int kFirstRightPicture = 40000;
inline constexpr int kLastRightPicture = 40056;

class CViewRight : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewRight(QWidget* parent = nullptr);
  ~CViewRight() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Keeps the window of a picture: 1. When the id has a window already, the given one is destroyed
  // instead (0); a null window registers nothing (0).
  int RegisterWindow(int id, platform::Window* window);
  platform::Window* FindWindow(int id) const;
  // Destroys every picture window.
  void DestroyWindows();
  int CurrentPicture() const { return m_picture; }
  // Chooses a picture: a window picture gets its window (made when missing), the panel manager
  // shows the picture, the page is redrawn.
  void SelectRightPicture(int id);

  // Makes the page's panel manager for the page's instrument.
  void OnInitialUpdate() override;
  // The page's panel manager takes the record's instrument (its main object stays the manager);
  // a picture id in the record's flags (40000-40056) is chosen.
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  bool NeedsMainObjectSwitch(const settings::CodeRecord& record) const override { return false; }
  // The manager's page commands: the hosted window of 40007 (made, shown, hidden, destroyed) and
  // the windows of 40030-40048 shown in their areas or hidden; 1 when a window took the command.
  int DoPageCommand(int command, views::PanelPageCommand* record) override;
  // The page's part, then the current picture; loading selects it again.
  bool Serialize(platform::Archive& archive) override;
  bool IsRightHandPage() const override { return true; }
  // --- The picture item chosen for the chart page beside it (CViewRightPanelItem.cpp) ---
  // The cost-distribution picture (40008) is chosen, as its tab would be: 40008. Any other id: -1.
  int SelectPanelItem(int data) override;

 protected:
  void OnDestroy() override;

 private:
  std::map<int, QPointer<platform::Window>> m_windows;
  int m_picture = kFirstRightPicture;
};

}  // namespace pages
