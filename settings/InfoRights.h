#pragma once
// The user's information-service rights, filled from the login answer. While the checks are on,
// a service, item or name that the rights do not list is refused: the store fails closed. A reset
// (at every login answer, before the rights are filled again) leaves the checks on; the login
// handling switches them off for a server that grants every service.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace settings {

// A record of the rights maps; the queries read its number.
struct InfoRightRecord {
  std::int32_t number = 0;
  std::string text;
  std::int32_t value = 0;
  std::string extra;
};

// Login values kept with the rights, with their values after a reset.
struct InfoLoginValues {
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::string text1;
  std::int32_t c = 0;
  std::int32_t d = 1;
  std::string text2;
  std::string text3;
  std::int32_t e = 0;
  std::int32_t f = 0;
  std::string text4;
  std::array<std::uint8_t, 16> block{};
  std::string text5;
  std::int32_t g = -1;
  std::int32_t h = -1;
  std::string text6;
  std::int32_t i = 1;
  std::int32_t j = 1;
};

struct InfoRightsStore {
  std::array<std::uint8_t, 78> block{};
  bool checksOn = true;
  std::map<std::string, InfoRightRecord> byName;
  std::map<std::int32_t, std::int32_t> byNumber;
  std::map<std::string, InfoRightRecord> items;  // items, and the groups whose names are checked
  InfoLoginValues login;
  std::map<std::string, std::string> texts;
  std::string finalText;
};

InfoRightsStore& GetInfoRights();

// The number stored for an item; an item that is not listed: 1 with the checks off, else 0.
std::int32_t IsInfoItemAllowed(std::string_view name);
// 1 when the checks are off or the group is not a checked group; otherwise the number stored for
// the name, 0 when it is not listed.
std::int32_t IsInfoSubItemAllowed(std::string_view group, std::string_view name);
// 1 when the checks are off; otherwise 1 when the name is listed with the number 0, else 0.
std::int32_t IsInfoServiceAllowedByName(std::string_view name);
// The same by service number.
std::int32_t IsInfoServiceAllowedById(std::int32_t number);

bool GetInfoChecksOn();
void SetInfoChecksOn(bool on);
// Empties the maps, zeroes the block, resets the login values; the checks stay on.
void ResetInfoRights();

}  // namespace settings
