#pragma once
// TZipVault: the archive component for zip archives (Zip64, traditional and AES encryption).

#include "zip/ZVBaseArchiver.h"

class TZipVault : public TZVBaseArchiver {
public:
    explicit TZipVault(plat::TComponent* AOwner);

    TZip64Mode Zip64Mode() const { return FZip64Mode; }
    void SetZip64Mode(TZip64Mode v) { FZip64Mode = v; }
    bool UnicodeFilenames() const { return FUnicodeFilenames; }
    void SetUnicodeFilenames(bool v) { FUnicodeFilenames = v; }
    TZVCryptoAlgorithm EncryptionMethod() const { return FZVCryptoAlgorithm; }
    void SetEncryptionMethod(TZVCryptoAlgorithm v) { FZVCryptoAlgorithm = v; }

    void SetPassword(const std::string& Value) override;

    // Takes the entries of another archive (which may carry a stub) into this open one; the
    // overwrite mode decides between entries of the same name. Nothing changes when it fails.
    void MergeWith(const std::string& ArchiveFileName) { MergeArchive(ArchiveFileName); }

    // The zip compression method new entries get: 8 (deflate), or 0 (stored) at mode 0.
    uint16_t CompressionMethod() const { return FCompressionMethod; }

protected:
    void UpdateCompressionMethod() override;
};
