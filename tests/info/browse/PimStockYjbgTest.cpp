// The research-report dialog against a loopback report server: the stocks sent (limit, null
// entries), the request and the page written from the templates, the failures left in the status
// line, a stop answered Yes, and the dialog list that closes the ten first when an eleventh opens.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QThread>

#include <functional>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "foundation/IniFile.h"
#include "foundation/StockCode.h"
#include "info/browse/PimStockYjbg.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "tests/info/browse/PimLoopbackHttp.h"
#include "tests/support/TestFolder.h"

namespace {

bool PimAwait(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  QCoreApplication::processEvents();
  return true;
}

class PimResearch : public ::testing::Test {
 protected:
  void SetUp() override {
    info::GetResearchReportSettings() = {};
    previous = platform::SetMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
      asked.push_back(request.text);
      return platform::MessageBoxReply(answer);
    });
    for (int i = 0; i < 12; ++i) {
      foundation::CStockRecord stock;
      stock.SetCode(foundation::StockCode(0x1101, std::to_string(600000 + i)));
      stocks.push_back(stock);
    }
    testsupport::WriteFile("Setting/Style_HTML.dat",
                           platform::Utf8ToGbk("[HTML_BODY]<title>@@@TITLE@@@</title>@@@CODE@@@[END]"
                                               "[BODY_TABLE]<table>@@@CODE@@@</table>[END]"
                                               "[TABLE_TR]<tr>@@@CODE@@@</tr>[END][TABLE_TITLETD]<th>@@@CODE@@@</th>[END]"
                                               "[TABLE_CODETD]<td class=@@@CLASS@@@>@@@CODE@@@</td>[END]"
                                               "[TABLE_HREFTD]<td class=@@@CLASS@@@><a href=\"@@@HREFADDRESS@@@\">@@@CODE@@@</a></td>[END]"));
  }
  void TearDown() override {
    info::StockYjbgDialogList::Instance().CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::SetMessageBoxAnswerer(previous);
    info::GetResearchReportSettings() = {};
  }
  std::vector<const foundation::CStockRecord*> Pointers(std::size_t count) const {
    std::vector<const foundation::CStockRecord*> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(&stocks[i]);
    return out;
  }
  info::CPimStockYjbg* Open() {
    info::CPimStockYjbg* dialog = info::OpenStockYjbgDialog(nullptr, true);
    if (dialog != nullptr) {
      dialog->SetKind(3);
      dialog->show();
    }
    return dialog;
  }

  std::vector<foundation::CStockRecord> stocks;
  platform::MessageBoxAnswerer previous;
  platform::MessageBoxAnswer answer = platform::MessageBoxAnswer::Yes;
  std::vector<std::string> asked;
};

TEST_F(PimResearch, TheLimitCutsTheStocksAndAMissingBaseAddressStopsAtOnce) {
  info::GetResearchReportSettings().stockLimit = 10;
  info::CPimStockYjbg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  dialog->SetStocks(Pointers(12));
  EXPECT_EQ(dialog->CodeList(), "600000,600001,600002,600003,600004,600005,600006,600007,600008,600009,");
  ASSERT_TRUE(PimAwait([&] { return dialog->State() == 0 && dialog->ButtonText() == "开始"; }));
  EXPECT_EQ(dialog->StatusText(), "获取URL失败！");
  // Without a limit every stock goes; null entries are skipped.
  info::GetResearchReportSettings().stockLimit = 0;
  std::vector<const foundation::CStockRecord*> some = Pointers(12);
  some[3] = nullptr;
  dialog->SetStocks(some);
  EXPECT_EQ(dialog->CodeList().size(), 11u * 7u);
  EXPECT_EQ(dialog->CodeList().find("600003"), std::string::npos);
  ASSERT_TRUE(PimAwait([&] { return dialog->State() == 0 && dialog->ButtonText() == "开始"; }));
}

TEST_F(PimResearch, OnlyNullStocksSayThereIsNothingToSearchAndClose) {
  QPointer<info::CPimStockYjbg> dialog = Open();
  ASSERT_FALSE(dialog.isNull());
  dialog->SetStocks({nullptr, nullptr});
  EXPECT_EQ(asked, (std::vector<std::string>{"没有要检索的股票信息！"}));
  ASSERT_TRUE(PimAwait([&] { return dialog.isNull() || dialog->IsDestroyed(); }));
}

TEST_F(PimResearch, AFoundListBecomesThePageInTheSettingsFolder) {
  pimtest::PimLoopbackHttp server;
  server.Set("/YCPJ/YJBGByCodes.aspx?codes=600000,600001&topcount=5",
             {pimtest::PimLoopbackHttp::Ok(platform::Utf8ToGbk("WJ,BT,BBRQ,CC,LX\r\n88,银行业<深度>,20240102,研究所,2\r\n"))});
  info::GetResearchReportSettings().baseAddress = server.Url("");
  info::GetResearchReportSettings().listSize = 5;
  info::CPimStockYjbg* dialog = Open();
  dialog->SetStocks(Pointers(2));
  ASSERT_TRUE(PimAwait([&] { return dialog->State() == 0 && dialog->ButtonText() == "开始"; }));
  EXPECT_EQ(server.LastRequest().rfind("POST /YCPJ/YJBGByCodes.aspx?codes=600000,600001&topcount=5 ", 0), 0u)
      << server.LastRequest();
  const std::string page = platform::GbkToUtf8(testsupport::ReadFile(testsupport::ProgramFolder() + "Setting/SearChHtml.html"));
  EXPECT_EQ(page,
            "<title>研报检索</title><table><tr><th>标题</th>\r\n<th>日期</th>\r\n<th>出处</th>\r\n</tr>"
            "<tr><td class=lb5><a href=\"" +
                server.Url("") + "/YCPJ/YCPJYW.aspx?wjs=88&amp;ZQINFOZQURL&amp;88&amp;2\">银行业&lt;深度&gt;</a></td>\r\n"
                "<td class=lb5>20240102</td>\r\n<td class=lb5>研究所</td>\r\n</tr>\r\n</table>");
  EXPECT_EQ(dialog->windowTitle().toStdString(), "研报检索");
  // No page frame takes the page here: the dialog stays, ready again.
  EXPECT_EQ(dialog->StatusText(), "获取..");
}

TEST_F(PimResearch, FailuresOfTheListStayInTheStatusLine) {
  pimtest::PimLoopbackHttp server;
  server.Set("/empty?c=600000", {pimtest::PimLoopbackHttp::Ok("")});
  server.Set("/bad?c=600000", {pimtest::PimLoopbackHttp::Ok("WJ,BT,CC\r\n1,2,3\r\n")});
  // An error page that reads like a list: it was once taken for the list.
  server.Set("/gone?c=600000", {pimtest::PimLoopbackHttp::Ok("WJ,BT,BBRQ,CC\r\n1,Not found,20240102,x\r\n", 404)});
  info::GetResearchReportSettings().baseAddress = server.Url("");
  foundation::WriteIniString("SETURL", "DataFile", "list.txt", testsupport::ProgramFolder() + "Setting/FennoStar.ini");
  struct Case {
    const char* path;
    const char* status;
  };
  for (const Case& c : {Case{"/empty?c=[CODES]", "获取数据失败！"}, Case{"/bad?c=[CODES]", "没有相应的数据！"},
                        Case{"/gone?c=[CODES]", "获取数据失败！服务器回答 404 (Page or file not found)"}}) {
    foundation::WriteIniString("SETURL", "CodeUrl", c.path, testsupport::ProgramFolder() + "Setting/FennoStar.ini");
    QFile::remove(QString::fromStdString(testsupport::ProgramFolder() + "Setting/list.txt"));
    info::CPimStockYjbg* dialog = Open();
    dialog->SetStocks(Pointers(1));
    ASSERT_TRUE(PimAwait([&] { return dialog->State() == 0 && dialog->ButtonText() == "开始"; })) << c.path;
    EXPECT_EQ(dialog->StatusText(), c.status) << c.path;
  }
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "Setting/list.txt")) << "the error page was saved";
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "Setting/SearChHtml.html"));
}

TEST_F(PimResearch, StopAnsweredYesEndsTheSearchWithoutAPage) {
  pimtest::PimLoopbackHttp server;
  server.Set("/YCPJ/YJBGByCodes.aspx?codes=600000&topcount=0",
             {pimtest::PimLoopbackHttp::Ok("WJ,BT,BBRQ,CC\r\n" + std::string(3000, 'x')), 200, 40});
  info::GetResearchReportSettings().baseAddress = server.Url("");
  info::CPimStockYjbg* dialog = Open();
  dialog->SetStocks(Pointers(1));
  ASSERT_TRUE(PimAwait([&] { return dialog->StatusText() == "正在下载..."; }));
  EXPECT_EQ(dialog->ButtonText(), "停止");
  dialog->OnOK();
  EXPECT_EQ(asked, (std::vector<std::string>{"是否停止?"}));
  EXPECT_EQ(dialog->ButtonText(), "开始");
  ASSERT_TRUE(PimAwait([&] { return dialog->State() == 0; }));
  EXPECT_EQ(dialog->StatusText(), "正在下载...");
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "Setting/SearChHtml.html"));
}

TEST_F(PimResearch, ClosingDuringTheSearchWaitsForTheWorkerWhichThenCloses) {
  pimtest::PimLoopbackHttp server;
  server.Set("/YCPJ/YJBGByCodes.aspx?codes=600000&topcount=0",
             {pimtest::PimLoopbackHttp::Ok("WJ,BT,BBRQ,CC\r\n5,Closing title,20240102,Desk\r\n"), 20, 30});
  info::GetResearchReportSettings().baseAddress = server.Url("");
  QPointer<info::CPimStockYjbg> dialog = Open();
  dialog->SetStocks(Pointers(1));
  ASSERT_TRUE(PimAwait([&] { return dialog->StatusText() == "正在下载..."; }));
  dialog->OnCancel();
  EXPECT_FALSE(dialog->IsDestroyed()) << "the window stays while its worker runs";
  EXPECT_EQ(dialog->State(), 4);
  ASSERT_TRUE(PimAwait([&] { return dialog.isNull() || dialog->IsDestroyed(); }));
  // The close was honoured after the download: no page of this search.
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "Setting/SearChHtml.html"));
}

TEST_F(PimResearch, AnEleventhDialogClosesTheTenFirst) {
  std::vector<QPointer<info::CPimStockYjbg>> first;
  for (int i = 0; i < 10; ++i) first.emplace_back(Open());
  EXPECT_EQ(info::StockYjbgDialogList::Instance().Size(), 10u);
  info::CPimStockYjbg* eleventh = Open();
  ASSERT_NE(eleventh, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const auto& dialog : first) EXPECT_TRUE(dialog.isNull() || dialog->IsDestroyed());
  EXPECT_EQ(info::StockYjbgDialogList::Instance().At(0), eleventh);
  EXPECT_FALSE(eleventh->IsDestroyed());
}

}  // namespace
