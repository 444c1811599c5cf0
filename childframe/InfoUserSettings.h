#pragma once
// The shared information settings of the page frames: the user's department number and name as
// the information server reported them, and the user name of the information connection. The
// frame fills them from the user-information answer; the information dialogs read them. User-
// interface thread only.

#include <cstdint>
#include <span>
#include <string>

namespace foundation {
class CZiXunTable;
}  // namespace foundation

namespace childframe {

struct InfoSharedSettings {
  std::int32_t InfoUserDepartNo = 0;
  std::string InfoUserName;
};
InfoSharedSettings& GetInfoSharedSettings();

// The user name with which the channel of connection kind 1 logged in; empty without that channel.
std::string GetLoginUserName();

// Fills the user record (and the shared settings) from a parsed user-information table (20056):
// only the columns the answer holds are taken, the others keep their values. false without a row.
bool FillInfoUserRights(const foundation::CZiXunTable& table);

}  // namespace childframe
