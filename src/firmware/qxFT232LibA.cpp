/*
 * Both drive routines end in the same write: one mask that holds directions and levels, sent to
 * the shared TD2XX instance. Reading asks that instance for its mode. A serial is at most tested
 * for being blank and does not select a device.
 */
#include "firmware/qxFT232LibA.h"

#include "platform/classes/SysUtils.h"
#include "platform/usb/D2XXUnit.h"

using plat::TD2XX;

uint32_t CbusSetBits(uint8_t dir, uint8_t val)
{
    // For pin 2 as a high output, dir 0x04 and val 0x04 give 0x44.
    const auto mask = static_cast<uint8_t>((dir & 0x0F) << 4 | (val & 0x0F));
    return TD2XX::Instance().SetBitMode(mask, plat::FT_BITMODE_CBUS_BITBANG);
}

uint32_t CbusGetMode(uint8_t& mode)
{
    return TD2XX::Instance().GetBitMode(mode);
}

void CbusDrivePin(const std::string& serial, uint8_t pin, uint8_t value)
{
    if (plat::Trim(serial).empty())
        return;
    if (pin > 3) {
        CbusSetBits(0, 0);
        return;
    }
    const auto bit = static_cast<uint8_t>(1 << pin);
    CbusSetBits(bit, value == 1 ? bit : 0);
}

void CbusUpdatePin(const std::string&, uint8_t pin, uint8_t value, uint8_t& cache)
{
    // With cache 0x05, pin 1 and value 1, levels becomes 0x07 and the mask sent is 0xF7. A pin
    // above 3 only sends the cached levels again.
    auto levels = static_cast<uint8_t>(cache & 0x0F);
    if (pin <= 3) {
        const auto bit = static_cast<uint8_t>(1 << pin);
        levels = static_cast<uint8_t>(value == 1 ? levels | bit : levels & ~bit);
    }
    cache = levels;
    CbusSetBits(0x0F, cache);
}

uint8_t CbusReadPins(const std::string& serial)
{
    if (serial.empty())
        return 0;
    uint8_t mode = 0;
    CbusGetMode(mode);
    return static_cast<uint8_t>(mode & 0x0F);
}
