#pragma once
// What the drawing and text built-ins share: an argument evaluated into its own record that can be
// spread over the bars and read as a text, the byte form of a number argument, the command attached
// to a slot, and the path of a picture or sound named by formula text, which never leaves the
// outside-library folder.

#include <cstdint>
#include <string>

#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/builtins/BodySupport.h"

namespace formula {

// An argument node calculated by the calling formula into a fresh record copied from the target.
// A scalar stays a scalar until Expand spreads it over the bars.
class ArgumentRecord {
 public:
  ArgumentRecord(CExpression* formula, ExprNode* node, const SeriesBuffer* target);
  ArgumentRecord(const ArgumentRecord&) = delete;
  ArgumentRecord& operator=(const ArgumentRecord&) = delete;

  double Scalar() const { return m_scalar; }
  bool IsSeries() const { return m_record.values != nullptr && m_record.count > 0; }
  std::int32_t Count() const { return IsSeries() ? m_record.count : 0; }
  // Bar i of the series (missing outside it), or the scalar on every bar.
  double At(std::int64_t i) const {
    if (!IsSeries()) return m_scalar;
    return i >= 0 && i < m_record.count ? m_record.values[i].GetValue() : InvalidValue;
  }
  // A scalar becomes a series of bars copies of itself; a series stays as it is.
  void Expand(std::int32_t bars);
  // The node's text when it is a text constant, else the text of slot 0 of the series, else "".
  std::string Text() const;
  // The text of slot 0 when the calculation gave a series, else the node's text constant ("" for
  // anything else).
  std::string TextOfResult() const;
  const ExprNode* Node() const { return m_node; }
  bool IsTextConstant() const;
  SeriesBuffer& Record() { return m_record; }
  const SeriesBuffer& Record() const { return m_record; }

 private:
  ExprNode* m_node = nullptr;
  SeriesBuffer m_record;
  double m_scalar = InvalidValue;
};

// A number argument stored in a byte parameter: truncated toward zero, its low 8 bits.
inline std::uint8_t ByteParameter(double value) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(TruncatePeriod(value)) & 0xFFu);
}

// Attaches a new, zeroed command of the kind to the slot; null without the host allocator.
DrawCommand* AttachDrawCommand(FormulaValue& slot, std::uint8_t kind);
// Gives the command a copy of the text (nothing without the host allocator).
void SetCommandText(DrawCommand* command, const std::string& text);

// The outside-library folder ('/'-terminated) followed by a plain file name made of `name`
// (the part after its last separator) and `suffix`; empty when no plain name is left ("", "."
// and ".."), so formula text never names a file outside that folder.
std::string OutsideFolderFile(const std::string& name, const std::string& suffix);
// The bitmap path of a picture named by formula text: OutsideFolderFile(name, ".bmp").
std::string BitmapPath(const std::string& name);
// A file numbered within a subfolder named by formula text: the outside-library folder, the plain
// subfolder name, '/', the number and the suffix (".bmp", ".wav"); empty without a plain name.
std::string NumberedOutsideFile(const std::string& folder, std::int32_t number, const std::string& suffix);

}  // namespace formula
