// Round trips of code-list requests (0x0A01, 100 codes) from the communication manager's channel
// through our communication library to the test quote server on the loopback address: the
// latency of one request at a time, and answers per second with many requests in flight.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdlib>
#include <filesystem>

#include "foundation/CommManager.h"
#include "foundation/SiteSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/Window.h"
#include "tools/quoteserver/QuoteServer.h"

namespace {

constexpr int kCodes = 100;

class Sink : public foundation::CCommSink {
 public:
  platform::LResult OnQuoteEvent(platform::WParam, const CommEvent* e) override {
    if (e->code == comm_event::kAnswer && e->state == comm_event::kAnswerComplete) ++answers;
    if (e->code == comm_event::kConnected) connected = true;
    return 1;
  }
  long answers = 0;
  bool connected = false;
};

class Window : public platform::Window {
 public:
  Window(foundation::CCommManager& m, Sink& s)
      : m_manager(m), m_sink(s), m_message(platform::RegisterMessage(kCommDataMessage)) {}

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam w,
                              platform::LParam l) override {
    if (message == m_message) return m_manager.OnCommMessage(&m_sink, w, l);
    return platform::Window::OnMessage(message, w, l);
  }

 private:
  foundation::CCommManager& m_manager;
  Sink& m_sink;
  platform::MessageId m_message;
};

// One connected channel to a test quote server, for the whole run.
struct Setup {
  Setup() {
    platform::SetProgramFolder(folder.path().toStdString());
    std::filesystem::copy_file(PALOMI_MODULE, platform::ProgramFolder() + "Palomi.so");
    quoteserver::ServerOptions options;
    options.pushIntervalMs = 0;
    server = std::make_unique<quoteserver::QuoteServer>(options);
    server->Start();
    CommParams site;
    site.siteName = "行情本机";
    site.address = "127.0.0.1";
    site.port = server->Port();
    foundation::CSiteSettings sites;
    sites.WriteSite(site.siteName, site);
    foundation::SitePublicBlock block;
    block.SetSiteName(1, site.siteName);
    sites.SavePublic(block);
    manager.SetAutoStart(false);
    manager.AddConnection(1, window.Handle(), 258, -1, nullptr, 0);
    channel = manager.FindByKind(1);
    channel->Connect();
    while (!sink.connected) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    for (int i = 0; i < kCodes; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "%06d", 600000 + i);
      const auto bytes = foundation::StockCode(0x1101, code).ToBytes();
      body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    request.assign(20, '\0');
    request[0] = 0x01;
    request[1] = 0x0A;
    request[16] = static_cast<char>(kCodes);
    request += body;
  }
  ~Setup() {
    manager.CloseAll();
    server->Stop();
  }
  void WaitAnswers(long count) {
    while (sink.answers < count) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  QTemporaryDir folder;
  std::unique_ptr<quoteserver::QuoteServer> server;
  foundation::CCommManager manager{true};
  Sink sink;
  Window window{manager, sink};
  foundation::CCommChannel* channel = nullptr;
  std::string body;
  std::string request;
};

Setup* g_setup = nullptr;

void BM_CodeListRoundTrip(benchmark::State& state) {
  Setup& s = *g_setup;
  for (auto _ : state) {
    const long before = s.sink.answers;
    s.channel->SendData(s.request.data(), static_cast<int>(s.request.size()));
    s.WaitAnswers(before + 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodeListRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CodeListAnswersPerSecond(benchmark::State& state) {
  Setup& s = *g_setup;
  const int inFlight = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const long before = s.sink.answers;
    for (int i = 0; i < inFlight; ++i) {
      s.channel->SendData(s.request.data(), static_cast<int>(s.request.size()));
    }
    s.WaitAnswers(before + inFlight);
  }
  state.SetItemsProcessed(state.iterations() * inFlight);
}
BENCHMARK(BM_CodeListAnswersPerSecond)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  {
    Setup setup;
    g_setup = &setup;
    benchmark::RunSpecifiedBenchmarks();
    g_setup = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
