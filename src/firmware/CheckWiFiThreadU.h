#pragma once
// Asks one WiFi bridge module for its data port, protocol, mode and UART rate over its
// configuration channel: for the module search (result into the search's slot) or as the
// connection test of the component (result posted to its hidden window).

#include "platform/classes/Thread.h"
#include "platform/forms/Messages.h"

#include <atomic>
#include <memory>
#include <string>

class TBootloadLink;
class TWiFiSearchResults;
namespace plat {
class TUDPBlockSocket;
}

class TCheckWiFi : public plat::TThread {
public:
    // AResults and AIdx: the search's slot; none and -1 for the connection test. Frees itself.
    TCheckWiFi(bool CreateSuspended, std::shared_ptr<TWiFiSearchResults> AResults, int AIdx,
        std::shared_ptr<TBootloadLink> ALink);
    ~TCheckWiFi() override;

    // Starts the thread. Its work waits until Start has returned: a query that fails at once would
    // otherwise free the thread object while Start still stores the thread's handle in it.
    void Launch();

    std::string RemoteIP;
    std::string RemotePort = "48899";
    std::string FWifiPassword;
    // Receiver of the connection test's result.
    plat::HWND pParent = 0;
    // Limit of each wait for an answer.
    int AnswerMs = 2000;

protected:
    void Execute() override;

private:
    // Runs the exchange; answers true with FinfoString filled when the module answered properly.
    bool Query(plat::TUDPBlockSocket& sock);
    // One answer within the limit, white space removed; nullopt-like empty + false when none came.
    bool Answer(plat::TUDPBlockSocket& sock, bool waitFirst, std::string& text);

    std::shared_ptr<TWiFiSearchResults> FResults;
    std::shared_ptr<TBootloadLink> FLink;
    std::string FinfoString;
    int Fidx;
    std::atomic<bool> FLaunched { false };
};
