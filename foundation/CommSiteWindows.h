#pragma once
// The communication library's own windows over "Communication.ini": the site window, where a user
// adds, changes, deletes and orders the servers of each connection kind and picks the current
// one, and the options window of the settings common to all sites. The library shows them when
// the program asks for its option windows; they live here, beside the site settings they edit,
// so that the library and the tests build them from the same layer. Modal, user-interface thread.

#include <QtWidgets/QDialog>

#include <map>
#include <string>

#include "foundation/CommSiteList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace foundation {

// Control ids of the windows (the "controlId" property of each control).
namespace comm_window_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kKind = 1001;
inline constexpr int kSites = 1002;
inline constexpr int kName = 1003;
inline constexpr int kAddress = 1004;
inline constexpr int kPort = 1005;
inline constexpr int kAdd = 1010;
inline constexpr int kChange = 1011;
inline constexpr int kDelete = 1012;
inline constexpr int kUp = 1013;
inline constexpr int kDown = 1014;
inline constexpr int kCurrent = 1015;
inline constexpr int kOptions = 1016;
inline constexpr int kMessage = 1020;
inline constexpr int kAutoConnect = 1101;
inline constexpr int kRandomStart = 1102;
inline constexpr int kCommonUser = 1103;
inline constexpr int kUserName = 1104;
inline constexpr int kTerminalName = 1105;
}  // namespace comm_window_ids

// "通讯设置" (every connection kind, the quote sites first) or "资讯站点" (the information sites
// alone). OK writes every kind that changed; the sites are taken at the next connection.
class CCommSiteWindow : public QDialog {
 public:
  CCommSiteWindow(QWidget* parent, std::string file, int kind, bool kindFixed);

  void accept() override;

 private:
  CommSiteList& List();
  void ShowKind(int kind);
  void FillSites(int select);
  void ShowSelected();
  void Say(const std::string& text);
  void OnAdd();
  void OnChange();
  void OnDelete();
  void OnMove(int step);
  void OnCurrent();

  std::string m_file;
  std::map<int, CommSiteList> m_lists;
  int m_kind = 1;
  QComboBox* m_kindBox = nullptr;
  QListWidget* m_sites = nullptr;
  QLineEdit* m_name = nullptr;
  QLineEdit* m_address = nullptr;
  QLineEdit* m_port = nullptr;
  QLabel* m_message = nullptr;
};

// "通讯选项": connect at start, start from a site picked at random, one user name for all sites.
class CCommOptionsWindow : public QDialog {
 public:
  CCommOptionsWindow(QWidget* parent, std::string file);

  void accept() override;

 private:
  std::string m_file;
  QCheckBox* m_autoConnect = nullptr;
  QCheckBox* m_randomStart = nullptr;
  QCheckBox* m_commonUser = nullptr;
  QLineEdit* m_userName = nullptr;
  QLineEdit* m_terminalName = nullptr;
  QLabel* m_message = nullptr;
};

// Runs a window modally over `parent`; 1 when the user confirmed and the file was written, else 0.
int RunCommSiteWindow(QWidget* parent, const std::string& file, int kind, bool kindFixed);
int RunCommOptionsWindow(QWidget* parent, const std::string& file);

}  // namespace foundation
