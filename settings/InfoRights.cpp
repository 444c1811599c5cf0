#include "settings/InfoRights.h"

namespace settings {

InfoRightsStore& GetInfoRights() {
  static InfoRightsStore store;
  return store;
}

std::int32_t IsInfoItemAllowed(std::string_view name) {
  const InfoRightsStore& store = GetInfoRights();
  const auto found = store.items.find(std::string(name));
  if (found != store.items.end()) return found->second.number;
  return store.checksOn ? 0 : 1;
}

std::int32_t IsInfoSubItemAllowed(std::string_view group, std::string_view name) {
  const InfoRightsStore& store = GetInfoRights();
  if (!store.checksOn || !store.items.contains(std::string(group))) return 1;
  const auto found = store.byName.find(std::string(name));
  return found == store.byName.end() ? 0 : found->second.number;
}

std::int32_t IsInfoServiceAllowedByName(std::string_view name) {
  const InfoRightsStore& store = GetInfoRights();
  if (!store.checksOn) return 1;
  const auto found = store.byName.find(std::string(name));
  return found != store.byName.end() && found->second.number == 0 ? 1 : 0;
}

std::int32_t IsInfoServiceAllowedById(std::int32_t number) {
  const InfoRightsStore& store = GetInfoRights();
  if (!store.checksOn) return 1;
  const auto found = store.byNumber.find(number);
  return found != store.byNumber.end() && found->second == 0 ? 1 : 0;
}

bool GetInfoChecksOn() { return GetInfoRights().checksOn; }

void SetInfoChecksOn(bool on) { GetInfoRights().checksOn = on; }

void ResetInfoRights() { GetInfoRights() = InfoRightsStore(); }

}  // namespace settings
