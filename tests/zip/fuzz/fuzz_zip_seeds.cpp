// Writes a seed corpus for the zip fuzzers: small archives of every kind the engine reads.

#include "FuzzVolumes.h"
#include "RawRecords.h"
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
    // Written field by field: rebuilds that lose entries, and a name ending in the Zip64
    // locator's signature right before the end record.
    auto saveRaw = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    };
    saveRaw("rebuild-directory-names-more.zip", raw::SixNamedFourFound());
    saveRaw("rebuild-directory-names-fewer.zip", raw::TwoNamedThreeFound());
    saveRaw("rebuild-end-record-counts-more.zip", raw::FiveCountedTwoThere());
    saveRaw("stray-zip64-locator-in-last-name.zip", raw::StrayLocator(LE32(0xCAFE) + LE64(0x1234) + LE32(0)));
    // Volume sets for the volume fuzzer (other fuzzers read them as damaged archives): entries
    // flowing over volumes of 300 and 120 bytes, and one with its middle volume missing.
    auto saveVolumes = [&](const std::string& name, std::vector<std::string> volumes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << EncodeVolumeSet(volumes);
    };
    const std::string split
        = Build(Archive { { Entry { "a.txt", text.substr(0, 700), 0 }, deflated, folder } });
    saveVolumes("volumes_300.zip", SplitIntoVolumes(split, 300));
    saveVolumes("volumes_120.zip", SplitIntoVolumes(split, 120));
    std::vector<std::string> missing = SplitIntoVolumes(split, 300);
    if (missing.size() > 2)
        missing[1].clear();
    saveVolumes("volumes_middle_missing.zip", missing);
    saveVolumes("volumes_encrypted.zip", SplitIntoVolumes(Build(Archive { { encrypted, stored } }), 200));
    return 0;
}
