#pragma once
// The protection framework: objects that encode, decode, scramble, calculate or wipe data, can be
// chained one behind the other and applied to a buffer, a stream, a file or a string; the hash
// classes (MD4, RIPEMD-256, computed by the crypto library) and the text formats that turn
// digests and coded strings into text and back. The engine itself uses none of this but the
// cipher's block (see ZVCipher.h); it is library interface.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {
class TStream;
}

enum class TPAction : uint8_t { paEncode, paDecode, paScramble, paCalc, paWipe };
using TPActions = uint8_t; // bit n: TPAction n
constexpr TPActions kAllActions = 0x1F;
constexpr TPActions ActionBit(TPAction a)
{
    return static_cast<TPActions>(1u << static_cast<unsigned>(a));
}

class EProtection : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EStringFormat : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The framework's "Not implemented N" exceptions.
class ENotImplemented : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TProtection {
public:
    explicit TProtection(TProtection* AProtection = nullptr);
    virtual ~TProtection();
    TProtection(const TProtection&) = delete;
    TProtection& operator=(const TProtection&) = delete;

    // Reference count; the object frees itself when a Release brings it to 0.
    int AddRef();
    int Release();

    TProtection* Protection() const { return FProtection; }
    // Raises EProtection when Value's chain leads back to this object (the old chain stays).
    void SetProtection(TProtection* Value);
    TPActions Actions() const { return FActions; }
    void SetActions(TPActions Value) { FActions = Value; }

    virtual void CodeBegin(TPAction Action);
    virtual void CodeEnd(TPAction Action);
    virtual void CodeChunk(uint8_t* Buffer, int Size, TPAction Action);
    virtual void CodeStream(plat::TStream* Source, plat::TStream* Dest, int DataSize, TPAction Action);
    virtual void CodeFile(const std::string& Source, const std::string& Dest, TPAction Action);
    virtual std::string CodeString(const std::string& Source, TPAction Action, int Format);
    virtual int CodeBuffer(void* Buffer, int BufferSize, TPAction Action);

    static uint16_t Identity(); // raises "Not implemented 13"

protected:
    bool Has(TPAction Action) const { return (FActions & ActionBit(Action)) != 0; }

    TProtection* FProtection = nullptr;
    TPActions FActions = kAllActions;

private:
    int FRefCount = 0;
};

class THash : public TProtection {
public:
    using TProtection::TProtection;
    ~THash() override;

    virtual void KnownAnswer();
    virtual void Init() { }
    virtual void Calc(const void* Data, int DataSize) { (void)Data, (void)DataSize; }
    virtual void Done() { }
    virtual const uint8_t* DigestKey() const;
    virtual int DigestKeySize() const { return 0; }

    std::string DigestStr(int Format) const;
    static void SelfTest();

    void CodeBegin(TPAction Action) override;
    void CodeEnd(TPAction Action) override;
    void CodeChunk(uint8_t* Buffer, int Size, TPAction Action) override;

protected:
    std::vector<uint8_t> FDigest;
};

// MD4 (RFC 1320) and RIPEMD-256, from the crypto library.
class THash_MD4 : public THash {
public:
    explicit THash_MD4(TProtection* AProtection = nullptr);
    ~THash_MD4() override;
    void KnownAnswer() override;
    void Init() override;
    void Calc(const void* Data, int DataSize) override;
    void Done() override;
    const uint8_t* DigestKey() const override { return FDigest.data(); }
    int DigestKeySize() const override { return 16; }

protected:
    struct TState;
    virtual std::unique_ptr<TState> NewState() const;
    std::unique_ptr<TState> FState;
};

class THash_RipeMD256 : public THash_MD4 {
public:
    explicit THash_RipeMD256(TProtection* AProtection = nullptr);
    void KnownAnswer() override;
    int DigestKeySize() const override { return 32; }

protected:
    std::unique_ptr<TState> NewState() const override;
};

// Makes a hash of one class, chained to a protection (the framework's class references).
using THashClass = std::unique_ptr<THash> (*)(TProtection* Protection);
std::unique_ptr<THash> NewHash_MD4(TProtection* Protection);
std::unique_ptr<THash> NewHash_RipeMD256(TProtection* Protection);

// Digest of data as text in Format, made by a new hash of the given class.
std::string CalcBuffer(
    THashClass Class, const void* Buffer, int BufferSize, TProtection* Protection, int Format);
std::string CalcStream(
    THashClass Class, plat::TStream& Stream, int StreamSize, TProtection* Protection, int Format);
std::string CalcString(THashClass Class, const std::string& Data, TProtection* Protection, int Format);
std::string CalcFile(THashClass Class, const std::string& FileName, TProtection* Protection, int Format);

// A text format: conversions between text and bytes.
class TStringFormat {
public:
    virtual ~TStringFormat() = default;
    virtual std::string ToStr(const char* Value, int Len) const; // text in this format to bytes
    virtual std::string StrTo(const char* Value, int Len) const; // bytes to text in this format
    virtual std::string Name() const { return "copy Input to Output"; }
    virtual int Format() const { return 1; }
    virtual bool IsValid(const char* Value, int Len, bool ToStr) const;
    virtual const char* CharTable() const { return nullptr; }
};

class TStringFormat_HEX : public TStringFormat {
public:
    std::string ToStr(const char* Value, int Len) const override;
    std::string StrTo(const char* Value, int Len) const override;
    std::string Name() const override { return "Hexadecimal"; }
    int Format() const override { return 16; }
    bool IsValid(const char* Value, int Len, bool ToStr) const override;
    const char* CharTable() const override;
};

class TStringFormat_HEXL : public TStringFormat_HEX {
public:
    std::string Name() const override { return "Hexadecimal lowercase"; }
    int Format() const override { return 1016; }
    const char* CharTable() const override;
};

class TStringFormat_MIME64 : public TStringFormat_HEX {
public:
    std::string Name() const override { return "MIME Base 64"; }
    int Format() const override { return 4196; }
    const char* CharTable() const override;
};

class TStringFormat_UU : public TStringFormat {
public:
    std::string ToStr(const char* Value, int Len) const override;
    std::string StrTo(const char* Value, int Len) const override;
    std::string Name() const override { return "UU Coding"; }
    int Format() const override { return 21845; }
    bool IsValid(const char* Value, int Len, bool ToStr) const override;
    const char* CharTable() const override;
};

class TStringFormat_XX : public TStringFormat_UU {
public:
    std::string Name() const override { return "XX Coding"; }
    int Format() const override { return 22616; }
    const char* CharTable() const override;
};

constexpr int kDefaultStringFormat = 4196;

// Adds formats to the process-wide list (a listed format id is replaced in its place).
void RegisterStringFormats(const std::vector<std::shared_ptr<const TStringFormat>>& Formats);
std::shared_ptr<const TStringFormat> FindStringFormat(int Format);
std::string BytesToText(const char* Value, int Len, int Format);
std::string TextToBytes(const char* Value, int Len, int Format);

// Byte reversal of a 32-bit value; the buffer form is not implemented ("Not implemented 8").
uint32_t SwapInteger(uint32_t Value);
void SwapIntegerBuffer(const void* Source, void* Dest, int Count);

// The byte-order forms chosen by processor level: from level 4 on (always, here) the ones above;
// below it two forms without a body ("Not implemented: SwapInt", "Not implemented 7").
struct TSwapForms {
    uint32_t (*Swap)(uint32_t Value);
    void (*SwapBuffer)(const void* Source, void* Dest, int Count);
};
TSwapForms SwapFormsFor(int ProcessorLevel);
constexpr int kProcessorLevel = 4;
