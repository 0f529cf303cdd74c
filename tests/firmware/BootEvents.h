/*
 * Hooks every callback of a TQxBootload and turns each call into data a test can compare
 * afterwards. Most handlers append a name to one shared list, which keeps the sequence across
 * kinds of event, and store the arguments in a field of their own. The information handler also
 * answers the component, through its stop flag.
 */
#pragma once
// Records every event of a bootloader component, in order, for the end-to-end tests.

#include "firmware/QxBootLoad.h"

#include <string>
#include <utility>
#include <vector>

struct BootEvents {
    std::vector<std::string> order; // event names as they came
    std::vector<std::pair<std::string, int>> statuses;
    std::vector<int> progress;
    std::vector<std::string> progressTexts;
    std::vector<TBLSINFO> infos;
    std::vector<TMBaction> infoActions;
    std::vector<TWIFIitem> wifiList;
    // Starts at -1 so that a list event reporting 0 networks differs from no list event.
    int wifiCount = -1;
    std::vector<bool> connects;
    int uploadStart = -1;
    int uploadOK = 0;
    int waitThreadEnd = 0;
    int ends = 0;
    TMBaction endAction = _none;
    // Holds 99 until the first end event; a later end overwrites it, while ends keeps counting.
    int endStatus = 99;
    // The verdict the owner gives on the information reply.
    bool refuseChip = false;

    // The handlers capture this object's address, so it must stay in place for as long as bl can
    // raise events.
    explicit BootEvents(TQxBootload& bl)
    {
        bl.OnUploadProgress = [this](plat::TObject*, const std::string& t, int p) {
            order.push_back("progress");
            progress.push_back(p);
            progressTexts.push_back(t);
        };
        bl.OnUploadStart = [this](plat::TObject*, int size) {
            order.push_back("start");
            uploadStart = size;
        };
        bl.OnInfoBLS = [this](plat::TObject*, const TBLSINFO& info, TMBaction a, bool& stop) {
            order.push_back("info");
            infos.push_back(info);
            infoActions.push_back(a);
            stop = refuseChip;
        };
        bl.OnStatus = [this](plat::TObject*, const std::string& text, int code) {
            order.push_back("status");
            statuses.emplace_back(text, code);
        };
        bl.OnGetWiFiList = [this](plat::TObject*, const std::vector<TWIFIitem>& list, int cnt) {
            order.push_back("wifilist");
            wifiList = list;
            wifiCount = cnt;
        };
        bl.OnWiFiConnect = [this](plat::TObject*, bool ok) {
            order.push_back("connect");
            connects.push_back(ok);
        };
        bl.OnActionEnd = [this](plat::TObject*, TMBaction a, int s) {
            order.push_back("end");
            ++ends;
            endAction = a;
            endStatus = s;
        };
        bl.OnUploadOK = [this](plat::TObject*) {
            order.push_back("ok");
            ++uploadOK;
        };
        // Counted only: this event leaves no name in order, so Milestones() cannot show it.
        bl.OnWaitThreadEnd = [this](plat::TObject*) { ++waitThreadEnd; };
    }

    // Order without the progress events, which come once per page.
    std::vector<std::string> Milestones() const
    {
        // For example, start, progress, progress, ok, end becomes start, ok, end.
        std::vector<std::string> out;
        for (const std::string& e : order)
            if (e != "progress")
                out.push_back(e);
        return out;
    }
};
