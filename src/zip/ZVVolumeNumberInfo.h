/*
 * Holds a volume's number, the kind of that number and the number of the last volume, with -1 for
 * a number that is not set. The tests for first and last volume go by the numbers, and LastVolume
 * falls back on the kind only while the last number is unset. IsEqualTo builds on both tests.
 */
#pragma once
// TZVVolumeNumberInfo: which volume of a multi-volume archive is meant (0 = the first).

#include "zip/ZVTypes.h"

class TZVVolumeNumberInfo {
public:
    TZVVolumeNumberInfo() = default;
    void Init()
    {
        FVolumeKind = TZVVolumeNumberKind::vnkUnknown;
        FVolumeNumber = -1;
        FLastVolumeNumber = -1;
    }

    bool FirstVolume() const { return FVolumeNumber == 0; }
    void SetFirstVolume(bool v)
    {
        if (v) {
            FVolumeNumber = 0;
            FVolumeKind = TZVVolumeNumberKind::vnkFirst;
        }
    }
    bool LastVolume() const
    {
        if (FLastVolumeNumber == -1)
            return FVolumeKind == TZVVolumeNumberKind::vnkLast;
        return FVolumeNumber == FLastVolumeNumber;
    }
    void SetLastVolume(bool v)
    {
        if (v) {
            // While the last number is unset this stores -1, and the kind alone marks the volume
            // as last. Passing false changes nothing.
            FVolumeNumber = FLastVolumeNumber;
            FVolumeKind = TZVVolumeNumberKind::vnkLast;
        }
    }
    int32_t VolumeNumber() const { return FVolumeNumber; }
    void SetVolumeNumber(int32_t v)
    {
        FVolumeNumber = v;
        FVolumeKind = TZVVolumeNumberKind::vnkCustom;
    }
    // Takes another record's number and kind, keeping this one's last volume number.
    void TakeNumberAndKind(const TZVVolumeNumberInfo& R)
    {
        FVolumeNumber = R.FVolumeNumber;
        FVolumeKind = R.FVolumeKind;
    }
    int32_t LastVolumeNumber() const { return FLastVolumeNumber; }
    void SetLastVolumeNumber(int32_t v) { FLastVolumeNumber = v; }
    TZVVolumeNumberKind VolumeKind() const { return FVolumeKind; }

    bool IsEqualTo(const TZVVolumeNumberInfo& VolumeInfo) const
    {
        // Being last or first is compared before the numbers: number 4 with last number 4 equals a
        // record whose kind is vnkLast and whose numbers are both -1.
        if (LastVolume())
            return VolumeInfo.LastVolume();
        if (FirstVolume())
            return VolumeInfo.FirstVolume();
        if (FVolumeNumber < 0)
            return FVolumeKind == VolumeInfo.FVolumeKind;
        return FVolumeNumber == VolumeInfo.FVolumeNumber;
    }

private:
    TZVVolumeNumberKind FVolumeKind = TZVVolumeNumberKind::vnkUnknown;
    int32_t FVolumeNumber = -1;
    int32_t FLastVolumeNumber = -1;
};
