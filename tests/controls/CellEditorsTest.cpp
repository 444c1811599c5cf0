#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include "controls/DropDownPopup.h"
#include "controls/InPlaceRichEdit.h"
#include "controls/ListCtrl.h"
#include "controls/ReportListMenu.h"
#include "platform/PopupMenu.h"
#include "tests/controls/Pictures.h"

namespace cell_editors_test {

using controls::CDropDownPopup;
using controls::CInPlaceRichEdit;
using controls::EditorMove;

// The list an editor works for: it records what the editor tells it.
class RecordingList : public controls::CellEditorHost {
 public:
  RecordingList() {
    m_list.resize(300, 160);
    m_list.InsertColumn(0, "名称", 120);
    m_list.InsertColumn(1, "状态", 120);
    for (int row = 0; row < 3; ++row) m_list.InsertItem(row, "行" + std::to_string(row));
    m_list.show();
  }
  QWidget* ListWindow() override { return &m_list; }
  void OnEndLabelEdit(const controls::ListEndLabelEdit& edit) override { edits.push_back(edit); }
  void OnMoveEditor(EditorMove move, int row, int column) override { moves.push_back({move, row, column}); }
  void OnEditorDoubleClick() override { ++doubleClicks; }

  struct Move {
    EditorMove move;
    int row;
    int column;
  };
  controls::CListCtrl m_list;
  std::vector<controls::ListEndLabelEdit> edits;
  std::vector<Move> moves;
  int doubleClicks = 0;
};

void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(target, &press);
}

void Click(QWidget* target, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

void RunDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

const QRect kCell(120, 20, 120, 18);

std::vector<std::string> Fruits() { return {"Apple", "banana", "Cherry", "apricot", "", "Date"}; }

// Makes an editor over the cell of row 1, column 1 (it deletes itself).
CDropDownPopup* DropDown(RecordingList& host, const std::string& start, std::optional<std::vector<std::string>> choices,
                         bool editable) {
  auto* editor = new CDropDownPopup(host, 1, 1, start, std::move(choices), editable, false);
  editor->Create(kCell);
  return editor;
}

TEST(DropDownPopup, TheDropListIsSortedAndAtMostAHundredPixelsHigh) {
  RecordingList host;
  std::vector<std::string> many;
  for (int i = 29; i >= 0; --i) many.push_back("选项" + std::to_string(100 + i));
  const struct {
    std::vector<std::string> choices;
    bool capped;
  } cases[] = {{many, true}, {{"b选", "a选"}, false}};
  for (const auto& c : cases) {
    QPointer<CDropDownPopup> editor = DropDown(host, c.choices.back(), c.choices, false);
    Click(editor, editor->ButtonRect().center());
    ASSERT_TRUE(editor->IsDropListOpen());
    controls::CDropDownListBox* list = editor->DropList();
    EXPECT_EQ(list->geometry().top(), kCell.bottom() + 1);
    EXPECT_EQ(list->width(), kCell.width());
    const int natural = list->sizeHintForRow(0) * static_cast<int>(c.choices.size()) + 2 * list->frameWidth();
    EXPECT_EQ(list->height(), c.capped ? 100 : natural);
    EXPECT_EQ(list->item(0)->text().toStdString(), c.capped ? "选项100" : "a选");
    // The current text is the selected row.
    EXPECT_EQ(list->currentItem()->text().toStdString(), c.choices.back());
    // The button again closes it.
    Click(editor, editor->ButtonRect().center());
    EXPECT_FALSE(editor->IsDropListOpen());
    editor->Destroy();
    RunDeletes();
  }
}

TEST(DropDownPopup, WithoutChoicesTheButtonDoesNothing) {
  RecordingList host;
  for (const auto& choices : {std::optional<std::vector<std::string>>{}, std::optional<std::vector<std::string>>{{}}}) {
    QPointer<CDropDownPopup> editor = DropDown(host, "x", choices, false);
    Click(editor, editor->ButtonRect().center());
    EXPECT_FALSE(editor->IsDropListOpen());
    editor->Destroy();
    RunDeletes();
  }
}

TEST(DropDownPopup, PickingFromTheDropListShowsTheChoice) {
  RecordingList host;
  QPointer<CDropDownPopup> editor = DropDown(host, "Apple", Fruits(), false);
  Click(editor, editor->ButtonRect().center());
  controls::CDropDownListBox* list = editor->DropList();
  list->setCurrentRow(list->row(list->findItems("Date", Qt::MatchExactly).front()));
  Press(list, Qt::Key_Return);
  EXPECT_FALSE(editor->IsDropListOpen());
  EXPECT_EQ(editor->FieldText(), "Date");
  // The current choice is the text's place among the choices, not in the sorted list.
  EXPECT_EQ(editor->CurrentChoice(), 5);
  editor->Destroy();
  RunDeletes();
}

void LoseFocus(QWidget* widget) {
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(widget, &out);
}

TEST(DropDownPopup, FocusLeavingTheDropListClosesOnlyTheList) {
  RecordingList host;
  QPointer<CDropDownPopup> editor = DropDown(host, "Apple", Fruits(), false);
  Click(editor, editor->ButtonRect().center());
  ASSERT_TRUE(editor->IsDropListOpen());
  LoseFocus(editor->DropList());
  RunDeletes();
  ASSERT_FALSE(editor.isNull());
  EXPECT_FALSE(editor->IsClosed());
  EXPECT_FALSE(editor->IsDropListOpen());
  EXPECT_TRUE(host.edits.empty());
  editor->Destroy();
  RunDeletes();
}

TEST(DropDownPopup, FocusLeavingTheEditorReportsAChangedTextAndCloses) {
  const struct {
    const char* name;
    bool editable;
    bool change;
    std::size_t edits;
  } cases[] = {
      {"fixed text, unchanged", false, false, 0},
      {"fixed text, changed", false, true, 1},
      {"editable, unchanged", true, false, 0},
      {"editable, changed", true, true, 1},
  };
  for (const auto& c : cases) {
    RecordingList host;
    QPointer<CDropDownPopup> editor = DropDown(host, "Apple", Fruits(), c.editable);
    QWidget* field = c.editable ? static_cast<QWidget*>(editor->Edit()) : editor.data();
    if (c.change) Press(field, Qt::Key_Down);
    // The list takes the focus (where the window is active that alone closes the editor).
    host.m_list.setFocus(Qt::MouseFocusReason);
    LoseFocus(field);
    RunDeletes();
    EXPECT_TRUE(editor.isNull()) << c.name;
    ASSERT_EQ(host.edits.size(), c.edits) << c.name;
    if (c.edits == 1) EXPECT_EQ(host.edits[0].text, "banana") << c.name;
  }
}

TEST(DropDownPopup, DoubleClicksReachTheList) {
  RecordingList host;
  QPointer<CDropDownPopup> editor = DropDown(host, "Apple", Fruits(), true);
  for (QWidget* target : {static_cast<QWidget*>(editor.data()), static_cast<QWidget*>(editor->Edit()->viewport())}) {
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &click);
  }
  EXPECT_EQ(host.doubleClicks, 2);
  editor->Destroy();
  RunDeletes();
}

TEST(DropDownPopup, FixedTextKeysStepTypeAheadAndMove) {
  const struct {
    const char* name;
    const char* start;
    std::vector<std::pair<int, QString>> keys;
    const char* shown;
  } cases[] = {
      {"Up on the first choice", "Apple", {{Qt::Key_Up, {}}}, "Apple"},
      {"Down on the last choice", "Date", {{Qt::Key_Down, {}}}, "Date"},
      {"Down steps", "banana", {{Qt::Key_Down, {}}}, "Cherry"},
      {"type-ahead by key then by character", "Date", {{Qt::Key_A, "a"}}, "apricot"},
      {"a letter no choice begins with", "Cherry", {{Qt::Key_Z, "z"}}, "Cherry"},
      {"the current choice stays when it begins with the letter", "Cherry", {{Qt::Key_C, "C"}}, "Cherry"},
  };
  for (const auto& c : cases) {
    RecordingList host;
    QPointer<CDropDownPopup> editor = DropDown(host, c.start, Fruits(), false);
    for (const auto& [key, text] : c.keys) Press(editor, key, Qt::NoModifier, text);
    EXPECT_EQ(editor->FieldText(), c.shown) << c.name;
    editor->Destroy();
    RunDeletes();
  }
}

TEST(DropDownPopup, EnterEscapeTabAndArrowsReportAsTheyShould) {
  const struct {
    const char* name;
    bool editable;
    int step;  // a Down first (changes the text) or 0
    int key;
    Qt::KeyboardModifiers modifiers;
    int edits;
    bool withText;
    int move;  // -1 none
  } cases[] = {
      {"Enter, unchanged", false, 0, Qt::Key_Return, Qt::NoModifier, 0, false, -1},
      {"Enter, changed", false, 1, Qt::Key_Return, Qt::NoModifier, 1, true, -1},
      {"Escape in fixed-text mode, changed", false, 1, Qt::Key_Escape, Qt::NoModifier, 0, false, -1},
      {"Escape in editable mode, unchanged", true, 0, Qt::Key_Escape, Qt::NoModifier, 0, false, -1},
      {"Escape in editable mode, changed", true, 1, Qt::Key_Escape, Qt::NoModifier, 1, false, -1},
      {"Tab", false, 1, Qt::Key_Tab, Qt::NoModifier, 1, true, 0},
      {"Shift+Tab", true, 0, Qt::Key_Backtab, Qt::ShiftModifier, 0, false, 1},
      {"Left in fixed-text mode", false, 0, Qt::Key_Left, Qt::NoModifier, 0, false, 2},
      {"Right in fixed-text mode", false, 0, Qt::Key_Right, Qt::NoModifier, 0, false, 3},
      {"Left in editable mode moves the caret", true, 0, Qt::Key_Left, Qt::NoModifier, 0, false, -1},
  };
  for (const auto& c : cases) {
    RecordingList host;
    QPointer<CDropDownPopup> editor = DropDown(host, "banana", Fruits(), c.editable);
    QWidget* target = c.editable ? static_cast<QWidget*>(editor->Edit()) : editor.data();
    if (c.step != 0) Press(target, Qt::Key_Down);
    Press(target, c.key, c.modifiers);
    RunDeletes();
    ASSERT_EQ(static_cast<int>(host.edits.size()), c.edits) << c.name;
    if (c.edits == 1) {
      EXPECT_EQ(host.edits[0].text.has_value(), c.withText) << c.name;
      if (c.withText) EXPECT_EQ(*host.edits[0].text, "Cherry") << c.name;
      EXPECT_EQ(host.edits[0].code, controls::kEndLabelEditCode);
      EXPECT_EQ(host.edits[0].editorId, controls::kCellEditorId);
      EXPECT_EQ(host.edits[0].row, 1);
      EXPECT_EQ(host.edits[0].column, 1);
    }
    if (c.move < 0) {
      EXPECT_TRUE(host.moves.empty()) << c.name;
    } else {
      ASSERT_EQ(host.moves.size(), 1u) << c.name;
      EXPECT_EQ(static_cast<int>(host.moves[0].move), c.move) << c.name;
      EXPECT_EQ(host.moves[0].row, 1);
      EXPECT_EQ(host.moves[0].column, 1);
      // The editor is gone before the list hears where to go.
      EXPECT_TRUE(editor.isNull()) << c.name;
    }
    if (editor) {
      editor->Destroy();
      RunDeletes();
    }
  }
}

TEST(DropDownPopup, TypingCompletesIgnoringCaseUntilADeletion) {
  RecordingList host;
  QPointer<CDropDownPopup> editor = DropDown(host, "", Fruits(), true);
  controls::CDropDownEdit* edit = editor->Edit();
  Press(edit, Qt::Key_C, Qt::NoModifier, "c");
  EXPECT_EQ(edit->Text(), "Cherry");
  EXPECT_EQ(edit->textCursor().selectedText().toStdString(), "herry");
  Press(edit, Qt::Key_H, Qt::NoModifier, "h");
  EXPECT_EQ(edit->Text(), "Cherry");
  // The change a deletion makes is not completed again; the next typed key is.
  Press(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), "Ch");
  Press(edit, Qt::Key_E, Qt::NoModifier, "e");
  EXPECT_EQ(edit->Text(), "Cherry");
  EXPECT_EQ(edit->textCursor().selectedText().toStdString(), "rry");
  // A text that equals its choice but for case is not replaced by completion.
  edit->clear();
  EXPECT_EQ(editor->CompletionOf("APPLE"), 0);
  editor->Destroy();
  RunDeletes();
}

TEST(DropDownPopup, APictureOverACellWithTheListOpen) {
  RecordingList host;
  QPointer<CDropDownPopup> editor = DropDown(host, "Cherry", Fruits(), false);
  editor->SetThinFrame(false);
  Click(editor, editor->ButtonRect().center());
  const QImage picture = host.m_list.grab().toImage();
  testpictures::Keep(picture, "report-list-drop-down");
  // The drop list's frame shows below the cell.
  EXPECT_TRUE(editor->IsDropListOpen());
  editor->Destroy();
  RunDeletes();
}

CInPlaceRichEdit* EditCell(RecordingList& host, const std::string& start, int align = 0) {
  auto* edit = new CInPlaceRichEdit(host, 2, 1, start, false, align);
  edit->Create(kCell);
  return edit;
}

void PlaceCaret(CInPlaceRichEdit* edit, int position, int anchor = -1) {
  QTextCursor cursor = edit->textCursor();
  cursor.setPosition(anchor < 0 ? position : anchor);
  cursor.setPosition(position, QTextCursor::KeepAnchor);
  edit->setTextCursor(cursor);
}

TEST(InPlaceRichEdit, ArrowsLeaveTheCellOnlyAtTheTextsEdges) {
  const struct {
    const char* name;
    int key;
    int position;
    int anchor;
    int move;  // -1: stays
  } cases[] = {
      {"Left inside the text moves the caret", Qt::Key_Left, 2, -1, -1},
      {"Left at position 0 moves left", Qt::Key_Left, 0, -1, 2},
      {"Left with a selection from 0 moves the caret", Qt::Key_Left, 0, 3, -1},
      {"Right at the end moves right", Qt::Key_Right, 4, -1, 3},
      {"Right inside the text moves the caret", Qt::Key_Right, 1, -1, -1},
      {"Up moves up", Qt::Key_Up, 2, -1, 4},
      {"Down moves down", Qt::Key_Down, 2, -1, 5},
      {"Tab moves on", Qt::Key_Tab, 2, -1, 0},
      {"Shift+Tab moves back", Qt::Key_Backtab, 2, -1, 1},
  };
  for (const auto& c : cases) {
    RecordingList host;
    QPointer<CInPlaceRichEdit> edit = EditCell(host, "abcd");
    PlaceCaret(edit, c.position, c.anchor);
    Press(edit, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    RunDeletes();
    if (c.move < 0) {
      EXPECT_TRUE(host.moves.empty()) << c.name;
      ASSERT_FALSE(edit.isNull()) << c.name;
      edit->Destroy();
      RunDeletes();
    } else {
      ASSERT_EQ(host.moves.size(), 1u) << c.name;
      EXPECT_EQ(static_cast<int>(host.moves[0].move), c.move) << c.name;
      EXPECT_EQ(host.moves[0].row, 2);
      EXPECT_TRUE(edit.isNull()) << c.name;
    }
    EXPECT_TRUE(host.edits.empty()) << c.name;
  }
}

TEST(InPlaceRichEdit, OnlyAChangedTextIsReportedAndEscapeReportsNothing) {
  const struct {
    const char* name;
    QString typed;
    int key;
    int edits;
  } cases[] = {
      {"Enter, unchanged", {}, Qt::Key_Return, 0},
      {"Enter, changed", "xy", Qt::Key_Return, 1},
      {"Escape after typing", "xy", Qt::Key_Escape, 0},
      {"Down after typing", "xy", Qt::Key_Down, 1},
  };
  for (const auto& c : cases) {
    RecordingList host;
    QPointer<CInPlaceRichEdit> edit = EditCell(host, "abcd");
    EXPECT_EQ(edit->textCursor().selectedText().toStdString(), "abcd") << c.name;
    for (QChar ch : c.typed) Press(edit, Qt::Key_X, Qt::NoModifier, QString(ch));
    Press(edit, c.key);
    RunDeletes();
    ASSERT_EQ(static_cast<int>(host.edits.size()), c.edits) << c.name;
    if (c.edits == 1) EXPECT_EQ(host.edits[0].text, "xy") << c.name;
    if (c.edits == 1) EXPECT_EQ(host.edits[0].length, 2) << c.name;
    EXPECT_TRUE(edit.isNull()) << c.name;
  }
}

TEST(InPlaceRichEdit, TheEditorWidensWithItsTextUpToTheListsEdge) {
  RecordingList host;
  QPointer<CInPlaceRichEdit> edit = EditCell(host, "");
  const int before = edit->width();
  for (int i = 0; i < 60; ++i) Press(edit, Qt::Key_W, Qt::NoModifier, "W");
  EXPECT_GT(edit->width(), before);
  EXPECT_EQ(edit->geometry().right(), host.m_list.rect().right());
  edit->Destroy();
  RunDeletes();
}

TEST(InPlaceRichEdit, TheContextMenuOffersWhatTheEditCanDoAndDoesIt) {
  RecordingList host;
  QPointer<CInPlaceRichEdit> edit = EditCell(host, "abcd");  // starts with the whole text selected
  struct Offer {
    bool cut, copy, undo;
    bool owned;
  } offer{};
  const platform::PopupMenuAnswerer before = platform::SetPopupMenuAnswerer([&offer](const QMenu& menu, QPoint) {
    auto enabled = [&menu](int command) {
      const QAction* action = platform::FindCommandAction(menu, static_cast<std::uint32_t>(command));
      return action != nullptr && action->isEnabled();
    };
    offer = {enabled(controls::report_list_cmd::kCut), enabled(controls::report_list_cmd::kCopy),
             enabled(controls::report_list_cmd::kUndo), menu.property("reportListMenu").isValid()};
    return static_cast<std::uint32_t>(controls::report_list_cmd::kCut);
  });
  controls::ShowCellEditMenu(*edit, edit->mapToGlobal(QPoint(2, 2)));
  platform::SetPopupMenuAnswerer(before);
  EXPECT_TRUE(offer.cut);
  EXPECT_TRUE(offer.copy);
  EXPECT_FALSE(offer.undo);
  EXPECT_TRUE(offer.owned);  // drawn by the kit's menu
  EXPECT_EQ(edit->Text(), "");
  edit->Destroy();
  RunDeletes();
}

TEST(InPlaceRichEdit, TextFollowsTheColumnsAlignment) {
  const struct {
    int align;
    Qt::Alignment expected;
  } cases[] = {{0, Qt::AlignLeft}, {1, Qt::AlignRight}, {2, Qt::AlignHCenter}};
  for (const auto& c : cases) {
    RecordingList host;
    QPointer<CInPlaceRichEdit> edit = EditCell(host, "12", c.align);
    EXPECT_EQ(edit->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, c.expected) << c.align;
    edit->Destroy();
    RunDeletes();
  }
}

}  // namespace cell_editors_test
