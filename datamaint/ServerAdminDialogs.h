#pragma once
// The windows of the server-administration set that have no work of their own: the launch pad
// "后台系统管理/操作" (opened only with the administration switch on, which it is not here), the
// dialog "用户指标分配(仅当日有效)" of command 27195, which assigns nothing and closes, and a trade
// monitor that nothing creates. User-interface thread only.

#include <QtWidgets/QComboBox>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/ListCtrlEx.h"
#include "controls/OrvEdit.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/CommManager.h"

namespace datamaint {

class CDlgSendNotice;

inline constexpr int kSrvManagerTemplate = 10198;
inline constexpr int kUserTechDistributeTemplate = 10321;
inline constexpr std::uint32_t kCommandUserTechDistribute = 27195;
inline constexpr const char* kUserTechDistributeCaption = "用户指标分配(仅当日有效)";

namespace user_tech_ids {
inline constexpr int kAccount = 10036;
inline constexpr int kGroup = 10042;
inline constexpr int kNote = 10037;
}  // namespace user_tech_ids

// "后台系统管理/操作": none of its buttons has work here.
class CSrvManager : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CSrvManager(QWidget* parent);
  // Leaves the windows that receive every answer.
  ~CSrvManager() override;

  // After a login the main frame tells an open administration window; nothing to do.
  void OnLoginRefresh();
  // Brings the one information-sending window to the top, or makes it with this window as its
  // parent.
  CDlgSendNotice* OpenSendNoticeWindow();
  // The information-sending window while it is open.
  static CDlgSendNotice* SendNoticeWindow();

 protected:
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;

 private:
  std::string m_text;
};

// "用户指标分配(仅当日有效)": "分配", "取消" and the close box all end it without effect.
class CUserTechDistribute : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CUserTechDistribute(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  controls::COrvEdit m_account;
  QComboBox m_group;
  std::string m_accountText;
  std::string m_groupName;
  foundation::CCommManager m_connections;  // opens nothing
  int m_state = 0;
  std::int16_t m_mode = 1;
  controls::COrvEdit m_note;
  int m_result = 0;
};

// The trade monitor: a list and an edit, with no work of its own.
class CJiaoYiMonitor : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CJiaoYiMonitor(int templateId, QWidget* parent);

  virtual int OnSpareVirtual(int value);

 protected:
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;

 private:
  std::vector<void*> m_items;
  controls::CListCtrlEx m_list;
  std::string m_text;
  std::vector<std::string> m_texts;
  controls::COrvEdit m_edit;
};

// Runs "用户指标分配(仅当日有效)" modally over the parent; its result (always a cancel in effect).
int RunUserTechDistribute(QWidget* parent);
// Installs 27195 on the page frames' commands (and an empty hook removes it).
void InstallServerAdminCommands();
void RemoveServerAdminCommands();

}  // namespace datamaint
