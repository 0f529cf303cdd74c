/*
 * Checks the conversion between Windows-1250 and UTF-8 in both directions: exact round trips,
 * replacement of what has no counterpart, and use from several threads.
 */
#include "platform/net/Charset.h"

#include <gtest/gtest.h>

#include <thread>

using plat::Utf8ToWin1250;
using plat::Win1250ToUtf8;

TEST(Charset, PolishLettersRoundTrip)
{
    // The row with a NUL passes its length of 3, since a plain literal would end at the NUL.
    struct Row {
        const char* name;
        std::string cp1250;
        std::string utf8;
    } const rows[] = {
        { "ascii", "AT+GCONF=?\r", "AT+GCONF=?\r" },
        { "lower", "\xb9\xe6\xea\xb3\xf1\xf3\x9c\x9f\xbf", "ąćęłńóśźż" },
        { "upper", "\xa5\xc6\xca\xa3\xd1\xd3\x8c\x8f\xaf", "ĄĆĘŁŃÓŚŹŻ" },
        { "euro and degree", "\x80 \xb0", "€ °" },
        { "empty", "", "" },
        { "nul kept", std::string("a\0b", 3), std::string("a\0b", 3) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Win1250ToUtf8(row.cp1250), row.utf8);
        EXPECT_EQ(Utf8ToWin1250(row.utf8), row.cp1250);
    }
}

TEST(Charset, WhatCannotBeConvertedBecomesAQuestionMarkAndTheRestSurvives)
{
    // Each unusable byte or character gives one question mark. In "a\xe2z" the lead byte announces
    // two more bytes, but z is not one of them, so only \xe2 is replaced and z is kept.
    struct Row {
        const char* name;
        std::string in;
        std::string out;
        bool toUtf8;
    } const rows[] = {
        { "cjk has no cp1250 byte", "a日b", "a?b", false },
        { "stray continuation byte", "a\x80z", "a?z", false },
        { "lead byte before plain text", "a\xe2z", "a?z", false },
        { "truncated at the end", "ok\xc5", "ok?", false },
        { "long text past the buffer", std::string(3000, 'x') + "ł日", std::string(3000, 'x') + "\xb3?",
            false },
        { "undefined cp1250 byte", "a\x98z", "a?z", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.toUtf8 ? Win1250ToUtf8(row.in) : Utf8ToWin1250(row.in), row.out);
    }
}

TEST(Charset, WorksFromSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    // One counter per thread, so the threads share no element and need no lock; they are read
    // after the joins.
    std::vector<int> bad(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i)
                if (Utf8ToWin1250(Win1250ToUtf8("\xb3\xf3\xbf")) != "\xb3\xf3\xbf")
                    ++bad[t];
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(bad, std::vector<int>(4, 0));
}
