#pragma once
// Cabinet sets written from the published cabinet format, stored (uncompressed) data: gcab
// writes single cabinets only and lcab is not at hand, so the tests of cabinet sets make their own.
// Data blocks carry no checksum unless asked (SetOptions::Checksums); cabextract -t checks those.
// TwoCabinetSet: the first cabinet holds the files of `first` whole and the start of `spanning`; its folder
// goes on in the second cabinet with the rest of `spanning` (the data block at the cut is split between the
// two, as the format has it), and the second cabinet's own folder holds `second`.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testenv {

struct CabFile {
    std::string Name; // with '\' between folders
    std::string Data;
    uint16_t Attribs = 0x20; // archive; 0x40 marks a program
};

namespace cabset {

inline void Put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

struct Listed {
    const CabFile* File;
    uint32_t Offset; // in its folder's data
    uint16_t Folder; // an index, or 0xFFFD / 0xFFFE for a file continued from / into the other cabinet
};

struct Folder {
    std::vector<std::pair<std::string, uint16_t>> Blocks; // data and the uncompressed size (0: split)
};

// The names of the cabinets before and after one, as its header holds them.
inline std::string SetNames(const std::string& prev, const std::string& next)
{
    std::string names;
    if (!prev.empty())
        names += prev + '\0' + "disk" + '\0';
    if (!next.empty())
        names += next + '\0' + "disk" + '\0';
    return names;
}

// A data block's checksum as the format gives it: the data XORed as little-endian 32-bit words, the
// one to three bytes left over making one more word (first byte highest), then the block head's two
// sizes as a word of their own.
inline uint32_t BlockChecksum(const std::string& data, uint16_t uncompressed)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 4 <= data.size(); i += 4)
        sum ^= uint32_t(uint8_t(data[i])) | uint32_t(uint8_t(data[i + 1])) << 8
            | uint32_t(uint8_t(data[i + 2])) << 16 | uint32_t(uint8_t(data[i + 3])) << 24;
    uint32_t rest = 0;
    for (; i < data.size(); ++i)
        rest = rest << 8 | uint8_t(data[i]);
    return sum ^ rest ^ (static_cast<uint32_t>(data.size()) | uint32_t(uncompressed) << 16);
}

// One cabinet: its header (with the names of the other cabinets), folders, files and data blocks.
inline std::string Cabinet(uint16_t flags, uint16_t index, const std::string& names,
    const std::vector<Folder>& folders, const std::vector<Listed>& files, uint16_t setId = 0x5E7,
    bool checksums = false)
{
    const uint32_t headerSize = 36 + static_cast<uint32_t>(names.size());
    const uint32_t filesAt = headerSize + 8 * static_cast<uint32_t>(folders.size());
    std::string fileTable;
    for (const Listed& f : files) {
        Put32(fileTable, static_cast<uint32_t>(f.File->Data.size()));
        Put32(fileTable, f.Offset);
        Put16(fileTable, f.Folder);
        Put16(fileTable, (46 << 9) | (6 << 5) | 15); // 15 June 2026
        Put16(fileTable, (12 << 11) | (30 << 5)); // 12:30
        Put16(fileTable, f.File->Attribs);
        fileTable += f.File->Name + '\0';
    }
    std::string folderTable;
    std::string data;
    uint32_t dataAt = filesAt + static_cast<uint32_t>(fileTable.size());
    for (const Folder& folder : folders) {
        Put32(folderTable, dataAt + static_cast<uint32_t>(data.size()));
        Put16(folderTable, static_cast<uint32_t>(folder.Blocks.size()));
        Put16(folderTable, 0); // stored
        for (const auto& [bytes, uncompressed] : folder.Blocks) {
            Put32(data, checksums ? BlockChecksum(bytes, uncompressed) : 0);
            Put16(data, static_cast<uint32_t>(bytes.size()));
            Put16(data, uncompressed);
            data += bytes;
        }
    }
    std::string out = "MSCF";
    Put32(out, 0);
    Put32(out, dataAt + static_cast<uint32_t>(data.size()));
    Put32(out, 0);
    Put32(out, filesAt);
    Put32(out, 0);
    out += '\x03';
    out += '\x01';
    Put16(out, static_cast<uint32_t>(folders.size()));
    Put16(out, static_cast<uint32_t>(files.size()));
    Put16(out, flags);
    Put16(out, setId);
    Put16(out, index);
    return out + names + folderTable + fileTable + data;
}

// Stored blocks of at most block bytes of data, from offset from to to.
inline void AddBlocks(Folder& folder, const std::string& data, size_t from, size_t to, size_t block)
{
    for (size_t at = from; at < to; at += block) {
        const size_t n = std::min(block, to - at);
        folder.Blocks.push_back({ data.substr(at, n), static_cast<uint16_t>(n) });
    }
}

} // namespace cabset

// The two cabinets' bytes; each names the other by name1 and name2.
inline std::pair<std::string, std::string> TwoCabinetSet(const std::vector<CabFile>& first,
    const CabFile& spanning, const std::vector<CabFile>& second, const std::string& name1,
    const std::string& name2, size_t block = 4096)
{
    using namespace cabset;
    std::string stream;
    std::vector<Listed> files1;
    for (const CabFile& f : first) {
        files1.push_back({ &f, static_cast<uint32_t>(stream.size()), 0 });
        stream += f.Data;
    }
    const uint32_t spanAt = static_cast<uint32_t>(stream.size());
    files1.push_back({ &spanning, spanAt, 0xFFFE });
    stream += spanning.Data;
    // The cut lies inside a block: the block's first part ends the first cabinet.
    size_t cut = spanAt + spanning.Data.size() / 2;
    if (cut % block == 0)
        ++cut;
    const size_t blockStart = cut / block * block;
    const size_t blockEnd = std::min(blockStart + block, stream.size());
    Folder head;
    AddBlocks(head, stream, 0, blockStart, block);
    head.Blocks.push_back({ stream.substr(blockStart, cut - blockStart), 0 });
    Folder tail;
    tail.Blocks.push_back(
        { stream.substr(cut, blockEnd - cut), static_cast<uint16_t>(blockEnd - blockStart) });
    AddBlocks(tail, stream, blockEnd, stream.size(), block);
    std::vector<Listed> files2 { { &spanning, spanAt, 0xFFFD } };
    Folder own;
    std::string ownStream;
    for (const CabFile& f : second) {
        files2.push_back({ &f, static_cast<uint32_t>(ownStream.size()), 1 });
        ownStream += f.Data;
    }
    AddBlocks(own, ownStream, 0, ownStream.size(), block);
    return { Cabinet(0x0002, 0, SetNames("", name2), { head }, files1),
        Cabinet(0x0001, 1, SetNames(name1, ""), { tail, own }, files2) };
}

// A folder of a set: its files, one after the other in its data, and the offsets in that data where
// a new cabinet begins (0: the folder begins a cabinet of its own). A cut inside a data block splits
// the block between the two cabinets.
struct SetFolder {
    std::vector<CabFile> Files;
    std::vector<size_t> Cuts;
};

struct SetOptions {
    size_t Block = 4096;
    uint16_t SetId = 0x5E7;
    // Per cabinet (by index) another set ID or number in its header, to make one that does not fit.
    std::vector<std::pair<size_t, uint16_t>> OtherSetId, OtherNumber;
    bool Checksums = false;
};

// The cabinets of a set holding the folders, named names[0], names[1], ... (each names the one
// before and after it). Every file is listed in each cabinet that holds part of its data, marked as
// going on from the previous and into the next cabinet as the format has it; a file in a continued
// folder that begins in a later cabinet is listed there with that cabinet's folder.
inline std::vector<std::string> CabinetSetOf(const std::vector<SetFolder>& folders,
    const std::vector<std::string>& names, const SetOptions& options = {})
{
    using namespace cabset;
    struct Piece {
        size_t folder, from, to;
    };
    std::vector<std::vector<Piece>> cabinets(1);
    for (size_t f = 0; f < folders.size(); ++f) {
        size_t size = 0;
        for (const CabFile& file : folders[f].Files)
            size += file.Data.size();
        size_t from = 0;
        for (const size_t cut : folders[f].Cuts) {
            if (cut > from)
                cabinets.back().push_back({ f, from, cut });
            cabinets.emplace_back();
            from = cut;
        }
        cabinets.back().push_back({ f, from, size });
    }
    std::vector<std::string> out;
    for (size_t c = 0; c < cabinets.size(); ++c) {
        std::vector<Folder> cabFolders;
        std::vector<Listed> listed;
        for (size_t i = 0; i < cabinets[c].size(); ++i) {
            const Piece& p = cabinets[c][i];
            std::string stream;
            for (const CabFile& file : folders[p.folder].Files)
                stream += file.Data;
            Folder folder;
            const size_t block = options.Block;
            for (size_t at = p.from; at < p.to;) {
                const size_t start = at / block * block;
                const size_t end = std::min(start + block, stream.size());
                const size_t until = std::min(end, p.to);
                folder.Blocks.push_back(
                    { stream.substr(at, until - at), static_cast<uint16_t>(until < end ? 0 : end - start) });
                at = until;
            }
            cabFolders.push_back(folder);
            size_t offset = 0;
            for (const CabFile& file : folders[p.folder].Files) {
                const size_t begin = offset, end = offset + file.Data.size();
                offset = end;
                if (!(begin < p.to && end > p.from)
                    && !(file.Data.empty() && begin >= p.from && begin < p.to))
                    continue;
                const bool before = begin<p.from, after = end> p.to;
                const uint16_t index = before && after ? 0xFFFF
                    : before                           ? 0xFFFD
                    : after                            ? 0xFFFE
                                                       : static_cast<uint16_t>(i);
                listed.push_back({ &file, static_cast<uint32_t>(begin), index });
            }
        }
        const uint16_t flags = static_cast<uint16_t>((c > 0 ? 1 : 0) | (c + 1 < cabinets.size() ? 2 : 0));
        uint16_t setId = options.SetId, number = static_cast<uint16_t>(c);
        for (const auto& [at, value] : options.OtherSetId)
            if (at == c)
                setId = value;
        for (const auto& [at, value] : options.OtherNumber)
            if (at == c)
                number = value;
        out.push_back(Cabinet(flags, number,
            SetNames(c > 0 ? names[c - 1] : "", c + 1 < cabinets.size() ? names[c + 1] : ""), cabFolders,
            listed, setId, options.Checksums));
    }
    return out;
}

} // namespace testenv
