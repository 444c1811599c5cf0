#pragma once
// The pages whose content is a report table rather than a chart: the report page 动态显示牌 (quote
// lists and rankings), and the glue the three table pages share: the shortcut numbers typed into
// the code-entry box, the note a table page shows while it has no table, and their registration.

#include <string>
#include <string_view>

#include "pages/CViewCutPage.h"

namespace pages {

// The number of a shortcut typed into the code-entry box: exactly two ASCII digits ("03" is 3);
// -1 for any other text.
int EntryShortcutNumber(std::string_view text);
// The code-entry box's text up to its end (never past its buffer).
std::string CodeEntryText();
// What the report page does with "nn" and Enter: 1-6 give F1-F6 (the key for the grid), 7 and 8
// are taken without an action (0), any other text goes to the page's base handling (-1).
int ReportShortcutKey(std::string_view text);

class CViewReport : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewReport(QWidget* parent = nullptr);

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // The base's, then the fundamental-analysis tab.
  void OnInitialUpdate() override;
  // The code-entry box's Enter on "01"-"06" goes to the grid as F1-F6 (key data 0x1000), "07" and
  // "08" do nothing; every other key is the base's.
  int OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) override;
  // The grid takes the keyboard focus.
  void SetPageFocus() override;
  // 4097 always, and 4096 of the page's market class (or on a page without an instrument), run the
  // page's Enter of the code-entry box and give its answer; 4096 of another market class is left
  // to the frame (4096); anything else 0.
  int OnCodeChosen(int kind, const foundation::StockCode* choice) override;
  // The message goes to the grid; its answer, 0 without a grid.
  platform::LResult SendPageMessage(platform::MessageId message, platform::WParam wParam,
                                    platform::LParam lParam) override;
  // Other pages do not copy their code list from this one.
  int IsListPage() const override { return 1; }
  // The table's title in table mode, else a single blank.
  std::string GetPageTitle() const override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

// Whether a code of the chosen market class may be taken by a page that shows `current` (a page
// without an instrument takes any).
bool SameMarketClassAsPage(const foundation::StockCode& current, const foundation::StockCode* choice);

// Enters the detail and analysis-report pages (CViewDetail, CViewReportAnalysis) in the page-view
// classes that templates and page files make by name, and with `withReportPage` the report page
// CViewReport too. Start-up leaves the report page out until the quote list it shows is there:
// the quote board is the start page, and an empty board would stand where the start page's empty
// chart page stands now; the quote list's start-up registers it.
void RegisterTablePageViews(bool withReportPage = true);
// When the report information (the codes that have a report) comes again, the open quote-report
// page's list marks them anew in its 雷 column, on the rows it shows.
void InstallReportInformationRefill();

}  // namespace pages
