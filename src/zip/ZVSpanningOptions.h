#pragma once
// TZVSpanningOptions: volume sizes and naming of multi-volume archives.

#include "zip/ZVTypes.h"

class TZVVolumeNumberInfo;

class TZVSpanningOptions {
public:
    TZVSpanningOptions() = default;
    void Assign(const TZVSpanningOptions& Source) { *this = Source; }

    bool AdvancedNaming() const { return FAdvancedNaming; }
    void SetAdvancedNaming(bool v) { FAdvancedNaming = v; }
    int64_t FirstVolumeSize() const { return FFirstVolumeSize; }
    void SetFirstVolumeSize(int64_t v) { FFirstVolumeSize = v; }
    TZVVolumeSize VolumeSize() const { return FVolumeSize; }
    void SetVolumeSize(TZVVolumeSize v) { FVolumeSize = v; }
    int64_t CustomVolumeSize() const { return FCustomVolumeSize; }
    // Volumes are never smaller than 64 KiB.
    void SetCustomVolumeSize(int64_t v) { FCustomVolumeSize = v < 65536 ? 65536 : v; }
    bool SaveDirToFirstVolume() const { return FSaveDirToFirstVolume; }
    void SetSaveDirToFirstVolume(bool v) { FSaveDirToFirstVolume = v; }

    // Size limit of the described volume in bytes; -1 when the size is detected while writing.
    int64_t GetVolumeSize(const TZVVolumeNumberInfo& VolumeNumberInfo) const;

private:
    bool FAdvancedNaming = false;
    int64_t FFirstVolumeSize = 0;
    TZVVolumeSize FVolumeSize = TZVVolumeSize::vsAutoDetect;
    int64_t FCustomVolumeSize = 0;
    bool FSaveDirToFirstVolume = false;
};
