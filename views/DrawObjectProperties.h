#pragma once
// What a chart object hands the view's property sheet "属性" (a list of records, each a kind, the
// address of its data and its size), and the two windows that answer such requests from higher
// layers: the property sheet of the settings dialogs and the chart-line order panel of the trading
// tools (request kind 80). The settings dialogs and the trading tools install them; without them a
// request answers 0 and nothing is shown.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace views {

class CZQView;

// A record of the property sheet. Kinds: 1 the figure (redraw), 2 the line style (16 bytes),
// 3 the type key, 4 twelve percentages, 16 the style word, 32 the study, 48 a text of 256 bytes,
// 80 the order panel request, 96 the text-and-font fields.
struct PropertyRecord {
  int kind = 0;
  void* data = nullptr;
  std::size_t size = 0;
};
inline constexpr int kPropertyOrderPanel = 80;
// The record of kind 96: where the study keeps its font fields (face, character height in pixels,
// style flags 2 bold, 4 italic, 8 underline). The sheet reads them and writes them back after OK.
struct PropertyFontRecord {
  std::string* faceName = nullptr;
  std::int32_t* height = nullptr;
  std::int32_t* flags = nullptr;
};
// Bits of the style word (kind 16) that the sheet's "向左" and "向右" edit.
inline constexpr std::uint32_t kPropertyLeftOpen = 0x1000;
inline constexpr std::uint32_t kPropertyRightOpen = 0x2000;
inline constexpr const char* kPropertySheetCaption = "属性";

// The chart-line order panel of the trading tools, which places an order at a trading line's
// price.
class CChartOrderPanel {
 public:
  virtual ~CChartOrderPanel() = default;
  // Closes the panel and frees it.
  virtual void Destroy() = 0;
  virtual QWidget* GetWindow() = 0;
  // Kind 0: the status text of the panel's order line (empty for none); 1: brings the panel up to
  // date after an order; 2: replaces the order-line entry by the one at `data`; 3: sends the
  // stored order block. Only kind 0 answers a text.
  virtual std::string Notify(int kind, const void* data) = 0;
};

// The request record of kind 80: where the panel's address is kept (the panel clears it when it
// goes), the trading line and its figure.
struct OrderPanelRequest {
  CChartOrderPanel** reference = nullptr;
  void* study = nullptr;
  void* figure = nullptr;
};

// Shows the sheet over the records; 1 when the user confirmed, 0 otherwise.
using PropertySheetHook = std::function<int(CZQView* view, std::vector<PropertyRecord>& records)>;
void InstallPropertySheet(PropertySheetHook hook);
// Makes the order panel of the request, or null; installed by the trading tools (DrawLineForXiaDanTools).
using OrderPanelHook = std::function<CChartOrderPanel*(CZQView* view, const OrderPanelRequest& request)>;
void InstallOrderPanelMaker(OrderPanelHook hook);
bool HasOrderPanelMaker();
// Opens the list of the line studies of the view's main figure (the settings dialogs' line list
// "画线列表", which installs it).
using StudyListHook = std::function<void(CZQView* view)>;
void InstallStudyListDialog(StudyListHook hook);
bool HasStudyListDialog();
void OpenStudyListDialog(CZQView* view);

// The view's property request: a record of kind 80 goes to the order panel maker, which stores
// the panel through the request's reference (1 when made); any other list to the property sheet.
int RequestDrawObjectProperties(CZQView* view, std::vector<PropertyRecord>& records);

}  // namespace views
