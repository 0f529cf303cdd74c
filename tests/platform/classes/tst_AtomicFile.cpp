// Whole-file reads of settings files: what is not a regular file is refused at once, without waiting.
#include "platform/classes/AtomicFile.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

using namespace plat;
using namespace std::chrono_literals;

TEST(AtomicFile, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    testenv::TempDir dir;
    testenv::writeFile(dir.file("plain"), "{}");
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_symlink("loop", dir.file("loop"));
    std::filesystem::create_symlink("plain", dir.file("link"));
    struct Row {
        const char* name;
        std::optional<std::string> content;
        bool missing;
        const char* reason; // part of the error
    } rows[] = {
        { "plain", "{}", false, "" },
        { "link", "{}", false, "" }, // a link to a file reads the file
        { "fifo", std::nullopt, false, "is not a regular file" }, // no writer: an open would wait
        { "folder", std::nullopt, false, "is a folder, not a file" },
        { "loop", std::nullopt, false, "Too many levels of symbolic links" },
        { "absent", std::nullopt, true, "No such file" },
    };
    for (const Row& r : rows) {
        std::string error;
        bool missing = true;
        const auto start = std::chrono::steady_clock::now();
        const auto content = ReadWholeFile(dir.file(r.name), &error, &missing);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << r.name;
        EXPECT_EQ(content, r.content) << r.name;
        EXPECT_EQ(missing, r.missing) << r.name;
        EXPECT_NE(error.find(r.reason), std::string::npos) << r.name << ": " << error;
    }
}
