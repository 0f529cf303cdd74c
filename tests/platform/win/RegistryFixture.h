#pragma once
// Each registry test runs with its own XDG_CONFIG_HOME, so its registry file starts absent.

#include "platform/win/ProcessInfo.h"
#include "platform/win/Registry.h"

#include "TestEnv.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace registrytest {

// The message of the registry error fn raises, or "(nothing raised)".
inline std::string raised(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const plat::ERegistryException& e) {
        return e.what();
    }
    return "(nothing raised)";
}

} // namespace registrytest

class RegistryTest : public ::testing::Test {
protected:
    testenv::TempDir dir;
    testenv::ScopedEnv xdg { "XDG_CONFIG_HOME", dir.path() };

    std::string registryFile() const { return dir.path() + "/" + plat::ProgramName() + "/registry.json"; }

    // Runs the registry tool of the tests on this test's registry file; answers its exit code.
    int tool(const QStringList& args, std::string* out = nullptr) const
    {
        QProcess p;
        p.start(REGISTRY_TOOL, QStringList { QString::fromStdString(registryFile()) } + args);
        if (!p.waitForFinished(30000))
            return -1;
        if (out)
            *out = p.readAllStandardOutput().trimmed().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};
