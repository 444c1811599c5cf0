#pragma once
// The keyboard entry window of the formula library: a small box in the lower right corner of the
// page frame's window, opened by the first typed character, that lists the instruments whose code
// or pinyin abbreviation begins with what is typed, then the published formulas whose name does,
// and the pages announced under a hot key that begins with it (a page whose hot key is the whole
// text first). Up and Down choose among them, Enter hands the choice to the owner window (host
// command 106 of "Compile Data"; a formula or a page by its name) and closes the box, Esc closes
// it. User-interface thread only.

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace teskel {

// The candidates of an entry text, at most `limit`: by code, then by abbreviation.
std::vector<foundation::CStockRecord*> EntryCandidates(const std::string& text, std::size_t limit);

// The pages announced under their hot keys: a page's entry replaces the one it had; a withdrawn
// page leaves the list.
void AnnouncePageEntry(const std::string& hotKey, const std::string& pageName);
void WithdrawPageEntry(const std::string& hotKey, const std::string& pageName);
// The pages whose hot key begins with the text (letter case aside), in the order announced:
// exact: only those whose hot key is the text.
std::vector<std::string> PageCandidates(const std::string& text, bool exact);
// Hot keys are text typed on a keyboard: one of at most this many characters is kept.
inline constexpr std::size_t kMaxPageHotKey = 16;
// One formula of the published formula map that an entry names: its name and kind byte.
struct EntryFormula {
  std::string name;
  std::uint8_t kind = 0;
};
// The published formulas whose name begins with the text (ASCII letters compared without case), in
// the map's order, at most `limit`.
std::vector<EntryFormula> EntryFormulas(const std::string& text, std::size_t limit);
// Whether an entry chooses its first candidate by itself: not for the quick numbers (one, two or
// four digits), which stand for pages rather than instruments.
bool ChoosesFirstCandidate(const std::string& text);

class CKeyboardEntryBox : public QFrame {
 public:
  explicit CKeyboardEntryBox(QWidget* parent);

  // Shows the box for the owner window with the text (appended to what is typed while it is
  // open), its lower right corner at the point of the parent.
  void Start(std::uint32_t owner, const std::string& text, QPoint bottomRight);
  // Hands the entry to the owner and closes the box.
  void Accept();
  QLineEdit* Edit() const { return m_edit; }
  QListWidget* List() const { return m_list; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refill();

  // One row of the list: an instrument, a formula or a page by its name.
  struct Row {
    foundation::CStockRecord* stock = nullptr;
    std::string formulaName;
    std::string pageName;
  };
  QLineEdit* m_edit = nullptr;
  QListWidget* m_list = nullptr;
  std::uint32_t m_owner = 0;
  // The window that had the focus when the box opened: it takes the focus back when the box goes.
  QPointer<QWidget> m_focusBefore;
  std::vector<Row> m_rows;
  // The text the rows were found for: Enter on a text typed since finds its rows first.
  std::string m_listedText;
};

// Opens (or continues) the one entry box of the owner window's top-level window; null when the
// owner is no window.
CKeyboardEntryBox* OpenKeyboardEntryBox(std::uint32_t owner, const std::string& text);

}  // namespace teskel
