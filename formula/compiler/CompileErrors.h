#pragma once
// The compiler's error codes, their standard messages, and the list of errors recorded while a
// formula is compiled or checked. Each thread keeps its own list, so a screening run compiling on
// a worker never mixes its errors with a chart compiling on the user-interface thread; the compile
// entries clear the list before they start and count it afterwards. An observer installed by the
// user interface is told of every recorded error, on the thread that records it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "formula/compiler/FormulaError.h"

namespace formula {

enum class CompileErrorCode : std::int32_t {
  kScriptRefused = -1,
  kMissingNode = -1000,
  kDivideByZero = -1001,
  kUnknown = -1002,
  kVariableUndefined = -1003,
  kLogArgument = -1004,
  kVariableExists = -1005,
  kFunctionExists = -1006,
  kCopyFailed = -1007,
  kInvalidVariable = -1008,
  kFunctionMissing = -1009,
  kNameMissing = -1010,
  kOperatorError = -1011,
  kArgumentError = -1012,
  kUnknownCharacter = -1013,
  kPlusRight = -1014,
  kMinusRight = -1015,
  kTimesRight = -1016,
  kDivideRight = -1017,
  kPowerRight = -1018,
  kOpenParen = -1019,
  kUnused1020 = -1020,
  kCloseParen = -1021,
  kAbsLeft = -1022,
  kAbsRight = -1023,
  kCompareRight = -1024,
  kCommaRight = -1025,
  kOrRight = -1026,
  kAndRight = -1027,
  kAssignRight = -1028,
  kLineRight = -1029,
  kNotRight = -1030,
  kNameExists = -1031,
  kNameUndefined = -1032,
  kComment = -1033,
  kNoExpression = -1034,
  kNoDrawingExpression = -1035,
  kMissingQuote = -1036,
  kReferenceFailed = -1037,
  kUnknownPeriod = -1038,
};

// The number a code is registered and reported with.
inline constexpr std::int32_t ErrorNumber(CompileErrorCode code) { return static_cast<std::int32_t>(code); }

// The standard message of a code; the empty text for codes without one.
std::string GetCompileErrorText(std::int32_t code);
inline std::string GetCompileErrorText(CompileErrorCode code) {
  return GetCompileErrorText(static_cast<std::int32_t>(code));
}

// Most records a list keeps; further errors of the same compile are dropped.
inline constexpr std::int32_t kMaxCompileErrors = 1000;

// Tells the observer, then appends the record to this thread's list; its index, or -1 when the
// list is full or the record is null.
std::int32_t RegisterCompileError(std::unique_ptr<FormulaError> error);
std::int32_t RegisterCompileError(std::int32_t code, std::int32_t start, std::int32_t end, const std::string& text,
                                  const std::string& detail = std::string());
// The built-ins' name for registering an error raised by a calculation.
inline std::int32_t ReportFormulaError(std::unique_ptr<FormulaError> error) {
  return RegisterCompileError(std::move(error));
}
void ClearCompileErrors();
std::int32_t GetCompileErrorCount();
bool HasCompileErrors();
// The record at index of this thread's list, or null.
const FormulaError* GetCompileError(std::int32_t index);

// The observer of recorded errors. The program installs none: the errors are read from the list
// (GetCompileError) by the formula windows that show them (tools/uninstalled-hooks.txt). An empty
// function stops the notices. Returns the observer in place before.
using CompileErrorObserver = std::function<void(const FormulaError&)>;
CompileErrorObserver InstallCompileErrorObserver(CompileErrorObserver observer);

}  // namespace formula
