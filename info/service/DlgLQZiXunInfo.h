#pragma once
// CDlgLQZiXunInfo, "预约功能申请": a user of the information service reserves one of the columns the
// broker offers. It asks the information server for the reservable columns, shows them in a tree
// with the description of the selected one, takes a checked telephone number and e-mail address and
// sends the reservation; the server's verdict comes back as a message box. Messages to itself
// (2025) carry their own copy of the text, queued in the dialog, never the address of one shared
// record. Modal; user-interface thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/ZiXunTables.h"
#include "platform/LiveTokens.h"

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace info {

inline constexpr int kReservationTemplate = 10290;
inline constexpr platform::MessageId kReservationMessage = 2025;
inline constexpr std::uint32_t kCommandReservation = 30067;

namespace reservation {
inline constexpr int kTree = 10305;
inline constexpr int kHeading = 10436;
inline constexpr int kText = 10437;
inline constexpr int kGroup = 10446;
inline constexpr int kNameLabel = 10442;
inline constexpr int kName = 10439;
inline constexpr int kTelephoneLabel = 10441;
inline constexpr int kTelephone = 10438;
inline constexpr int kEmailLabel = 10443;
inline constexpr int kEmail = 10440;
inline constexpr int kHelp = 10444;
inline constexpr int kRefresh = 10445;
}  // namespace reservation

// The help of the column reservation from the application profile ("LQ_ZXINFO_HELP", key "YYKH"):
// whether it shows, its text (the four characters \r\n made a line break) and its colour
// ("0X%6X"; -1 when the profile gives none).
struct ColumnHelp {
  int open = 0;
  std::string text;
  std::int32_t colour = -1;
};
int ReadColumnHelp(ColumnHelp& help);

class CDlgLQZiXunInfo : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CDlgLQZiXunInfo(QWidget* parent = nullptr);
  ~CDlgLQZiXunInfo() override;

  void SetMode(int mode) { m_mode = mode; }
  int Mode() const { return m_mode; }
  void SetPreselected(std::int32_t number) { m_preselected = number; }

  // Takes the data of an answer: 1 when the list was filled, or a notice without error came.
  int HandleAnswer(std::span<const std::byte> data);
  void OnRefresh();
  // Queues a copy of the text and posts (or, waiting, sends) message 2025 to itself.
  void ShowMessage(const std::string& text, bool wait);
  int FillReservationTree();
  void SelectItem(std::int32_t number);
  void OnSelChanged();
  void OnOK() override;

  std::uint32_t Token() const { return m_token.Token(); }
  QTreeWidget* Tree() const;
  std::string Text() const;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;

 private:
  struct MessageRecord {
    std::uint32_t id = 0;
    std::string text;
    std::string caption;
    std::uint32_t style = 0x40;
  };

  void ArrangeControls();
  int OnShowMessage(platform::WParam wParam, platform::LParam lParam);
  void SetTextBox(const std::string& text, std::uint32_t colour);

  int m_mode = 0;
  foundation::CZiXunReservationInfoTable m_listTable;
  foundation::CZiXunReservationTable m_reservationTable;
  std::deque<MessageRecord> m_messages;
  std::uint32_t m_nextMessage = 0;
  std::map<std::int32_t, std::string> m_descriptions;
  std::int32_t m_preselected = -1;
  platform::ScopedLiveToken<CDlgLQZiXunInfo> m_token{this};
};

// Command 30067: the reservation dialog in mode 2, without a preselected column.
bool RunReservationDialog(childframe::CZQChildFrame& frame, std::uint32_t command);

}  // namespace info
