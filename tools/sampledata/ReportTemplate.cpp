#include "tools/sampledata/ReportTemplate.h"

#include <filesystem>
#include <fstream>

#include "foundation/ProgramPaths.h"
#include "platform/Gbk.h"

namespace sampledata {

std::string_view ReportTemplateText() {
  return R"TPL([HTML_BODY]
<html><head><meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>@@@TITLE@@@</title>
<style>
body { font-family: sans-serif; font-size: 12px; margin: 8px; background: #ffffff; }
h3 { color: #003399; }
table { border-collapse: collapse; width: 100%; }
th { background: #336699; color: #ffffff; padding: 3px 6px; }
td { padding: 3px 6px; border-bottom: 1px solid #dddddd; }
.lb5 { background: #f4f8ff; }
.lb6 { background: #ffffff; }
a { color: #0033cc; }
</style></head>
<body><h3>@@@TITLE@@@</h3>
@@@CODE@@@
</body></html>
[END]
[BODY_TABLE]
<table>
@@@CODE@@@</table>
[END]
[TABLE_TR]
<tr>@@@CODE@@@</tr>[END]
[TABLE_TITLETD]<th>@@@CODE@@@</th>[END]
[TABLE_CODETD]<td class="@@@CLASS@@@">@@@CODE@@@</td>[END]
[TABLE_HREFTD]<td class="@@@CLASS@@@"><a href="@@@HREFADDRESS@@@">@@@CODE@@@</a></td>[END]
)TPL";
}

bool WriteReportTemplate(bool replace, std::string* error) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "Style_HTML.dat";
  std::error_code ec;
  if (!replace && std::filesystem::exists(path, ec)) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = platform::Utf8ToGbk(ReportTemplateText());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace sampledata
