#pragma once
// CRuxQZReportDlg ("港股期权报表", 功能 → 港股期权报表...): the option chains of the Hong Kong market.
// The user picks index options or stock options, an underlying instrument and one of six views;
// the report shows one row per strike, the calls on the left, the strike in the middle and the
// puts on the right. One modeless window at a time, kept in the frame's slot; the command only
// focuses it while it is open. An underlying comes from the list, from the contract chooser, from
// the keyboard entry in the underlying box or dropped on the window (Hong Kong codes only).
// User-interface thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/MarketType.h"
#include "foundation/StockCode.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace dialogs {

class CHeaderReportListCtrl;

inline constexpr int kOptionReportTemplate = 30859;
inline constexpr std::uint32_t kCommandOptionReport = 30060;

namespace option_report {
inline constexpr int kReport = 1001;
inline constexpr int kPutCaption = 1002;
inline constexpr int kCallCaption = 1003;
inline constexpr int kSeparator = 1004;
inline constexpr int kUnderlying = 1006;
inline constexpr int kView = 1007;
inline constexpr int kSeries = 1008;
inline constexpr int kBuild = 1009;
inline constexpr int kKind = 10351;
inline constexpr int kChoose = 10003;
}  // namespace option_report

inline constexpr foundation::MarketType kStockOptionGroup = 0x2200;
inline constexpr foundation::MarketType kIndexOptionGroup = 0x2300;
inline constexpr std::size_t kMaxStockOptionUnderlyings = 20;
inline constexpr int kOptionColumns = 15;
inline constexpr int kStrikeColumn = 7;
inline constexpr char kNotHongKongText[] = "请选择港股市场";

// One quote of a chain: 83 packed bytes, read field by field.
struct OptionQuoteRecord {
  static constexpr std::size_t kSize = 83;
  std::array<std::byte, kSize> bytes{};

  // The key shared by the quotes of one row (byte 0).
  std::int32_t Key() const;
  // 'P' at byte 14 marks a put.
  bool IsPut() const;
  // The 32-bit float at a byte offset; 0 for an offset whose four bytes are not in the record.
  float FloatAt(std::size_t offset) const;
  static OptionQuoteRecord FromBytes(std::span<const std::byte> bytes);
};

// A series of the chain: a word the report does not read, the first and the last quote (inclusive).
struct OptionSeriesGroup {
  std::int32_t word = 0;
  std::int32_t first = 0;
  std::int32_t last = 0;
};

// The column captions of a view (0 to 5); an empty list for another view.
std::vector<std::string> OptionViewCaptions(int view);
// The column widths of a view.
std::array<int, kOptionColumns> OptionViewWidths(int view);
// The views' names, as combo 1007 lists them.
const std::vector<std::string>& OptionViewNames();

class CRuxQZReportDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // Creates the window at once, without a parent; `ownerSlot` is emptied when it closes.
  explicit CRuxQZReportDlg(OwnerSlot ownerSlot);
  ~CRuxQZReportDlg() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // Rebuilds the report's columns and rows for a view (0 to 5).
  void BuildReport(int view);
  // Places the separator, the two captions over their halves of the columns and the report.
  void LayoutControls();
  // Button 10351: index options <-> stock options.
  void ToggleKind();
  // An underlying taken into its side's list and chosen in the box when that side is shown.
  void AddInstrument(foundation::CStockRecord* record, foundation::MarketType type);
  // A dropped instrument: a Hong Kong code goes to AddInstrument, any other is refused with a message.
  void DropInstrument(const foundation::StockCode& code);
  // 10003: the contract chooser picks a Hong Kong underlying.
  void ChooseUnderlying();
  // The chain of the chosen underlying and its series (listed in combo 1008, the first chosen); the
  // report is rebuilt with the chosen view.
  void SetChain(std::vector<OptionQuoteRecord> quotes, std::vector<OptionSeriesGroup> series);
  // The chain of the underlying chosen in combo 1006 from the local option chains ("hkoption.dat");
  // without one the report keeps its columns and shows no rows.
  void LoadChosenChain();
  foundation::CStockRecord* ChosenUnderlying() const;

  bool ShowsStockOptions() const { return m_stockOptions != 0; }
  const std::vector<foundation::CStockRecord*>& StockUnderlyings() const { return m_stockUnderlyings; }
  const std::vector<foundation::CStockRecord*>& IndexUnderlyings() const { return m_indexUnderlyings; }
  const foundation::StockCode& DroppedCode() const { return m_droppedCode; }
  CHeaderReportListCtrl* Report() const { return m_report; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnCommand(std::uint32_t id) override;
  void OnOK() override;
  void OnSize(int width, int height) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void FillUnderlyings();
  static std::string EntryText(const foundation::CStockRecord* record);

  std::uint8_t m_stockOptions = 0;
  foundation::StockCode m_droppedCode;
  std::vector<foundation::CStockRecord*> m_stockUnderlyings;
  std::vector<foundation::CStockRecord*> m_indexUnderlyings;
  std::vector<OptionQuoteRecord> m_quotes;
  std::vector<OptionSeriesGroup> m_series;
  CHeaderReportListCtrl* m_report = nullptr;
};

// The window while it is open, or null.
CRuxQZReportDlg* OptionReportWindow();
// 30060: focuses the open window, or creates, centres and shows a new one.
bool OpenOptionReport(childframe::CZQChildFrame& frame, std::uint32_t command);
void InstallOptionReport();
void RemoveOptionReport();

}  // namespace dialogs
