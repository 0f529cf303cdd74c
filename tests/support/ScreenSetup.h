#pragma once
// Runs the current test again in a child process whose offscreen platform has the given screens
// (places, sizes, logical dots per inch), for the tests that need more than the one default
// screen. Qt's high-DPI scaling is off there, so that the program sees the dots per inch as set.

#include <string>
#include <vector>

namespace testenv {

struct ScreenSpec {
    int x, y, width, height;
    int logicalDpi = 96;
};

// In the parent: runs the current test in a child with these screens, reports its failures as
// this test's and answers false (the caller returns). In the child: answers true (the caller
// goes on with the test body).
bool RunWithScreens(const std::vector<ScreenSpec>& screens);

} // namespace testenv
