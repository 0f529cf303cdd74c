#pragma once
// Types, messages and small text routines shared by the bootloader component, its upload worker
// and the WiFi module threads.

#include "platform/classes/Component.h"
#include "platform/forms/Messages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The bootloader's answer to the information query.
struct TBLSINFO {
    int PageSize = 0;
    std::string Microcontroller;
    std::string F_CPU;
    std::string BLSAddress;
    std::string BLSVer;
};

// One discovered WiFi bridge module.
struct TWIFIitem {
    std::string IP;
    std::string Port;
    std::string UDP_TCP;
    std::string cln_srv;
    std::string Baudrate;
    std::string Name;
};

// The component's current action; the ordinal travels in messages.
enum TMBaction { _none = 0, _check_bls = 1, _upload = 2, _wifi_list = 3 };

using TOnUploadProgress
    = std::function<void(plat::TObject* Sender, const std::string& UploadTime, int Progress)>;
using TOnUploadStart = std::function<void(plat::TObject* Sender, int UploadSize)>;
using TOnInfoBLS = std::function<void(
    plat::TObject* Sender, const TBLSINFO& InfoBLS, TMBaction mbAction, bool& StopBadTarget)>;
using TOnStatus = std::function<void(plat::TObject* Sender, const std::string& Description, int Error)>;
using TOnGetWiFiList
    = std::function<void(plat::TObject* Sender, const std::vector<TWIFIitem>& WiFiList, int cnt)>;
using TOnWiFiConnect = std::function<void(plat::TObject* Sender, bool Success)>;
using TOnActionEnd = std::function<void(plat::TObject* Sender, TMBaction action, int status)>;
using TBootNotifyEvent = std::function<void(plat::TObject* Sender)>;

// Messages from the worker threads to the component's hidden window. A message with a text carries
// it in the message's owned Text and its number in WParam (the layer posts texts without LParam);
// the others carry their number in LParam.
constexpr plat::UINT WM_QXBL_PROGRESS = plat::WM_USER + 101; // text: elapsed time, WParam: percent
constexpr plat::UINT WM_QXBL_INFO = plat::WM_USER + 102; // text: information reply, WParam: check-only
constexpr plat::UINT WM_QXBL_STATUS = plat::WM_USER + 103; // text: status, WParam: code
constexpr plat::UINT WM_QXBL_UPLOAD_OK = plat::WM_USER + 104;
constexpr plat::UINT WM_QXBL_UPLOAD_START = plat::WM_USER + 105; // LParam: padded size
constexpr plat::UINT WM_QXBL_CLOSE = plat::WM_USER + 106; // the worker's last message
constexpr plat::UINT WM_QXBL_WIFI_LIST = plat::WM_USER + 107; // text: module lines, WParam: count
constexpr plat::UINT WM_QXBL_WIFI_CONNECT = plat::WM_USER + 108; // LParam: 1 success, 0 failure
constexpr plat::UINT WM_QXBL_ACTION_STATUS = plat::WM_USER + 109; // LParam: 0 or -1
constexpr plat::UINT WM_QXBL_ACTION = plat::WM_USER + 110; // LParam: new action

// Status codes of the component's own failures (port and socket failures carry the error number).
namespace blstatus {
constexpr int NoResponse = -100;
constexpr int BadPageSize = -101;
constexpr int BadTarget = -112;
constexpr int ImageReachesBootloader = -113;
// After a failure the bootloader's session could not be ended: the clock may still be in it.
constexpr int SessionNotEnded = -114;
constexpr int Failure = -200;
constexpr int SearchException = -201;
constexpr int UdpException = -202;
constexpr int WiFiDisconnected = -215;
constexpr int Busy = -250;
} // namespace blstatus

// The module family's default password and the port of its configuration channel.
inline const std::string kDefaultWifiPassword = "QZ-B47MARLOWPIKES";
inline const std::string kWiFiConfigPort = "48899";

// Status that follows a failure whose bootloader session could not be ended.
inline const std::string kSessionNotEndedStatus
    = "The clock may still be in its bootloader: switch it off and on, then upload again";

// Status of a WiFi-module search that found nothing; the main window recognises it.
inline const std::string kWiFiSearchTimeoutStatus = "Get WiFi modules list - Timeout";

// Bootloader dialect: information, start and stop characters, and the page size and address that
// the owner header imposes.
struct TBootDialect {
    std::string hinfo = "i";
    std::string hstart = "&";
    std::string hstop = "*";
    std::string hpage;
    std::string hadr;
    bool bOwnHeader = false;
};

// "info,start,stop,page,address"; an empty header gives the default dialect.
TBootDialect ParseOwnerHeader(const std::string& hd);

// Fields of an information reply after the first start character: page size (badPageSize when not
// a number), bootloader address, microcontroller, F_CPU, version. Without a start character every
// field is empty and the page size is badPageSize.
TBLSINFO ParseInfoFields(const std::string& reply, const std::string& start, int badPageSize);

// "mm m ss s zzz ms" of the time since the start, hours dropped.
std::string ElapsedText(uint32_t milliseconds);

// Leading and trailing blanks and control characters removed.
std::string TrimReply(const std::string& s);

// All white space removed, wherever it stands (the 8-bit code page's no-break space included).
std::string RemoveWhiteSpace(const std::string& s);

// Byte address of a bootloader address text ("1FC00", "0x1FC00", "$1FC00"); 0 when it is not one.
uint32_t ParseBootloaderAddress(const std::string& text);

// Flash size in bytes of a microcontroller named as the bootloader names it ("atmega644p");
// 0 for a chip this program does not know.
uint32_t FlashSizeOf(const std::string& microcontroller);

// Byte address where the boot section starts, from the bootloader's address text. Bootloaders
// give it in bytes or in words: a value in the chip's last 8 KiB is bytes, one whose double lies
// there is words. 0 (no limit known) for an unknown chip or a value that fits neither.
uint32_t BootSectionStart(const std::string& microcontroller, const std::string& address);
