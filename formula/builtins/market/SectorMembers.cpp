#include "formula/builtins/market/SectorMembers.h"

#include <mutex>

namespace formula {
namespace {

std::mutex g_memberReaderMutex;
SectorMemberReader& MemberReader() {
  static auto* reader = new SectorMemberReader();
  return *reader;
}

}  // namespace

void InstallSectorMemberReader(SectorMemberReader reader) {
  std::lock_guard lock(g_memberReaderMutex);
  MemberReader() = std::move(reader);
}

bool ReadSectorMembers(const ExprNode* node, std::vector<SectorMember>& members) {
  members.clear();
  if (node == nullptr) return false;
  if (const auto* list = dynamic_cast<const SectorMemberList*>(node->attachment)) {
    members = list->members;
    return true;
  }
  if (!IsTextConstantNode(node)) return false;
  SectorMemberReader reader;
  {
    std::lock_guard lock(g_memberReaderMutex);
    reader = MemberReader();
  }
  return reader && reader(GetNodeText(node), members);
}

}  // namespace formula
