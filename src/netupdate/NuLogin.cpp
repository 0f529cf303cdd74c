#include "netupdate/NuLogin.h"

#include "netupdate/NuDialogs.h"

#include <cstdint>

std::string Base64Encode(const std::string& Text)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((Text.size() + 2) / 3 * 4);
    for (size_t i = 0; i < Text.size(); i += 3) {
        const size_t left = Text.size() - i;
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(Text[i])) << 16;
        if (left > 1)
            group |= static_cast<uint32_t>(static_cast<unsigned char>(Text[i + 1])) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(Text[i + 2]);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

bool ShowLoginDialog(const std::string& Caption, std::string& UserID, std::string& Password)
{
    auto dialogs = NUDialogs();
    if (!dialogs)
        return false;
    std::string user;
    std::string password;
    if (!dialogs->ShowLoginDialog(Caption, user, password))
        return false;
    UserID = user;
    Password = password;
    return true;
}
