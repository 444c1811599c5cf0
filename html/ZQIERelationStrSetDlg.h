#pragma once
// The association strings dialog (设置) of a browser page: it edits the page's pair of a relation
// name (the caption of the page's tab in its split page) and a relation string (an address in which
// "%s" stands for the current instrument's code), and keeps a library of named strings in the
// application profile, section "浏览器关联打开" (key = name, value = string), from which a name can be
// chosen. User-interface thread only.

#include <string>

#include "controls/OrvEdit.h"
#include "controls/dialogs/OrvBaseDialog.h"

class QComboBox;

namespace html {

inline constexpr int kRelationStrTemplate = 10117;
namespace relation_str {
inline constexpr int kNameBox = 10278;
inline constexpr int kAdd = 10279;
inline constexpr int kStringBox = 10280;
inline constexpr int kDelete = 10145;
}  // namespace relation_str

// The library's section of the application profile.
inline constexpr const char* kRelationSection = "浏览器关联打开";
inline constexpr const char* kEmptyRelationNameText = "\"关联名称\"不能为空!";
inline constexpr const char* kEmptyRelationStringText = "\"关联字串\"不能为空!";
inline constexpr const char* kRelationAddedText = "加入成功!";
inline constexpr const char* kRelationNotAddedText = "加入失败!";

// A relation name and its relation string.
struct CStringPair {
  std::string name;
  std::string text;
};

class CZQIERelationStrSetDlg : public controls::COrvBaseDialog {
  Q_OBJECT
 public:
  explicit CZQIERelationStrSetDlg(QWidget* parent = nullptr);
  ~CZQIERelationStrSetDlg() override;

  // The pair the dialog edits; written back on OK only. Null: the dialog edits the library alone.
  void SetPair(CStringPair* pair) { m_pair = pair; }

  // "加": the name box's text with the string box's text into the library (an existing name's
  // string is replaced); an empty name or string is refused with its message.
  void OnAdd();
  // "删": the chosen name leaves the library and the list; both boxes are emptied.
  void OnDelete();
  // A name chosen from the list: its stored string into the string box.
  void OnNameSelChange();

  QComboBox* NameBox() const;
  controls::COrvEdit& StringBox() { return m_stringBox; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(controls::CDataExchange& exchange) override;
  void OnOK() override;
  bool OnCommand(std::uint32_t id) override;

 private:
  controls::COrvEdit m_stringBox;
  CStringPair* m_pair = nullptr;
};

// Runs the dialog modally over the pair; true on OK, when the pair holds the edited texts
// (Cancel leaves it as it was).
bool EditRelationString(QWidget* parent, CStringPair& pair);

}  // namespace html
