#include "datamaint/LoginSiteTest.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <utility>

#include "childframe/FrameHooks.h"
#include "datamaint/DataToSrv.h"
#include "foundation/CommManager.h"
#include "foundation/SiteSettings.h"

namespace datamaint {
namespace {

CDataToSrv* g_loginTest = nullptr;
LoginSiteTestRecord g_lastTest;

bool StartLoginSiteTest(childframe::CZQChildFrame&, std::function<void()> done) {
  if (g_loginTest != nullptr || CDataToSrv::IsSiteTestRunning()) return false;
  const int seconds = LoginSiteTestSeconds();
  if (seconds <= 0) return false;
  const std::string file = foundation::CCommManager::CommIniPath();
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock block;
  sites.LoadPublic(block, file);
  // A start from a site picked at random spreads the users itself.
  if (block.RandomStart(CDataToSrv::ToolKind()) != 0) return false;
  auto* test = new CDataToSrv(nullptr, &g_loginTest, kSiteTestTemplate);
  g_loginTest = test;
  const SiteTestLogin login = ReadSiteTestLogin();
  const QPointer<CDataToSrv> kept(test);
  const auto close = [kept] {
    if (kept != nullptr) kept->DestroyWindow();
  };
  // One site leaves nothing to choose.
  if (test->LoadTargetsFromFile(file, login.name, login.password) < 2) {
    close();
    return false;
  }
  g_lastTest = {true, seconds * 1000, {}};
  test->SetFinishedHandler([close, done = std::move(done), file] {
    // The window goes and the connection starts once the test's own handling has returned.
    QTimer::singleShot(0, [close, done, file] {
      foundation::CSiteSettings chosen;
      foundation::SitePublicBlock now;
      chosen.LoadPublic(now, file);
      g_lastTest.running = false;
      g_lastTest.site = now.SiteName(CDataToSrv::ToolKind());
      close();
      if (done) done();
    });
  });
  if (test->StartSiteTest(seconds * 1000) == 0) {
    g_lastTest = {};
    close();
    return false;
  }
  return true;
}

}  // namespace

const LoginSiteTestRecord& LastLoginSiteTest() { return g_lastTest; }

void InstallLoginSiteTest() { childframe::InstallLoginSiteTestHook(&StartLoginSiteTest); }

void RemoveLoginSiteTest() { childframe::InstallLoginSiteTestHook({}); }

}  // namespace datamaint
