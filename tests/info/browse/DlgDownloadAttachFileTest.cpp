// The download dialog: linked report files fetched from a loopback HTTP server (type suffixes,
// progress, a second link while one runs, 退出 during a download, refused links), the connection
// events, the attachment answer with the check box set and cleared, title answers of an old
// request, and answers cut or padded at random.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtWidgets/QCheckBox>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "childframe/RequestTag.h"
#include "info/browse/DlgDownloadAttachFile.h"
#include "info/browse/DownloadKinds.h"
#include "info/browse/PimReplaceText.h"
#include "info/service/ViewerCheck.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "tests/info/browse/PimLoopbackHttp.h"
#include "tests/support/TestFolder.h"

namespace {

using info::CDlgDownloadAttachFile;

// The first bytes of a Word or Excel file of the older kind.
constexpr char kCompoundFile[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

bool AttachAwait(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

class AttachDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    info::InstallDownloadedFileOpener([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    previousBoxes = platform::SetMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return platform::MessageBoxReply(platform::MessageBoxAnswer::Ok);
    });
    previousViewer = info::InstallViewerLookup([](const std::string&) { return std::string(); });
  }
  void TearDown() override {
    if (slot != nullptr) {
      slot->OnCancel();
      AttachAwait([&] { return Closed(); });
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const std::string& path : opened) std::remove(path.c_str());
    info::InstallDownloadedFileOpener({});
    platform::SetMessageBoxAnswerer(previousBoxes);
    info::InstallViewerLookup(previousViewer);
  }
  CDlgDownloadAttachFile* Make(int templateId, const std::string& fileName = {}) {
    auto* dialog = new CDlgDownloadAttachFile(nullptr, &slot, templateId);
    slot = dialog;
    dialog->SetNoConnection(true);
    dialog->SetFileName(fileName);
    dialog->SetRequester(77);
    EXPECT_TRUE(dialog->CreateAndShow());
    return dialog;
  }
  static void Click(CDlgDownloadAttachFile& dialog, const std::string& link) {
    dialog.OnClickUrl(0, reinterpret_cast<platform::LParam>(link.c_str()));
  }
  bool Closed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return slot == nullptr;
  }
  static platform::LResult Event(CDlgDownloadAttachFile& dialog, int code, int state = 0,
                                 const std::vector<std::byte>* answer = nullptr) {
    CommEvent event;
    event.code = code;
    event.state = state;
    if (answer != nullptr) {
      event.answer = answer->data();
      event.totalLength = static_cast<std::int32_t>(answer->size());
      event.receivedLength = event.totalLength;
    }
    return dialog.OnCommData(0, reinterpret_cast<platform::LParam>(&event));
  }
  static std::vector<std::byte> Attachment(std::int32_t requester, const std::string& data, std::uint16_t type = 1287) {
    std::vector<std::byte> answer(420 + data.size());
    answer[0] = static_cast<std::byte>(type & 0xFF);
    answer[1] = static_cast<std::byte>(type >> 8);
    for (std::size_t i = 0; i < 4; ++i) {
      answer[4 + i] = static_cast<std::byte>((static_cast<std::uint32_t>(requester) >> (8 * i)) & 0xFF);
      answer[416 + i] = static_cast<std::byte>((static_cast<std::uint32_t>(data.size()) >> (8 * i)) & 0xFF);
    }
    for (std::size_t i = 0; i < data.size(); ++i) answer[420 + i] = static_cast<std::byte>(data[i]);
    return answer;
  }

  CDlgDownloadAttachFile* slot = nullptr;
  std::vector<std::string> opened;
  std::vector<std::string> boxes;
  platform::MessageBoxAnswerer previousBoxes;
  info::ViewerLookup previousViewer;
};

TEST(AttachLinks, OnlyAnIdAndATypeFromZeroToFourMakeADownload) {
  struct Case {
    std::string text;
    bool taken;
    std::string url;
    std::string id;
    int type;
  };
  const std::vector<Case> cases = {
      {"http://r/f?wjs=12&ZQINFOZQURL&12&2", true, "http://r/f?wjs=12", "12", 2},
      {"http://r/f&ZQINFOZQURL&a&0", true, "http://r/f", "a", 0},
      {"http://r/f&ZQINFOZQURL&12&5", false, "", "", 0},
      {"http://r/f&ZQINFOZQURL&&2", false, "", "", 0},
      {"http://r/f&ZQINFOZQURL&12", false, "", "", 0},
      {"http://r/f&ZQINFOZQURL&12&-1", false, "", "", 0},
      {"http://r/f?wjs=12", false, "", "", 0},
  };
  for (const Case& c : cases) {
    info::ReportLink link;
    EXPECT_EQ(info::ParseReportLink(c.text, link), c.taken) << c.text;
    if (!c.taken) continue;
    EXPECT_EQ(link.url, c.url);
    EXPECT_EQ(link.id, c.id);
    EXPECT_EQ(link.type, c.type);
  }
}

TEST_F(AttachDialogTest, ALinkedFileArrivesWithProgressIntoATypedFileThatOpens) {
  pimtest::PimLoopbackHttp server;
  const std::string body = "%PDF-1.4\n" + std::string(6000, 'p');
  server.Set("/f?wjs=9", {pimtest::PimLoopbackHttp::Ok(body), 1500, 5});
  CDlgDownloadAttachFile* dialog = Make(info::kTitleDownloadTemplate);
  const std::string link = server.Url("/f?wjs=9") + "&ZQINFOZQURL&9&2";
  Click(*dialog, link);
  ASSERT_TRUE(AttachAwait([&] { return Closed(); }));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].substr(opened[0].size() - 4), ".PDF");
  EXPECT_NE(opened[0].find("/attach"), std::string::npos);
  EXPECT_EQ(testsupport::ReadFile(opened[0]), body);
  EXPECT_FALSE(testsupport::FileExists(opened[0].substr(0, opened[0].size() - 4))) << "no name without the type stays";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AttachDialogTest, ProgressMessagesSetTheRangeAndMoveTheBar) {
  CDlgDownloadAttachFile* dialog = Make(info::kTitleDownloadTemplate);
  info::FetchProgress progress{5000, 0};
  dialog->OnCommData(info::kFetchProgressCode, reinterpret_cast<platform::LParam>(&progress));
  EXPECT_EQ(dialog->ProgressMaximum(), 5000);
  EXPECT_TRUE(info::AttachProgressStarted().load());
  progress.received = 2046;
  dialog->OnCommData(info::kFetchProgressCode, reinterpret_cast<platform::LParam>(&progress));
  EXPECT_EQ(dialog->ProgressValue(), 2046);
  progress.received = 5000;
  dialog->OnCommData(info::kFetchProgressCode, reinterpret_cast<platform::LParam>(&progress));
  EXPECT_FALSE(info::AttachProgressStarted().load());
}

TEST_F(AttachDialogTest, RefusedLinksStartNothing) {
  CDlgDownloadAttachFile* dialog = Make(info::kTitleDownloadTemplate);
  for (const char* link : {"http://127.0.0.1:9/f&ZQINFOZQURL&9&5", "http://127.0.0.1:9/f&ZQINFOZQURL&&2", "http://x/y"}) {
    EXPECT_EQ(dialog->OnClickUrl(0, reinterpret_cast<platform::LParam>(link)), 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->IsFetching()) << link;
  }
  const platform::MessageId click = platform::RegisterMessage("HTML_MSG_CLICKURL");
  EXPECT_EQ(dialog->OnClickUrl(click, static_cast<platform::LParam>(click)), 1) << "the dialog takes clicks";
  EXPECT_EQ(dialog->OnClickUrl(0, 0), 0);
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(opened.empty());
}

TEST_F(AttachDialogTest, ASecondLinkWaitsForTheFirstThreadAndOnlyItOpens) {
  pimtest::PimLoopbackHttp server;
  server.Set("/slow", {pimtest::PimLoopbackHttp::Ok(std::string(50000, 's')), 500, 30});
  const std::string word = std::string(kCompoundFile, 8) + "fast file";
  server.Set("/fast", {pimtest::PimLoopbackHttp::Ok(word)});
  CDlgDownloadAttachFile* dialog = Make(info::kTitleDownloadTemplate);
  Click(*dialog, server.Url("/slow") + "&ZQINFOZQURL&1&0");
  ASSERT_TRUE(AttachAwait([&] { return dialog->IsFetching() && dialog->ProgressMaximum() == 50000; }));
  const std::string firstFile = dialog->LocalFilePath();
  Click(*dialog, server.Url("/fast") + "&ZQINFOZQURL&2&3");
  ASSERT_TRUE(AttachAwait([&] { return Closed(); }));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].substr(opened[0].size() - 4), ".DOC");
  EXPECT_EQ(testsupport::ReadFile(opened[0]), word);
  EXPECT_FALSE(testsupport::FileExists(firstFile)) << "the stopped download leaves no file";
}

TEST_F(AttachDialogTest, QuittingDuringADownloadOpensNothing) {
  pimtest::PimLoopbackHttp server;
  server.Set("/slow", {pimtest::PimLoopbackHttp::Ok(std::string(50000, 's')), 500, 30});
  CDlgDownloadAttachFile* dialog = Make(info::kTitleDownloadTemplate);
  Click(*dialog, server.Url("/slow") + "&ZQINFOZQURL&1&1");
  ASSERT_TRUE(AttachAwait([&] { return dialog->IsFetching() && dialog->ProgressValue() > 0; }));
  const std::string file = dialog->LocalFilePath();
  dialog->OnCancel();  // 退出
  ASSERT_TRUE(AttachAwait([&] { return Closed(); }));
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(testsupport::FileExists(file));
}

TEST_F(AttachDialogTest, ConnectionEventsShowInTheBar) {
  CDlgDownloadAttachFile* dialog = Make(info::kAttachmentTemplate, "年报.txt");
  EXPECT_EQ(Event(*dialog, 1), 1);
  EXPECT_EQ(dialog->ProgressText(), "建立链接...");
  EXPECT_TRUE(dialog->TimeoutRunning());
  EXPECT_EQ(Event(*dialog, 2), 1);
  EXPECT_EQ(dialog->ProgressText(), "链接错误...");
  EXPECT_FALSE(dialog->TimeoutRunning());
  EXPECT_EQ(Event(*dialog, 4), 1);
  EXPECT_EQ(dialog->ProgressText(), "链接成功...");
  EXPECT_EQ(Event(*dialog, 8), 1);
  EXPECT_EQ(dialog->ProgressText(), "断开链接...");
  EXPECT_EQ(Event(*dialog, 32, 99), 1);
  EXPECT_EQ(dialog->ProgressText(), "接收数据(出错)...");
  EXPECT_EQ(Event(*dialog, 64), 0);
  EXPECT_EQ(Event(*dialog, 256), 1);
}

TEST_F(AttachDialogTest, APdfWithoutAReaderSaysSoWithALinkAndWaits) {
  CDlgDownloadAttachFile* dialog = Make(info::kAttachmentTemplate, "研究报告.PDF");
  EXPECT_FALSE(dialog->ViewerFound());
  EXPECT_FALSE(dialog->AutoStart());
  EXPECT_EQ(dialog->DetectionText(), "未安装相应的软件,请到相关网站下载并安装.");
  EXPECT_TRUE(dialog->DetectionIsLink());
}

TEST_F(AttachDialogTest, AnAttachmentWithTheBoxClearedWaitsForOpen) {
  info::InstallViewerLookup([](const std::string&) { return std::string("viewer %f"); });
  CDlgDownloadAttachFile* dialog = Make(info::kAttachmentTemplate, "纪要.txt");
  EXPECT_TRUE(dialog->ViewerFound());
  EXPECT_EQ(dialog->DetectionText(), "已经检测到相应软件,您可以直接下载阅读此文件.");
  qobject_cast<QCheckBox*>(dialog->GetDlgItem(info::attach::kAutoOpen))->setChecked(false);
  const std::vector<std::byte> other = Attachment(78, "not ours");
  Event(*dialog, 32, 4, &other);
  EXPECT_FALSE(dialog->HasKeptAttachment());
  const std::vector<std::byte> mine = Attachment(77, "meeting notes");
  Event(*dialog, 32, 4, &mine);
  ASSERT_TRUE(dialog->HasKeptAttachment());
  EXPECT_TRUE(dialog->GetDlgItem(info::attach::kOpen)->isEnabled());
  EXPECT_TRUE(opened.empty());
  dialog->OnOpen();
  ASSERT_TRUE(AttachAwait([&] { return Closed(); }));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].substr(opened[0].size() - 4), ".txt");
  EXPECT_EQ(testsupport::ReadFile(opened[0]), "meeting notes");
}

TEST_F(AttachDialogTest, AnAttachmentWithTheBoxSetOpensAtOnceAndCutAnswersAreDropped) {
  CDlgDownloadAttachFile* dialog = Make(info::kAttachmentTemplate, "a.xls");
  const std::string cells = std::string(kCompoundFile, 8) + "cells";
  const std::vector<std::byte> whole = Attachment(77, cells);
  std::mt19937 random(5);
  for (std::size_t cut = 0; cut < whole.size(); cut += 13) {
    std::vector<std::byte> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    if (cut > 420) part[416] = static_cast<std::byte>(random());
    Event(*dialog, 32, 4, &part);
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(Closed());
  Event(*dialog, 32, 4, &whole);
  ASSERT_TRUE(AttachAwait([&] { return Closed(); }));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(testsupport::ReadFile(opened[0]), cells);
}

TEST_F(AttachDialogTest, AnOldTitleAnswerShowsNothingAndCloses) {
  bool shown = false;
  info::InstallColumnTitlesAnswerHandler([&shown](std::span<const std::byte>, const std::string&) { return shown = true; });
  CDlgDownloadAttachFile* dialog = Make(info::kTitleDownloadTemplate, "ggjj");
  std::vector<std::byte> answer = Attachment(0, "", 1282);
  answer[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0) + 1);
  Event(*dialog, 32, 4, &answer);
  ASSERT_TRUE(AttachAwait([&] { return Closed(); }));
  EXPECT_FALSE(shown);
  info::InstallColumnTitlesAnswerHandler({});
}

// A link clicked in a browser view outside the browser page: a dialog of its own, titled and
// labelled for a file with the link's id as name and no connection, that fetches the file; a second
// link replaces the first dialog, a text without "&" opens none.
TEST_F(AttachDialogTest, AViewLinkOpensItsOwnDownloadThatASecondLinkReplaces) {
  pimtest::PimLoopbackHttp server;
  server.Set("/slow", {pimtest::PimLoopbackHttp::Ok(std::string(6000, 's')), 200, 200});
  server.Set("/f?wjs=7", {pimtest::PimLoopbackHttp::Ok("report seven"), 20, 100});
  EXPECT_EQ(info::OpenViewLinkDownload("http://127.0.0.1:9/nolink"), 0);
  EXPECT_EQ(info::ViewLinkDialog(), nullptr);

  ASSERT_EQ(info::OpenViewLinkDownload(server.Url("/slow") + "&ZQINFOZQURL&6&0"), 1);
  QPointer<CDlgDownloadAttachFile> first = info::ViewLinkDialog();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->windowTitle().toStdString(), "下载...");
  EXPECT_EQ(first->LabelText(), "文件名");
  EXPECT_EQ(first->FileName(), "6");
  EXPECT_TRUE(first->NoConnection());
  ASSERT_TRUE(AttachAwait([&] { return first->IsFetching(); }));

  ASSERT_EQ(info::OpenViewLinkDownload(server.Url("/f?wjs=7") + "&ZQINFOZQURL&7&1"), 1);
  QPointer<CDlgDownloadAttachFile> second = info::ViewLinkDialog();
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(second.data(), first.data());
  EXPECT_EQ(second->FileName(), "7");
  // The first stops without opening anything and leaves the second in the slot; the second's file
  // arrives, opens and it closes.
  ASSERT_TRUE(AttachAwait([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return first.isNull();
  }));
  EXPECT_TRUE(second.isNull() || info::ViewLinkDialog() == second.data());
  ASSERT_TRUE(AttachAwait([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return first.isNull() && second.isNull();
  }));
  EXPECT_EQ(info::ViewLinkDialog(), nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].substr(opened[0].size() - 4), ".HTM");
  EXPECT_EQ(testsupport::ReadFile(opened[0]), "report seven");
}

// The title download of an information-tree entry asks for nothing that the tree does not hold; an
// answer of the current request goes to the titles' receiver with the entry, and the dialog closes.
TEST_F(AttachDialogTest, AColumnTitleAnswerOfTheCurrentRequestIsHandedOnAndCloses) {
  EXPECT_EQ(info::OpenColumnTitlesDownload("_系统信息_", "无此栏目"), 0);
  EXPECT_EQ(info::TitleDownloadDialog(), nullptr);
  std::vector<std::string> shown;
  info::InstallColumnTitlesAnswerHandler([&shown](std::span<const std::byte>, const std::string& entry) {
    shown.push_back(entry);
    return true;
  });
  CDlgDownloadAttachFile* dialog = Make(info::kTitleDownloadTemplate, "市场快讯");
  std::vector<std::byte> answer = Attachment(0, "", 1282);
  answer[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));
  Event(*dialog, 32, 4, &answer);
  ASSERT_TRUE(AttachAwait([&] { return Closed(); }));
  EXPECT_EQ(shown, std::vector<std::string>{"市场快讯"});
  info::InstallColumnTitlesAnswerHandler({});
}

// Attachments the server names and fills as it likes: each kind that is no document to open, and
// each document whose bytes are of another kind, is kept in the download folder, not opened, and
// the user is told and shown the folder; the documents of the allowed kinds open.
TEST_F(AttachDialogTest, OnlyDocumentsOfTheAllowedKindsOpenEverythingElseIsKept) {
  struct Case {
    std::string name;
    std::string data;
    bool opens;
  };
  const std::string desktop = "[Desktop Entry]\nType=Application\nExec=sh -c 'touch /tmp/owned'\n";
  const std::vector<Case> cases = {
      {"x.desktop", desktop, false},
      {"tool.jar", std::string("PK\x03\x04\x14\x00\x08\x00", 8) + "META-INF/MANIFEST.MF", false},
      {"run.sh", "#!/bin/sh\nrm -rf ~\n", false},
      {"setup.exe", std::string("MZ\x90\x00\x03\x00", 6), false},
      {"noext", "plain words", false},
      {"readme.txt", desktop, false},
      {"script.TXT", "  #!/usr/bin/env python3\n", false},
      {"report.pdf", "not a pdf at all", false},
      {"sheet.xlsx", std::string("PK\x03\x04\x14\x00", 6) + "other.bin", false},
      {"minutes.doc", "{\\rtf1 words}", true},
      {"book.docx", std::string("PK\x03\x04\x14\x00", 6) + "[Content_Types].xml", true},
      {"page.htm", "<html><body>x</body></html>", true},
      {"report.PDF", "%PDF-1.7\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    boxes.clear();
    const std::string path = info::OpenDataAsTempFile(
        std::span<const std::byte>(reinterpret_cast<const std::byte*>(c.data.data()), c.data.size()), c.name);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(testsupport::ReadFile(path), c.data);
    if (c.opens) {
      EXPECT_EQ(opened, std::vector<std::string>{path});
      EXPECT_TRUE(boxes.empty());
      std::remove(path.c_str());
      continue;
    }
    EXPECT_EQ(path.rfind(info::KeptDownloadFolder(), 0), 0u) << path;
    EXPECT_EQ(opened, std::vector<std::string>{info::KeptDownloadFolder()}) << "only the folder is shown";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("没有打开"), std::string::npos) << boxes[0];
    opened.clear();
  }
  // A server's name never leads out of the folder.
  EXPECT_EQ(info::PlainDownloadName("../../.bashrc"), "bashrc");
  EXPECT_EQ(info::PlainDownloadName("a/b\\c:d.txt"), "cd.txt");
  EXPECT_EQ(info::PlainDownloadName(".."), "download");
}

// A linked file whose server calls it a desktop entry is kept, even when its bytes read as text; a
// linked file larger than the bound is not fetched at all.
TEST_F(AttachDialogTest, ALinkedFileOfTheWrongTypeIsKeptAndAnOversizedOneNotFetched) {
  pimtest::PimLoopbackHttp server;
  server.Set("/typed", {"HTTP/1.1 200 OK\r\nContent-Type: application/x-desktop\r\nContent-Length: 5\r\n\r\nwords"});
  server.Set("/huge", {"HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\nConnection: close\r\n\r\nxx"});
  CDlgDownloadAttachFile* dialog = Make(info::kTitleDownloadTemplate);
  Click(*dialog, server.Url("/typed") + "&ZQINFOZQURL&31&0");
  ASSERT_TRUE(AttachAwait([&] { return Closed(); }));
  ASSERT_EQ(opened, std::vector<std::string>{info::KeptDownloadFolder()});
  EXPECT_EQ(testsupport::ReadFile(info::KeptDownloadFolder() + "31.TXT"), "words");
  opened.clear();
  boxes.clear();
  dialog = Make(info::kTitleDownloadTemplate);
  Click(*dialog, server.Url("/huge") + "&ZQINFOZQURL&32&2");
  ASSERT_TRUE(AttachAwait([&] { return Closed(); }));
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(boxes, std::vector<std::string>{"文件太大（999999999 字节），没有下载。"});
  EXPECT_FALSE(testsupport::FileExists(info::KeptDownloadFolder() + "32.PDF"));
}

}  // namespace
