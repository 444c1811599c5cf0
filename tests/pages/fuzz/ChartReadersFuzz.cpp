// The answer readers of every chart object and text table (the intraday trend and index cuts, the
// K-line page with its ticks and marks, the quote panels, the text tables, the star field, the
// right-hand panels and whatever else can be made by class name), the page files, and the
// bitmap reader and picture cache. The input's first byte chooses the reader; for answers, the
// second chooses the object, which is handed the rest as a complete answer carrying its own
// request key (the third byte says whether its instrument's code goes in too), so that every
// reader gets past its own look-up to the records; the small day-bar page takes answers carrying
// its key and merges cache files of any bytes. Whatever the bytes, nothing may be read or
// written outside them. The seeds are files of a prepared program folder and a saved page.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "charts/figures/CostDistribution.h"
#include "foundation/ProgramPaths.h"
#include "pages/CViewTuvSmall.h"
#include "charts/kline/KLineCutMakers.h"
#include "charts/kline/TechAnalysisKinds.h"
#include "charts/model/CZQBase.h"
#include "charts/objects/ObjectClasses.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/panels/CCutRIndexPanels.h"
#include "charts/panels/COrderFlowPie.h"
#include "charts/panels/MultiIndexMakers.h"
#include "charts/pictures/BitmapReader.h"
#include "charts/pictures/CImageCache.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/rightpanel/RightPanelClasses.h"
#include "charts/starfield/StarFieldMakers.h"
#include "charts/studies/StudyFactory.h"
#include "charts/tables/SmallQuoteBox.h"
#include "charts/tables/TableClasses.h"
#include "charts/trend/TrendCutMakers.h"
#include "childframe/CZQChildFrame.h"
#include "foundation/StockCode.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/MarketStores.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "pages/CZQDoc.h"
#include "pages/CZQDocManager.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/CZQSplitViewBase.h"
#include "settings/CSysConfig.h"
#include "frame/CMainFrame.h"
#include "tests/support/FuzzSupport.h"
#include "views/CZQBaseView.h"
#include "views/MainCutMakers.h"

namespace {

enum Reader : std::uint8_t { kAnswer, kPageFile, kBitmap, kPictureFile, kDayBarAnswer, kDayCacheFile, kReaderCount };

const std::string& Folder() { return testsupport::FuzzProgramFolder("chart_readers_fuzz"); }

// An object of a page that takes answers, and the view it is on.
struct Target {
  charts::CZQBase* object = nullptr;
  views::CZQView* view = nullptr;
};

// The pages of every kind the program opens, each made as the program makes it, and a view of
// the main cuts and panels that the makers make.
struct Charts {
  Charts() {
    Folder();
    ready = testsupport::WriteSmallSample(true);
    if (!ready) return;
    marketdata::LoadPinyinAbbreviations();
    marketdata::LoadStockFiles("");
    marketdata::OpenAllMarketStores();
    settings::GetSysConfig()->LoadDefaults();
    charts::InstallIndicatorPainter();
    charts::LoadMoveCostData();
    charts::InstallTrendCutMakers();
    charts::InstallKLineCutMakers();
    charts::InstallMultiIndexMakers();
    charts::InstallStarFieldMaker();
    charts::studies::InstallLineStudyTools();
    charts::RegisterMainChartClasses();
    charts::RegisterTableClasses();
    charts::RegisterObjectClasses();
    charts::InstallSmallQuoteBox();
    charts::InstallRightPanels();
    charts::InstallIndexPanelMaker(charts::MakeIndexPanel);
    charts::InstallOrderFlowPieChart();
    frame = std::make_unique<CMainFrame>();
    frame->resize(1000, 700);
    frame->show();
    manager.RegisterSystemTemplates();
    pages::InstallDocManager(&manager);
    pages::InstallSplitPages();
    for (const auto& pageTemplate : manager.Templates()) {
      if (pageTemplate->IsAvailable()) manager.OpenCommandPage(pageTemplate->CommandId(), true, 0, nullptr);
    }
    std::vector<foundation::CStockRecord*> stocks;
    marketdata::GetStocksOfType(0x1101, stocks);
    std::vector<foundation::CStockRecord*> indices;
    marketdata::GetStocksOfType(0x1100, indices);
    if (stocks.empty() || indices.empty()) {
      ready = false;
      return;
    }
    view = new views::CZQBaseView;
    view->resize(800, 600);
    view->show();
    const auto place = [&](std::unique_ptr<views::CViewObject> made) {
      auto* object = dynamic_cast<charts::CZQBase*>(made.get());
      if (object == nullptr) return;
      made.release();
      owned.emplace_back(object);
      object->AttachToView(view, true);
      object->SetRectInView(QRect(0, 0, 800, 600), view);
      view->AddObject(object);
    };
    for (std::size_t cut = 0; cut < views::kMainCutCount; ++cut) {
      const auto kind = static_cast<views::MainCut>(cut);
      views::CutMakerArgs args;
      args.view = view;
      args.stock = kind == views::MainCut::kTrend || kind == views::MainCut::kKLine ? stocks.front() : indices.front();
      place(views::MakeMainCut(kind, args));
    }
    for (std::size_t panel = 0; panel < views::kOwnedPanelCount; ++panel) {
      views::CutMakerArgs args;
      args.view = view;
      args.stock = stocks.front();
      place(views::MakePanel(static_cast<views::OwnedPanel>(panel), args));
    }
  }

  // Every chart object of the open pages and of the makers' view, with the objects they hold.
  std::vector<Target> Targets() const {
    std::vector<Target> targets;
    QList<views::CZQBaseView*> views = frame->findChildren<views::CZQBaseView*>();
    views.push_back(view);
    for (views::CZQBaseView* on : views) {
      for (views::CViewObject* listed : on->GetObjectList()) Collect(dynamic_cast<charts::CZQBase*>(listed), on, 0, targets);
    }
    return targets;
  }

  static void Collect(charts::CZQBase* object, views::CZQView* on, int depth, std::vector<Target>& targets) {
    if (object == nullptr || depth > 6) return;
    targets.push_back({object, on});
    for (int i = 0; i < object->GetChildCount(); ++i) Collect(object->GetChildAt(static_cast<std::int16_t>(i)), on, depth + 1, targets);
  }

  QApplication* application = testsupport::MakeFuzzApplication<QApplication>("chart_readers_fuzz");
  bool ready = false;
  std::unique_ptr<CMainFrame> frame;
  pages::CZQDocManager manager;
  views::CZQBaseView* view = nullptr;
  std::vector<std::unique_ptr<charts::CZQBase>> owned;
};

Charts& Setup() {
  static Charts* charts = new Charts;
  return *charts;
}

// Closes a page frame with the page-area window that holds it.
void ClosePage(childframe::CZQChildFrame* page) {
  QWidget* holder = page->parentWidget() != nullptr ? page->parentWidget() : page;
  delete holder;
}

void ReadAnswer(Charts& charts, std::span<const std::byte> bytes) {
  const std::vector<Target> targets = charts.Targets();
  if (bytes.size() < 2 || targets.empty()) return;
  const Target& target = targets[std::to_integer<std::size_t>(bytes[0]) % targets.size()];
  const std::uint8_t how = std::to_integer<std::uint8_t>(bytes[1]);
  // The answer in a buffer of its own size, so that a read past its end is caught.
  std::vector<std::byte> answer(bytes.begin() + 2, bytes.end());
  if ((how & 1) != 0 && answer.size() >= 8) {
    const auto key = static_cast<std::uint32_t>(target.object->RequestKey());
    for (int b = 0; b < 4; ++b) answer[4 + static_cast<std::size_t>(b)] = static_cast<std::byte>(key >> (8 * b));
  }
  const foundation::CStockRecord* record = target.view->GetCurrentStock();
  if ((how & 2) != 0 && answer.size() >= 16 && record != nullptr) {
    const auto code = record->Code().ToBytes();
    std::copy(code.begin(), code.end(), answer.begin() + 8);
  }
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  event.totalLength = static_cast<std::int32_t>(answer.size());
  event.receivedLength = event.totalLength;
  event.answer = answer.empty() ? nullptr : answer.data();
  target.object->OnCommData(&event, target.view);
  // What was taken is drawn: painting reads the records kept.
  if ((how & 8) != 0) {
    if (auto* widget = dynamic_cast<QWidget*>(target.view)) widget->grab();
  }
}

void ReadPageFile(Charts& charts, std::span<const std::byte> bytes) {
  const std::string path = Folder() + "SelfDir/fuzz.qte";
  testsupport::WriteFuzzFile(path, bytes);
  pages::CZQDoc* document = charts.manager.OpenDocumentFile(path);
  if (document == nullptr) return;
  if (childframe::CZQChildFrame* page = document->Frame()) {
    charts.frame->grab();
    ClosePage(page);
  }
}

// The small day-bar page's own key goes into the answer, so that its count and records are read.
void ReadDayBarAnswer(std::span<const std::byte> bytes) {
  static pages::CViewTuvSmall page;
  std::vector<std::byte> answer(bytes.begin(), bytes.end());
  const std::uint32_t key = page.RequestKey();
  if (answer.size() >= 8) std::memcpy(answer.data() + 4, &key, sizeof key);
  if (page.TakeAnswer(answer) < 0) std::abort();
}

// A cache file of the bytes merged with two day bars: the merged cache is whole records.
void ReadDayCacheFile(std::span<const std::byte> bytes) {
  const std::string cache = foundation::GetAppDirectory() + "LMEDATA/1-600000.dat";
  testsupport::WriteFuzzFile(cache, bytes);
  std::vector<std::byte> records(2 * pages::kDayAnswerRecordBytes);
  const std::int32_t dates[2] = {20240102, 20240103};
  for (int i = 0; i < 2; ++i) std::memcpy(records.data() + i * pages::kDayAnswerRecordBytes, &dates[i], 4);
  const std::vector<std::byte> merged = pages::MergeDayCache(bytes, records, 1000);
  if (merged.size() % pages::kDayCacheRecordBytes != 0) std::abort();
  if (merged.size() > (bytes.size() % 28 == 0 ? bytes.size() : 0) + 2 * pages::kDayCacheRecordBytes) std::abort();
}

}  // namespace

// The font configuration library keeps caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Charts& charts = Setup();
  if (!charts.ready) return 0;
  const QString corpus = testsupport::FirstCorpusFolder(*argc, *argv);
  const testsupport::FuzzSeed seeds[] = {
      {kBitmap, "**/*.bmp", 2},
      {kPictureFile, "**/*.bmp", 1},
  };
  testsupport::WriteSampleSeeds(Folder(), corpus, seeds);
  const auto writeSeed = [&](const QString& name, std::uint8_t reader, const QByteArray& bytes) {
    QFile out(corpus + "/" + name);
    if (out.exists() || !out.open(QIODevice::WriteOnly)) return;
    out.write(QByteArray(1, static_cast<char>(reader)) + bytes);
  };
  // The answers the sample's store gives to the requests of the provider's seeds, for every object.
  std::vector<QByteArray> answers;
  marketdata::CLocalDataProvider provider;
  provider.SetAnswerSink([&](const CommEvent& event) {
    if (event.state == comm_event::kAnswerComplete && event.answer != nullptr && event.totalLength > 0 &&
        event.totalLength <= 16384) {
      answers.emplace_back(reinterpret_cast<const char*>(event.answer), event.totalLength);
    }
  });
  const QDir requests(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(
      QStringLiteral("../../marketdata/fuzz/corpus/provider_request_fuzz")));
  for (const QString& name : requests.entryList(QDir::Files, QDir::Name)) {
    QFile file(requests.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray request = file.readAll();
    if (request.size() < 2 || static_cast<std::uint8_t>(request[0]) % 3 == 2) continue;
    provider.HandleRequest({reinterpret_cast<const std::byte*>(request.constData()) + 1,
                            static_cast<std::size_t>(request.size() - 1)},
                           1);
  }
  // Every object of the pages' own lists (their parts take answers through them).
  const std::vector<Target> targets = charts.Targets();
  for (std::size_t i = 0; i < targets.size() && i < 256; ++i) {
    const auto& list = targets[i].view->GetObjectList();
    if (std::find(list.begin(), list.end(), targets[i].object) == list.end()) continue;
    for (std::size_t a = 0; a < answers.size(); ++a) {
      // The object's own key and instrument; every fourth one is drawn too.
      const char how = static_cast<char>(a % 4 == 0 ? 0x0B : 0x03);
      writeSeed(QStringLiteral("answer-%1-%2-%3").arg(i).arg(targets[i].object->ClassName()).arg(a), kAnswer,
                QByteArray(1, static_cast<char>(i)) + QByteArray(1, how) + answers[a]);
    }
  }
  // A day-bar answer of three records for the small day-bar page (its key goes in when read) and a
  // cache file of two records.
  {
    QByteArray answer(20, '\0');
    answer[0] = 0x02;
    answer[1] = 0x04;
    const auto code = foundation::StockCode(0x1101, "600000").ToBytes();
    std::memcpy(answer.data() + 8, code.data(), code.size());
    answer[16] = 3;
    for (std::int32_t date : {20240102, 20240103, 20240104}) {
      std::int32_t record[8] = {date, 10000, 12000, 9000, 11000, 700, 5000, 0};
      answer.append(reinterpret_cast<const char*>(record), sizeof record);
    }
    writeSeed(QStringLiteral("day-bar-answer"), kDayBarAnswer, answer);
    QByteArray cache;
    for (std::int32_t date : {20240103, 20240101}) {
      const float values[6] = {10, 12, 9, 11, 700, 500};
      cache.append(reinterpret_cast<const char*>(&date), 4);
      cache.append(reinterpret_cast<const char*>(values), sizeof values);
    }
    writeSeed(QStringLiteral("day-cache-file"), kDayCacheFile, cache);
  }
  // A saved page of each kind the program opens.
  int saved = 0;
  for (pages::CZQDoc* document : pages::CZQDoc::AllDocuments()) {
    const std::string path = Folder() + "SelfDir/seed.qte";
    if (!document->OnSaveDocument(path)) continue;
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly)) writeSeed(QStringLiteral("page-%1").arg(saved++), kPageFile, file.readAll());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Charts& charts = Setup();
  const std::optional<testsupport::ReaderInput> input = testsupport::SplitReaderInput(data, size, kReaderCount);
  if (!charts.ready || !input) return 0;
  const std::span<const std::byte> bytes = input->bytes;
  switch (input->reader) {
    case kAnswer:
      ReadAnswer(charts, bytes);
      break;
    case kPageFile:
      ReadPageFile(charts, bytes);
      break;
    case kBitmap:
      charts::DecodeBitmap(bytes);
      break;
    case kPictureFile: {
      const std::string path = Folder() + "picture.bmp";
      testsupport::WriteFuzzFile(path, bytes);
      charts::CImageCache::Clear();
      charts::CImageCache::Load(path, 0);
      bool valid = false;
      charts::CImageCache::PictureBytes(bytes, valid);
      break;
    }
    case kDayBarAnswer:
      ReadDayBarAnswer(bytes);
      break;
    case kDayCacheFile:
      ReadDayCacheFile(bytes);
      break;
    default:
      break;
  }
  return 0;
}
