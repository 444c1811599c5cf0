#include "formula/bridges/ExpValueOperations.h"

#include <memory>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/bridges/ConditionList.h"
#include "platform/Archive.h"

namespace formula {
namespace {

// The formula of a formula node, made when missing.
CExpression* EnsureFormula(CExpValue& node) {
  if (CExpression* formula = node.GetFormula()) return formula;
  auto formula = std::make_unique<CExpression>();
  CExpression* made = formula.get();
  node.SetTarget(std::move(formula));
  return made;
}

// The key of a name in a formula set: its kind character (none for kind 0) and the name.
std::string SetKey(const std::string& name, std::uint8_t kind) { return FormulaKey(name, kind); }

}  // namespace

bool IsListNode(const CExpValue& node) { return node.HasStyle(kValueStyleReference) != 0; }

ConditionList* GetNodeList(const CExpValue& node) {
  return IsListNode(node) ? dynamic_cast<ConditionList*>(node.GetTarget()) : nullptr;
}

bool SerializeNode(platform::Archive& archive, CExpValue& node) {
  if (archive.IsStoring()) {
    if (IsListNode(node)) {
      ConditionList* list = GetNodeList(node);
      archive.WriteByte(list != nullptr ? kStoredNodeList : kStoredNodeEmpty);
      return list != nullptr ? list->Serialize(archive) : archive.Ok();
    }
    CExpression* formula = node.GetFormula();
    const bool stored = formula != nullptr && formula->TestStyle(kFormulaStyleNotStored) == 0;
    archive.WriteByte(stored ? kStoredNodeFormula : kStoredNodeEmpty);
    return stored ? formula->Serialize(archive) : archive.Ok();
  }
  std::uint8_t kind = 0;
  if (!archive.ReadByte(kind)) return false;
  if (kind == kStoredNodeEmpty) return true;
  if (IsListNode(node)) {
    if (kind != kStoredNodeList) return false;
    auto loaded = std::make_unique<ConditionList>();
    if (!loaded->Serialize(archive)) return false;
    if (ConditionList* list = GetNodeList(node)) {
      list->CopyFrom(loaded.get());
    } else {
      node.SetTarget(std::move(loaded));
    }
    return true;
  }
  if (kind != kStoredNodeFormula) return false;
  if (CExpression* formula = node.GetFormula()) return formula->Serialize(archive);
  auto formula = std::make_unique<CExpression>();
  if (!formula->Serialize(archive)) return false;
  node.SetTarget(std::move(formula));
  return true;
}

void ClearNode(CExpValue& node) {
  node.SetTarget(nullptr);
  node.ReleaseCompiled();
}

double GetNodeValueAt(CExpValue& node, std::int32_t bar) {
  if (IsListNode(node)) return -1.0;
  CExpression* formula = node.GetReadyFormula();
  if (formula == nullptr || formula->GetRoot() == nullptr) return InvalidValue;
  SeriesBuffer series;
  series.barIndex = bar;
  return node.GetValue(&series);
}

std::string GetNodeName(const CExpValue& node) {
  if (IsListNode(node)) {
    const ConditionList* list = GetNodeList(node);
    return "5" + (list != nullptr ? list->GetName() : std::string());
  }
  return node.GetName();
}

std::int32_t CompileNode(CExpValue& node, const std::string& text) {
  if (IsListNode(node)) return 0;
  CExpression* formula = node.GetFormula();
  return formula != nullptr ? formula->CompileText(text) : 0;
}

std::int32_t CopyNodeFormula(CExpValue& node, const CExpression* source) {
  if (IsListNode(node)) return static_cast<std::int32_t>(kValueStyleReference);
  if (source == nullptr) return 0;
  EnsureFormula(node)->CopyFrom(source);
  return 1;
}

std::int32_t InitNodeFormula(CExpValue& node, const FormulaEditorRecord* record) {
  if (IsListNode(node)) return static_cast<std::int32_t>(kValueStyleReference);
  if (record == nullptr) return 0;
  EnsureFormula(node)->InitFromRecord(record);
  return 1;
}

std::int32_t RenameNodeFormula(CExpValue& node, const std::string& newName, CFormulaNameMap* set) {
  if (IsListNode(node) || set == nullptr || newName.empty()) return kRenameRefused;
  CExpression* formula = node.GetFormula();
  if (formula == nullptr) return kRenameRefused;
  const std::string upper = NormaliseFormulaName(newName);
  if (upper.empty()) return kRenameRefused;
  if (formula->GetName() == upper) return kRenameSameName;
  const std::uint8_t kind = formula->GetKindByte();
  const std::string newKey = SetKey(upper, kind);
  if (set->Contains(newKey)) return kRenameNameTaken;
  const std::string oldKey = SetKey(formula->GetName(), kind);
  if (!set->Contains(oldKey)) return kRenameNotInSet;
  FormulaObject* entry = set->Lookup(oldKey);
  set->RemoveKey(oldKey);
  set->RemoveFromOrder(entry);
  formula->SetName(upper);
  set->Add(newKey, entry);
  return LookupFormulaByKind(GetPublishedMap(0), upper, kind) != nullptr ? kRenamePublishedToo : kRenameDone;
}

}  // namespace formula
