// Whole-file reads of settings files: what is not a regular file is refused at once, without waiting.
#include "platform/classes/AtomicFile.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

namespace {

// Bytes this process has read through read() and the like so far.
uint64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    for (std::string word; io >> word;)
        if (word == "rchar:") {
            uint64_t n = 0;
            io >> n;
            return n;
        }
    return 0;
}

} // namespace

TEST(AtomicFile, AFileOverTheCapIsRefusedFromItsSizeWithoutReadingIt)
{
    testenv::TempDir dir;
    const std::string big = dir.file("big");
    testenv::writeFile(big, "{}");
    std::filesystem::resize_file(big, 64u << 20);
    if (bytesRead() == 0)
        GTEST_SKIP() << "/proc/self/io is not readable here";
    const struct {
        size_t cap;
        bool read;
    } rows[] = { { 16u << 20, false }, { 64u << 20, true } };
    for (const auto& row : rows) {
        std::string error;
        const uint64_t before = bytesRead();
        const auto content = ReadWholeFile(big, &error, nullptr, row.cap);
        const uint64_t read = bytesRead() - before;
        EXPECT_EQ(content.has_value(), row.read) << row.cap;
        if (row.read) {
            EXPECT_GE(read, 64u << 20);
        } else {
            EXPECT_LT(read, 64u << 10) << "read before it was refused";
            EXPECT_EQ(error, big + " is larger than " + std::to_string(row.cap) + " bytes");
        }
    }
}
