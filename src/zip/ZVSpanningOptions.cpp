/*
 * Picks the byte limit for one volume from the options, the first volume's own size coming before
 * the general setting.
 */
#include "zip/ZVSpanningOptions.h"

#include "zip/ZVVolumeNumberInfo.h"

int64_t TZVSpanningOptions::GetVolumeSize(const TZVVolumeNumberInfo& VolumeNumberInfo) const
{
    // Volume numbers count from 0 here; a first size of 0 means none was set.
    if (VolumeNumberInfo.VolumeNumber() == 0 && FFirstVolumeSize > 0)
        return FFirstVolumeSize;
    switch (FVolumeSize) {
    case TZVVolumeSize::vsCustom:
        return FCustomVolumeSize;
    case TZVVolumeSize::vs1_44MB:
        return 1457664;
    case TZVVolumeSize::vs100MB:
        return 104857600;
    case TZVVolumeSize::vs200MB:
        return 209715200;
    case TZVVolumeSize::vs250MB:
        return 262144000;
    case TZVVolumeSize::vs600MB:
        return 629145600;
    case TZVVolumeSize::vs650MB:
        return 681574400;
    case TZVVolumeSize::vs700MB:
        return 734003200;
    case TZVVolumeSize::vs4700MB:
        // 4700 times 1048576, too large for 32 bits.
        return 4928307200LL;
    case TZVVolumeSize::vsAutoDetect:
        break;
    }
    return -1;
}
