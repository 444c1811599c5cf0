#pragma once
// "Setting/FunctionHelp.cfg" of the program folder: the help text of every built-in function in
// the section of its upper-case name, with the keys the registry reads: NAME the title, NAME0 the
// help text (call form, category, what it computes and an example).

#include <span>
#include <string>

namespace sampledata {

struct FunctionHelpText {
  const char* name;
  const char* usage;    // the call form, e.g. MA(X,N)
  const char* title;    // a few words
  const char* text;     // what it computes, with its arguments
  const char* example;  // one call and what it gives
};

std::span<const FunctionHelpText> FunctionHelpTexts();

// Writes the help file of every built-in of the registry into the program folder's settings
// folder (whole, through a temporary file). false with a message when a built-in has no text or
// the file cannot be written.
bool WriteFunctionHelp(std::string* error);

}  // namespace sampledata
