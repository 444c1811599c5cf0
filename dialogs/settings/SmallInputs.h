#pragma once
// The small modal dialogs of the settings windows: one line of text (CDlgPublicInput, through
// RunPublicInputDialog), the pen of a colour item (CDlgSetLineStyle), and the date, exact
// ex-rights and stock range of an analysis report's calculation (CDlgSelDatetime).

#include <QtWidgets/QDateEdit>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/dialogs/OrvBaseDialog.h"
#include "dialogs/settings/LineColorComboBox.h"
#include "settings/ObjectPair.h"

namespace settings {
class CColorItem;
}

namespace dialogs {

inline constexpr int kPublicInputTemplate = 10096;
inline constexpr int kPublicInputPrompt = 10245;
inline constexpr int kPublicInputEdit = 10246;
// Option of CDlgPublicInput: the text must be ASCII digits.
inline constexpr std::uint32_t kInputDigitsOnly = 0x2000;

class CDlgPublicInput : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDlgPublicInput(QWidget* parent = nullptr);

  std::string m_caption;  // empty keeps "输入"
  std::string m_prompt;   // empty keeps "请输入"
  std::string m_text;     // initial value and result
  const std::vector<std::string>* m_names = nullptr;  // names the text must not equal
  std::uint32_t m_options = 0;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Refuse(const char* message, bool selectText);
};

// Runs CDlgPublicInput: the text typed, empty when cancelled.
std::string RunPublicInputDialog(const std::string& caption, const std::string& prompt, const std::string& initial,
                                 const std::vector<std::string>* names, std::uint32_t options,
                                 QWidget* parent = nullptr);

inline constexpr int kSetLineStyleTemplate = 10098;
inline constexpr int kLineStyleStyleCombo = 1136;
inline constexpr int kLineStyleWidthCombo = 1151;

class CDlgSetLineStyle : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // IDOK means the item's pen was changed; a combo left without a selection keeps its field.
  CDlgSetLineStyle(settings::CColorItem* item, QWidget* parent);

  CLineColorComboBox& StyleCombo() { return m_styleCombo; }
  CLineColorComboBox& WidthCombo() { return m_widthCombo; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  settings::CColorItem* m_item;
  CLineColorComboBox m_styleCombo;
  CLineColorComboBox m_widthCombo;
};

inline constexpr int kSelDatetimeTemplate = 10088;
inline constexpr int kEndDatePicker = 1020;
inline constexpr int kStartDatePicker = 1021;
inline constexpr int kFromLabel = 1022;
inline constexpr int kToLabel = 1023;
inline constexpr int kExactExRightsCheck = 7106;
inline constexpr int kRangeNames = 1364;
inline constexpr int kChooseRangeButton = 1654;
// The request bit of exact ex-rights adjustment.
inline constexpr std::uint16_t kExactExRightsFlag = 0x20;

// What the dialog edits of a calculation request.
struct SelDatetimeRequest {
  std::uint16_t flags = 0;
  std::int32_t endDate = 0;    // yyyymmdd
  std::int32_t startDate = 0;  // yyyymmdd; 0: the request has one date
};
using StockRangeList = std::vector<settings::ObjectPair>;

class CDlgSelDatetime : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  // IDOK only when a date, the exact ex-rights choice or the range changed.
  CDlgSelDatetime(QWidget* parent, SelDatetimeRequest* request, StockRangeList* range);
  ~CDlgSelDatetime() override;

  const StockRangeList& WorkingRange() const { return m_working; }
  QDateEdit& StartPicker() { return m_start; }
  QDateEdit& EndPicker() { return m_end; }

 protected:
  void DoDataExchange(controls::CDataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  void ShowRangeNames();

  SelDatetimeRequest* m_request;
  StockRangeList* m_range;
  StockRangeList m_working;
  QDateEdit m_start;
  QDateEdit m_end;
};

// yyyymmdd of a date and back (an invalid number gives an invalid date).
std::int32_t DateNumber(const QDate& date);
QDate DateOfNumber(std::int32_t number);

}  // namespace dialogs
