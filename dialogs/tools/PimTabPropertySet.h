#pragma once
// PimTabPropertySet ("设置Tab属性"): edits one tab's page flag, market type and pop-up menu. The
// caller sets the tab's name and definition; after OK the definition is the new one. The menu
// combo offers the menus that fit the page flag; OK refuses a missing page flag.
// CNewTabDlg ("输入"): asks for a name.

#include <cstdint>
#include <string>

#include "controls/dialogs/OrvBaseDialog.h"

namespace dialogs {

inline constexpr int kTabPropertyTemplate = 30868;
inline constexpr int kNewTabTemplate = 10282;

namespace tab_property {
inline constexpr int kPageFlag = 10008;
inline constexpr int kMarket = 10407;
inline constexpr int kMenu = 10010;
}  // namespace tab_property
inline constexpr int kNewTabEdit = 10419;

// The market type of a definition's field 2 written as four hexadecimal digits.
std::string TabMarketField(std::uint32_t type);

class PimTabPropertySet : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit PimTabPropertySet(QWidget* parent = nullptr);

  void SetTab(std::string name, std::string definition) {
    m_strName = std::move(name);
    m_strDefinition = std::move(definition);
  }
  const std::string& Definition() const { return m_strDefinition; }
  std::uint32_t PageFlag() const { return m_nPageFlag; }
  const std::string& MarketName() const { return m_strMarketName; }
  const std::string& MenuName() const { return m_strMenuName; }

  // The page-flag combo's change: the menu combo offers the menus of the new flag.
  void OnPageFlagChanged();
  // The menu combo's change: without a market type chosen the user is told to choose one.
  void OnMenuChanged();
  // Fills the menu combo for a page flag, selecting the menu name when it is offered.
  void FillMenus(std::uint32_t pageFlag);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ParseDefinition();

  std::string m_strName;
  std::string m_strDefinition;
  std::uint32_t m_nPageFlag = 0x200;
  std::string m_strPageFlagText;
  std::string m_strMarketName;
  std::string m_strMenuName;
};

class CNewTabDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CNewTabDlg(QWidget* parent = nullptr);
  const std::string& Name() const { return m_strName; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string m_strName;
};

}  // namespace dialogs
