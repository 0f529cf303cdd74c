// The program of the kill harness: at its start it finishes a swap a killed restarter left in its
// folder, as the real program does (starting again when that put its own file back), then writes "<its own
// tag>|<data.bin>" to the file named by its first argument. Its tag is the last line of its own program file
// ("TAG=..." appended to the copy).

#include "platform/restarter/SwapJournal.h"

#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string self = argv[0];
    const size_t slash = self.rfind('/');
    const std::string folder = self.substr(0, slash + 1);
    std::string note;
    const plat::TSwapReplay replay = plat::ReplaySwapJournal(folder, self.substr(slash + 1), note);
    if (replay == plat::TSwapReplay::Failed)
        return 3;
    if (replay == plat::TSwapReplay::RolledBackRunning) {
        plat::ExecAgain(self);
        return 4;
    }
    // The running image, whatever its name holds now.
    std::ifstream image("/proc/self/exe", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(image)), std::istreambuf_iterator<char>());
    const size_t tag = bytes.rfind("TAG=");
    std::ifstream data(folder + "data.bin", std::ios::binary);
    std::string first;
    std::getline(data, first);
    std::ofstream(argv[1]) << (tag == std::string::npos ? "?" : bytes.substr(tag + 4, 3)) << "|" << first;
    return 0;
}
