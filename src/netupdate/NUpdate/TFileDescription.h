#pragma once
// One file of an update, as a [file<N>] section of the control file lists it.

#include <cstdint>
#include <string>

class TFileDescription {
public:
    bool FCompressed = false;
    int32_t FNewCheckSum = -1;
    int32_t FNewSize = 0;
    std::string FURL;
    std::string FTargetDir;
    std::string FLocalVersion;
    std::string FNewVersion;
    std::string FDescription;
    std::string FNewCustomVer;
    int32_t FFileSize = 0;
    std::string FNewDate;
    std::string FNewTime;
    bool FMandatory = false;
    bool FPreselect = true;
    bool FHidden = false;
    bool FSelected = false;
    // Why the entry is refused (a value naming a folder there is none of here); empty when it is not.
    std::string FRefusal;

    const std::string& URL() const { return FURL; }
    const std::string& NewVersion() const { return FNewVersion; }
    int32_t NewSize() const { return FNewSize; }
    int32_t NewCheckSum() const { return FNewCheckSum; }
    const std::string& NewCustomVer() const { return FNewCustomVer; }
    const std::string& NewDate() const { return FNewDate; }
    const std::string& NewTime() const { return FNewTime; }
    const std::string& LocalVersion() const { return FLocalVersion; }
    const std::string& Description() const { return FDescription; }
    const std::string& TargetDir() const { return FTargetDir; }
    bool Compressed() const { return FCompressed; }
    int32_t FileSize() const { return FFileSize; }
    bool Mandatory() const { return FMandatory; }
    bool Preselect() const { return FPreselect; }
    bool Hidden() const { return FHidden; }
    bool Selected() const { return FSelected; }

    // Date-based entries compare the local file's modification time with NewDate.
    bool DateBased() const { return !FLocalVersion.empty() && !FNewDate.empty(); }
};
