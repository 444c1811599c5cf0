// The formula library's catalogue and windows: formula files written and read back, search, new,
// changed and removed formulas saved to their files, refusals that change nothing, and the
// management window driving them.

#include "outside/Teskel/FormulaCatalog.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <mutex>

#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/RuntimeBodies.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "outside/Teskel/FormulaWindows.h"
#include "outside/Teskel/KeyboardEntryBox.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/ItemDrag.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "tests/outside/PublishedBuiltins.h"
#include "tests/support/TestFolder.h"

namespace {

using teskel::FormulaSource;

FormulaSource Source(std::string name, std::uint8_t kind, std::string text, std::string description = {}) {
  FormulaSource source;
  source.name = std::move(name);
  source.kind = kind;
  source.text = std::move(text);
  source.description = std::move(description);
  return source;
}

class FormulaCatalogTest : public testing::Test {
 protected:
  void SetUp() override {
    builtinstest::PublishBuiltinsOnce();
    folder = testsupport::ProgramFolder() + "SelfFunSouces/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    teskel::FormulaFile standard{folder + "StandardFormulas.fml",
                                 {Source("MA", formula::kFormulaKindTech, "MA1:MA(CLOSE,5);\r\nMA2:MA(CLOSE,10);", "均线"),
                                  Source("KDJ", formula::kFormulaKindTech, "K:SMA(CLOSE,3,1);", "随机指标"),
                                  Source("UP", formula::kFormulaKindExplorer, "CLOSE>OPEN;", "收阳")}};
    ASSERT_TRUE(teskel::WriteFormulaFile(standard));
  }
  void TearDown() override { formula::FreeNameMapValues(&map, false); }

  std::string Read(const std::string& name) {
    std::string bytes;
    platform::ReadWholeFile(folder + name, bytes);
    return platform::GbkToUtf8(bytes);
  }

  std::string folder;
  formula::CFormulaNameMap map;
};

TEST_F(FormulaCatalogTest, FilesReadBackAsWritten) {
  const std::vector<FormulaSource> sources = {
      Source("MA", formula::kFormulaKindTech, "MA1:MA(CLOSE,5);\r\nMA2:MA(CLOSE,10);", "均线"),
      Source("TRAP", formula::kFormulaKindSystem, "[X]:=1;\r\nENTERLONG:CROSS(C,MA(C,5));", "line\r\nbreak"),
      Source("COLOURS", formula::kFormulaKindColourK, "CLOSE>OPEN;\r\n\r\nCLOSE<REF(CLOSE,1);"),
  };
  std::vector<FormulaSource> main = {Source("OVER", formula::kFormulaKindTech, "C;")};
  main[0].mainChart = true;
  main[0].notes = "用法";
  std::vector<std::string> problems;
  for (const auto& set : {sources, main}) {
    const std::vector<FormulaSource> read = teskel::ParseFormulaSet(teskel::FormatFormulaSet(set), &problems);
    ASSERT_EQ(read.size(), set.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
      EXPECT_EQ(read[i].name, set[i].name);
      EXPECT_EQ(read[i].kind, set[i].kind);
      EXPECT_EQ(read[i].mainChart, set[i].mainChart);
      EXPECT_EQ(read[i].notes, set[i].notes);
      // A text line that would start a new formula gains a leading blank; the blank line after a
      // formula is read as the end of its text.
      std::string text = read[i].text;
      std::string expected = set[i].text;
      text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
      expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
      while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
      EXPECT_EQ(text, expected) << set[i].name;
    }
  }
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(teskel::ParseFormulaSet(teskel::FormatFormulaSet(sources), nullptr)[1].description, "line  break");
}

TEST_F(FormulaCatalogTest, SearchByNameOrDescriptionAndKind) {
  teskel::CFormulaCatalog catalog(folder, &map);
  struct Case {
    const char* text;
    std::uint8_t kind;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"", 0, {"MA", "KDJ", "UP"}},
      {"ma", 0, {"MA"}},
      {"随机", 0, {"KDJ"}},
      {"", formula::kFormulaKindExplorer, {"UP"}},
      {"k", formula::kFormulaKindExplorer, {}},
      {"nothing", 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const FormulaSource* source : catalog.Find(c.text, c.kind)) names.push_back(source->name);
    EXPECT_EQ(names, c.names) << c.text;
  }
  EXPECT_NE(catalog.Get("kdj", formula::kFormulaKindTech), nullptr);
  EXPECT_EQ(catalog.Get("KDJ", formula::kFormulaKindExplorer), nullptr);
}

TEST_F(FormulaCatalogTest, SavesChangesAndRefusesWhatCannotBeSaved) {
  teskel::CFormulaCatalog catalog(folder, &map);
  const std::string standardBefore = Read("StandardFormulas.fml");
  struct Refusal {
    const char* name;
    FormulaSource source;
    const char* original;
    std::string error;
  };
  const Refusal refusals[] = {
      {"an empty name", Source("", formula::kFormulaKindTech, "C;"), "", teskel::kBadNameText},
      {"a name with a bracket", Source("A]B", formula::kFormulaKindTech, "C;"), "", teskel::kBadNameText},
      {"a name the kind has", Source("kdj", formula::kFormulaKindTech, "C;"), "", teskel::kDuplicateNameText},
      {"a text that does not compile", Source("NEW", formula::kFormulaKindTech, "MA(("), "", "公式编译错误"},
      {"a change of a formula that is gone", Source("X", formula::kFormulaKindTech, "C;"), "GONE", teskel::kNotFoundText},
      {"a rename onto another", Source("KDJ", formula::kFormulaKindTech, "C;"), "MA", teskel::kDuplicateNameText},
  };
  for (const Refusal& r : refusals) {
    const std::string error = catalog.Save(r.source, r.original, formula::kFormulaKindTech);
    EXPECT_EQ(error.rfind(r.error, 0), 0U) << r.name << ": " << error;
  }
  EXPECT_EQ(Read("StandardFormulas.fml"), standardBefore);
  EXPECT_EQ(Read(teskel::kUserFormulaFile), "");
  EXPECT_EQ(map.GetCount(), 0);

  // A new formula goes to the user's file and into the formula map at once.
  EXPECT_EQ(catalog.Save(Source("MYMA", formula::kFormulaKindTech, "X:MA(CLOSE,7);", "我的均线"), "", 0), "");
  EXPECT_NE(Read(teskel::kUserFormulaFile).find("[MYMA]"), std::string::npos);
  EXPECT_EQ(map.GetCount(), 1);
  // A change is written to the file that holds the formula, in its place.
  EXPECT_EQ(catalog.Save(Source("MA", formula::kFormulaKindTech, "MA1:MA(CLOSE,6);", "均线"), "MA",
                         formula::kFormulaKindTech),
            "");
  const std::string standard = Read("StandardFormulas.fml");
  EXPECT_NE(standard.find("MA(CLOSE,6)"), std::string::npos);
  EXPECT_LT(standard.find("[MA]"), standard.find("[KDJ]"));
  EXPECT_EQ(map.GetCount(), 1);
  // A removal too; a reload finds the files as the catalogue left them.
  EXPECT_EQ(catalog.Remove("KDJ", formula::kFormulaKindTech), "");
  EXPECT_EQ(catalog.Remove("KDJ", formula::kFormulaKindTech), teskel::kNotFoundText);
  catalog.Reload();
  std::vector<std::string> names;
  for (const FormulaSource* source : catalog.Find("", 0)) names.push_back(source->name);
  EXPECT_EQ(names, (std::vector<std::string>{"MA", "UP", "MYMA"}));
}

TEST_F(FormulaCatalogTest, ManagementWindowSearchesAddsAndDeletes) {
  teskel::CFormulaCatalog catalog(folder, &map);
  teskel::CFormulaManagerDlg window(nullptr, catalog);
  const auto listed = [&] {
    std::vector<std::string> names;
    for (int g = 0; g < window.Tree()->topLevelItemCount(); ++g) {
      QTreeWidgetItem* group = window.Tree()->topLevelItem(g);
      for (int i = 0; i < group->childCount(); ++i) names.push_back(group->child(i)->text(0).toStdString());
    }
    return names;
  };
  EXPECT_EQ(listed(), (std::vector<std::string>{"MA", "KDJ", "UP"}));
  window.Search("收阳");
  EXPECT_EQ(listed(), std::vector<std::string>{"UP"});
  window.Search("");
  // New: the editor's formula is saved; one that does not compile is refused with its reason.
  FormulaSource typed = Source("NEWONE", formula::kFormulaKindTech, "Y:C*2;");
  window.SetEditor([&](QWidget*, const FormulaSource* source, FormulaSource& out) {
    EXPECT_EQ(source, nullptr);
    out = typed;
    return true;
  });
  window.NewFormula();
  EXPECT_EQ(window.StatusLabel()->text().toStdString(), "公式已保存");
  EXPECT_EQ(listed(), (std::vector<std::string>{"MA", "KDJ", "NEWONE", "UP"}));
  typed = Source("BROKEN", formula::kFormulaKindTech, "Y:MA((;");
  window.NewFormula();
  EXPECT_EQ(window.StatusLabel()->text().toStdString().rfind("公式编译错误", 0), 0U);
  // Delete asks first; No keeps the formula.
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::No);
  ASSERT_TRUE(window.Select("KDJ", formula::kFormulaKindTech));
  window.DeleteSelected();
  EXPECT_EQ(listed().size(), 4U);
  boxes.SetAnswer(platform::MessageBoxAnswer::Yes);
  ASSERT_TRUE(window.Select("KDJ", formula::kFormulaKindTech));
  window.DeleteSelected();
  EXPECT_EQ(listed(), (std::vector<std::string>{"MA", "NEWONE", "UP"}));
  EXPECT_EQ(boxes.Texts().size(), 2U);
}

// A window that notes the formulas dropped on it.
class DropNoting : public platform::Window {
 public:
  std::vector<std::string> dropped;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != platform::ItemDragMessage()) return platform::Window::OnMessage(message, wParam, lParam);
    const auto* item = reinterpret_cast<const platform::DraggedItem*>(lParam);
    if (static_cast<platform::ItemDragPhase>(wParam) == platform::ItemDragPhase::kDrop) {
      dropped.push_back(item->name + ":" + std::to_string(item->formulaKind));
    }
    return 1;
  }
};

TEST_F(FormulaCatalogTest, AFormulaRowDraggedOutOfTheManagementWindowDropsOnTheWindowUnderIt) {
  teskel::CFormulaCatalog catalog(folder, &map);
  teskel::CFormulaManagerDlg window(nullptr, catalog);
  DropNoting page;
  page.resize(300, 200);
  page.move(0, 0);
  page.show();
  window.move(320, 0);
  window.show();
  QApplication::processEvents();
  ASSERT_TRUE(window.Select("KDJ", formula::kFormulaKindTech));
  QWidget* rows = window.Tree()->viewport();
  const QPoint row = window.Tree()->visualItemRect(window.Tree()->currentItem()).center();
  const auto send = [rows](QEvent::Type type, QPoint local, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(local), QPointF(rows->mapToGlobal(local)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(rows, &event);
  };
  // A press and a short move stay a click; moved out over the other window, the row is dragged
  // there and let go on it.
  send(QEvent::MouseButtonPress, row, Qt::LeftButton);
  send(QEvent::MouseMove, row + QPoint(2, 0), Qt::LeftButton);
  EXPECT_FALSE(platform::ItemDrag::Active());
  const QPoint over = rows->mapFromGlobal(page.mapToGlobal(QPoint(150, 100)));
  send(QEvent::MouseMove, over, Qt::LeftButton);
  EXPECT_TRUE(platform::ItemDrag::Active());
  EXPECT_EQ(platform::ItemDrag::Target(), &page);
  send(QEvent::MouseButtonRelease, over, Qt::NoButton);
  EXPECT_FALSE(platform::ItemDrag::Active());
  EXPECT_EQ(page.dropped, std::vector<std::string>{"KDJ:1"});
  // Esc during a drag gives it up: nothing is dropped.
  send(QEvent::MouseButtonPress, row, Qt::LeftButton);
  send(QEvent::MouseMove, over, Qt::LeftButton);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window.Tree(), &escape);
  EXPECT_FALSE(platform::ItemDrag::Active());
  send(QEvent::MouseButtonRelease, over, Qt::NoButton);
  EXPECT_EQ(page.dropped.size(), 1U);
}

TEST_F(FormulaCatalogTest, EditingWindowTestsTheText) {
  teskel::CFormulaCatalog catalog(folder, &map);
  teskel::CFormulaEditDlg edit(nullptr, catalog.Get("UP", formula::kFormulaKindExplorer));
  EXPECT_EQ(edit.Result().name, "UP");
  EXPECT_EQ(edit.Result().kind, formula::kFormulaKindExplorer);
  EXPECT_EQ(edit.TestFormula(), "");
  EXPECT_EQ(edit.StatusLabel()->text().toStdString(), "测试通过！");
  edit.TextEdit()->setPlainText(QStringLiteral("CLOSE>>;"));
  EXPECT_NE(edit.TestFormula(), "");
  EXPECT_EQ(edit.StatusLabel()->text().toStdString().rfind("公式编译错误", 0), 0U);
}

// The keyboard entry box lists, after the instruments, the published formulas whose name begins
// with what is typed, by name and kind.
TEST_F(FormulaCatalogTest, TheEntryBoxListsTheFormulasWhoseNameBeginsWithTheText) {
  ASSERT_EQ(teskel::LoadFormulaFolder(folder, map, nullptr), 3);
  formula::CFormulaNameMap* builtins = formula::GetPublishedMap(2);
  formula::SetPublishedMaps({&map, nullptr, builtins});
  const auto names = [](const std::vector<teskel::EntryFormula>& found) {
    std::string text;
    for (const teskel::EntryFormula& each : found) text += each.name + "/" + std::to_string(each.kind) + " ";
    return text;
  };
  EXPECT_EQ(names(teskel::EntryFormulas("kd", 30)), "KDJ/1 ");
  EXPECT_EQ(names(teskel::EntryFormulas("U", 30)), "UP/2 ");
  EXPECT_EQ(names(teskel::EntryFormulas("", 30)), "");
  EXPECT_EQ(names(teskel::EntryFormulas("KDJX", 30)), "");
  EXPECT_EQ(names(teskel::EntryFormulas("M", 0)), "");
  // The box shows them as rows after the instruments (none here).
  teskel::CKeyboardEntryBox box(nullptr);
  box.Start(0, "kd", QPoint(300, 300));
  ASSERT_EQ(box.List()->count(), 1);
  EXPECT_EQ(box.List()->item(0)->text().toStdString(), "KDJ  技术指标");
  box.hide();
  formula::SetPublishedMaps({nullptr, nullptr, builtins});
}

}  // namespace
