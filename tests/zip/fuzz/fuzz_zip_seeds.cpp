// Writes a seed corpus for the zip fuzzers: small archives of every kind the engine reads.

#include "ZipBuilder.h"

#include <fstream>
#include <iostream>
#include <string>

using namespace ziptest;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: fuzz_zip_seeds FOLDER\n";
        return 2;
    }
    const std::string dir = argv[1];
    auto save = [&](const std::string& name, const Archive& a) {
        std::ofstream(dir + "/" + name, std::ios::binary) << Build(a);
    };
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "seed line " + std::to_string(i) + "\n";
    Entry deflated { "dir/a.txt", text };
    Entry stored { "b.bin", "stored bytes", 0 };
    Entry folder { "dir/", "", 0, 0x10 };
    Entry encrypted { "secret.txt", text };
    encrypted.password = "secret";
    Entry encryptedDD = encrypted;
    encryptedDD.name = "dd.txt";
    encryptedDD.dataDescriptor = true;
    Entry big { "z64.txt", text };
    big.zip64 = true;
    Entry unicode { "u.txt", "x", 0 };
    unicode.centralExtra = LE16(0x554E) + LE16(8 + 4) + "NUCX" + LE32(2) + LE16(0x00E9) + LE16(0x0041);
    save("plain.zip", Archive { { deflated, stored, folder } });
    save("encrypted.zip", Archive { { encrypted, encryptedDD } });
    save("zip64.zip", Archive { { big, unicode }, "", "", true, true });
    save("stub.zip", Archive { { deflated }, "comment", std::string(100, 'S'), false });
    save("descriptor.zip", Archive { { Entry { "d.txt", text, 8, 0x20, 0, 0x6000, 0x52A1, 20, "", true } } });
    save("empty.zip", Archive {});
    return 0;
}
