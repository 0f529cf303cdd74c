#pragma once
// A file that stands while an upload on one line is past its write start: a program killed then
// leaves it behind, and the next upload on that line knows that the clock's bootloader may still be
// in that upload's session.

#include <string>

class TUploadMark {
public:
    // No folder: no mark is kept.
    TUploadMark(const std::string& folder, const std::string& line);

    bool Present() const;
    // Failures are ignored: without the mark the next upload only misses the hint.
    void Set(bool on) const;

private:
    std::string FPath;
    std::string FLine;
};

// The folder of the program's marks, set once at start; empty (the default) keeps none.
void SetUploadMarkFolder(const std::string& folder);
std::string UploadMarkFolder();
