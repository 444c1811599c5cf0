// The update check: versions compared number by number, the version file read within bounds, and
// the whole check against a loopback HTTP peer: nothing fetched without an address, the question
// only for a higher version, the updater started with its one argument on OK and nothing on
// Cancel, the configuration updater without a question.

#include <gtest/gtest.h>

#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "datamaint/UpdateCheck.h"
#include "foundation/ProgramPaths.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "tests/platform/EventPump.h"
#include "tests/support/TestFolder.h"

namespace datamaint {
namespace {

// Publishes one version file at every path, and counts the requests by path; "/slow" answers
// after half a second.
class VersionPeer : public QThread {
 public:
  explicit VersionPeer(std::string body) : m_body(std::move(body)) {
    start();
    m_port = m_ready.get_future().get();
  }
  ~VersionPeer() override {
    quit();
    wait();
    std::lock_guard lock(m_mutex);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  std::map<std::string, int> Hits() {
    std::lock_guard lock(m_mutex);
    return m_hits;
  }

 protected:
  void run() override {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
      while (QTcpSocket* socket = server.nextPendingConnection()) {
        socket->setParent(&server);
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
          request->append(socket->readAll());
          if (!request->contains("\r\n\r\n")) return;
          const QByteArray path = request->split(' ').value(1);
          {
            std::lock_guard lock(m_mutex);
            ++m_hits[path.toStdString()];
          }
          QByteArray answer;
          if (path.startsWith("/missing")) {
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
          } else {
            answer = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(static_cast<qsizetype>(m_body.size())) +
                     "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(m_body);
          }
          const int delay = path.startsWith("/slow") ? 500 : 0;
          QTimer::singleShot(delay, socket, [socket, answer] {
            socket->write(answer);
            socket->disconnectFromHost();
          });
        });
      }
    });
    m_ready.set_value(server.serverPort());
    exec();
  }

 private:
  std::string m_body;
  std::promise<quint16> m_ready;
  quint16 m_port = 0;
  std::mutex m_mutex;
  std::map<std::string, int> m_hits;
};

struct Start {
  std::string path;
  std::vector<std::string> arguments;
};

class UpdateCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallProgramStarter([this](const std::string& path, const std::vector<std::string>& arguments) {
      std::lock_guard lock(m_mutex);
      m_starts.push_back({path, arguments});
      return true;
    });
  }
  void TearDown() override { InstallProgramStarter({}); }

  // Runs the check on a worker, as the program does, while this thread serves the question.
  int Check(const std::string& local, const std::string& address) {
    std::future<int> result = std::async(std::launch::async, [&] {
      return CUpdateProgramThread::CheckUpdate("FennoStar", local, address);
    });
    testpump::PumpUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    testpump::PumpFor(50);  // the question posted by the worker
    return result.get();
  }
  std::vector<Start> Starts() {
    std::lock_guard lock(m_mutex);
    return m_starts;
  }
  static std::string LocalCopy() {
    return testsupport::ReadFile(foundation::GetPathByKind(foundation::path_kind::kSetting) + "UpdateConfig.ini");
  }

  std::mutex m_mutex;
  std::vector<Start> m_starts;
};

TEST(UpdateVersions, CompareNumberByNumber) {
  struct Case {
    const char* left;
    const char* right;
    int sign;
  };
  const Case cases[] = {
      {"10", "9", 1},  // compared as text, 10 would be below 9
      {"9", "10", -1},
      {"1.10", "1.9", 1},
      {"1.0", "1", 0},
      {"1.0.0", "1", 0},
      {"01.002", "1.2", 0},
      {"", "", 0},
      {"", "0.0.1", -1},
      {"2.0a", "2.0b", -1},
      {"2.0", "2.0b", -1},
      {"6.10.2026", "6.10.2025", 1},
      {"123456789012345678901234567890", "123456789012345678901234567889", 1},
      {"99999999999999999999", "100000000000000000000", -1},
      {"1..2", "1.0.2", 0},
  };
  for (const Case& c : cases) {
    const int got = CompareVersions(c.left, c.right);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.left << " vs " << c.right;
    const int back = CompareVersions(c.right, c.left);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.right << " vs " << c.left;
  }
}

TEST(UpdateVersions, TheVersionFileIsReadWithinBounds) {
  struct Case {
    std::string text;
    std::string version;
    bool fileConfig;
  };
  const Case cases[] = {
      {"[UPDATE]\r\nVersion=2.1\r\n", "2.1", false},
      {"[UPDATE]\r\nVersion=2.1\r\n[FileConfig]\r\nSetting/a.cfg=1\r\n", "2.1", true},
      {"[FileConfig]\r\n", "", false},
      {"", "", false},
      {"[UPDATE]\r\nVersion=" + std::string(5000, '7') + "\r\n", std::string(259, '7'), false},
      {"Version=3\r\n[UPDATE", "", false},
  };
  for (const Case& c : cases) {
    const PublishedVersion read = ReadPublishedVersion(c.text);
    EXPECT_EQ(read.version, c.version);
    EXPECT_EQ(read.hasFileConfig, c.fileConfig);
  }
  QRandomGenerator random(7);
  for (int round = 0; round < 100; ++round) {
    std::string noise(random.bounded(2000), '\0');
    for (char& ch : noise) ch = static_cast<char>(random.bounded(256));
    if (round % 3 == 0) noise = "[UPDATE]\nVersion=" + noise;
    EXPECT_LE(ReadPublishedVersion(noise).version.size(), 259u);
  }
  std::string big = "[UPDATE]\r\n";
  while (big.size() < 10u * 1024 * 1024) big += "Key" + std::to_string(big.size()) + "=" + std::string(100, 'v') + "\r\n";
  big += "Version=4.0\r\n";
  EXPECT_EQ(ReadPublishedVersion(big).version, "4.0");
}

TEST_F(UpdateCheckTest, AnEmptyAddressFetchesNothingAndSaysNothing) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  VersionPeer peer("[UPDATE]\r\nVersion=9.0\r\n");
  EXPECT_EQ(Check("1.0", ""), 1);
  EXPECT_TRUE(peer.Hits().empty());
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_TRUE(Starts().empty());
  EXPECT_EQ(LocalCopy(), "");
  // A failed download ends the check without a word and writes nothing.
  EXPECT_EQ(Check("1.0", peer.Url("/missing")), 0);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(LocalCopy(), "");
}

// What each check found, which 自动升级 tells the user: no address, no version file, the local
// version the newest, or the newer version offered.
TEST_F(UpdateCheckTest, EachCheckKnowsWhatItFound) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Cancel);
  VersionPeer peer("[UPDATE]\r\nVersion=3.0\r\n");
  const struct {
    const char* local;
    std::string address;
    UpdateFinding finding;
  } cases[] = {
      {"1.0", "", UpdateFinding::kNoAddress},
      {"1.0", peer.Url("/missing"), UpdateFinding::kNoVersionFile},
      {"3.0", peer.Url("/v"), UpdateFinding::kNewest},
      {"2.0", peer.Url("/v"), UpdateFinding::kOffered},
  };
  for (const auto& c : cases) {
    UpdateFinding finding = UpdateFinding::kOffered;
    CUpdateProgramThread::CheckUpdate("FennoStar", c.local, c.address, &finding);
    EXPECT_EQ(finding, c.finding) << c.local << " " << c.address;
  }
  testpump::PumpFor(50);
  EXPECT_EQ(UpdateFindingText(UpdateFinding::kNoAddress, ""), kNoUpdateAddress);
  EXPECT_EQ(UpdateFindingText(UpdateFinding::kNoVersionFile, "http://a/v"), std::string(kUpdateFileMissing) + "http://a/v");
  EXPECT_EQ(UpdateFindingText(UpdateFinding::kNewest, ""), kUpdateIsNewest);
  EXPECT_EQ(UpdateFindingText(UpdateFinding::kOffered, ""), "");
}

TEST_F(UpdateCheckTest, AHigherVersionIsOfferedAndCancelStartsNothing) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Cancel);
  const std::string file = "[UPDATE]\r\nVersion=10\r\n[FileConfig]\r\nSetting/x.cfg=1\r\n";
  VersionPeer peer(file);
  EXPECT_EQ(Check("9", peer.Url("/ver.ini?local=#LocVersion#")), 1);
  EXPECT_EQ(peer.Hits()["/ver.ini?local=9"], 1);
  EXPECT_EQ(LocalCopy(), file);  // the local copy, written whole
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests().front().text, kUpdateQuestion);
  EXPECT_EQ(boxes.Requests().front().style.buttons, platform::MessageBoxButtons::OkCancel);
  EXPECT_TRUE(Starts().empty());
  // Compared as numbers: a local 10 is above a published 9, and nothing is offered.
  VersionPeer older("[UPDATE]\r\nVersion=9\r\n");
  EXPECT_EQ(Check("10", older.Url("/v")), 1);
  EXPECT_EQ(boxes.Requests().size(), 1u);
  EXPECT_TRUE(Starts().empty());
}

// A second check that finds the higher version while the first question waits for its answer
// asks nothing more; once answered, the next check asks again.
TEST_F(UpdateCheckTest, OneQuestionIsOpenAtATime) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Cancel);
  VersionPeer peer("[UPDATE]\r\nVersion=3.0\r\n");
  // Both checks run before this thread serves the question of the first.
  EXPECT_EQ(CUpdateProgramThread::CheckUpdate("FennoStar", "2.0", peer.Url("/v")), 1);
  EXPECT_EQ(CUpdateProgramThread::CheckUpdate("FennoStar", "2.0", peer.Url("/v")), 1);
  EXPECT_EQ(peer.Hits()["/v"], 2);
  testpump::PumpFor(50);
  EXPECT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(Check("2.0", peer.Url("/v")), 1);
  EXPECT_EQ(boxes.Requests().size(), 2u);
  EXPECT_TRUE(Starts().empty());
}

TEST_F(UpdateCheckTest, OkStartsTheUpdaterWithItsOneArgumentAndTurnsOffTheExitQuestion) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  settings::CSysOptionItem* ask = settings::GetSysConfig()->GetOptionItem(26211);
  if (ask != nullptr) ask->value = "1";
  VersionPeer peer("[UPDATE]\r\nVersion=1.0.1\r\n");
  EXPECT_EQ(Check("1.0", peer.Url("/v")), 1);
  ASSERT_EQ(Starts().size(), 1u);
  EXPECT_EQ(Starts().front().path, platform::ProgramFolder() + "AutoUpdate");
  EXPECT_EQ(Starts().front().arguments, std::vector<std::string>{"/FennoStar/1.0"});
  if (ask != nullptr) EXPECT_EQ(ask->value, "0");
}

TEST_F(UpdateCheckTest, ANewerConfigurationAloneStartsTheConfigurationUpdaterWithoutAQuestion) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  VersionPeer peer("[UPDATE]\r\nVersion=2.0\r\n[FileConfig]\r\nSetting/a.cfg=1\r\n");
  EXPECT_EQ(Check("2.0", peer.Url("/v")), 1);
  EXPECT_TRUE(boxes.Texts().empty());
  ASSERT_EQ(Starts().size(), 1u);
  EXPECT_EQ(Starts().front().path, platform::ProgramFolder() + "ConfigUpdate");
  EXPECT_TRUE(Starts().front().arguments.empty());
  // Without the section nothing starts; nor does a missing version with the section's programs
  // absent from the program folder when no starter stands in.
  VersionPeer plain("[UPDATE]\r\nVersion=2.0\r\n");
  EXPECT_EQ(Check("2.0", plain.Url("/v")), 1);
  EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(UpdateCheckTest, OneCheckRunsAtATimeAndTheStartReturnsAtOnce) {
  VersionPeer peer("[UPDATE]\r\nVersion=0.1\r\n");
  platform::WriteProfileString(foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg",
                               "VersionInfo", "VerURL", peer.Url("/slow"));
  ASSERT_TRUE(StartUpdateCheck());
  EXPECT_TRUE(IsUpdateCheckRunning());
  EXPECT_FALSE(StartUpdateCheck());
  ASSERT_TRUE(testpump::PumpUntil([] { return !IsUpdateCheckRunning(); }, 20000));
  EXPECT_EQ(peer.Hits()["/slow"], 1);
}

}  // namespace
}  // namespace datamaint
