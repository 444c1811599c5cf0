#include "foundation/CNameValueList.h"

#include <new>

namespace foundation {

namespace {

NameValueNode MakeNode(std::string_view field) {
  NameValueNode node;
  node.field = std::string(field);
  const std::size_t equals = field.find('=');
  if (equals == std::string_view::npos) {
    node.name = node.field;
  } else {
    node.name = std::string(field.substr(0, equals));
    node.value = std::string(field.substr(equals + 1));
  }
  return node;
}

}  // namespace

bool ParseNameValueList(CNameValueList& list, std::string_view text, char delimiter) {
  if (text.empty()) return true;
  const std::size_t before = list.m_nodes.size();
  try {
    std::size_t start = 0;
    for (;;) {
      const std::size_t at = text.find(delimiter, start);
      if (at == std::string_view::npos) break;
      list.m_nodes.push_back(MakeNode(text.substr(start, at - start)));
      start = at + 1;
    }
    list.m_nodes.push_back(MakeNode(text.substr(start)));
  } catch (const std::bad_alloc&) {
    list.m_nodes.resize(before);
    return false;
  }
  return true;
}

}  // namespace foundation
