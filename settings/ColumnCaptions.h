#pragma once
// The captions of report columns by field id: the part of the column-property table that the
// charts need before the report tables bring the whole of it (widths, formats, colours).

#include <string>

namespace settings {

// The caption of a column field; empty when the field has none.
std::string GetColumnCaption(int fieldId);

}  // namespace settings
