// Printing and bitmap copies of the base view: the page bands, the PDF printout, the bitmap file
// that equals the back buffer, and the preview that is opened once.

#include <gtest/gtest.h>

#include <algorithm>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QWidget>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "tests/support/TestFolder.h"
#include "views/CViewObject.h"
#include "views/CZQBaseView.h"
#include "controls/PrintPreview.h"

namespace {

// A box in a colour.
class CPrintedBox : public views::CViewObject {
 public:
  CPrintedBox(QRect rect, QColor colour) : m_rect(rect), m_colour(colour) {}
  views::CZQView* GetView() const override { return nullptr; }
  QRect GetObjectRect() const override { return m_rect; }
  void Draw(QPainter& painter, const QRect&) override { painter.fillRect(m_rect, m_colour); }

 private:
  QRect m_rect;
  QColor m_colour;
};

// A paint device that keeps every text drawn on it with its place in device pixels.
struct DrawnText {
  QString text;
  QPointF at;
};
class CTextEngine : public QPaintEngine {
 public:
  CTextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) drawnLines.push_back(painter()->combinedTransform().map(lines[i]));
  }
  void drawRects(const QRectF*, int) override {}
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    texts.push_back({item.text(), painter()->combinedTransform().map(at)});
  }
  Type type() const override { return QPaintEngine::User; }

  std::vector<DrawnText> texts;
  std::vector<QLineF> drawnLines;
};
class CTextPage : public QPaintDevice {
 public:
  static constexpr int kWidth = 2480, kHeight = 3508, kDpi = 300;  // A4 at 300 dpi
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return kWidth;
      case PdmHeight: return kHeight;
      case PdmWidthMM: return 210;
      case PdmHeightMM: return 297;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return kDpi;
      case PdmNumColors: return 0x7FFFFFFF;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }
  mutable CTextEngine engine;
};

// Texts are drawn in runs of one font each: the runs on one baseline that follow each other
// closely make one phrase, placed where its first run starts.
std::vector<DrawnText> Phrases(std::vector<DrawnText> runs) {
  std::sort(runs.begin(), runs.end(), [](const DrawnText& a, const DrawnText& b) {
    return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
  });
  std::vector<DrawnText> phrases;
  double lastX = 0;
  for (const DrawnText& run : runs) {
    if (!phrases.empty() && phrases.back().at.y() == run.at.y() && run.at.x() - lastX < 150) {
      phrases.back().text += run.text;
    } else {
      phrases.push_back(run);
    }
    lastX = run.at.x();
  }
  return phrases;
}

class ViewPrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controls::GetPrintPageSettings() = controls::PrintPageSettings();
    page.setWindowTitle(QStringLiteral("上证指数 分时走势"));
    page.resize(400, 300);
    view = new views::CZQBaseView(&page);
    view->resize(400, 300);
    page.show();
    for (CPrintedBox* box : {&left, &right}) view->AddObject(box);
  }
  void TearDown() override { controls::GetPrintPageSettings() = controls::PrintPageSettings(); }

  QWidget page;
  views::CZQBaseView* view = nullptr;
  CPrintedBox left{QRect(10, 10, 150, 100), Qt::red};
  CPrintedBox right{QRect(200, 120, 100, 80), Qt::blue};
};

TEST_F(ViewPrintingTest, PageHasTheTitleHeaderAndTheNumberedFooter) {
  struct Case {
    const char* name;
    std::string printTitle;
    std::string header;
  } cases[] = {
      {"the caption of the nearest captioned ancestor", "", "上证指数 分时走势"},
      {"the print title of the settings", "自选股走势", "自选股走势"},
  };
  for (const Case& row : cases) {
    controls::GetPrintPageSettings().title = row.printTitle;
    CTextPage device;
    QPainter painter(&device);
    view->PrintPage(painter, QRect(0, 0, CTextPage::kWidth, CTextPage::kHeight));
    painter.end();
    const auto& metrics = view->GetPrintMetrics();
    ASSERT_GT(metrics.charHeight, 0);
    EXPECT_EQ(metrics.pageWidth, CTextPage::kWidth + 8 * metrics.averageCharWidth) << row.name;
    EXPECT_EQ(metrics.pageHeight, metrics.pageWidth * CTextPage::kHeight / CTextPage::kWidth) << row.name;

    const DrawnText* title = nullptr;
    const DrawnText* number = nullptr;
    const DrawnText* time = nullptr;
    const std::vector<DrawnText> phrases = Phrases(device.engine.texts);
    for (const DrawnText& text : phrases) {
      if (text.text == QString::fromStdString(row.header)) title = &text;
      if (text.text == QStringLiteral("第 1 页,共 1 页")) number = &text;
      if (QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}-\\d{2}:\\d{2}:\\d{2}$")).match(text.text).hasMatch()) {
        time = &text;
      }
    }
    ASSERT_NE(title, nullptr) << row.name;
    ASSERT_NE(number, nullptr) << row.name;
    ASSERT_NE(time, nullptr) << row.name;
    // The title in the top band, centred; page number and time in the bottom band, left and right.
    const double band = 3.0 * metrics.charHeight;
    EXPECT_LT(title->at.y(), band) << row.name;
    EXPECT_NEAR(title->at.x(), CTextPage::kWidth / 2.0, CTextPage::kWidth / 4.0) << row.name;
    EXPECT_GT(number->at.y(), CTextPage::kHeight - band) << row.name;
    EXPECT_GT(time->at.y(), CTextPage::kHeight - band) << row.name;
    EXPECT_LT(number->at.x(), time->at.x()) << row.name;
    // The header's rule and the footer's rule.
    int topRules = 0, footRules = 0;
    for (const QLineF& line : device.engine.drawnLines) {
      if (line.dy() != 0) continue;
      if (line.y1() < band) ++topRules;
      if (line.y1() > CTextPage::kHeight - band) ++footRules;
    }
    EXPECT_EQ(topRules, 1) << row.name;
    EXPECT_EQ(footRules, 1) << row.name;
  }
}

TEST_F(ViewPrintingTest, ThePrintMessagePrintsAPageOnTheGivenPainter) {
  CTextPage device;
  QPainter painter(&device);
  const QRect printable(0, 0, CTextPage::kWidth, CTextPage::kHeight);
  platform::SendMessage(view->Handle(), views::PrintOnPrintMessage(), 0, reinterpret_cast<platform::LParam>(&printable));
  EXPECT_TRUE(device.engine.texts.empty());  // no painter: nothing
  platform::SendMessage(view->Handle(), views::PrintOnPrintMessage(), reinterpret_cast<platform::WParam>(&painter),
                        reinterpret_cast<platform::LParam>(&printable));
  painter.end();
  const std::vector<DrawnText> phrases = Phrases(device.engine.texts);
  EXPECT_TRUE(std::any_of(phrases.begin(), phrases.end(),
                          [](const DrawnText& t) { return t.text == QStringLiteral("第 1 页,共 1 页"); }));
}

TEST_F(ViewPrintingTest, PrintsOnePageToPdf) {
  const std::string path = testsupport::ProgramFolder() + "view.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  ASSERT_TRUE(view->PrintDocument(printer));
  const std::string pdf = testsupport::ReadFile(path);
  ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
  std::size_t pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  }
  EXPECT_EQ(pages, 1u);
}

TEST_F(ViewPrintingTest, PrintedBodyIsTheViewScaledBelowTheHeader) {
  // On paper of the view's own proportions the body holds the boxes in their places.
  QImage paper(850, 1100, QImage::Format_RGB32);
  paper.fill(Qt::white);
  {
    QPainter painter(&paper);
    view->PrintPage(painter, paper.rect());
  }
  int red = 0, blue = 0;
  for (int y = 0; y < paper.height(); y += 2) {
    for (int x = 0; x < paper.width(); x += 2) {
      const QColor c = paper.pixelColor(x, y);
      if (c == Qt::red) ++red;
      if (c == Qt::blue) ++blue;
    }
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, 0);
  EXPECT_GT(red, blue);  // the red box is the larger one
}

TEST_F(ViewPrintingTest, BitmapCopyEqualsTheBackBuffer) {
  view->grab();
  const std::string path = testsupport::ProgramFolder() + "copy.bmp";
  ASSERT_TRUE(view->CopyViewBitmap(path));
  QImage copy(QString::fromStdString(path));
  ASSERT_FALSE(copy.isNull());
  const QRect area = view->GetClientArea();
  EXPECT_EQ(copy.size(), area.size());
  EXPECT_EQ(copy.convertToFormat(QImage::Format_RGB32), view->GetMemoryBitmap().copy(area).convertToFormat(QImage::Format_RGB32));

  // Nothing to draw or nowhere to write: no file and the answer false.
  const std::string missing = testsupport::WriteFile("blocker", "a file where the folder would be") + "/copy.bmp";
  EXPECT_FALSE(view->CopyViewBitmap(missing));
  EXPECT_FALSE(testsupport::FileExists(missing));
  views::CZQBaseView empty;
  empty.resize(0, 0);
  const std::string none = testsupport::ProgramFolder() + "empty.bmp";
  EXPECT_FALSE(empty.CopyViewBitmap(none));
  EXPECT_FALSE(testsupport::FileExists(none));
}

TEST_F(ViewPrintingTest, RenderToBitmapDrawsTheGrownRectangle) {
  view->grab();
  QImage bitmap;
  ASSERT_TRUE(view->RenderToBitmap(bitmap));
  QRect grown;
  view->GetDrawRect(grown);
  grown.adjust(-5, -5, 5, 5);
  view->LogicalToDeviceRect(grown);
  EXPECT_EQ(bitmap.size(), grown.size());
  QPoint inside(50, 50);
  view->LogicalToDevice(inside);
  EXPECT_EQ(bitmap.pixelColor(inside - grown.topLeft()), QColor(Qt::red));
}

TEST_F(ViewPrintingTest, ASecondPreviewCommandBringsBackTheOpenPreview) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  ASSERT_TRUE(platform::SendMessage(view->Handle(), platform::kMsgCommand, views::kCommandFilePrintPreview, 0));
  QWidget* preview = view->PrintPreview();
  ASSERT_NE(preview, nullptr);
  preview->hide();
  ASSERT_TRUE(platform::SendMessage(view->Handle(), platform::kMsgCommand, views::kCommandFilePrintPreview, 0));
  EXPECT_EQ(view->PrintPreview(), preview);
  EXPECT_TRUE(preview->isVisible());
}

}  // namespace
