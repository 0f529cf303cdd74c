/*
 * Builds a one-entry AES archive in memory around the fuzzer's bytes and reads it back through the
 * vault. Since the salt, keys and verifier are right, the input gets past the password check and
 * exercises decryption, authentication and unpacking. The first nine bytes choose the strength,
 * version, method, damage, declared size and CRC; the rest is the entry's data. An exception from
 * the vault is accepted unless the entry was whole and had to be readable.
 */
#include "FuzzAes.h"

#include "platform/fs/Stream.h"
#include "zip/ZVAesCrypt.h"
#include "zip/ZVHashRegistry.h"
#include "zip/ZVTypes.h"
#include "zip/ZipVault.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both the key derivation and the vault use this, which is what makes the verifier match.
const std::string kPassword = "secret";

struct TKeys {
    std::vector<uint8_t> salt, aes, mac, verifier;
};

// Keys over a fixed salt, derived once per strength (1..3).
const TKeys& KeysFor(int strength)
{
    // An empty salt marks a strength not derived yet, so the slow derivation runs once for each;
    // slot 0 stays unused. Filling a slot takes no lock, so calls must not overlap.
    static std::array<TKeys, 4> cache;
    TKeys& k = cache[static_cast<size_t>(strength)];
    if (k.salt.empty()) {
        const int n = 16 + 8 * (strength - 1); // key bytes: 16, 24, 32
        for (int i = 0; i < n / 2; ++i)
            k.salt.push_back(static_cast<uint8_t>(i * 37 + strength));
        // One derived block is cut into three. Strength 2 has n = 24 and a 12-byte salt, and its
        // 50 bytes give 24 for AES, 24 for the MAC and 2 for the verifier.
        const std::vector<uint8_t> m
            = TPBKDF2(kPassword, k.salt.data(), n / 2, kAesIterations).GetKeyBytes(2 * n + 2);
        k.aes.assign(m.begin(), m.begin() + n);
        k.mac.assign(m.begin() + n, m.begin() + 2 * n);
        k.verifier.assign(m.begin() + 2 * n, m.end());
    }
    return k;
}

// Appends the low bytes of v, lowest first, as zip headers want them: 0x0102 in 2 bytes becomes 02
// 01. Higher bytes are dropped.
void Put(std::string& s, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>(v >> (8 * i)));
}

} // namespace

void FuzzAesEntry(const uint8_t* data, size_t size)
{
    if (size < 9)
        return;
    const uint8_t flags = data[0];
    // Folds two bits onto 1..3: 0, 1, 2 and 3 give 1, 2, 3 and 1.
    const int strength = 1 + (flags & 3) % 3;
    const uint16_t version = (flags & 4) ? 1 : 2;
    const uint16_t method = (flags & 8) ? kMethodDeflate : kMethodStored;
    const bool damageCode = (flags & 16) != 0;
    const size_t cut = (flags >> 5) & 7; // bytes taken off the entry's end
    // The mask keeps the claimed size below 1 MB, however large the four input bytes are.
    const uint32_t declared = GetLE32(data + 1) & 0xFFFFF;
    const uint32_t crc = GetLE32(data + 5);
    std::vector<uint8_t> body(data + 9, data + size);
    // Copied before the encryption below overwrites body in place; the final comparison needs it.
    const std::vector<uint8_t> plain = body;

    const TKeys& keys = KeysFor(strength);
    TZVAesCtr ctr;
    ctr.SetKey(keys.aes.data(), keys.aes.size());
    ctr.Process(body.data(), body.size());
    THMAC_Context mac;
    HmacInit(mac, Sha1HashDesc(), keys.mac.data(), keys.mac.size());
    // The code covers the encrypted bytes, so this must follow Process.
    HmacUpdate(mac, body.data(), body.size());
    uint8_t code[20];
    HmacFinal(mac, code);
    if (damageCode)
        code[0] ^= 1;

    std::string entry(keys.salt.begin(), keys.salt.end());
    entry.append(keys.verifier.begin(), keys.verifier.end());
    entry.append(body.begin(), body.end());
    entry.append(reinterpret_cast<const char*>(code), kAesAuthCodeSize);
    // The headers below take the size after the cut, so the archive's structure stays consistent
    // and the loss shows only inside the entry.
    entry.resize(entry.size() - std::min(cut, entry.size()));

    std::string field;
    Put(field, kExtraAes, 2);
    // The field's length after its id and size: version 2, "AE" 2, strength 1, method 2.
    Put(field, 7, 2);
    Put(field, version, 2);
    field += "AE";
    Put(field, static_cast<uint64_t>(strength), 1);
    Put(field, method, 2);
    const std::string name = "f";
    std::string a;
    Put(a, kLocalHeaderSignature, 4);
    // Method 99 marks an AES entry, whose real method stands in the extra field; 0x21 is the date
    // 1 January 1980.
    for (uint64_t v : { 51, 1, 99, 0, 0x21 })
        Put(a, v, 2);
    Put(a, crc, 4);
    Put(a, entry.size(), 4);
    Put(a, declared, 4);
    Put(a, name.size(), 2);
    Put(a, field.size(), 2);
    a += name + field + entry;
    const size_t cdStart = a.size();
    Put(a, kCentralHeaderSignature, 4);
    for (uint64_t v : { 0x031E, 51, 1, 99, 0, 0x21 })
        Put(a, v, 2);
    Put(a, crc, 4);
    Put(a, entry.size(), 4);
    Put(a, declared, 4);
    for (uint64_t v : { name.size(), field.size(), size_t(0), size_t(0), size_t(0) })
        Put(a, v, 2);
    Put(a, 0100644u << 16, 4);
    // The local header starts at offset 0, the archive's first byte.
    Put(a, 0, 4);
    a += name + field;
    const size_t cdSize = a.size() - cdStart;
    Put(a, kEndRecordSignature, 4);
    for (uint64_t v : { 0, 0, 1, 1 })
        Put(a, v, 2);
    Put(a, cdSize, 4);
    Put(a, cdStart, 4);
    Put(a, 0, 2);

    plat::TMemoryStream m;
    m.WriteBuffer(a.data(), static_cast<int64_t>(a.size()));
    m.SetPosition(0);
    bool ok = false;
    plat::TMemoryStream out;
    try {
        std::unique_ptr<TZipVault, plat::ComponentDeleter> zv(new TZipVault(nullptr));
        zv->SetPassword(kPassword);
        zv->OnPassword = [](plat::TObject*, const std::string&, std::string&, bool& skip) { skip = true; };
        zv->OpenArchive(&m, false);
        zv->ExtractToStream(name, out);
        ok = true;
    } catch (const std::exception&) {
        // Bad input ends in an exception with a message; only crashes and wrong answers are findings.
    }
    // A whole, stored AE-2 entry with its true code must come back as it went in; a damaged
    // code, a cut entry or an AE-1 entry whose CRC is not the data's must never pass.
    const bool intact = !damageCode && cut == 0;
    // Only this combination has a known answer: the CRC is arbitrary input, which AE-2 does not
    // rely on, and a deflate body may not be a valid stream. A 5-byte body qualifies only when
    // declared is 5 too.
    if (intact && version == 2 && method == kMethodStored && declared == plain.size()
        && (!ok || out.DataString() != std::string(plain.begin(), plain.end())))
        std::abort();
    if (ok && (damageCode || cut > 0))
        std::abort();
}
