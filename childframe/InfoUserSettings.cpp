#include "childframe/InfoUserSettings.h"

#include <cstdlib>

#include <QtCore/QString>

#include "foundation/CommChannel.h"
#include "foundation/CommManager.h"
#include "foundation/ZiXunTables.h"
#include "settings/InfoUserRights.h"

namespace childframe {
namespace {

// The cell of row 0 in the named column; false when the answer lacks the column. A column the
// table does not require (the rights word, which not every server sends) is looked up among the
// answer's own columns.
bool UserInfoCell(const foundation::CZiXunTable& table, const char* column, std::string& out) {
  const std::vector<std::string>& columns = table.GetAnswerColumns();
  int index = table.GetColumnIndex(std::string_view(column));
  if (index < 0) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (QString::fromStdString(columns[i]).compare(QLatin1String(column), Qt::CaseInsensitive) == 0) {
        index = static_cast<int>(i);
        break;
      }
    }
  }
  if (index < 0 || static_cast<std::size_t>(index) >= columns.size()) return false;
  out = table.GetCell(0, index);
  return true;
}

std::int32_t UserInfoDecimal(const std::string& text) {
  return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

InfoSharedSettings& GetInfoSharedSettings() {
  static InfoSharedSettings settings;
  return settings;
}

std::string GetLoginUserName() {
  const foundation::CCommChannel* channel = foundation::GetCommManager().FindServing(1);
  return channel != nullptr ? channel->Params().siteText1 : std::string();
}

bool FillInfoUserRights(const foundation::CZiXunTable& table) {
  if (table.GetRowCount() < 1) return false;
  settings::CInfoUserRights& user = settings::GetInfoUserRights();
  std::string value;
  if (UserInfoCell(table, "l_depart_no", value)) {
    user.departNo = UserInfoDecimal(value);
    GetInfoSharedSettings().InfoUserDepartNo = user.departNo;
  }
  if (UserInfoCell(table, "vc_user_no", value)) user.userNo = value;
  if (UserInfoCell(table, "vc_user_name", value)) {
    user.userName = value;
    GetInfoSharedSettings().InfoUserName = value;
  }
  if (UserInfoCell(table, "vc_rank_no", value)) user.rankNo = value;
  // The rights word, a decimal number; a text that is none, or an answer without it, gives no rights.
  if (UserInfoCell(table, "l_user_right", value)) {
    char* end = nullptr;
    const unsigned long long word = std::strtoull(value.c_str(), &end, 10);
    user.rightsWord = end != value.c_str() && *end == '\0' && word <= 0xFFFFFFFFull ? static_cast<std::uint32_t>(word) : 0;
  }
  if (UserInfoCell(table, "l_zb_appliction", value)) user.assetMethod = UserInfoDecimal(value);
  if (UserInfoCell(table, "l_vip_appliction", value)) user.feeMethod = UserInfoDecimal(value);
  if (UserInfoCell(table, "l_open_star", value)) settings::SetInfoStarOpen(UserInfoDecimal(value) != 0);
  if (UserInfoCell(table, "vc_applicate_rank", value)) {
    std::string name;
    std::string number;
    if (settings::ReadApplicableRank(value, name, number)) user.applicableRank = name + "\r\n" + number;
  }
  return true;
}

}  // namespace childframe
