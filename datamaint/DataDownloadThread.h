#pragma once
// The thread record of each hidden auxiliary connection dialog, and the small server windows that
// nothing in the program opens: the server user list and the notice sender "信息发送".
//
// A Qt widget lives on the user-interface thread, so CDataDownloadThread keeps its contract there:
// its InitInstance creates the dialog's window, hands the dialog its owner slot and makes it the
// record's main window, and answers 1 (also without a dialog). The connection's sockets run on the
// communication library's own thread; a second user-interface thread would buy nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QtWidgets/QListWidget>

#include "controls/dialogs/OrvBaseDialog.h"

class QComboBox;

namespace datamaint {

class CDataDownloadTempl;

class CDataDownloadThread {
 public:
  CDataDownloadThread() = default;
  // Creates the dialog's window and makes it the main window; 1 in every case.
  int InitInstance();
  int ExitInstance() { return 0; }

  CDataDownloadTempl* m_dialog = nullptr;
  controls::COrvBaseDialog* m_mainWindow = nullptr;
  std::intptr_t m_threadParameter = 0;
  bool m_started = false;
};

// Makes the record, hands it the dialog and runs its start on the user-interface thread (queued
// when called from another thread); the record lives as long as the program.
CDataDownloadThread* StartDownloadThread(CDataDownloadTempl* dialog);
CDataDownloadThread* OpenAuxConnectionDialogThread(CDataDownloadTempl* dialog);

inline constexpr int kSrvUserListTemplate = 30879;
inline constexpr int kSendNoticeTemplate = 1089;

// The list control of the server user list: two values kept from construction and never used.
class CSrvUserListCtrl : public QListWidget {
 public:
  explicit CSrvUserListCtrl(QWidget* parent = nullptr) : QListWidget(parent) {}
  std::int32_t m_first = 1;
  std::int32_t m_second = -1;
};

// The server user list: a window nothing creates; its operations do nothing, and the command
// 10067 that a login posts to it has no effect.
class CSrvUserList : public controls::COrvBaseDialog {
 public:
  CSrvUserList(QWidget* parent, CSrvUserList** slot);
  CSrvUserListCtrl m_list;
  std::vector<std::int32_t> m_items;

 protected:
  bool OnInitDialog() override { return true; }
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override {}
};

// With the flag 0 only looks (null while none exists); otherwise shows the existing window or
// makes one (no window is created by the constructor).
CSrvUserList* GetSrvUserListDlg(QWidget* parent, int createFlag);

// "信息发送" (dialog 1089): none of its buttons acts; "关闭" (and OK) close it.
class CDlgSendNotice : public controls::COrvBaseDialog {
 public:
  CDlgSendNotice(QWidget* parent, CDlgSendNotice** creatorSlot);
  std::string m_noticeText;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(std::uint32_t id) override;
  void PostNcDestroy() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;

 private:
  CDlgSendNotice** m_creatorSlot = nullptr;
};

}  // namespace datamaint
