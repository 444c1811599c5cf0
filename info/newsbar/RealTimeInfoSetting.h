#pragma once
// The page "实时解盘设置" of the system settings sheet (CDlgRealTimeInfoSetting): which categories
// of the servers' real-time commentary may pop up, or none at all. The categories come from
// "serversetting.ini" of the settings folder (sections "实时解盘-<server type>", a key a category
// id, its value's first ";" field the name); the choice goes to "UserData" of the application
// profile ("RealtimeInfoOpen", and "实时解盘" listing the hidden ids).

#include <functional>
#include <string>
#include <vector>

#include "controls/OrvListCtrlBase.h"
#include "controls/dialogs/PropertyBases.h"

namespace newsbar {

inline constexpr int kRealTimeInfoPageTemplate = 10161;
inline constexpr int kRealTimeInfoList = 1002;
inline constexpr int kRealTimeInfoOff = 10319;
inline constexpr const char* kUserDataSection = "UserData";
inline constexpr const char* kRealtimeInfoOpenKey = "RealtimeInfoOpen";
inline constexpr const char* kHiddenCategoriesKey = "实时解盘";

// Server types in list order, with the connection kind whose site fills the "服务器" column.
struct CommentaryServerType {
  int serverType;
  int connectionKind;
};
inline constexpr CommentaryServerType kCommentaryServerTypes[] = {{266, 6}, {263, 5}, {264, 2},
                                                                   {265, 4}, {258, 1}, {267, 3}};

// Whether a category's commentary may pop up: with "RealtimeInfoOpen" 0 and the switch not
// ignored, none; otherwise any category whose id "实时解盘" does not list (each ";" part trimmed
// and read as a decimal number).
bool IsCommentaryCategoryShown(int category, bool ignoreSwitch);

// The site name of the connection of a kind; "未知" without such a connection. Tests may install
// their own lookup (an empty one brings back the connections').
using SiteNameLookup = std::function<std::string(int kind)>;
SiteNameLookup InstallSiteNameLookup(SiteNameLookup lookup);
std::string GetServerTypeSiteName(int kind);

class CDlgRealTimeInfoSetting : public controls::CZQPropertyPageBase {
  Q_OBJECT
 public:
  explicit CDlgRealTimeInfoSetting(QWidget* parent = nullptr);
  ~CDlgRealTimeInfoSetting() override;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  controls::COrvListCtrlBase& List() { return m_list; }
  void OnOK() override;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  void FollowSwitch();

  controls::COrvListCtrlBase m_list;
};

}  // namespace newsbar
