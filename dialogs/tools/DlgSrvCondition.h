#pragma once
// PimDlgSrvCondition ("条件选股"): the stock-selection conditions the server offers, from
// "condition.ini" of the settings folder: every section but "说明" is a group (a tab), every key of
// it a condition (a row of the condition list), its value the condition's explanation. Choosing a
// condition shows the explanation and asks the server (0x0408) for the instruments that meet it;
// they are listed with their live price, open and change, which the server's real-time rows
// (0x0201 for the list, pushed rows 0x0A02) keep up to date. The dialog is modeless and kept in
// its owner's slot, one at a time; it deletes itself and empties the slot when its window goes.
//
// Condition request (64 bytes, zero-filled): u16 0x0408, the tag at 2, the dialog's live token at
// 4 (echoed by the answer), u16 64 at 16, the condition name at 24 in 32 GBK bytes (cut before a
// character that does not fit whole). Answer 0x0408: i32 L at 48, (L - 4) / 8 StockCodes from 56.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/ListCtrl.h"
#include "controls/OrvListCtrlBase.h"
#include "controls/TabCtrl.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "platform/LiveTokens.h"
#include "platform/RuntimeClass.h"
#include "foundation/StockCode.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace dialogs {

inline constexpr int kSrvConditionTemplate = 30866;

namespace srv_condition {
inline constexpr int kResults = 1037;
inline constexpr int kConditions = 1038;
inline constexpr int kGroups = 1100;
inline constexpr int kToggle = 10408;
inline constexpr int kExplanation = 10409;
inline constexpr int kShowTrend = 3;
inline constexpr int kSwitchPage = 4;
inline constexpr std::uint16_t kConditionType = 0x0408;
inline constexpr std::uint16_t kRealTimeType = 0x0201;
inline constexpr std::uint16_t kPushedRowsType = 0x0A02;
inline constexpr std::size_t kRequestBytes = 64;
inline constexpr std::size_t kNameOffset = 24;
inline constexpr std::size_t kNameBytes = 32;
inline constexpr std::size_t kLengthOffset = 48;
inline constexpr std::size_t kCodesOffset = 56;
}  // namespace srv_condition

inline constexpr char kConditionFile[] = "condition.ini";
inline constexpr char kConditionNotes[] = "说明";
inline constexpr char kSrvConditionCaption[] = "条件选股";

// The condition request for a name, tag and requester key.
std::vector<std::byte> BuildConditionRequest(const std::string& name, std::int8_t tag, std::uint32_t key);
// The instruments of a condition answer, as many as its bytes hold (L from byte 48, codes from 56).
std::vector<foundation::StockCode> ConditionAnswerCodes(std::span<const std::byte> answer);
// The texts "现价", "开盘" and "涨幅" of a row's current price and open for an instrument.
struct QuoteTexts {
  std::string price;
  std::string open;
  std::string change;
};
QuoteTexts ConditionQuoteTexts(const foundation::CStockRecord& stock, std::int32_t price, std::int32_t open);

class PimDlgSrvCondition : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // With an owner's slot the window is created and shown at once; the slot is emptied when it goes.
  PimDlgSrvCondition(PimDlgSrvCondition** owner, QWidget* parent);
  ~PimDlgSrvCondition() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  // The requester key the server echoes.
  std::uint32_t Key() const { return m_token.Token(); }
  std::int8_t QuoteTag() const { return m_quoteTag; }
  int ViewFlag() const { return m_viewFlag; }
  controls::CListCtrl& Conditions() { return m_conditions; }
  controls::COrvListCtrlBase& Results() { return m_results; }
  controls::CTabCtrl& Groups() { return m_groups; }
  const std::string& Explanation() const { return m_explanation; }

  // What the messages and the controls give, as the user reaches them.
  void OnGroupChanged();
  void OnConditionChosen(int row);
  void OnToggle();
  platform::LResult OnAnswer(std::span<const std::byte> answer);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnSize(int width, int height) override;
  void OnOK() override {}

 private:
  std::string ConditionPath() const;
  void SetOkState(bool on);
  void Layout(int width, int height);
  void ShowView();
  void ListAnswerCodes(std::span<const std::byte> answer);
  void RequestLiveRows();
  void UpdateRows(std::span<const std::byte> answer, std::size_t count);
  const foundation::CStockRecord* SelectedResult() const;
  void OpenSelectedInFrame();
  void RunOnResult(int command);

  controls::COrvListCtrlBase m_results;
  controls::CListCtrl m_conditions;
  controls::CTabCtrl m_groups;
  std::string m_explanation;
  int m_viewFlag = 0;
  std::int8_t m_quoteTag = 0;
  std::vector<const foundation::CStockRecord*> m_quoteItems;
  platform::ScopedLiveToken<PimDlgSrvCondition> m_token{this};
  int m_buttonHeight = 0;
  int m_listWidth = 0;
};

}  // namespace dialogs
