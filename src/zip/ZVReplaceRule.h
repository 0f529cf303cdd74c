#pragma once
// The one rule for whether an incoming version (an added or updated file, an extracted entry, a
// merged entry) replaces the version already in place.

#include "zip/ZVTypes.h"

#include <cstdint>
#include <functional>
#include <optional>

// By the overwrite mode and the two DOS date-times, compared unsigned (from 2044 on the top bit
// is set): newer and older are strict. An existing version whose time cannot be read counts as
// older than any incoming one. Confirm is asked under omPrompt only.
bool IncomingReplaces(TZVOverwriteMode Mode, uint32_t Incoming, std::optional<uint32_t> Existing,
    const std::function<bool()>& Confirm);
