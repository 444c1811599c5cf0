#include "formula/builtins/drawing/StyleConstantBodies.h"

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaArgList.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/builtins/BuiltinCall.h"

namespace formula {
namespace {

template <std::int32_t kValue, std::int32_t kKind>
FormulaValue* ConstantBody(FormulaValue* result, CExpression*, FormulaArgList*, SeriesBuffer* target, std::int32_t*) {
  if (target != nullptr) target->barIndex = kKind;
  return Yield(result, static_cast<double>(kValue));
}

}  // namespace

FormulaValue* BuiltinRGB(FormulaValue* result, CExpression* formula, FormulaArgList* args, SeriesBuffer* target,
                         std::int32_t* status) {
  const BuiltinCall call(formula, args, target, status,
                         {.arguments = 2, .nodes = 3, .source = false, .target = false});
  if (!call.Ready()) return Yield(result, 0.0);
  ExprNode* nodes[3] = {call.Node(0), call.Node(1), call.Node(2)};
  if (target != nullptr) target->barIndex = kAttributeKindColour;
  std::uint32_t parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    // Each part is calculated in the caller's record, as the caller asked for it.
    SeriesBuffer scratch(static_cast<const SeriesBuffer*>(target));
    const double value = formula->Calculate(nodes[i], target != nullptr ? target : &scratch);
    parts[i] = static_cast<std::uint32_t>(TruncatePeriod(value)) & 0xFFu;
  }
  // The calculation may have replaced the kind word; the result is a colour.
  if (target != nullptr) target->barIndex = kAttributeKindColour;
  return Yield(result, static_cast<double>(parts[0] + parts[1] * 256u + parts[2] * 65536u));
}

void RegisterStyleConstantBodies() {
  struct Entry {
    const char* name;
    BuiltinBody body;
  };
  static constexpr Entry kEntries[] = {
      {"STICK", &ConstantBody<1, kAttributeKindStyle>},
      {"COLORSTICK", &ConstantBody<2, kAttributeKindStyle>},
      {"VOLSTICK", &ConstantBody<4, kAttributeKindStyle>},
      {"LINESTICK", &ConstantBody<8, kAttributeKindStyle>},
      {"CROSSDOT", &ConstantBody<0x10, kAttributeKindStyle>},
      {"CIRCLEDOT", &ConstantBody<0x20, kAttributeKindStyle>},
      {"POINTDOT", &ConstantBody<0x40, kAttributeKindStyle>},
      {"DRAW3D", &ConstantBody<0x200, kAttributeKindStyle>},
      {"LINEDRAW3D", &ConstantBody<0x8000, kAttributeKindStyle>},
      {"NOTDRAWLINE", &ConstantBody<0x10000, kAttributeKindStyle>},
      {"NOTDRAWTEXT", &ConstantBody<0x20000, kAttributeKindStyle>},
      {"NOTDRAWLINETEXT", &ConstantBody<0x30000, kAttributeKindStyle>},
      {"NOTTABLE", &ConstantBody<0x80000, kAttributeKindStyle>},
      {"NOTDRAW", &ConstantBody<0x100000, kAttributeKindStyle>},
      {"NOTMAXMIN", &ConstantBody<0x40000000, kAttributeKindStyle>},
      {"COLORBLACK", &ConstantBody<0x000000, kAttributeKindColour>},
      {"COLORRED", &ConstantBody<0x0000FF, kAttributeKindColour>},
      {"COLORGREEN", &ConstantBody<0x00FF00, kAttributeKindColour>},
      {"COLORBLUE", &ConstantBody<0xFF0000, kAttributeKindColour>},
      {"COLORYELLOW", &ConstantBody<0x00FFFF, kAttributeKindColour>},
      {"COLORCYAN", &ConstantBody<0xFFFF00, kAttributeKindColour>},
      {"COLORMAGENTA", &ConstantBody<0xFF80FF, kAttributeKindColour>},
      {"COLORWHITE", &ConstantBody<0xFFFFFF, kAttributeKindColour>},
      {"COLORGRAY", &ConstantBody<0xC0C0C0, kAttributeKindColour>},
      {"COLORBROWN", &ConstantBody<0x000080, kAttributeKindColour>},
      {"SOLID", &ConstantBody<0, kAttributeKindPen>},
      {"DASH", &ConstantBody<1, kAttributeKindPen>},
      {"DOT", &ConstantBody<2, kAttributeKindPen>},
      {"DASHDOT", &ConstantBody<3, kAttributeKindPen>},
      {"DASHDOTDOT", &ConstantBody<4, kAttributeKindPen>},
      {"RGB", &BuiltinRGB},
  };
  for (const Entry& entry : kEntries) RegisterBuiltinBody(entry.name, entry.body);
}

}  // namespace formula
