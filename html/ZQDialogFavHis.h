#pragma once
// The favourites and history window of the browser page (收藏夹和历史记录): a small modeless tool
// window that lists the favourites folder (folders and internet shortcuts) or the visited
// addresses, the newest first; choosing a shortcut or an address opens it in the browser page
// through the active page frame. "整理收藏" and "IE设置" go to the page that opened it. One per
// process: the page makes it on first use, and its destruction empties the process's pointer.
// Its place on the screen is kept in the application profile ("Favorite"). User-interface thread
// only.

#include <QPointer>

#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "html/ZQDirTreeCtrl.h"

namespace html {

class CZQHtmlManView;

inline constexpr int kFavHisTemplate = 145;
namespace fav_his {
inline constexpr int kTree = 1015;
inline constexpr int kFavorites = 10274;
inline constexpr int kHistory = 10275;
inline constexpr int kInternetOptions = 10276;
inline constexpr int kOrganize = 10277;
}  // namespace fav_his

// The profile section of the window's place and its defaults (a screen rectangle).
inline constexpr const char* kFavoriteSection = "Favorite";
inline constexpr int kFavoriteDefaultLeft = 400;
inline constexpr int kFavoriteDefaultTop = 200;
inline constexpr int kFavoriteDefaultRight = 650;
inline constexpr int kFavoriteDefaultBottom = 500;
// The message of a shortcut without an address.
inline constexpr const char* kCannotOpenText = "不能打开！";

class CZQDialogFavHis : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // `owner` is the page whose tools "整理收藏" and "IE设置" use; `ownerSlot` the process's pointer,
  // emptied when the window is destroyed.
  CZQDialogFavHis(CZQHtmlManView* owner, CZQDialogFavHis** ownerSlot);
  ~CZQDialogFavHis() override;

  // The favourites folder, set before the window is made.
  void SetFolder(const std::string& folder) { m_strFolder = folder; }
  const std::string& Folder() const { return m_strFolder; }
  // Makes the window from its template, modeless, with no owner window of its own.
  bool CreateModeless() override;

  CZQDirTreeCtrl& Tree() { return m_tree; }
  const CZQDirTreeCtrl& Tree() const { return m_tree; }
  QWidget* Owner() const { return m_owner.data(); }

  void OnFavorites();
  void OnHistory();
  void OnOrganize();
  void OnInternetOptions();
  // The tree's chosen item changed.
  void OnSelChanged(QTreeWidgetItem* item);
  // Hands the address to the active page frame ("Compile Drag Data" 4107, kind -1, at most 255
  // bytes of it); nothing without a page frame.
  static void OpenAddress(const std::string& address);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  void OnSize(int width, int height) override;
  void OnClose() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  std::string m_strFolder;
  CZQDirTreeCtrl m_tree;
  QPointer<QWidget> m_owner;
};

// The window of the process, or null.
CZQDialogFavHis* FavHisDialog();
// The page's command 4096: makes the window on first use (the favourites folder of the page)
// and shows it, restored when it was minimised.
CZQDialogFavHis* OpenFavHisDialog(CZQHtmlManView* page);

}  // namespace html
