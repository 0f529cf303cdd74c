#pragma once
// Runs the current test again in a child process with a changed environment (another display,
// other screens), for tests that need a QApplication unlike the test program's own.

#include <string>
#include <utility>
#include <vector>

namespace testenv {

// True in the child run of the current test, which Variable names there.
bool InChildRun(const char* Variable);

// Runs the current test in a child with these variables added (and Variable naming the test),
// and reports the child's failures as this test's.
void RunCurrentTestInChild(const char* Variable, const std::vector<std::pair<std::string, std::string>>& Env);

// For a picture that must come out the same bytes whatever the test program drew before it (text
// drawn earlier in a process can change the smoothing of a few glyphs drawn later): true in a
// child that runs the current test alone; in the program's own run, runs that child, reports its
// failures as this test's and is false.
bool InAProcessOfItsOwn();

} // namespace testenv
