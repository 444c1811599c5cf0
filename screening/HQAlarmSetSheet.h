#pragma once
// The modal "预警设置" sheet over the alarm list's store: the page "预警条件" sets the enabled
// alarm kinds and their thresholds, the page "指定品种" edits copies of the alarm stocks with
// their break prices and the pop-up option. Nothing reaches the store before 确定.

#include <memory>
#include <string>
#include <vector>

#include "controls/dialogs/PropertyBases.h"
#include "screening/HQAlarmManager.h"

namespace foundation {
class CStockRecord;
}

namespace screening {

inline constexpr int kAlarmConditionPage = 10072;
inline constexpr int kAlarmStockPage = 10073;
inline constexpr int kAlarmDefaultsButton = 8;
inline constexpr int kAlarmStockList = 10158;
inline constexpr int kAlarmAddButton = 4;
inline constexpr int kAlarmDeleteButton = 5;
inline constexpr int kAlarmChangeButton = 6;
inline constexpr int kAlarmClearStocksButton = 7;
inline constexpr int kAlarmPopupCheck = 10177;
// The stock search's result record that "Compile Drag Data" hands the stock page: the chosen
// StockCode at byte 260.
inline constexpr std::size_t kChosenStockCodeAt = 260;
inline constexpr std::size_t kChosenStockRecordBytes = 268;

// One alarm kind of the condition page: its check, its edit and threshold (none for -1) and the
// message for a field that is no number.
struct AlarmConditionRow {
  int check;
  const char* text;
  std::uint32_t bit;
  int edit;
  int threshold;  // AlarmThreshold, -1 for none
  const char* message;
};
std::span<const AlarmConditionRow> AlarmConditionRows();

class CHQAlarmSetPageCon : public controls::COrvPropertyPage {
  Q_OBJECT
 public:
  explicit CHQAlarmSetPageCon(CHQAlarmManager& manager);

  // The manager's mask and thresholds into the controls.
  void Refresh();
  // The default mask and thresholds into the controls; the manager is left alone.
  void OnDefaults();
  // Checks every checked kind's field, then stores mask and thresholds and saves the store: 1, or
  // 0 when a field is refused (its threshold reset to the default) or the store cannot be saved.
  int Apply();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  CHQAlarmManager& m_manager;
};

class CHQAlarmSetPageStock : public controls::COrvPropertyPage {
  Q_OBJECT
 public:
  explicit CHQAlarmSetPageStock(CHQAlarmManager& manager);

  void LoadItems(const CHQAlarmManager& manager);
  // 1 added; -1 refused (already listed, or no stock).
  int AddStock(const foundation::CStockRecord* stock);
  const std::vector<HQAlarmStockItem>& Items() const { return m_items; }
  bool PopupOption() const { return m_popup; }
  void FillList();
  int SelectedRow() const;
  void OnDelete();
  void OnChange();
  void OnClear();
  // The page's copies replace the manager's stocks; the pop-up option is set.
  void OnOK() override;
  // Shown, the page gives its list the focus, where typed codes open the keyboard entry.
  bool OnSetActive() override;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  bool PreTranslateMessage(const controls::KeyMessage& message) override;

 private:
  void UpdateButtons();
  bool OfferKey(std::intptr_t message, std::intptr_t key);

  CHQAlarmManager& m_manager;
  std::vector<HQAlarmStockItem> m_items;
  bool m_popup = false;
};

class CHQAlarmSetSheet : public controls::CZQPropertySheetBase {
  Q_OBJECT
 public:
  CHQAlarmSetSheet(QWidget* parent, CHQAlarmManager& manager);
  CHQAlarmSetPageCon& Conditions() { return m_conditions; }
  CHQAlarmSetPageStock& Stocks() { return m_stocks; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  CHQAlarmManager& m_manager;
  CHQAlarmSetPageCon m_conditions;
  CHQAlarmSetPageStock m_stocks;
};

void RegisterAlarmSheetTemplates();

}  // namespace screening
