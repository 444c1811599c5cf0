#include "frame/RegisteredMessages.h"

#include "foundation/OutsideRecords.h"

namespace frame {
namespace {

platform::MessageId Lookup(const char* name) { return platform::RegisterMessage(name); }

}  // namespace

platform::MessageId CommDataMessage() {
  static const platform::MessageId id = Lookup(kCommDataMessage);
  return id;
}
platform::MessageId WindowDataExchangeMessage() {
  static const platform::MessageId id = Lookup("ORV WINDOW DATA EXCHANGE");
  return id;
}
platform::MessageId InfoDataRequestMessage() {
  static const platform::MessageId id = Lookup("ORV_ZiXun_Data_Request");
  return id;
}
platform::MessageId CompileDataMessage() {
  static const platform::MessageId id = Lookup("Compile Data");
  return id;
}
platform::MessageId StatusBarParentMessage() {
  static const platform::MessageId id = Lookup("CZQStatusBarMsgWnd_Send_Parent");
  return id;
}
platform::MessageId DownloadZqMessage() {
  static const platform::MessageId id = Lookup("DOWNLOAD_ZQ_MESSAGE");
  return id;
}
platform::MessageId DownloadDataMessage() {
  static const platform::MessageId id = Lookup("ORV_DOWNLOADDATA_MSG");
  return id;
}
platform::MessageId CompileDragDataMessage() {
  static const platform::MessageId id = Lookup("Compile Drag Data");
  return id;
}
platform::MessageId GetOrvMainMessage() {
  static const platform::MessageId id = Lookup("ORV_GET_ORVMAIN");
  return id;
}
platform::MessageId AllMenuMessage() {
  static const platform::MessageId id = Lookup("ORV_ALL_MENU_MSG");
  return id;
}
platform::MessageId CommonMessage() {
  static const platform::MessageId id = Lookup("KVMMQTR");
  return id;
}

platform::MessageId CompileUpdateDataMessage() {
  static const platform::MessageId id = Lookup("Compile Update Data");
  return id;
}

platform::MessageId DownloadOtherMessage() {
  static const platform::MessageId id = Lookup("ORV_DOWNLOADDATA_Other_MSG");
  return id;
}

bool IsRelayedToPageFrame(platform::MessageId message) {
  return message != 0 &&
         (message == CommDataMessage() || message == WindowDataExchangeMessage() ||
          message == InfoDataRequestMessage() || message == CompileDataMessage() ||
          message == DownloadZqMessage() || message == DownloadDataMessage() ||
          message == CompileDragDataMessage() || message == GetOrvMainMessage() ||
          message == AllMenuMessage());
}

}  // namespace frame
