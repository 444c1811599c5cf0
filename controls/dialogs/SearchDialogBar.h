#pragma once
// CSearchDialogBar: the address bar along the top of the browser page: the label "地址：", an
// address box and "转到". 转到, or Enter in the box, hands the typed address to the window the bar
// sits in when that window opens addresses (CAddressTarget); in any other window they do nothing.
// Only web addresses (http, https) and addresses without a scheme are handed on: a typed file,
// script or other scheme is refused, as links are everywhere in the program.

#include <QtWidgets/QComboBox>
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/dialogs/DialogBar.h"

namespace controls {

inline constexpr int kSearchBarTemplate = 30878;
inline constexpr int kSearchBarId = 30878;
inline constexpr std::uint32_t kSearchBarStyle = 0x2830;  // aligned top, border below, tips, fly-by help
inline constexpr int kSearchBarCombo = 1001;
inline constexpr int kSearchBarGo = 10070;
// The height of the address box's drop-down list in pixels.
inline constexpr int kSearchBarListHeight = 120;

// A window that opens the addresses typed into its address bar (the browser page).
class CAddressTarget {
 public:
  virtual ~CAddressTarget() = default;
  // Opens the address in the current tab (a new one when there is none).
  virtual void NavigateTo(const std::string& address) = 0;
};

// Whether a typed address may be handed on: one without a scheme, or an http or https one.
bool IsOpenableTypedAddress(std::string_view address);

// The address box: Enter with an address hands it to the bar's window and is used up; Enter in an
// empty box goes on to the box.
class CSearchComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CSearchComboBox(QWidget* parent = nullptr);
  ~CSearchComboBox() override;

  // Enter as the box sees it before its own handling: true when it was used up.
  bool PreTranslateEnter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class CSearchDialogBar : public CDialogBarBase {
  Q_OBJECT
 public:
  CSearchDialogBar();
  ~CSearchDialogBar() override;

  using CDialogBar::Create;
  // Makes the bar a strip along the top of `parent` (a page), from the template, with the style
  // and id; false without a template or a parent.
  bool Create(QWidget* parent, int templateId, std::uint32_t barStyle, int id);

  CSearchComboBox* Combo() const { return m_combo; }
  std::uint32_t BarStyle() const { return m_barStyle; }
  // 转到: the box's address to the bar's window.
  void OnGo();
  // Hands a typed address to the bar's window; false when the window opens no addresses or the
  // address is empty or refused.
  bool HandOn(const std::string& address);

 protected:
  bool OnCommand(std::uint32_t id) override;
  void OnSize(int width, int height) override;

 private:
  CSearchComboBox* m_combo = nullptr;
  std::uint32_t m_barStyle = 0;
};

}  // namespace controls
