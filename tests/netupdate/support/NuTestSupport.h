#pragma once
// A private world for update tests: a source folder for control files and update files, a working
// folder, and a home whose registry, documents and data folders belong to the test. The update
// component records every status report with its id.

#include "netupdate/NUpdate.h"

#include "TestEnv.h"

#include <memory>
#include <string>
#include <vector>

namespace nutest {

struct StatusReport {
    int id;
    std::string text;
    int status;
    int error;
};

class RecordingUpdate : public TNetUpdate {
public:
    using TNetUpdate::TNetUpdate;
    ~RecordingUpdate() override { StopUpdateThread(); }
    void DoStatus(int Id, const std::string& Arg, int StatusCode, int ErrCode) override;
    std::vector<int> Ids() const;
    void ClearReports() { reports.clear(); }
    std::vector<StatusReport> reports;
};

class UpdateWorld {
public:
    UpdateWorld();
    ~UpdateWorld();

    std::string source(const std::string& name) const { return FSource + "/" + name; }
    std::string work(const std::string& name) const { return FWork + "/" + name; }
    const std::string& sourceDir() const { return FSource; }
    const std::string& workDir() const { return FWork; }
    const std::string& home() const { return FHome; }
    std::string documents() const { return FHome + "/Docs"; }
    // Writes a control file into the source folder and points the component at it.
    std::string writeControl(const std::string& text, const std::string& name = "update.ini");
    // File names in the working folder, sorted.
    std::vector<std::string> workListing() const;

    RecordingUpdate& update() { return *FUpdate; }

private:
    testenv::TempDir FDir;
    std::string FHome, FSource, FWork;
    std::unique_ptr<testenv::ScopedEnv> FEnvHome, FEnvConfig, FEnvData, FEnvState;
    std::unique_ptr<RecordingUpdate> FUpdate;
};

// Sets a file's modification time to a local date and time.
void setLocalMTime(const std::string& path, int year, int month, int day, int hour, int minute);

} // namespace nutest
