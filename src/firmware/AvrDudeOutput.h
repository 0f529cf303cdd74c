#pragma once
// Reads the programmer tool's console output piece by piece, as it comes from the pipe: the
// progress bar after "Writing |" (50 '#' make a full bar) and the words that mark a failure. A word
// split across two pieces is still found.

#include "platform/classes/RegExpr.h"

#include <optional>
#include <string>

class TAvrDudeOutput {
public:
    struct TResult {
        bool Failure = false;
        // Percent, when the piece moved the bar.
        std::optional<int> Progress;
    };

    TResult Take(const std::string& piece);
    // A new tool run: nothing of the last one's output joins the next piece.
    void NewRun() { FTail.clear(); }
    bool Counting() const { return FbStart; }

private:
    std::string FTail; // the end of the previous piece, for words cut in two
    bool FbStart = false;
    int FProgress = 0;
    plat::TRegExpr FProgressChar { "#" };
};
