// Path segments of ftp:// addresses, escaped as the transfer library escapes them.
#include "platform/net/FtpConnection.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(UrlSegment, EverythingButUnreservedCharactersIsEscaped)
{
    struct Case {
        const char* name;
        // A std::string because one row holds a NUL; its given length of 3 keeps the bytes from
        // the NUL on.
        std::string segment;
        std::string escaped;
    };
    // A byte that is not kept becomes % and two upper-case hex digits, so \xC5\xBC gives %C5%BC.
    // The slash is escaped too, which keeps a name such as "b/c" one segment.
    const Case cases[] = {
        { "empty", "", "" },
        { "unreserved kept", "AZaz09-._~", "AZaz09-._~" },
        { "space and slash", "a b/c", "a%20b%2Fc" },
        { "percent itself", "100%", "100%25" },
        { "UTF-8 bytes in upper-case hex", "\xC5\xBC\xC3\xB3\xC5\x82w", "%C5%BC%C3%B3%C5%82w" },
        { "control and NUL bytes", std::string("\x01\x00\x7F", 3), "%01%00%7F" },
        { "reserved characters", "?#[]@!$&'()*+,;=:", "%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%3A" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeUrlSegment(c.segment), c.escaped) << c.name;
}
