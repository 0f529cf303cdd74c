#pragma once
// The update component and its companions.

#include "netupdate/NUpdate/NUpdateTypes.h"
#include "netupdate/NUpdate/NuCabinet.h"
#include "netupdate/NUpdate/NuInterruptedSwap.h"
#include "netupdate/NUpdate/NuStatusLog.h"
#include "netupdate/NUpdate/NuVersionRoutines.h"
#include "netupdate/NUpdate/TFileDescription.h"
#include "netupdate/NUpdate/TFileList.h"
#include "netupdate/NUpdate/TLastURLEntry.h"
#include "netupdate/NUpdate/TNetUpdate.h"
#include "netupdate/NUpdate/TNetUpdateUtility.h"
#include "netupdate/NUpdate/TPostUpdateInfo.h"
#include "netupdate/NuDialogs.h"
#include "netupdate/NuLogin.h"
#include "netupdate/nucrc32.h"
