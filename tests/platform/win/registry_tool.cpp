// A second process for the registry tests: reads and writes one registry file from outside.
//   registry_tool name                          prints the program name
//   registry_tool version                       prints its own version record as MS.LS in hex
//   registry_tool FILE write KEY NAME TEXT      REG_SZ
//   registry_tool FILE read KEY NAME            prints the REG_SZ text, exit 1 when absent
//   registry_tool FILE many KEY PREFIX COUNT    REG_DWORD PREFIX0..PREFIX<COUNT-1> = index
//   registry_tool FILE loop KEY                 REG_DWORD "n" = 1, 2, 3 ... until killed
#include "platform/win/ProcessInfo.h"
#include "platform/win/Registry.h"

#include <cstdio>
#include <string>

using namespace plat;

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "version") {
        const plat::TFileVersion v = plat::ApplicationFileVersion();
        std::printf("%08x.%08x\n", v.MS, v.LS);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "name") {
        std::printf("%s\n", ProgramName().c_str());
        return 0;
    }
    if (argc < 4)
        return 2;
    const std::string command = argv[2];
    TRegistry reg(RegistryStore::ForFile(argv[1]));
    try {
        if (command == "write" && argc == 6) {
            if (!reg.OpenKey(argv[3], true))
                return 1;
            reg.WriteString(argv[4], argv[5]);
            return 0;
        }
        if (command == "read" && argc == 5) {
            if (!reg.OpenKey(argv[3], false) || !reg.ValueExists(argv[4]))
                return 1;
            std::printf("%s\n", reg.ReadString(argv[4]).c_str());
            return 0;
        }
        if (command == "many" && argc == 6) {
            if (!reg.OpenKey(argv[3], true))
                return 1;
            for (int i = 0; i < std::stoi(argv[5]); ++i)
                reg.WriteInteger(argv[4] + std::to_string(i), i);
            return 0;
        }
        if (command == "loop" && argc == 4) {
            if (!reg.OpenKey(argv[3], true))
                return 1;
            for (int n = 1;; ++n)
                reg.WriteInteger("n", n);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
