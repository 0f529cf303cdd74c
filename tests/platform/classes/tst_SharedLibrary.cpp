// Libraries opened on first use: a present one gives its functions, a missing library or function
// leaves the table unset and says why, once.
#include "platform/classes/SharedLibrary.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace plat;
using testenv::LogCapture;

TEST(SharedLibrary, PresentLibraryGivesItsFunctions)
{
    TSharedLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.Loaded()) << libc.Error();
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(libc.Bind(length, "strlen"));
    EXPECT_EQ(length("seven c"), 7u);
    EXPECT_EQ(libc.Error(), "");
}

TEST(SharedLibrary, MissingLibraryOrFunctionLeavesTheFunctionUnsetAndSaysWhy)
{
    struct Case {
        const char* name;
        const char* soName;
        const char* function;
        bool loaded;
        const char* errorNames; // what the error text must name
    };
    const Case cases[] = {
        { "library missing", "libtessaly-absent.so.9", "strlen", false, "libtessaly-absent.so.9" },
        { "function missing", "libc.so.6", "tessaly_no_such_function", true, "tessaly_no_such_function" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSharedLibrary library(c.soName);
        EXPECT_EQ(library.Loaded(), c.loaded);
        size_t (*function)(const char*) = &std::strlen;
        EXPECT_FALSE(library.Bind(function, c.function));
        EXPECT_EQ(function, nullptr);
        EXPECT_NE(library.Error().find(c.errorNames), std::string::npos) << library.Error();
    }
}

TEST(SharedLibrary, MissingLibraryIsReportedOnceAsAnError)
{
    LogCapture log;
    TSharedLibrary library("libtessaly-absent.so.9");
    void (*function)() = nullptr;
    library.Bind(function, "anything");
    library.ReportMissing("The widget library");
    library.ReportMissing("The widget library");
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, TLogLevel::Error);
    EXPECT_EQ(entries[0].second.rfind("The widget library is not available: ", 0), 0u) << entries[0].second;
    EXPECT_NE(entries[0].second.find("libtessaly-absent.so.9"), std::string::npos) << entries[0].second;
}
