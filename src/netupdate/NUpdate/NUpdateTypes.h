/*
 * Declares the choices of the update component and the signatures of the callbacks through which
 * it informs a program or lets it step in. A callback with a reference argument that is not const,
 * such as Cancel, Allow or URL, can hand an answer back through it; the others only receive
 * values. Each callback type is a std::function, which is empty until assigned and throws
 * std::bad_function_call when called empty, so test it before the call.
 */
#pragma once
// Enumerations and event types of the update component. The enumerations keep their ordinals:
// they are stored settings.

#include "platform/classes/Component.h"
#include "platform/classes/StringList.h"

#include <cstdint>
#include <functional>
#include <string>

// The values count from 0: ftpUpdate is 0, httpUpdate 1, fileUpdate 2. Add a new one at the end,
// because an insertion would change what the numbers already stored mean.
enum TNetUpdateType { ftpUpdate, httpUpdate, fileUpdate };
// nucNoConnect is 0 and nucNone is 5, two distinct values, so a test for one does not cover the
// other.
enum TNetUpdateConnect {
    nucNoConnect,
    nucConnectPrompt,
    nucConnectSilent,
    nucConnectPromptHangup,
    nucConnectSilentHangup,
    nucNone
};
// These plain enumerations put their names straight into the global scope and convert to int
// without a cast. A new name must therefore differ from those of the other enumerations.
enum TNetUpdateUpdate { nuuPromptOnce, nuuPromptAll, nuuSilent };
// A zero-initialised value is waAlways, not waAuto.
enum TNetUpdateAuthentication { waAlways, waAuto, waNever };
enum TNetUpdateVersionCheck { vcUpdateOnly, vcAlways };
// A zero-initialised value is ccEnable; ccDisable has to be set explicitly.
enum TNetUpdateCertCheck { ccEnable, ccDisable };
enum TLastURLReg { lurLOCALUSER, lurLOCALMACHINE };
// How a download's length was wrong: more than it announced or than its bound, or less than it announced.
enum class TNuLengthFault { None, TooLarge, CutShort };

using TNetUpdateStatus
    = std::function<void(plat::TObject* Sender, const std::string& StatusStr, int StatusCode, int ErrCode)>;
using TNetUpdateFileProgress
    = std::function<void(plat::TObject* Sender, const std::string& FileName, int64_t Pos, int64_t Size)>;
using TNetUpdateProgressCancel = std::function<void(plat::TObject* Sender, bool& Cancel)>;
using TNetUpdateFileDownloaded = std::function<void(plat::TObject* Sender, const std::string& FileName)>;
using TNetUpdateFileVersionCheck = std::function<void(
    plat::TObject* Sender, const std::string& NewVersion, const std::string& LocalVersion, bool& IsNew)>;
using TNetUpdateBeforeDownload = std::function<void(
    plat::TObject* Sender, int FileIdx, const std::string& FileDescription, std::string& URL)>;
// No Sender: hfile is the open connection.
using TNetUpdateBeforeUrlToFile = std::function<void(void* hfile, const std::string& url,
    const std::string& tgt, bool& uncompress, bool& handled, bool& success)>;
using TNetUpdateFileNameFromURL
    = std::function<void(plat::TObject* Sender, const std::string& URL, std::string& FName)>;
using TNetUpdateConvertPrefix = std::function<void(plat::TObject* Sender, std::string& Path)>;
using TNetUpdateSetParams = std::function<void(plat::TObject* Sender, std::string& AppParams)>;
using TNetUpdateCustomValidate = std::function<void(
    plat::TObject* Sender, const std::string& Msg, const std::string& Param, bool& Allow)>;
using TNetUpdateCustomProcess
    = std::function<void(plat::TObject* Sender, const std::string& Msg, const std::string& Param)>;
using TNetUpdateFileList = std::function<void(plat::TObject* Sender, plat::TStringList& List)>;
using TNetUpdateTextDownloaded
    = std::function<void(plat::TObject* Sender, plat::TStringList& Text, int& Res)>;
using TNetUpdateBeforePost = std::function<void(plat::TObject* Sender, bool& AllowPost)>;
using TNetUpdateProcessPostResult = std::function<void(plat::TObject* Sender, bool& AllowPostResult)>;
using TNetUpdateRestart = std::function<void(plat::TObject* Sender, bool& Allow)>;
using TNetUpdateEvent = std::function<void(plat::TObject* Sender)>;
using TNetUpdateThreadDone = std::function<void(plat::TObject* Sender)>;
using TNetUpdateNotify = std::function<void(plat::TObject* Sender)>;
using TNetUpdateProgress = std::function<void(plat::TObject* Sender, const std::string& Action)>;
