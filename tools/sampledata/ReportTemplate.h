#pragma once
// The research-report page's template file "Style_HTML.dat" of a prepared program folder (GBK):
// the whole page, the table, a row and the cells, with the style sheet of the row classes "lb5"
// and "lb6".

#include <string>
#include <string_view>

namespace sampledata {

std::string_view ReportTemplateText();
// Writes Setting/Style_HTML.dat; an existing file is kept unless replace is set.
bool WriteReportTemplate(bool replace, std::string* error);

}  // namespace sampledata
