// The program of the kill harness: at its start it finishes what a killed restarter or a killed
// placement of its own left, as the real program does (NuFinishInterruptedSwap, starting again when
// that put its own file back), then, with "--place <folder> <name>...", places those files from that
// folder into its own folder as the update does, and writes "<its own tag>|<data.bin>" to the file
// named by its first argument, what its start finished to that name with ".notes" added, and what
// it says of the last update to that name with ".told" added; a start
// that refuses to run writes why to that name with ".refused" added and ends with 6. Its tag is the
// last line of its own program file ("TAG=..." appended to the copy).

#include "netupdate/NUpdate/NuInterruptedSwap.h"
#include "netupdate/NUpdate/TNuFilePlacement.h"
#include "platform/win/KnownFolders.h"

#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const TNuSwapRecovery recovery = NuFinishInterruptedSwap();
    if (!recovery.Refusal.empty()) {
        std::ofstream(std::string(argv[1]) + ".refused") << recovery.Refusal;
        return 6;
    }
    const std::string& notes = recovery.Notes;
    const std::string self = argv[0];
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    if (argc > 3 && std::string(argv[2]) == "--place") {
        TNuFilePlacement placement(plat::UserDocumentsFolder());
        for (int i = 4; i < argc; ++i)
            placement.Add(std::string(argv[3]) + "/" + argv[i], folder + argv[i]);
        if (placement.PlaceAll())
            return 5;
    }
    // The running image, whatever its name holds now.
    std::ifstream image("/proc/self/exe", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(image)), std::istreambuf_iterator<char>());
    const size_t tag = bytes.rfind("TAG=");
    std::ifstream data(folder + "data.bin", std::ios::binary);
    std::string first;
    std::getline(data, first);
    if (!notes.empty())
        std::ofstream(std::string(argv[1]) + ".notes") << notes;
    if (const std::string told = NuUpdateOutcome(recovery, ""); !told.empty())
        std::ofstream(std::string(argv[1]) + ".told") << told;
    std::ofstream(argv[1]) << (tag == std::string::npos ? "?" : bytes.substr(tag + 4, 3)) << "|" << first;
    return 0;
}
