#pragma once
// TCipher: a block cipher as a protection, with nine modes of operation over a subclass's
// single-block functions; TCipher_Rijndael supplies AES (the crypto library's block) for keys of
// up to 32 bytes. The cipher list names the cipher classes of the program.

#include "zip/ZVProtection.h"

#include <memory>
#include <string>
#include <vector>

class TZVAesCtr;

enum class TCipherMode : uint8_t { cmCTS, cmCBC, cmCFB, cmOFB, cmCTR, cmECB, cmCTSMAC, cmCBCMAC, cmCFBMAC };

class ECipherException : public std::runtime_error {
public:
    ECipherException(const std::string& Message, int Code)
        : std::runtime_error(Message)
        , ErrorCode(Code)
    {
    }
    int ErrorCode;
};

class TCipher : public TProtection {
public:
    ~TCipher() override;

    TCipherMode Mode() const { return FMode; }
    void SetMode(TCipherMode Value) { FMode = Value; }
    int MaxKeySize() const { return FKeySize; }
    int BufSize() const { return FBufSize; }
    bool Initialized() const { return (FFlags & 2) != 0; }
    const std::vector<uint8_t>& Feedback() const { return FFeedback; }
    const std::vector<uint8_t>& Vector() const { return FVector; }

    virtual void KnownAnswer();
    static void SelfTest();
    virtual void EncodeBlock(uint8_t* Data) { (void)Data; }
    virtual void DecodeBlock(uint8_t* Data) { (void)Data; }
    // Key set-up; IVector (block-sized) or nullptr for the enciphered all-0xFF vector.
    virtual void Init(const void* Key, int Size, const void* IVector);
    // Keys from a text: its digest with the cipher's hash (RIPEMD-256 unless changed).
    void InitKey(const std::string& Key, const void* IVector);
    // Keys from bytes; the caller's key bytes are handed back enciphered.
    void InitKey(std::vector<uint8_t>& Key, const void* IVector);
    virtual void Done();
    virtual void Protect();

    void EncodeBuffer(const void* Source, void* Dest, int DataSize);
    void DecodeBuffer(const void* Source, void* Dest, int DataSize);

    void SetHashClass(THashClass Value);
    THash& Hash();

    void CodeBegin(TPAction Action) override;
    void CodeEnd(TPAction Action) override;
    void CodeChunk(uint8_t* Buffer, int Size, TPAction Action) override;

protected:
    // Block, maximum key and key-schedule sizes come from the subclass.
    TCipher(int BlockSize, int KeySize, int UserSize, TProtection* AProtection);
    virtual const char* ClassName() const { return "TCipher"; }
    void InitFinish(const void* IVector);
    void CheckInitialized() const;
    // Common start of every key set-up: cleared, protected, key size bounded.
    int BeginInit(int Size);

    TCipherMode FMode = TCipherMode::cmCTS;
    std::unique_ptr<THash> FHash;
    THashClass FHashClass = NewHash_RipeMD256;
    int FKeySize, FBufSize, FUserSize;
    std::vector<uint8_t> FBuffer, FVector, FFeedback, FUser;
    uint8_t FFlags = 0;
    int ctrMode_Position;
    std::vector<uint8_t> ctrMode_EncryptionBlock, ctrMode_Nonce;

private:
    void Code(const uint8_t* Source, uint8_t* Dest, int DataSize, bool Encode);
    uint8_t CtrByte();
};

class TCipher_Rijndael : public TCipher {
public:
    explicit TCipher_Rijndael(const std::string& Password = "", TProtection* AProtection = nullptr);
    explicit TCipher_Rijndael(std::vector<uint8_t>& Key);
    ~TCipher_Rijndael() override;

    void KnownAnswer() override;
    void EncodeBlock(uint8_t* Data) override;
    void DecodeBlock(uint8_t* Data) override;
    void Init(const void* Key, int Size, const void* IVector) override;
    int Rounds() const { return FRounds; }

protected:
    const char* ClassName() const override { return "TCipher_Rijndael"; }

private:
    int FRounds = 0;
    std::unique_ptr<TZVAesCtr> FAes;
};

// The process-wide cipher list: "name=comment" texts. A blank name is the class name without
// its leading "T" and everything up to and including the first "_".
void RegisterCipher(const std::string& ClassName, const std::string& Name, const std::string& Comment);
std::vector<std::string> CipherList();
