#include "formula/builtins/drawing/DrawingSupport.h"

#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/DataFolders.h"

namespace formula {

ArgumentRecord::ArgumentRecord(CExpression* formula, ExprNode* node, const SeriesBuffer* target)
    : m_node(node), m_record(target) {
  if (formula != nullptr && node != nullptr) m_scalar = formula->Calculate(node, &m_record);
}

void ArgumentRecord::Expand(std::int32_t bars) {
  if (IsSeries() || bars <= 0) return;
  m_record.Allocate(bars, m_scalar);
}

bool ArgumentRecord::IsTextConstant() const { return IsTextConstantNode(m_node); }

std::string ArgumentRecord::Text() const {
  if (IsTextConstantNode(m_node)) return GetNodeText(m_node);
  return m_record.HasTextAt(0) ? m_record.GetTextAt(0) : std::string();
}

std::string ArgumentRecord::TextOfResult() const {
  if (m_scalar == SeriesResult) return m_record.GetTextAt(0);
  return GetNodeText(m_node);
}

DrawCommand* AttachDrawCommand(FormulaValue& slot, std::uint8_t kind) {
  DrawCommand* command = slot.AttachCommand(nullptr, true);
  if (command != nullptr) command->kind = kind;
  return command;
}

void SetCommandText(DrawCommand* command, const std::string& text) {
  if (command != nullptr) command->SetText(&text);
}

std::string OutsideFolderFile(const std::string& name, const std::string& suffix) {
  const std::string plain = marketdata::datafolders::PlainFileName(name);
  if (plain.empty()) return {};
  return foundation::GetPathByKind(foundation::path_kind::kExternDll) + plain + suffix;
}

std::string BitmapPath(const std::string& name) { return OutsideFolderFile(name, ".bmp"); }

std::string NumberedOutsideFile(const std::string& folder, std::int32_t number, const std::string& suffix) {
  const std::string plain = marketdata::datafolders::PlainFileName(folder);
  if (plain.empty()) return {};
  return foundation::GetPathByKind(foundation::path_kind::kExternDll) + plain + "/" + std::to_string(number) +
         suffix;
}

}  // namespace formula
