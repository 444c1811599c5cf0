#pragma once
// CDrawLineForXiaDan: the modal dialog of an order at a chart order line. It completes the order
// tool's entry (price, quantity, direction; for an opening order up to three condition prices, a
// second quantity and a deadline) and hands the plan to the submission operations. Template 30917
// opens a position, 30920 closes one; the close form shows the quantity the trading client says can
// be closed, asked for (record 211) 100 ms after the dialog opened.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "controls/NumericEdit.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/tools/OrderLineRecords.h"
#include "foundation/WindowRecords.h"

namespace views {
class CZQView;
}
namespace charts::studies {
class CDrawLTrade;
}

namespace dialogs {

inline constexpr int kOrderOpenTemplate = 30917;
inline constexpr int kOrderCloseTemplate = 30920;

namespace order_dialog {
inline constexpr int kPrice = 10039;
inline constexpr int kPriceSpin = 10133;
inline constexpr int kQuantity = 10040;
inline constexpr int kQuantitySpin = 10134;
inline constexpr int kInfo1 = 10045;
inline constexpr int kInfo2 = 10046;
inline constexpr int kInfo3 = 10047;
inline constexpr int kLong = 10307;
inline constexpr int kShort = 10324;
inline constexpr int kUseCondition1 = 10131;
inline constexpr int kCondition1 = 10037;
inline constexpr int kCondition1Spin = 10129;
inline constexpr int kUseCondition2 = 10132;
inline constexpr int kCondition2 = 10038;
inline constexpr int kCondition2Spin = 10130;
inline constexpr int kUseCondition3 = 10135;
inline constexpr int kCondition3 = 10048;
inline constexpr int kCondition3Spin = 10136;
inline constexpr int kSecondQuantity = 10049;
inline constexpr int kSecondQuantitySpin = 10138;
inline constexpr int kUseDeadline = 10177;
inline constexpr int kDeadline = 10348;
// The close form's box of the quantity that can be closed.
inline constexpr int kCloseQuantity = 10048;
}  // namespace order_dialog

inline constexpr const char* kOpenOrderFailed = "提交开仓数据到交易失败";
inline constexpr const char* kCloseOrderFailed = "提交平仓数据到交易失败";
inline constexpr const char* kNothingToClose = "可平仓数为 0，无法平仓。";

// The submissions: empty on success, else the text to show. No transfer of their own is built, so
// both answer their failure text.
std::string SubmitOpenOrder(OrderLineEntry& entry, float price, std::int32_t serial, std::size_t elementOffset,
                            QWidget* tool);
std::string SubmitCloseOrder(OrderLineEntry& entry, float price, std::int32_t serial, std::size_t elementOffset,
                             QWidget* tool);
// The code as the trading client writes it: the trading-code list's spelling (looked up in upper
// case) when it lists the code, else the code itself.
std::string TradeSymbolOf(std::string_view code);

class CDrawLineForXiaDan : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  CDrawLineForXiaDan(QWidget* parent, int templateId);
  ~CDrawLineForXiaDan() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  void SetDirection(int direction) { m_direction = direction; }
  int Direction() const { return m_direction; }
  void SetView(views::CZQView* view) { m_view = view; }
  void SetStudy(charts::studies::CDrawLTrade* study) { m_study = study; }
  void SetTool(QWidget* tool) { m_tool = tool; }
  void SetEntry(OrderLineEntry* entry) { m_entry = entry; }
  // Centred on x with its top at y; -1 for none.
  void SetPreferredPosition(int x, int y) {
    m_preferredX = x;
    m_preferredY = y;
  }
  const TradeCodeAnswer& Answer() const { return m_answer; }
  // The client's answer 211 (also what the copy-data message carries).
  void TakeCodeAnswer(std::span<const std::byte> record);
  // The query timer's work: asks the client for the instrument's texts and quantities.
  void SendCodeQuery();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnCommand(std::uint32_t id) override;
  void OnTimer(platform::TimerId id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  bool IsOpenForm() const { return TemplateId() == kOrderOpenTemplate; }
  bool IsChecked(int id) const;
  void EnableConditions();
  void RefreshCloseQuantity();
  void MoveLineToPrice();
  float ReadNumber(int id) const;

  int m_direction = 1;
  int m_preferredX = -1;
  int m_preferredY = -1;
  views::CZQView* m_view = nullptr;
  charts::studies::CDrawLTrade* m_study = nullptr;
  QWidget* m_tool = nullptr;
  OrderLineEntry* m_entry = nullptr;
  TradeCodeAnswer m_answer;
  std::unique_ptr<foundation::CWindowRecordPublisher> m_publisher;

  controls::CNumericEdit m_price;
  controls::CNumericSpinCtrl m_priceSpin;
  controls::CNumericEdit m_quantity;
  controls::CNumericSpinCtrl m_quantitySpin;
  controls::CNumericEdit m_condition1;
  controls::CNumericSpinCtrl m_condition1Spin;
  controls::CNumericEdit m_condition2;
  controls::CNumericSpinCtrl m_condition2Spin;
  controls::CNumericEdit m_condition3;
  controls::CNumericSpinCtrl m_condition3Spin;
  controls::CNumericEdit m_secondQuantity;
  controls::CNumericSpinCtrl m_secondQuantitySpin;
};

}  // namespace dialogs
