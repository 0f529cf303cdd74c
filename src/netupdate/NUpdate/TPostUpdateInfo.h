#pragma once
// The update-information post sent after an update.

#include <string>

class TPostUpdateInfo {
public:
    std::string Server; // host name
    std::string Action; // object path of the POST
    std::string Data; // form-encoded body, 8-bit
    bool Enabled = false;
    // The server's answer to the last post.
    const std::string& PostResult() const { return FPostResult; }

private:
    friend class TNetUpdate;
    std::string FPostResult; // the server's answer
};
