// Loading a large RTF file into the rich edit, against unrtf --text on the same file: best of
// several interleaved rounds, printed as a ratio. The file is named by the first argument (a
// pandoc document of some 10 MB is what the figure is about).

#include "platform/forms/RichEdit.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.rtf [rounds]\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::string path = argv[1];
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::ifstream in(path, std::ios::binary);
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string peer = "unrtf --text '" + path + "' > /dev/null 2>&1";
    double ours = 1e9;
    double theirs = 1e9;
    size_t chars = 0;
    for (int round = 0; round < rounds; ++round) {
        // Reading the file is part of both sides' work.
        ours = std::min(ours, Seconds([&] {
            std::ifstream file(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            plat::TRichEdit edit(nullptr);
            edit.LoadRtf(bytes);
            chars = edit.Text().size();
        }));
        theirs = std::min(theirs, Seconds([&] {
            if (std::system(peer.c_str()) != 0)
                std::fprintf(stderr, "unrtf failed\n");
        }));
    }
    std::printf("file %zu bytes, %zu text bytes; rich edit %.3f s, unrtf --text %.3f s, ratio %.2f\n",
        rtf.size(), chars, ours, theirs, ours / theirs);
    return 0;
}
