#pragma once
// The registered window messages that the main frame relays to the page frames and that the page
// frames define, by name. Each number is the same in every process and is looked up once.

#include "platform/Messages.h"

namespace frame {

platform::MessageId CommDataMessage();            // "ORV Comm Data"
platform::MessageId WindowDataExchangeMessage();  // "ORV WINDOW DATA EXCHANGE"
platform::MessageId InfoDataRequestMessage();     // "ORV_ZiXun_Data_Request"
platform::MessageId CompileDataMessage();         // "Compile Data"
platform::MessageId DownloadZqMessage();          // "DOWNLOAD_ZQ_MESSAGE"
platform::MessageId DownloadDataMessage();        // "ORV_DOWNLOADDATA_MSG"
platform::MessageId CompileDragDataMessage();     // "Compile Drag Data"
platform::MessageId GetOrvMainMessage();          // "ORV_GET_ORVMAIN"
platform::MessageId AllMenuMessage();             // "ORV_ALL_MENU_MSG"
platform::MessageId CommonMessage();              // "KVMMQTR"
platform::MessageId DownloadOtherMessage();       // "ORV_DOWNLOADDATA_Other_MSG"
platform::MessageId StatusBarParentMessage();     // "CZQStatusBarMsgWnd_Send_Parent"
platform::MessageId CompileUpdateDataMessage();   // "Compile Update Data"

// Whether the main frame passes the message on to the active page frame unchanged.
bool IsRelayedToPageFrame(platform::MessageId message);

}  // namespace frame
