#pragma once
// CFloatProfitCalcDlg ("浮动盈亏计算器", modal): the paper book of trades (FloatProfitBook.h) in a
// list of nine columns. An instrument comes in typed into the instrument box (the keyboard entry
// opens and hands it back as "Compile Drag Data") or from an opened history file; the entered lot
// is recorded as an addition or a withdrawal on the buy or sell side; 刷新 asks the quote server
// for the live prices of every trade for their floating profit; the book is saved and opened as
// ".ykh" files (written whole). The fee rate in per mille is changed in CTaxDlg and kept in the
// application profile ("浮动盈亏计算器"/"税率"), written when the dialog goes. Enter never closes
// the dialog: it records the lot, or presses the focused button.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/ListCtrl.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/tools/FloatProfitBook.h"
#include "platform/RuntimeClass.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace dialogs {

inline constexpr int kFloatProfitTemplate = 30860;
inline constexpr int kTaxTemplate = 129;

namespace float_profit {
inline constexpr int kInstrument = 1020;
inline constexpr int kTradeList = 10158;
inline constexpr int kAdd = 10009;
inline constexpr int kWithdraw = 1017;
inline constexpr int kBuy = 1028;   // first button of the buy/sell group
inline constexpr int kSell = 1029;  // its second button
inline constexpr int kAmount = 1003;
inline constexpr int kAddCapital = 1004;
inline constexpr int kChangeRate = 10349;
inline constexpr int kRefresh = 1012;
inline constexpr int kClear = 1018;
inline constexpr int kOpen = 1000;
inline constexpr int kSave = 1001;
inline constexpr int kSaveAs = 1002;
inline constexpr int kKeyboard = 10003;
inline constexpr int kClose = 10081;
inline constexpr int kPrice = 1027;
inline constexpr int kQuantity = 1034;
inline constexpr int kCapital = 1031;
inline constexpr int kCash = 1032;
inline constexpr int kRate = 1033;
inline constexpr int kTotals = 1036;
inline constexpr int kTaxRate = 1008;  // the rate edit of CTaxDlg
inline constexpr std::size_t kMaxAmountCharacters = 9;
}  // namespace float_profit

inline constexpr char kFloatProfitCaption[] = "浮动盈亏计算器";
inline constexpr char kFloatProfitRateKey[] = "税率";
inline constexpr char kTaxCaption[] = "税率(买入卖出税率和)修改";
inline constexpr char kNoTradeData[] = "不存在交易数据！";
inline constexpr char kNotEnoughBought[] = "请正确填写交易数据，买入数量不足卖出！";
inline constexpr char kChooseInstrument[] = "请选择证券代码！";
inline constexpr char kEnterPrice[] = "请输入价格！";
inline constexpr char kEnterQuantity[] = "请输入数字！";
inline constexpr char kBookNotRead[] = "打开文档有误!";
inline constexpr char kBookNotWritten[] = "计算历史文件无法保存!";
inline constexpr char kAmountTooLong[] = "请输入不超过9个字符。";
inline constexpr char kHistoryFilter[] = "计算历史文件 (*.ykh)|*.ykh||";

// The small rate dialog: "千分之" and the rate; OK takes a number only.
class CTaxDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CTaxDlg(QWidget* parent = nullptr);
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  float m_rate = 10.0F;

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
};

class CFloatProfitCalcDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CFloatProfitCalcDlg(QWidget* parent = nullptr);
  ~CFloatProfitCalcDlg() override;

  // The central operation: the entered lot as an addition or a withdrawal on the chosen side; with
  // `recalc` trade `index` again at the current rate. False when nothing was recorded.
  bool RecordTrade(bool add, bool recalc, int index = -1);
  bool ValidateEntry(bool recalc);
  int FindTradeByCode(std::string_view codeText) const;
  void ShowTradeRow(const CFloatProfitTrade& trade, int index);
  void FillTradeList();
  void RequestQuotes(std::span<const foundation::StockCode> codes);
  void AddStockChoice(const foundation::CStockRecord* stock);
  // The book (capital, cash, rate and trades) written or read whole.
  bool Serialize(platform::Archive& archive);

  // The StockCode that the next instrument choice is kept with (the one last handed in or loaded).
  void SetCurrentCode(const foundation::StockCode& code) { m_current = code; }
  // The instrument handed in as the keyboard entry hands it.
  void TakeInstrument(const foundation::StockCode& code);
  // The commands, as the buttons give them.
  void OnAddCapital();
  void OnChangeRate();
  void OnRefresh();
  void OnClear();
  void OnOpen();
  bool OnSave(bool askName);
  // Reads a history file into the book ("打开文档有误!" and an empty book when it is damaged);
  // false then.
  bool OpenBook(const std::string& path);
  // Writes the book whole to the file; false (with a message) when it cannot be written.
  bool SaveBook(const std::string& path);

  const std::vector<CFloatProfitTrade>& Trades() const { return m_trades; }
  double Capital() const { return m_capital; }
  double Cash() const { return m_cash; }
  float Rate() const { return m_rate; }
  const std::string& Path() const { return m_path; }
  const std::vector<foundation::StockCode>& ChoiceCodes() const { return m_choiceCodes; }
  controls::CListCtrl& TradeList() { return m_list; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnCommand(std::uint32_t id) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  void ShowValues();
  void SetCaptionOf(const std::string& itemText);
  // The combo item of the trade's code text selected, the caption with it.
  void SelectTradeInstrument(int row);
  void OnCommData(platform::LParam lParam, platform::LResult& result);
  bool IsBuyChosen() const;

  controls::CListCtrl m_list;
  std::vector<const foundation::CStockRecord*> m_choices;
  std::vector<foundation::StockCode> m_choiceCodes;
  foundation::StockCode m_current;
  std::vector<CFloatProfitTrade> m_trades;
  double m_capital = 0.0;
  double m_cash = 0.0;
  float m_rate = 10.0F;
  float m_price = 0.0F;
  int m_quantity = 0;
  std::string m_amount;
  std::string m_totals;
  std::string m_path;
};

}  // namespace dialogs
