/*
 * Checks that Fetch cuts the text before the first delimiter off the front of a string, returns it
 * and leaves the remainder in the caller's string. One test empties a string by repeated calls,
 * the other makes a single call for each table row.
 */
#include "platform/net/Tokens.h"

#include <gtest/gtest.h>

#include <vector>

using plat::Fetch;

TEST(Tokens, FieldsAreTakenInTurn)
{
    std::string header = "!,*,&,256,0x1FC00";
    std::vector<std::string> fields;
    // Five calls for four commas: the last one finds no delimiter, so it returns 0x1FC00 and
    // leaves the string empty.
    for (int i = 0; i < 5; ++i)
        fields.push_back(Fetch(header, ","));
    EXPECT_EQ(fields, (std::vector<std::string> { "!", "*", "&", "256", "0x1FC00" }));
    EXPECT_EQ(header, "");
}

TEST(Tokens, Table)
{
    struct Row {
        const char* name;
        std::string value;
        std::string delimiter;
        std::string token;
        std::string rest;
    } const rows[] = {
        { "blanks trimmed, rest untouched", "  a b  , c ", ",", "a b", " c " },
        { "no delimiter takes all", " last ", ",", "last", "" },
        { "empty field", ",x", ",", "", "x" },
        { "trailing delimiter", "x,", ",", "x", "" },
        { "empty value", "", ",", "", "" },
        { "longer delimiter", "a::b::c", "::", "a", "b::c" },
        { "empty delimiter never matches", "a,b", "", "a,b", "" },
        { "tabs are not blanks", "\ta\t,b", ",", "\ta\t", "b" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string value = row.value;
        EXPECT_EQ(Fetch(value, row.delimiter), row.token);
        EXPECT_EQ(value, row.rest);
    }
}
