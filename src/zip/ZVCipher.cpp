/*
 * Runs byte buffers through nine modes of operation built on a subclass's one-block encode and
 * decode, and keeps the list of cipher names. Key set-up comes first: it wipes the state, loads
 * the key, then fixes the start vector, and coding throws until that has happened. EncodeBuffer,
 * DecodeBuffer and CodeChunk all end in Code, which carries the chain from one call to the next in
 * FFeedback. Done closes a message by setting that chain back to the start vector. CTR works from
 * its own counter and key-stream block instead.
 */
#include "zip/ZVCipher.h"

#include "zip/ZVAesCrypt.h"
#include "zip/ZVException.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

namespace {
// Initialized() in the header tests the literal 2, so kInitialized has to keep that value.
constexpr uint8_t kKeySet = 1, kInitialized = 2;
} // namespace

TCipher::TCipher(int BlockSize, int KeySize, int UserSize, TProtection* AProtection)
    : TProtection(AProtection)
    , FKeySize(KeySize)
    , FBufSize(BlockSize)
    , FUserSize(UserSize)
    , FBuffer(static_cast<size_t>(BlockSize))
    , FVector(static_cast<size_t>(BlockSize))
    , FFeedback(static_cast<size_t>(BlockSize))
    , FUser(static_cast<size_t>(UserSize))
    , ctrMode_Position(BlockSize)
    , ctrMode_EncryptionBlock(static_cast<size_t>(BlockSize))
    , ctrMode_Nonce(static_cast<size_t>(BlockSize))
{
    // Qualified because virtual dispatch does not reach a subclass during construction; the
    // destructor names the class for the same reason.
    TCipher::Protect();
}

TCipher::~TCipher()
{
    TCipher::Protect();
}

void TCipher::KnownAnswer()
{
    throw ENotImplemented("Not implemented 14");
}

void TCipher::SelfTest()
{
    throw ENotImplemented("Not implemented 14");
}

// Ends with the vector and feedback at 0xFF, not zero. InitFinish relies on this: without a
// caller's vector it enciphers these 0xFF bytes in place to get the start vector. Both flags drop,
// so coding throws until the next key set-up.
void TCipher::Protect()
{
    FFlags &= static_cast<uint8_t>(~(kKeySet | kInitialized));
    for (uint8_t fill : { 0xAA, 0x55 })
        for (auto* v : { &FVector, &FFeedback, &FBuffer, &FUser })
            std::fill(v->begin(), v->end(), fill);
    std::fill(FVector.begin(), FVector.end(), 0xFF);
    std::fill(FFeedback.begin(), FFeedback.end(), 0xFF);
    std::fill(FBuffer.begin(), FBuffer.end(), 0);
    std::fill(FUser.begin(), FUser.end(), 0);
    std::fill(ctrMode_Nonce.begin(), ctrMode_Nonce.end(), 0);
}

// Returns the key size bounded to what the cipher takes: with FKeySize 32, a Size of 40 gives 32
// and -1 gives 0.
int TCipher::BeginInit(int Size)
{
    FFlags &= static_cast<uint8_t>(~kInitialized);
    Protect();
    return std::clamp(Size, 0, FKeySize);
}

void TCipher::Init(const void* Key, int Size, const void* IVector)
{
    (void)Key;
    BeginInit(Size);
    InitFinish(IVector);
}

// Call it only after the key is loaded, since the default vector is made with EncodeBlock. A given
// IVector must supply a full block, as FVector.size() bytes are read from it.
void TCipher::InitFinish(const void* IVector)
{
    if (IVector)
        std::memcpy(FVector.data(), IVector, FVector.size());
    else
        EncodeBlock(FVector.data());
    FFeedback = FVector;
    FFlags |= kInitialized;
}

void TCipher::InitKey(const std::string& Key, const void* IVector)
{
    THash& h = Hash();
    h.Init();
    h.Calc(Key.data(), static_cast<int>(Key.size()));
    h.Done();
    std::vector<uint8_t> digest(h.DigestKey(), h.DigestKey() + h.DigestKeySize());
    Init(digest.data(), std::min(static_cast<int>(digest.size()), FKeySize), IVector);
    // Runs in place, which moves the feedback on; the Done() after it rewinds the chain so the
    // first real message starts at the vector.
    EncodeBuffer(digest.data(), digest.data(), static_cast<int>(digest.size())); // overwrites the digest
    Done();
    // Set last, because Init goes through Protect, which clears this flag.
    FFlags |= kKeySet;
}

void TCipher::InitKey(std::vector<uint8_t>& Key, const void* IVector)
{
    const int n = static_cast<int>(Key.size());
    // Bytes past FKeySize do not enter the key, but the whole of Key is still enciphered and
    // returned at its old length.
    Init(Key.data(), std::min(n, FKeySize), IVector);
    std::vector<uint8_t> enciphered(Key.size());
    EncodeBuffer(Key.data(), enciphered.data(), n);
    std::fill(Key.begin(), Key.end(), 0);
    Key = std::move(enciphered);
    Done();
    FFlags |= kKeySet;
}

// Keeps the final chain value in FBuffer, then rewinds to the start vector. When nothing has moved
// the feedback, FBuffer stays as it was, so a second call in a row does not overwrite the saved
// value.
void TCipher::Done()
{
    if (FVector != FFeedback) {
        FBuffer = FFeedback;
        FFeedback = FVector;
    }
}

void TCipher::SetHashClass(THashClass Value)
{
    if (Value == FHashClass)
        return;
    // Dropping the object makes Hash() build one of the new class on its next call; references
    // obtained from Hash() before this are then dangling.
    FHash.reset();
    FHashClass = Value ? Value : NewHash_RipeMD256;
}

THash& TCipher::Hash()
{
    if (!FHash)
        FHash = FHashClass(nullptr);
    return *FHash;
}

void TCipher::CheckInitialized() const
{
    if (!(FFlags & kInitialized))
        throw ECipherException(
            ZVFormat("%s is not initialized call Init() or InitKey() before.", { std::string(ClassName()) }),
            3);
}

void TCipher::CodeBegin(TPAction Action)
{
    CheckInitialized();
    if (Action == TPAction::paWipe)
        throw ENotImplemented("Not implemented 12");
    // paCalc leaves the feedback alone here and in CodeEnd, so a calculation carries on from the
    // current chain; the other actions start and finish at the vector.
    if (Action != TPAction::paCalc)
        Done();
    TProtection::CodeBegin(Action);
}

void TCipher::CodeEnd(TPAction Action)
{
    TProtection::CodeEnd(Action);
    if (Action == TPAction::paWipe)
        throw ENotImplemented("Not implemented 12");
    if (Action != TPAction::paCalc)
        Done();
}

// Decoding deciphers before the inherited step and encoding enciphers after it, so the two
// directions apply the layers in mirrored order.
void TCipher::CodeChunk(uint8_t* Buffer, int Size, TPAction Action)
{
    if (Action == TPAction::paDecode) {
        if (Has(Action))
            DecodeBuffer(Buffer, Buffer, Size);
        TProtection::CodeChunk(Buffer, Size, Action);
        return;
    }
    TProtection::CodeChunk(Buffer, Size, Action);
    if (Has(Action))
        EncodeBuffer(Buffer, Buffer, Size);
}

void TCipher::EncodeBuffer(const void* Source, void* Dest, int DataSize)
{
    Code(static_cast<const uint8_t*>(Source), static_cast<uint8_t*>(Dest), DataSize, true);
}

void TCipher::DecodeBuffer(const void* Source, void* Dest, int DataSize)
{
    Code(static_cast<const uint8_t*>(Source), static_cast<uint8_t*>(Dest), DataSize, false);
}

// Hands out the key stream byte by byte and remembers its position between calls. With 16-byte
// blocks, two calls of 10 bytes use bytes 0 to 9, then 10 to 15 and 0 to 3 of the next block. The
// counter rises before it is enciphered, so a zeroed nonce gives its first block from 1.
uint8_t TCipher::CtrByte()
{
    if (ctrMode_Position == FBufSize) {
        // A 64-bit little-endian counter in the block's first 8 bytes.
        for (int i = 0; i < std::min(8, FBufSize) && ++ctrMode_Nonce[static_cast<size_t>(i)] == 0; ++i) { }
        ctrMode_EncryptionBlock = ctrMode_Nonce;
        EncodeBlock(ctrMode_EncryptionBlock.data());
        ctrMode_Position = 0;
    }
    return ctrMode_EncryptionBlock[static_cast<size_t>(ctrMode_Position++)];
}

// Source and Dest may be the same buffer. The block modes treat a short tail separately in each
// call, so data passed in pieces must be cut at block multiples except for the last piece: 40
// bytes at once are two blocks and a tail of 8, while 20 and 20 give two tails of 4.
void TCipher::Code(const uint8_t* S, uint8_t* D, int DataSize, bool Encode)
{
    // Comes before the size test, so an unkeyed cipher throws even for empty data.
    CheckInitialized();
    if (DataSize <= 0)
        return;
    const auto B = static_cast<size_t>(FBufSize);
    const auto n = static_cast<size_t>(DataSize);
    uint8_t* F = FFeedback.data();
    uint8_t* T = FBuffer.data();
    std::vector<uint8_t> X(B);
    auto shiftIn = [&](uint8_t b) {
        std::memmove(F, F + 1, B - 1);
        F[B - 1] = b;
    };
    const bool mac
        = FMode == TCipherMode::cmCTSMAC || FMode == TCipherMode::cmCBCMAC || FMode == TCipherMode::cmCFBMAC;
    if (mac && S != D)
        std::memmove(D, S, n); // MAC modes give no output: the data stays as it is
    switch (FMode) {
    case TCipherMode::cmCFB:
    case TCipherMode::cmOFB:
    case TCipherMode::cmCFBMAC:
        // One block encryption per byte, of which only T[0] is used. Both directions call
        // EncodeBlock, since the data is only XORed with the result. CFB must feed back the cipher
        // byte, which is the output when encoding and the input when decoding; OFB feeds back the
        // key byte, so its direction makes no difference.
        for (size_t i = 0; i < n; ++i) {
            std::memcpy(T, F, B);
            EncodeBlock(T);
            const uint8_t in = S[i];
            const uint8_t out = in ^ T[0];
            if (FMode == TCipherMode::cmOFB)
                shiftIn(T[0]);
            else if (FMode == TCipherMode::cmCFBMAC)
                shiftIn(out);
            else
                shiftIn(Encode ? out : in);
            if (!mac)
                D[i] = out;
        }
        return;
    case TCipherMode::cmCTR:
        for (size_t i = 0; i < n; ++i)
            D[i] = S[i] ^ CtrByte();
        return;
    default:
        break;
    }
    size_t at = 0;
    for (; at + B <= n; at += B) {
        const uint8_t* p = S + at;
        uint8_t* q = D + at;
        switch (FMode) {
        case TCipherMode::cmECB:
            std::memmove(q, p, B);
            Encode ? EncodeBlock(q) : DecodeBlock(q);
            break;
        case TCipherMode::cmCTS:
        case TCipherMode::cmCBC:
            if (Encode) {
                for (size_t i = 0; i < B; ++i)
                    q[i] = p[i] ^ F[i];
                EncodeBlock(q);
                // CBC chains the cipher block itself, CTS that block XORed with the old feedback.
                // For a feedback byte 0xFF and cipher byte 0x3C, CBC goes on with 0x3C and CTS
                // with 0xC3.
                for (size_t i = 0; i < B; ++i)
                    F[i] = FMode == TCipherMode::cmCTS ? q[i] ^ F[i] : q[i];
            } else {
                // The next feedback is taken before q is written, because in-place decoding
                // overwrites the cipher block; F itself must stay old until the XOR below has used
                // it.
                for (size_t i = 0; i < B; ++i)
                    X[i] = FMode == TCipherMode::cmCTS ? p[i] ^ F[i] : p[i];
                std::memmove(q, p, B);
                DecodeBlock(q);
                for (size_t i = 0; i < B; ++i)
                    q[i] ^= F[i];
                std::memcpy(F, X.data(), B);
            }
            break;
        default: // cmCTSMAC, cmCBCMAC
            // Works in T rather than q, so the caller's data is left untouched.
            for (size_t i = 0; i < B; ++i)
                T[i] = p[i] ^ F[i];
            EncodeBlock(T);
            for (size_t i = 0; i < B; ++i)
                F[i] = FMode == TCipherMode::cmCTSMAC ? T[i] ^ F[i] : T[i];
            break;
        }
    }
    const size_t k = n - at;
    if (k == 0)
        return;
    if (FMode == TCipherMode::cmECB) {
        std::memcpy(T, S + at, k);
        EncodeBlock(T);
        std::memcpy(D + at, T, k);
        return;
    }
    // A short tail is XORed with the enciphered feedback, so the output needs no padding and keeps
    // the input's length. The feedback is the same in both directions at this point, which is why
    // decoding also uses EncodeBlock.
    std::memcpy(T, F, B);
    EncodeBlock(T);
    if (!mac)
        for (size_t i = 0; i < k; ++i)
            D[at + i] = S[at + i] ^ T[i];
    for (size_t i = 0; i < B; ++i)
        F[i] ^= T[i];
}

TCipher_Rijndael::TCipher_Rijndael(const std::string& Password, TProtection* AProtection)
    : TCipher(16, 32, 480, AProtection)
    , FAes(std::make_unique<TZVAesCtr>())
{
    // FAes already exists and the base is complete, so InitKey reaches this class's Init. An empty
    // password leaves the cipher without a key until Init or InitKey is called.
    if (!Password.empty())
        InitKey(Password, nullptr);
}

TCipher_Rijndael::TCipher_Rijndael(std::vector<uint8_t>& Key)
    : TCipher(16, 32, 480, nullptr)
    , FAes(std::make_unique<TZVAesCtr>())
{
    if (!Key.empty())
        InitKey(Key, nullptr);
}

// Defined here because the header only forward-declares TZVAesCtr, and unique_ptr needs the
// complete type to delete it.
TCipher_Rijndael::~TCipher_Rijndael() = default;

void TCipher_Rijndael::KnownAnswer()
{
    throw ENotImplemented("Not implemented 20");
}

void TCipher_Rijndael::Init(const void* Key, int Size, const void* IVector)
{
    Size = BeginInit(Size);
    // Rounds follow the next AES key length up, and the key is zero-padded to it: 20 bytes give 12
    // rounds and a 24-byte key.
    FRounds = Size <= 16 ? 10 : Size <= 24 ? 12 : 14;
    uint8_t padded[32] = {};
    if (Key && Size > 0)
        std::memcpy(padded, Key, static_cast<size_t>(Size));
    FAes->SetKey(padded, FRounds == 10 ? 16 : FRounds == 12 ? 24 : 32);
    std::memset(padded, 0, sizeof padded);
    // Must follow SetKey, as the default vector is enciphered with the new key.
    InitFinish(IVector);
}

void TCipher_Rijndael::EncodeBlock(uint8_t* Data)
{
    FAes->EncryptBlock(Data);
}

void TCipher_Rijndael::DecodeBlock(uint8_t* Data)
{
    FAes->DecryptBlock(Data);
}

namespace {
struct TCipherList {
    std::mutex lock;
    // Class name and "name=comment"; Rijndael is entered at program start.
    std::vector<std::pair<std::string, std::string>> entries { { "TCipher_Rijndael", "Rijndael=" } };
};

// A local static is built on first use, so registrations from other files' static initialisers
// find the list ready.
TCipherList& Ciphers()
{
    static TCipherList list;
    return list;
}
} // namespace

void RegisterCipher(const std::string& ClassName, const std::string& Name, const std::string& Comment)
{
    std::string name = Name;
    // A name made only of spaces counts as blank too. "TCipher_Rijndael" becomes "Cipher_Rijndael"
    // and then "Rijndael"; a class name without "_" loses only its "T".
    if (name.find_first_not_of(' ') == std::string::npos) {
        name = ClassName;
        if (!name.empty() && name[0] == 'T')
            name.erase(0, 1);
        if (const size_t u = name.find('_'); u != std::string::npos)
            name.erase(0, u + 1);
    }
    TCipherList& l = Ciphers();
    std::lock_guard guard(l.lock);
    const std::string text = name + "=" + Comment;
    for (auto& e : l.entries)
        if (e.first == ClassName) {
            // Registering a class again replaces its text in place, so the list holds one entry
            // per class and keeps its order.
            e.second = text;
            return;
        }
    l.entries.emplace_back(ClassName, text);
}

// Returns a copy made under the lock, which later registrations do not change.
std::vector<std::string> CipherList()
{
    TCipherList& l = Ciphers();
    std::lock_guard guard(l.lock);
    std::vector<std::string> out;
    for (const auto& e : l.entries)
        out.push_back(e.second);
    return out;
}
