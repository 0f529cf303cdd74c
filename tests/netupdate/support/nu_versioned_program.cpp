// A small program carrying a fixed version record (1.2.3.4), which the tests copy and rewrite.

#include <cstdint>

struct FixedVersionRecord {
    uint32_t signature;
    uint32_t strucVersion;
    uint32_t fileVersionMS;
    uint32_t fileVersionLS;
};

[[gnu::used, gnu::section(".tessaly_version")]] const FixedVersionRecord kVersionRecord
    = { 0xFEEF04BD, 0x00010000, (1u << 16) | 2u, (3u << 16) | 4u };

int main()
{
    return 0;
}
