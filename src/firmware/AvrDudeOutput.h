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
    void NewRun();
    bool Counting() const { return FbStart; }
    // The run's first line that holds a failure word, without its line end and surrounding blanks;
    // empty when there is none.
    std::string FirstFailureLine() const;

private:
    void TakeLines(const std::string& piece);

    std::string FTail; // the end of the previous piece, for words cut in two
    std::string FLine; // the run's line not ended yet
    std::string FFailureLine;
    bool FbStart = false;
    int FProgress = 0;
    plat::TRegExpr FProgressChar { "#" };
};
