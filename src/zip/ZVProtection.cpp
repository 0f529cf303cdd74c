/*
 * Runs an action over buffers, streams, files and strings through a chain of reference-counted
 * objects, computes digests and converts text through a list of formats. CodeFile ends in
 * CodeStream; CodeStream and CodeBuffer bracket CodeChunk between CodeBegin and CodeEnd, and these
 * three are passed along the chain. The Calc functions skip that route and drive Init, Calc and
 * Done of a new hash themselves. The format list is shared by the whole process under a lock,
 * while the reference counts are plain integers without one.
 */
#include "zip/ZVProtection.h"

#include "platform/classes/UndoOnThrow.h"
#include "platform/fs/FileStream.h"
#include "platform/fs/Stream.h"
#include "zip/ZVException.h"

#include <cryptopp/md4.h>
#include <cryptopp/ripemd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// A multiple of both digest sizes (256 steps of 16 bytes, 128 of 32), so full chunks leave no
// partial step and a hash encodes a stream to the same bytes as one CodeBuffer call over that
// data.
constexpr int kChunk = 4096;

[[noreturn]] void NotImplemented(const char* Text)
{
    throw ENotImplemented(Text);
}

// A negative Len means NUL-terminated text; Value must not be null then, so callers test it first.
int Length(const char* Value, int Len)
{
    return Len < 0 ? static_cast<int>(std::strlen(Value)) : Len;
}

bool SameNameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

TProtection::TProtection(TProtection* AProtection)
{
    SetProtection(AProtection);
}

TProtection::~TProtection()
{
    if (FProtection)
        FProtection->Release();
}

int TProtection::AddRef()
{
    return ++FRefCount;
}

// The count starts at 0, so one AddRef with its Release already deletes a new object. One that
// lies on the stack or is held by a unique_ptr needs an AddRef of its own before it is linked into
// a chain.
int TProtection::Release()
{
    const int left = --FRefCount;
    if (left == 0)
        delete this;
    return left;
}

void TProtection::SetProtection(TProtection* Value)
{
    if (Value == FProtection)
        return;
    // Checked before any count changes, so a refused Value leaves the old link intact. A loop
    // would make the chained Code calls recurse without end.
    for (TProtection* p = Value; p; p = p->FProtection)
        if (p == this)
            throw EProtection("Circular Protection detected, Protection Object is invalid.");
    // The new link is counted before the old one is released. If this object holds A and A alone
    // holds B, setting B frees A, whose destructor releases B; without the earlier AddRef, B would
    // be deleted before it is stored.
    if (Value)
        Value->AddRef();
    if (FProtection)
        FProtection->Release();
    FProtection = Value;
}

void TProtection::CodeBegin(TPAction Action)
{
    if (FProtection)
        FProtection->CodeBegin(Action);
}

void TProtection::CodeEnd(TPAction Action)
{
    if (FProtection)
        FProtection->CodeEnd(Action);
}

void TProtection::CodeChunk(uint8_t* Buffer, int Size, TPAction Action)
{
    if (FProtection)
        FProtection->CodeChunk(Buffer, Size, Action);
}

int TProtection::CodeBuffer(void* Buffer, int BufferSize, TPAction Action)
{
    CodeBegin(Action);
    {
        // The guard's block closes before the regular CodeEnd, which must run once only: with
        // paCalc a THash finishes in Done there, and a second Done would replace the digest with
        // that of an empty message.
        const plat::TUndoOnThrow undo([&] { CodeEnd(Action); });
        CodeChunk(static_cast<uint8_t*>(Buffer), BufferSize, Action);
    }
    CodeEnd(Action);
    return BufferSize;
}

void TProtection::CodeStream(plat::TStream* Source, plat::TStream* Dest, int DataSize, TPAction Action)
{
    if (!Source)
        return;
    if (!Dest)
        Dest = Source;
    // A negative DataSize takes Source from its start, at most INT32_MAX bytes. The rewind comes
    // before the positions are read, so with one stream writing starts at 0 too; a separate Dest
    // is written from where it stands.
    if (DataSize < 0) {
        Source->SetPosition(0);
        DataSize = static_cast<int>(std::min<int64_t>(Source->Size(), INT32_MAX));
    }
    // Source and Dest keep their own running positions, so they may be one stream.
    int64_t readAt = Source->Position(), writeAt = Dest->Position();
    std::vector<uint8_t> buffer(kChunk);
    CodeBegin(Action);
    {
        const plat::TUndoOnThrow undo([&] { CodeEnd(Action); });
        // With full reads, 10000 bytes go through as 4096, 4096 and 1808. A source that ends early
        // stops the loop without an error.
        while (DataSize > 0) {
            Source->SetPosition(readAt);
            const int n = static_cast<int>(Source->Read(buffer.data(), std::min(DataSize, kChunk)));
            if (n <= 0)
                break;
            readAt += n;
            DataSize -= n;
            CodeChunk(buffer.data(), n, Action);
            if (Action != TPAction::paCalc) {
                Dest->SetPosition(writeAt);
                Dest->WriteBuffer(buffer.data(), n);
                writeAt += n;
            }
        }
    }
    CodeEnd(Action);
}

void TProtection::CodeFile(const std::string& Source, const std::string& Dest, TPAction Action)
{
    // An empty Dest means coding Source in place, except for paCalc, which writes nothing and so
    // needs Source only for reading.
    const bool separate = !SameNameNoCase(Source, Dest) && (!Dest.empty() || Action == TPAction::paCalc);
    if (separate) {
        plat::TFileStream in(Source, plat::fmOpenRead | plat::fmShareDenyNone);
        if (Action == TPAction::paCalc) {
            CodeStream(&in, nullptr, -1, Action);
            return;
        }
        plat::TFileStream out(Dest, plat::fmCreate);
        CodeStream(&in, &out, -1, Action);
        out.SetSize(out.Position());
        return;
    }
    plat::TFileStream both(Source, plat::fmOpenReadWrite);
    CodeStream(&both, &both, -1, Action);
}

std::string TProtection::CodeString(const std::string& Source, TPAction Action, int Format)
{
    if (Source.empty())
        return {};
    // Decoding turns text into bytes before the chain runs; the other actions run the chain on a
    // copy and make text last. With paCalc a THash leaves the bytes as they are, and its digest is
    // fetched through DigestStr.
    if (Action == TPAction::paDecode) {
        std::string bytes = TextToBytes(Source.data(), static_cast<int>(Source.size()), Format);
        CodeBuffer(bytes.data(), static_cast<int>(bytes.size()), Action);
        return bytes;
    }
    std::string bytes = Source;
    CodeBuffer(bytes.data(), static_cast<int>(bytes.size()), Action);
    return BytesToText(bytes.data(), static_cast<int>(bytes.size()), Format);
}

uint16_t TProtection::Identity()
{
    NotImplemented("Not implemented 13");
}

THash::~THash()
{
    std::fill(FDigest.begin(), FDigest.end(), 0);
}

void THash::KnownAnswer()
{
    NotImplemented("Not implemented 14");
}

const uint8_t* THash::DigestKey() const
{
    NotImplemented("Not implemented 14");
}

void THash::SelfTest()
{
    NotImplemented("Not implemented 14");
}

std::string THash::DigestStr(int Format) const
{
    return BytesToText(reinterpret_cast<const char*>(DigestKey()), DigestKeySize(), Format);
}

void THash::CodeBegin(TPAction Action)
{
    if (Action == TPAction::paWipe)
        NotImplemented("Not implemented 12");
    Init();
    TProtection::CodeBegin(Action);
}

// Only paCalc leaves a result behind. After the other actions Init sets the hash back, which in
// THash_MD4 also clears the digest.
void THash::CodeEnd(TPAction Action)
{
    TProtection::CodeEnd(Action);
    if (Action == TPAction::paCalc)
        Done();
    else
        Init();
}

void THash::CodeChunk(uint8_t* Buffer, int Size, TPAction Action)
{
    // Encoding runs the chain first and this hash second; decoding runs them in the opposite
    // order, below, so that the last layer put on is the first taken off. The chain runs even when
    // FActions bars this object from the action.
    if (Action != TPAction::paDecode)
        TProtection::CodeChunk(Buffer, Size, Action);
    if (Has(Action) && Buffer) {
        // At least 1, because a digest size of 0 would keep the loops below from moving forward.
        const int step = std::max(DigestKeySize(), 1);
        switch (Action) {
        case TPAction::paCalc:
            Calc(Buffer, Size);
            break;
        case TPAction::paScramble:
        case TPAction::paWipe:
            // Each piece is replaced by its own digest, and a short last piece takes only the
            // first bytes of it. With MD4, 40 bytes are handled as 16, 16 and 8.
            for (int at = 0; at < Size; at += step) {
                const int n = std::min(step, Size - at);
                Calc(Buffer + at, n);
                Done();
                std::memcpy(Buffer + at, DigestKey(), static_cast<size_t>(n));
            }
            break;
        case TPAction::paEncode:
        case TPAction::paDecode:
            // The digest is hashed again for each step and the result XORed over the data. The
            // data itself is not hashed, so the same loop encodes and decodes, provided both runs
            // cut the chunks alike: a short step still uses up a whole digest.
            for (int at = 0; at < Size; at += step) {
                const std::vector<uint8_t> current(DigestKey(), DigestKey() + DigestKeySize());
                Calc(current.data(), static_cast<int>(current.size()));
                Done();
                const int n = std::min(step, Size - at);
                for (int i = 0; i < n; ++i)
                    Buffer[at + i] ^= DigestKey()[i];
            }
            break;
        }
    }
    if (Action == TPAction::paDecode)
        TProtection::CodeChunk(Buffer, Size, Action);
}

struct THash_MD4::TState {
    std::unique_ptr<CryptoPP::HashTransformation> hash;
};

std::unique_ptr<THash_MD4::TState> THash_MD4::NewState() const
{
    auto s = std::make_unique<TState>();
    s->hash = std::make_unique<CryptoPP::Weak::MD4>();
    return s;
}

std::unique_ptr<THash_MD4::TState> THash_RipeMD256::NewState() const
{
    auto s = std::make_unique<TState>();
    s->hash = std::make_unique<CryptoPP::RIPEMD256>();
    return s;
}

THash_MD4::THash_MD4(TProtection* AProtection)
    : THash(AProtection)
{
}

THash_RipeMD256::THash_RipeMD256(TProtection* AProtection)
    : THash_MD4(AProtection)
{
}

// Defined here, where TState is complete; the unique_ptr could not delete it from the header,
// which only declares it.
THash_MD4::~THash_MD4() = default;

void THash_MD4::KnownAnswer()
{
    NotImplemented("Not implemented 28");
}

void THash_RipeMD256::KnownAnswer()
{
    NotImplemented("Not implemented 31");
}

// NewState and DigestKeySize are virtual, so a derived hash overrides those two and inherits Init,
// Calc and Done. Data fed but not yet finished is dropped with the old state.
void THash_MD4::Init()
{
    FState = NewState();
    FDigest.assign(static_cast<size_t>(DigestKeySize()), 0);
}

void THash_MD4::Calc(const void* Data, int DataSize)
{
    if (!FState)
        Init();
    if (DataSize > 0)
        FState->hash->Update(static_cast<const uint8_t*>(Data), static_cast<size_t>(DataSize));
}

void THash_MD4::Done()
{
    if (!FState)
        Init();
    // Final writes a whole digest, 16 bytes for MD4 and 32 for RIPEMD-256, so the vector must have
    // that size first.
    FDigest.resize(static_cast<size_t>(DigestKeySize()));
    FState->hash->Final(FDigest.data()); // the hash restarts for the next message
}

std::unique_ptr<THash> NewHash_MD4(TProtection* Protection)
{
    return std::make_unique<THash_MD4>(Protection);
}

std::unique_ptr<THash> NewHash_RipeMD256(TProtection* Protection)
{
    return std::make_unique<THash_RipeMD256>(Protection);
}

namespace {
// A null Class selects RIPEMD-256. The hash holds a reference to Protection until it is destroyed
// on return, so a caller who wants to keep a Protection must hold a reference too: a count of 0
// would go to 1 and back to 0, which deletes it.
template <class F> std::string CalcWith(THashClass Class, TProtection* Protection, int Format, F feed)
{
    std::unique_ptr<THash> h = (Class ? Class : NewHash_RipeMD256)(Protection);
    h->Init();
    feed(*h);
    h->Done();
    return h->DigestStr(Format);
}
} // namespace

std::string CalcBuffer(
    THashClass Class, const void* Buffer, int BufferSize, TProtection* Protection, int Format)
{
    return CalcWith(Class, Protection, Format, [&](THash& h) { h.Calc(Buffer, BufferSize); });
}

std::string CalcStream(
    THashClass Class, plat::TStream& Stream, int StreamSize, TProtection* Protection, int Format)
{
    return CalcWith(Class, Protection, Format, [&](THash& h) {
        // A negative size rewinds and reads up to the end or INT32_MAX bytes; otherwise reading
        // starts at the current position. If the stream ends early, the digest covers what was
        // read.
        if (StreamSize < 0) {
            Stream.SetPosition(0);
            StreamSize = INT32_MAX;
        }
        std::vector<uint8_t> buffer(kChunk);
        while (StreamSize > 0) {
            const int n = static_cast<int>(Stream.Read(buffer.data(), std::min(StreamSize, kChunk)));
            if (n <= 0)
                break;
            h.Calc(buffer.data(), n);
            StreamSize -= n;
        }
    });
}

std::string CalcString(THashClass Class, const std::string& Data, TProtection* Protection, int Format)
{
    return CalcBuffer(Class, Data.data(), static_cast<int>(Data.size()), Protection, Format);
}

std::string CalcFile(THashClass Class, const std::string& FileName, TProtection* Protection, int Format)
{
    plat::TFileStream in(FileName, plat::fmOpenRead | plat::fmShareDenyNone);
    return CalcStream(Class, in, -1, Protection, Format);
}

std::string TStringFormat::ToStr(const char* Value, int Len) const
{
    return Value ? std::string(Value, static_cast<size_t>(Length(Value, Len))) : std::string();
}

std::string TStringFormat::StrTo(const char* Value, int Len) const
{
    return ToStr(Value, Len);
}

bool TStringFormat::IsValid(const char*, int, bool) const
{
    return true;
}

namespace {
// The coded formats reach their alphabet for any data (it has no body yet).
std::string ThroughTable(const TStringFormat& Format, const char* Value, int Len)
{
    if (Value && Length(Value, Len) != 0)
        Format.CharTable();
    return {};
}

bool ValidThroughTable(const TStringFormat& Format, const char* Value, int Len, bool ToStr)
{
    if (ToStr)
        ThroughTable(Format, Value, Len);
    return true;
}
} // namespace

std::string TStringFormat_HEX::ToStr(const char* Value, int Len) const
{
    return ThroughTable(*this, Value, Len);
}

std::string TStringFormat_HEX::StrTo(const char* Value, int Len) const
{
    return ThroughTable(*this, Value, Len);
}

bool TStringFormat_HEX::IsValid(const char* Value, int Len, bool ToStr) const
{
    return ValidThroughTable(*this, Value, Len, ToStr);
}

const char* TStringFormat_HEX::CharTable() const
{
    NotImplemented("Not Implemented 2");
}

const char* TStringFormat_HEXL::CharTable() const
{
    NotImplemented("Not implemented 3");
}

const char* TStringFormat_MIME64::CharTable() const
{
    NotImplemented("Not Implemented 4");
}

std::string TStringFormat_UU::ToStr(const char* Value, int Len) const
{
    return ThroughTable(*this, Value, Len);
}

std::string TStringFormat_UU::StrTo(const char* Value, int Len) const
{
    return ThroughTable(*this, Value, Len);
}

bool TStringFormat_UU::IsValid(const char* Value, int Len, bool ToStr) const
{
    return ValidThroughTable(*this, Value, Len, ToStr);
}

const char* TStringFormat_UU::CharTable() const
{
    NotImplemented("Not implemented 5");
}

const char* TStringFormat_XX::CharTable() const
{
    NotImplemented("Not implemented 6");
}

namespace {

struct TFormatList {
    std::mutex lock;
    // Registered at program start in this order.
    std::vector<std::shared_ptr<const TStringFormat>> formats { std::make_shared<TStringFormat>(),
        std::make_shared<TStringFormat_HEX>(), std::make_shared<TStringFormat_HEXL>(),
        std::make_shared<TStringFormat_MIME64>(), std::make_shared<TStringFormat_UU>(),
        std::make_shared<TStringFormat_XX>() };
};

// Built on the first call, so it is ready even for code that registers formats while other statics
// are being set up.
TFormatList& Formats()
{
    static TFormatList list;
    return list;
}

std::shared_ptr<const TStringFormat> FormatOrRaise(int Format)
{
    std::shared_ptr<const TStringFormat> f = FindStringFormat(Format);
    if (!f)
        throw EStringFormat(ZVFormat("String Format \"%d\" not exists.", { Format }));
    return f;
}

} // namespace

void RegisterStringFormats(const std::vector<std::shared_ptr<const TStringFormat>>& Add)
{
    TFormatList& l = Formats();
    std::lock_guard guard(l.lock);
    for (const auto& f : Add) {
        // The id -1 is reserved: FindStringFormat takes it as the default format, so an entry
        // under it could not be found.
        if (!f || f->Format() == -1)
            continue;
        // A format with id 16 takes the place of the hexadecimal one, while callers still holding
        // the old one keep it alive. Format() is called under the lock, so an override must not
        // come back to this list.
        auto same = std::find_if(
            l.formats.begin(), l.formats.end(), [&](const auto& g) { return g->Format() == f->Format(); });
        if (same != l.formats.end())
            *same = f;
        else
            l.formats.push_back(f);
    }
}

// The shared pointer keeps the format usable after the lock is released, even if another thread
// replaces it. An unknown id gives null, which FormatOrRaise turns into an exception.
std::shared_ptr<const TStringFormat> FindStringFormat(int Format)
{
    if (Format == -1)
        Format = kDefaultStringFormat;
    TFormatList& l = Formats();
    std::lock_guard guard(l.lock);
    for (const auto& f : l.formats)
        if (f->Format() == Format)
            return f;
    return nullptr;
}

std::string BytesToText(const char* Value, int Len, int Format)
{
    // Tested before the lookup, so empty input gives an empty result even for an id that is not
    // listed.
    if (!Value || Format == 0 || Length(Value, Len) == 0)
        return {};
    const auto f = FormatOrRaise(Format);
    if (!f->IsValid(Value, Len, false))
        throw EStringFormat(ZVFormat("Input can not be convert to %s Format.", { f->Name() }));
    return f->StrTo(Value, Len);
}

std::string TextToBytes(const char* Value, int Len, int Format)
{
    if (!Value || Format == 0 || Length(Value, Len) == 0)
        return {};
    const auto f = FormatOrRaise(Format);
    if (!f->IsValid(Value, Len, true))
        throw EStringFormat(ZVFormat("Input is not an valid %s Format.", { f->Name() }));
    return f->ToStr(Value, Len);
}

// 0x11223344 becomes 0x44332211; swapping twice restores the value.
uint32_t SwapInteger(uint32_t Value)
{
    return __builtin_bswap32(Value);
}

void SwapIntegerBuffer(const void*, void*, int)
{
    NotImplemented("Not implemented 8");
}

TSwapForms SwapFormsFor(int ProcessorLevel)
{
    if (ProcessorLevel >= kProcessorLevel)
        return { SwapInteger, SwapIntegerBuffer };
    return { [](uint32_t) -> uint32_t { NotImplemented("Not implemented: SwapInt"); },
        [](const void*, void*, int) { NotImplemented("Not implemented 7"); } };
}
