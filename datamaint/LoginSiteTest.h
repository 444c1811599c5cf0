#pragma once
// The site test of the first connection after the start, for the option "登陆获取最快站点" (its
// seconds are "单服务器测试时间" of 高级参数设置): when the main connection kind lists several sites
// and does not start from one picked at random, the hidden site-test window connects to each,
// makes a lightly loaded one the current site and only then are the connections started. It
// waits the option's seconds at most (0: no test). User-interface thread only.

#include <string>

namespace datamaint {

// The last such test: whether it still runs, its time-out and the current site after it.
struct LoginSiteTestRecord {
  bool running = false;
  int timeoutMs = 0;
  std::string site;
};
const LoginSiteTestRecord& LastLoginSiteTest();

// Installs the test as the frame's site test of the first connection (data maintenance start-up).
void InstallLoginSiteTest();
void RemoveLoginSiteTest();

}  // namespace datamaint
