#include "zip/ZipVault.h"

TZipVault::TZipVault(plat::TComponent* AOwner)
    : TZVBaseArchiver(AOwner)
{
    isZIPFormat = true;
    FZip64Mode = TZip64Mode::zmAuto; // a file past 4 GiB gets Zip64 records, not a refusal
    UpdateCompressionMethod(); // the base part could only reach its own version
}

void TZipVault::SetPassword(const std::string& Value)
{
    TZVBaseArchiver::SetPassword(Value);
}

void TZipVault::UpdateCompressionMethod()
{
    FCompressionMethod = CompressionMode() != 0 ? 8 : 0;
}
