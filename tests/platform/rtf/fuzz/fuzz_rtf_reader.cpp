// Any bytes read as RTF: the reader must end cleanly and hand out valid UTF-8 only.

#include "platform/classes/Utf8.h"
#include "platform/rtf/RtfReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const plat::TRtfDocument doc = plat::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& paragraph : doc.Paragraphs)
        for (const auto& run : paragraph.Runs)
            if (!plat::IsValidUtf8(run.Text) || !plat::IsValidUtf8(run.Format.FontName))
                std::abort();
    return 0;
}
