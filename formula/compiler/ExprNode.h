#pragma once
// One node of a compiled formula's parse tree: two owned children, an operator code, flags, an
// optional attached record and either a numeric constant or a text. Deleting a node does not
// delete its children: FreeParseTree deletes a whole tree.

#include <cstdint>
#include <string>

namespace formula {

// Node flags.
inline constexpr std::uint8_t kNodeHasText = 0x01;
inline constexpr std::uint8_t kNodeDefinitionPass = 0x02;
inline constexpr std::uint8_t kNodeOwnsCallHolder = 0x04;       // op 170
inline constexpr std::uint8_t kNodeOwnsReferenceHolder = 0x08;  // op 171
inline constexpr std::uint8_t kNodeOwnsSourceHolder = 0x10;     // op 172
inline constexpr std::uint8_t kNodeStringLiteral = 0x20;
inline constexpr std::uint8_t kNodeOwnsAttachment =
    kNodeOwnsCallHolder | kNodeOwnsReferenceHolder | kNodeOwnsSourceHolder;

// Operator codes the core itself refers to.
inline constexpr std::uint8_t kOpConstant = 64;
inline constexpr std::uint8_t kOpString = 96;
inline constexpr std::uint8_t kOpAssign = 168;  // ":="
inline constexpr std::uint8_t kOpLine = 169;    // ":"
inline constexpr std::uint8_t kOpIf = 174;

// Base of the records a node may own (call, reference and data-source holders).
class NodeAttachment {
 public:
  virtual ~NodeAttachment() = default;
};

struct ExprNode {
  ExprNode() = default;
  // Frees the attachment the node owns; the children stay.
  ~ExprNode();
  ExprNode(const ExprNode&) = delete;
  ExprNode& operator=(const ExprNode&) = delete;

  ExprNode* left = nullptr;
  ExprNode* right = nullptr;
  std::uint8_t op = 0;
  std::uint8_t flags = 0;
  NodeAttachment* attachment = nullptr;
  double constant = 0.0;  // op 64
  std::string text;       // a name or a literal, when kNodeHasText is set
};

// Deletes the left subtree, the right subtree, then the node; null does nothing.
void FreeParseTree(ExprNode* node);
// A string literal: op 96 with both the text and the literal flag set.
bool IsStringLiteral(const ExprNode* node);
// The literal's text, or an empty text; never evaluates the node.
std::string GetLiteralText(const ExprNode* node);

}  // namespace formula

namespace formula {

// The names under which built-in bodies read constant text arguments.
inline bool IsTextConstantNode(const ExprNode* node) { return IsStringLiteral(node); }
inline std::string GetNodeText(const ExprNode* node) { return GetLiteralText(node); }

}  // namespace formula
