#pragma once
// The event types of the archive component: what its handlers receive and may change.

#include "platform/classes/Component.h"
#include "zip/ZVTypes.h"

#include <cstdint>
#include <functional>
#include <string>

using TZVProgressEvent = std::function<void(plat::TObject* Sender, double Progress,
    TZVProcessOperation Operation, TZVProgressPhase ProgressPhase, bool& Cancel)>;
using TZVFileProgressEvent = std::function<void(plat::TObject* Sender, const std::string& FileName,
    double Progress, TZVProcessOperation Operation, TZVProgressPhase ProgressPhase, bool& Cancel)>;
using TZVCopyTempFileProgressEvent = std::function<void(
    plat::TObject* Sender, double Progress, TZVProgressPhase ProgressPhase, bool& Cancel)>;
using TZVConfirmOverwriteEvent = std::function<void(
    plat::TObject* Sender, const std::string& SourceFileName, std::string& DestFileName, bool& Confirm)>;
using TZVConfirmProcessFileEvent = std::function<void(
    plat::TObject* Sender, const std::string& FileName, TZVProcessOperation Operation, bool& Confirm)>;
using TZVOnPasswordEvent = std::function<void(
    plat::TObject* Sender, const std::string& FileName, std::string& NewPassword, bool& SkipFile)>;
using TZVProcessFileFailureEvent
    = std::function<void(plat::TObject* Sender, const std::string& FileName, TZVProcessOperation Operation,
        int NativeError, int ErrorCode, const std::string& ErrorMessage, TZVAction& Action)>;
using TZVOnRequestBlankVolumeEvent
    = std::function<void(plat::TObject* Sender, int VolumeNumber, std::string& VolumeFileName, bool& Cancel)>;
using TZVOnRequestFirstVolumeEvent
    = std::function<void(plat::TObject* Sender, std::string& VolumeFileName, bool& Cancel)>;
using TZVOnRequestLastVolumeEvent
    = std::function<void(plat::TObject* Sender, std::string& VolumeFileName, bool& Cancel)>;
using TZVOnRequestMiddleVolumeEvent
    = std::function<void(plat::TObject* Sender, int VolumeNumber, std::string& VolumeFileName, bool& Cancel)>;
using TZVOnDiskFullEvent = std::function<void(
    plat::TObject* Sender, int VolumeNumber, const std::string& VolumeFileName, bool& Cancel)>;
using TZVProcessVolumeFailureEvent = std::function<void(plat::TObject* Sender, TZVProcessOperation Operation,
    int VolumeNumber, const std::string& VolumeFileName, bool& Cancel)>;
using TZVOnStoreFileEvent = std::function<void(plat::TObject* Sender, std::string& FileName, int& FileAttr,
    std::string& Comment, const std::string& OriginalFileName)>;
using TZVOnExtractFileEvent = std::function<void(
    plat::TObject* Sender, std::string& FileName, uint32_t& FileAttr, const std::string& Comment)>;
using TZVNotifyEvent = std::function<void(plat::TObject* Sender)>;
