#pragma once
// The result slots of one WiFi module search: one per module that answered the broadcast. Shared
// by the search and its module-query threads, so a query that ends after the search gave up
// writes into a closed store instead of freed memory.

#include <mutex>
#include <string>
#include <vector>

class TWiFiSearchResults {
public:
    explicit TWiFiSearchResults(int count);

    // Fills a slot while the search still waits; after Close the text is dropped.
    void Put(int index, const std::string& text);
    // True when every slot holds a result (never for zero slots).
    bool AllFilled() const;
    // Ends the wait and answers the slots.
    std::vector<std::string> Close();

private:
    mutable std::mutex FLock;
    std::vector<std::string> InfoArray;
    bool FOpen = true;
};
