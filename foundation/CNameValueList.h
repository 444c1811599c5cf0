#pragma once
// A text of fields split at a delimiter, each field a name and a value joined by "=" (the
// commands that information links carry use "&" between fields).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

struct NameValueNode {
  std::string field;                 // the whole field
  std::string name;                  // the field up to its first "=", or the whole field
  std::optional<std::string> value;  // the text after that "=", none when the field has no "="
};

class CNameValueList {
 public:
  const std::vector<NameValueNode>& Nodes() const { return m_nodes; }
  std::size_t Size() const { return m_nodes.size(); }
  bool IsEmpty() const { return m_nodes.empty(); }
  void Clear() { m_nodes.clear(); }

 private:
  friend bool ParseNameValueList(CNameValueList& list, std::string_view text, char delimiter);
  std::vector<NameValueNode> m_nodes;
};

// Appends one node per field of text: every delimiter ends a field (which may be empty), and the
// text after the last delimiter is always the last field, so a leading delimiter gives an empty
// first node and a trailing one an empty last node. An empty text adds nothing. The text itself
// is not changed. When memory runs out, the nodes added by this call are removed and false is
// returned.
bool ParseNameValueList(CNameValueList& list, std::string_view text, char delimiter);

}  // namespace foundation
