#pragma once
// What a formula node (CExpValue) does when it stands for one whole formula in a formula set or
// for a condition list: its archive form, clearing it, compiling, copying and initialising its
// formula, its name and value, and renaming its formula inside a set. A node with the
// condition-list style bit (kValueStyleReference) wraps a ConditionList; any other node wraps a
// CExpression.

#include <cstdint>
#include <string>

namespace platform {
class Archive;
}

namespace formula {

class CExpValue;
class CExpression;
class CFormulaNameMap;
class ConditionList;
struct FormulaEditorRecord;

// Kind bytes of a stored node.
inline constexpr std::uint8_t kStoredNodeEmpty = 0;
inline constexpr std::uint8_t kStoredNodeFormula = 1;
inline constexpr std::uint8_t kStoredNodeList = 2;

// Answers of RenameNodeFormula.
inline constexpr std::int32_t kRenameRefused = 0;
inline constexpr std::int32_t kRenameSameName = 1;
inline constexpr std::int32_t kRenameNameTaken = 2;
inline constexpr std::int32_t kRenamePublishedToo = 3;
inline constexpr std::int32_t kRenameNotInSet = 4;
inline constexpr std::int32_t kRenameDone = 5;

bool IsListNode(const CExpValue& node);
// The condition list a list node wraps, or null.
ConditionList* GetNodeList(const CExpValue& node);

// Storing: a kind byte (2 with a list, 1 with a formula that is to be stored, else 0), then the
// list's or the formula's archive form. Loading reads the kind byte and, for kind 1 on a formula
// node or kind 2 on a list node, the wrapped object (made when missing). False when the archive
// fails or the input is malformed (a kind that does not fit the node included); a failed load
// leaves the wrapped object as it was.
bool SerializeNode(platform::Archive& archive, CExpValue& node);

// Deletes the wrapped object and the node's calculation range and stored values.
void ClearNode(CExpValue& node);
// The value of a formula node at a bar (InvalidValue without a ready formula); -1 for a list.
double GetNodeValueAt(CExpValue& node, std::int32_t bar);
// A list's name behind the character "5", or the formula's full name.
std::string GetNodeName(const CExpValue& node);
// The formula's compile result for the text (the number of errors); 0 for a list or without a
// formula.
std::int32_t CompileNode(CExpValue& node, const std::string& text);
// Makes the formula when missing and copies source into it: 1; 0 for a null source; the list
// style bit for a list node.
std::int32_t CopyNodeFormula(CExpValue& node, const CExpression* source);
// Makes the formula when missing and fills it from the editor's record: 1; 0 for a null record;
// the list style bit for a list node.
std::int32_t InitNodeFormula(CExpValue& node, const FormulaEditorRecord* record);

// Renames the node's formula to the upper-cased new name inside the set (whose entries are keyed
// by kind character and name): 1 when the name is already the formula's, 2 when the set holds
// the new name under the formula's kind, 4 when the set does not hold the old name, otherwise
// the formula is renamed and re-entered under its new key and the answer is 3 when the first
// published set also holds the new name, else 5. 0 for a list, without a formula, for an empty
// name or without a set.
std::int32_t RenameNodeFormula(CExpValue& node, const std::string& newName, CFormulaNameMap* set);

}  // namespace formula
