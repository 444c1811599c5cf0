// Studies drawn in an offscreen view by mouse and keys: the drawing file they leave, the picture
// after a reload, the text editor, and the trading line with a faked order panel.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>
#include <algorithm>

#include "charts/studies/CDrawLTrade.h"
#include "charts/studies/StudyMarks.h"
#include "tests/charts/studies/StudyFixture.h"
#include "tests/support/TestFolder.h"

namespace {

using charts::studies::CDrawLText;

TEST(StudyDrawing, DrawnStudiesReloadByteForByteAndPaintTheSame) {
  studytest::ScopedTools tools;
  std::string path, saved;
  QImage before;
  {
    studytest::CStudyView view;
    view.Draw(30084, {40, 40}, {140, 100});
    // Two right-arrow presses move the segment by twice the key step; Ctrl moves the second end only.
    studytest::CStudyView::Key(&view, Qt::Key_Right);
    studytest::CStudyView::Key(&view, Qt::Key_Right);
    studytest::CStudyView::Key(&view, Qt::Key_Down, {}, Qt::ControlModifier);
    const charts::CLineStudy* segment = view.figure->Studies().front().get();
    EXPECT_EQ(segment->GetObjectRect(), charts::RectFromCorners({48, 40}, {148, 104}));
    // Grabbed on its line and dragged, the whole segment follows; its outline went over the back
    // buffer meanwhile and is gone after the release.
    view.Mouse(QEvent::MouseButtonPress, {98, 72});
    view.Mouse(QEvent::MouseMove, {108, 77});
    EXPECT_FALSE(view.TransientLines().empty());
    EXPECT_EQ(segment->GetObjectRect(), charts::RectFromCorners({48, 40}, {148, 104}));
    view.Mouse(QEvent::MouseMove, {118, 82});
    view.Mouse(QEvent::MouseButtonRelease, {118, 82});
    EXPECT_TRUE(view.TransientLines().empty());
    EXPECT_EQ(segment->GetObjectRect(), charts::RectFromCorners({68, 50}, {168, 114}));
    view.Draw(30098, {60, 150}, {60, 150});
    auto* text = dynamic_cast<CDrawLText*>(view.figure->Studies().back().get());
    ASSERT_NE(text, nullptr);
    studytest::CStudyView::Key(&view, Qt::Key_H, "h");
    ASSERT_NE(text->Editor(), nullptr);
    // The key that opened the editor typed nothing, there or in the view.
    EXPECT_TRUE(text->Editor()->text().isEmpty());
    EXPECT_EQ(std::count(view.passed.begin(), view.passed.end(), 'h'), 0);
    for (const char* letter : {"O", "K"}) studytest::CStudyView::Key(text->Editor(), Qt::Key_O, letter);
    studytest::CStudyView::Key(text->Editor(), Qt::Key_Return);
    EXPECT_EQ(text->Text(), "OK");
    view.Draw(30087, {150, 50}, {220, 120});
    ASSERT_EQ(view.figure->Studies().size(), 3u);
    path = view.figure->DrawLinesPath(view.stock);
    saved = testsupport::ReadFile(path);
    before = view.Picture();
  }
  ASSERT_TRUE(before.save(QString::fromStdString(testsupport::ProgramFolder() + "studies-before.png")));
  studytest::CStudyView view;
  ASSERT_TRUE(view.figure->LoadSaveDrawLines(&view.stock, false));
  ASSERT_EQ(view.figure->Studies().size(), 3u);
  const QImage after = view.Picture();
  ASSERT_TRUE(after.save(QString::fromStdString(testsupport::ProgramFolder() + "studies-after.png")));
  EXPECT_EQ(after, before);
  ASSERT_TRUE(view.figure->LoadSaveDrawLines(&view.stock, true));
  EXPECT_EQ(testsupport::ReadFile(path), saved);
  // The pieces are on the picture: the segment's middle and a golden level are not background.
  const QColor background = before.pixelColor(view.Device({250, 250}));
  auto inked = [&](QPoint logical) {
    const QPoint at = view.Device(logical);
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (before.pixelColor(at + QPoint(dx, dy)) != background) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(inked({118, 82}));
  EXPECT_TRUE(inked({240, 50}));
  EXPECT_FALSE(inked({240, 90}));
}

TEST(StudyDrawing, TheTextEditorOpensForPrintableKeysEnterCommitsAndEscCancels) {
  studytest::ScopedTools tools;
  studytest::CStudyView view;
  view.Draw(30098, {60, 150}, {60, 150});
  auto* text = dynamic_cast<CDrawLText*>(view.figure->Studies().back().get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->DisplayText(), " 请输入文本");
  // F5 and Tab open nothing; a letter opens the editor.
  studytest::CStudyView::Key(&view, Qt::Key_F5);
  studytest::CStudyView::Key(&view, Qt::Key_Tab);
  EXPECT_EQ(text->Editor(), nullptr);
  struct Case {
    const char* name;
    QString typed;
    int endKey;  // 0: the editor loses the focus
    std::string text;
  } cases[] = {
      {"Enter", "abc", Qt::Key_Return, "abc"},
      {"a change of letter case alone", "ABC", Qt::Key_Return, "ABC"},
      {"Esc leaves the text as it was", "dropped", Qt::Key_Escape, "ABC"},
      {"focus loss", "gone", 0, "gone"},
      {"Esc after a commit", "again", Qt::Key_Escape, "gone"},
  };
  for (const Case& row : cases) {
    studytest::CStudyView::Key(&view, Qt::Key_A, "a");
    ASSERT_NE(text->Editor(), nullptr) << row.name;
    ASSERT_TRUE(text->Editor()->isVisible()) << row.name;
    text->Editor()->setText(row.typed);
    if (row.endKey != 0) {
      studytest::CStudyView::Key(text->Editor(), row.endKey);
    } else {
      QFocusEvent out(QEvent::FocusOut);
      QApplication::sendEvent(text->Editor(), &out);
    }
    EXPECT_FALSE(text->Editor()->isVisible()) << row.name;
    EXPECT_EQ(text->Text(), row.text) << row.name;
  }
  // A text is cut to 255 GBK bytes without splitting a character.
  text->CommitText("a" + std::string(200 * 3, '\0').replace(0, 600, [] {
    std::string chinese;
    for (int at = 0; at < 200; ++at) chinese += "字";
    return chinese;
  }()));
  EXPECT_EQ(text->Text().size(), 1u + 127 * 3);
}

// An order panel that notes what it is told.
class CFakePanel : public views::CChartOrderPanel {
 public:
  explicit CFakePanel(int* destroyed) : m_destroyed(destroyed) {}
  void Destroy() override {
    ++*m_destroyed;
    delete this;
  }
  QWidget* GetWindow() override { return &window; }
  std::string Notify(int kind, const void*) override { return kind == 0 ? "已委托" : ""; }
  QWidget window;

 private:
  int* m_destroyed;
};

TEST(StudyDrawing, ATradingLineNeedsItsPanelAndMoreThanThreeBarsAndIsNotReloaded) {
  studytest::ScopedTools tools;
  int destroyed = 0;
  {
    // Without a panel maker no trading line is made.
    studytest::CStudyView view;
    view.Draw(30102, {80, 100}, {80, 100});
    EXPECT_TRUE(view.figure->Studies().empty());
  }
  views::InstallOrderPanelMaker([&](views::CZQView*, const views::OrderPanelRequest&) { return new CFakePanel(&destroyed); });
  {
    studytest::CStudyView view;
    view.figure->SetLast(3);
    view.Draw(30102, {80, 100}, {80, 100});
    EXPECT_TRUE(view.figure->Studies().empty()) << "3 bars";
  }
  std::string path;
  {
    studytest::CStudyView view;
    view.Draw(30084, {40, 40}, {140, 100});
    view.Draw(30102, {80, 100}, {80, 100});
    ASSERT_EQ(view.figure->Studies().size(), 2u);
    auto* line = dynamic_cast<charts::studies::CDrawLTrade*>(view.figure->Studies().back().get());
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->Panel(), nullptr);
    view.grab();
    // Once an order is placed the line does not move.
    line->AddExtraFlags(charts::studies::kIgnoresKeys);
    const QRect at = line->GetObjectRect();
    EXPECT_EQ(line->MoveHandle(-1, {120, 140}, &view), 0);
    EXPECT_EQ(line->GetObjectRect(), at);
    ASSERT_TRUE(view.figure->LoadSaveDrawLines(&view.stock, true));
    path = view.figure->DrawLinesPath(view.stock);
  }
  EXPECT_EQ(destroyed, 1);
  studytest::CStudyView view;
  ASSERT_TRUE(view.figure->LoadSaveDrawLines(&view.stock, false));
  ASSERT_EQ(view.figure->Studies().size(), 1u);
  EXPECT_EQ(view.figure->Studies().front()->ToolId(), 30084u);
  views::InstallOrderPanelMaker({});
}

}  // namespace
