/*
 * Carries out the FTDI calls through libftdi, keeping one library context per open device in a
 * table keyed by handle. OpenBySerial creates a context and enters it under a new handle, the
 * other device calls look it up and answer FT_INVALID_HANDLE when it is gone, and Close takes it
 * out and frees it. EERead and EEProgram work on libftdi's decoded fields, while the user-area
 * calls work on the raw EEPROM image and keep its checksum themselves.
 */
#include "platform/usb/LibFtdiBackend.h"

#include "platform/usb/FtdiApi.h"

#include <array>
#include <cstdlib>

namespace plat {

namespace {

constexpr int kFtdiVendor = 0x0403;
// OpenBySerial tries these product ids in turn. ListDevices goes by the vendor alone, so a device
// with another product id can be listed without being found here.
constexpr std::array<int, 5> kFtdiProducts = { 0x6001, 0x6010, 0x6011, 0x6014, 0x6015 };
// FT232R: 128 EEPROM bytes; the last word is the checksum; string descriptors are found through the
// offset/length pairs at bytes 14..19.
constexpr int kEepromBytes = 128;
// Byte 126: the checksum fills bytes 126 and 127, low byte first.
constexpr int kChecksumAt = kEepromBytes - 2;

// libftdi reports failure as a negative number; zero and positive counts are both success.
FT_STATUS StatusOf(int result, FT_STATUS failure)
{
    return result < 0 ? failure : FT_OK;
}

// Where the user area starts: right after the last string descriptor.
int UserAreaStart(const std::array<unsigned char, kEepromBytes>& eeprom)
{
    // The user area never starts before this byte, even if the descriptors seem to end earlier.
    int end = 0x18;
    for (int at = 14; at <= 18; at += 2) {
        // The top bit is dropped, which keeps the offset inside the 128 bytes. A pair 0x98, 0x0A
        // means offset 24 and length 10, so that string ends at 34.
        const int offset = eeprom[static_cast<size_t>(at)] & 0x7F;
        const int length = eeprom[static_cast<size_t>(at + 1)];
        if (offset + length > end)
            end = offset + length;
    }
    // Capped at the checksum, so that callers can subtract the start from kChecksumAt without
    // going below zero.
    return end < kChecksumAt ? end : kChecksumAt;
}

// Takes the 63 little-endian words before the checksum, mixing each in by exclusive or and then
// rotating the sum left by one bit. A first word of 0 turns 0xAAAA into 0x5555: the bit pushed out
// at the top comes back at the bottom.
uint16_t Checksum(const std::array<unsigned char, kEepromBytes>& eeprom)
{
    uint16_t sum = 0xAAAA;
    for (int i = 0; i < kChecksumAt; i += 2) {
        sum ^= static_cast<uint16_t>(
            eeprom[static_cast<size_t>(i)] | eeprom[static_cast<size_t>(i + 1)] << 8);
        sum = static_cast<uint16_t>(sum << 1 | sum >> 15);
    }
    return sum;
}

FT_STATUS ReadEepromBytes(ftdi_context* ctx, std::array<unsigned char, kEepromBytes>& eeprom)
{
    // This brings the chip's content into the context; the next call only copies it out from
    // there, so the order matters.
    if (Ftdi()->read_eeprom(ctx) < 0)
        return FT_EEPROM_READ_FAILED;
    if (Ftdi()->get_eeprom_buf(ctx, eeprom.data(), kEepromBytes) < 0)
        return FT_EEPROM_READ_FAILED;
    return FT_OK;
}

// Reads a decoded field, so eeprom_decode must have run on this context. A field libftdi cannot
// give comes back as 0.
int Value(ftdi_context* ctx, ftdi_eeprom_value name)
{
    int value = 0;
    Ftdi()->get_eeprom_value(ctx, name, &value);
    return value;
}

} // namespace

uint32_t FtdiTypeOf(const std::string& pid, const std::string& release)
{
    const long product = std::strtol(pid.c_str(), nullptr, 16);
    // Only the high byte of the release tells the chips apart. Product "6001" with release "0600"
    // is neither 0x0200 nor 0x0400 and so counts as an FT232R, as does one whose release is
    // missing.
    const long bcd = std::strtol(release.c_str(), nullptr, 16) & 0xFF00;
    switch (product) {
    case 0x6001:
        return bcd == 0x0200 ? FT_DEVICE_AM : bcd == 0x0400 ? FT_DEVICE_BM : FT_DEVICE_232R;
    case 0x6010:
        return bcd == 0x0700 ? FT_DEVICE_2232H : FT_DEVICE_2232C;
    case 0x6011:
        return FT_DEVICE_4232H;
    case 0x6014:
        return FT_DEVICE_232H;
    case 0x6015:
        return 9; // X series: no name in the type table
    default:
        return FT_DEVICE_UNKNOWN;
    }
}

uint32_t FtdiLocationOf(const std::string& sysPath)
{
    // Packs the bus and port numbers of the sysfs name into four bits each: "1-2.3" gives 0x123.
    // Numbers above 15 keep only their low four bits, and a name with any other character, such as
    // "usb1", gives 0. A path without a slash is taken whole, because npos + 1 is 0.
    const std::string name = sysPath.substr(sysPath.find_last_of('/') + 1);
    uint32_t location = 0;
    uint32_t number = 0;
    for (const char c : name) {
        if (c >= '0' && c <= '9') {
            number = number * 10 + static_cast<uint32_t>(c - '0');
        } else if (c == '-' || c == '.') {
            location = location << 4 | (number & 0xF);
            number = 0;
        } else {
            return 0;
        }
    }
    return location << 4 | (number & 0xF);
}

TFtDeviceNode FtdiNodeOf(const TUsbDeviceInfo& device)
{
    TFtDeviceNode node;
    node.Type = FtdiTypeOf(device.Pid, device.Release);
    // Vendor 0403 and product 6001 give 0x04036001.
    node.ID = static_cast<uint32_t>(
        std::strtoul(device.Vid.c_str(), nullptr, 16) << 16 | std::strtoul(device.Pid.c_str(), nullptr, 16));
    node.LocId = FtdiLocationOf(device.SysPath);
    node.SerialNumber = device.Serial;
    node.Description = device.Product;
    node.Port = device.Port;
    return node;
}

TLibFtdiBackend::~TLibFtdiBackend()
{
    // Closes what callers left open. An entry exists only after a successful open, so the function
    // table cannot be null inside this loop.
    for (auto& [handle, ctx] : FOpen) {
        Ftdi()->usb_close(ctx);
        Ftdi()->free_context(ctx);
    }
}

std::vector<TFtDeviceNode> TLibFtdiBackend::ListDevices()
{
    std::vector<TFtDeviceNode> nodes;
    for (const TUsbDeviceInfo& device : ListUsbDevices())
        if (device.Vid == "0403")
            nodes.push_back(FtdiNodeOf(device));
    return nodes;
}

ftdi_context* TLibFtdiBackend::Context(FT_HANDLE handle)
{
    // The lock covers the lookup alone, not the use of the context afterwards. Callers must
    // therefore keep Close from running while another call still works on the same handle.
    const std::lock_guard<std::mutex> hold(FLock);
    const auto it = FOpen.find(handle);
    return it == FOpen.end() ? nullptr : it->second;
}

FT_STATUS TLibFtdiBackend::OpenBySerial(const std::string& serial, FT_HANDLE& handle)
{
    const TFtdiApi* ftdi = Ftdi();
    // Null here means either that the libraries did not load or that libftdi could not create a
    // context.
    ftdi_context* ctx = ftdi ? ftdi->new_context() : nullptr;
    if (!ctx)
        return FT_OTHER_ERROR;
    // The kernel's serial driver comes back when the device is closed, and with it the tty.
    ctx->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
    FT_STATUS status = FT_DEVICE_NOT_FOUND;
    for (const int product : kFtdiProducts) {
        // The null description leaves the serial number as the only text to match.
        const int result = ftdi->usb_open_desc(ctx, kFtdiVendor, product, nullptr, serial.c_str());
        if (result == 0) {
            status = FT_OK;
            break;
        }
        // The search goes on after such a failure, since a later product id may still open. If
        // none does, FT_DEVICE_NOT_OPENED stays, even when the remaining ids find nothing.
        if (result != -3) // -3: no such device; anything else: found but not opened
            status = FT_DEVICE_NOT_OPENED;
    }
    if (status != FT_OK) {
        // The context is not in the table yet, so nobody else would free it.
        ftdi->free_context(ctx);
        return status;
    }
    // Opening runs outside the lock, so a slow device does not hold up lookups for others. Numbers
    // count up and are not taken back on Close, so a stale handle normally finds no entry rather
    // than another device.
    const std::lock_guard<std::mutex> hold(FLock);
    handle = FNext++;
    FOpen[handle] = ctx;
    return FT_OK;
}

FT_STATUS TLibFtdiBackend::Close(FT_HANDLE handle)
{
    ftdi_context* ctx = nullptr;
    {
        // The entry leaves the table before the context is freed, so a second Close of the same
        // handle gets FT_INVALID_HANDLE instead of freeing it twice. The USB work then runs
        // without the lock.
        const std::lock_guard<std::mutex> hold(FLock);
        const auto it = FOpen.find(handle);
        if (it == FOpen.end())
            return FT_INVALID_HANDLE;
        ctx = it->second;
        FOpen.erase(it);
    }
    const int result = Ftdi()->usb_close(ctx);
    // The context is freed even when closing failed; the failure is still reported.
    Ftdi()->free_context(ctx);
    return StatusOf(result, FT_IO_ERROR);
}

FT_STATUS TLibFtdiBackend::Write(FT_HANDLE handle, const std::vector<uint8_t>& data, uint32_t& written)
{
    // Cleared first, so that every failure reports nothing written.
    written = 0;
    ftdi_context* ctx = Context(handle);
    if (!ctx)
        return FT_INVALID_HANDLE;
    const int result = Ftdi()->write_data(ctx, data.data(), static_cast<int>(data.size()));
    if (result < 0)
        return FT_IO_ERROR;
    written = static_cast<uint32_t>(result);
    return FT_OK;
}

FT_STATUS TLibFtdiBackend::ResetDevice(FT_HANDLE handle)
{
    ftdi_context* ctx = Context(handle);
    return ctx ? StatusOf(Ftdi()->usb_reset(ctx), FT_IO_ERROR) : FT_INVALID_HANDLE;
}

FT_STATUS TLibFtdiBackend::ResetPort(FT_HANDLE handle)
{
    ftdi_context* ctx = Context(handle);
    if (!ctx || !ctx->usb_dev)
        return FT_INVALID_HANDLE;
    // This call takes libusb's device handle from inside the context. It also fails when the reset
    // makes the device enumerate anew; the handle is then of no more use and has to be closed.
    return Ftdi()->usb_reset_device(ctx->usb_dev) == 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS TLibFtdiBackend::GetQueueStatus(FT_HANDLE handle, uint32_t& count)
{
    ftdi_context* ctx = Context(handle);
    if (!ctx)
        return FT_INVALID_HANDLE;
    // Counts the bytes libftdi already holds in its buffer on the host; the chip itself is not
    // asked.
    count = ctx->readbuffer_remaining;
    return FT_OK;
}

FT_STATUS TLibFtdiBackend::SetBitMode(FT_HANDLE handle, uint8_t mask, uint8_t mode)
{
    ftdi_context* ctx = Context(handle);
    return ctx ? StatusOf(Ftdi()->set_bitmode(ctx, mask, mode), FT_IO_ERROR) : FT_INVALID_HANDLE;
}

FT_STATUS TLibFtdiBackend::GetBitMode(FT_HANDLE handle, uint8_t& value)
{
    ftdi_context* ctx = Context(handle);
    // Delivers the present state of the pins, not the mode last set.
    return ctx ? StatusOf(Ftdi()->read_pins(ctx, &value), FT_IO_ERROR) : FT_INVALID_HANDLE;
}

FT_STATUS TLibFtdiBackend::SetLatencyTimer(FT_HANDLE handle, uint8_t milliseconds)
{
    ftdi_context* ctx = Context(handle);
    return ctx ? StatusOf(Ftdi()->set_latency_timer(ctx, milliseconds), FT_IO_ERROR) : FT_INVALID_HANDLE;
}

FT_STATUS TLibFtdiBackend::EERead(FT_HANDLE handle, TFtProgramData& data)
{
    ftdi_context* ctx = Context(handle);
    if (!ctx)
        return FT_INVALID_HANDLE;
    // Decoding works on the image just read and fills the fields that Value fetches below, so both
    // must succeed first.
    if (Ftdi()->read_eeprom(ctx) < 0 || Ftdi()->eeprom_decode(ctx, 0) < 0)
        return FT_EEPROM_READ_FAILED;
    // Zero-filled, so a string that libftdi does not supply ends up empty.
    std::array<char, 128> manufacturer {};
    std::array<char, 128> product {};
    std::array<char, 32> serial {};
    Ftdi()->eeprom_get_strings(ctx, manufacturer.data(), static_cast<int>(manufacturer.size()),
        product.data(), static_cast<int>(product.size()), serial.data(), static_cast<int>(serial.size()));
    data.Manufacturer = manufacturer.data();
    data.Description = product.data();
    data.SerialNumber = serial.data();
    data.VendorId = static_cast<uint16_t>(Value(ctx, VENDOR_ID));
    data.ProductId = static_cast<uint16_t>(Value(ctx, PRODUCT_ID));
    data.MaxPower = static_cast<uint16_t>(Value(ctx, MAX_POWER));
    // Reduced to 0 or 1; EEProgram turns it back into the chip's own flag.
    data.HighDriveIOs = static_cast<uint8_t>(Value(ctx, HIGH_CURRENT) ? 1 : 0);
    data.Cbus0 = static_cast<uint8_t>(Value(ctx, CBUS_FUNCTION_0));
    data.Cbus1 = static_cast<uint8_t>(Value(ctx, CBUS_FUNCTION_1));
    data.Cbus2 = static_cast<uint8_t>(Value(ctx, CBUS_FUNCTION_2));
    data.Cbus3 = static_cast<uint8_t>(Value(ctx, CBUS_FUNCTION_3));
    data.Cbus4 = static_cast<uint8_t>(Value(ctx, CBUS_FUNCTION_4));
    return FT_OK;
}

FT_STATUS TLibFtdiBackend::EEProgram(FT_HANDLE handle, const TFtProgramData& data)
{
    ftdi_context* ctx = Context(handle);
    if (!ctx)
        return FT_INVALID_HANDLE;
    // Start from what the chip holds, so fields this program does not name stay as they are.
    if (Ftdi()->read_eeprom(ctx) < 0 || Ftdi()->eeprom_decode(ctx, 0) < 0)
        return FT_EEPROM_READ_FAILED;
    std::array<char, 32> serial {};
    // The chip keeps its serial number: the one just read is put back, and data.SerialNumber is
    // not used. The vendor and product ids in data are not written either.
    Ftdi()->eeprom_get_strings(ctx, nullptr, 0, nullptr, 0, serial.data(), static_cast<int>(serial.size()));
    if (Ftdi()->eeprom_set_strings(ctx, data.Manufacturer.c_str(), data.Description.c_str(), serial.data())
        < 0)
        return FT_INVALID_PARAMETER;
    Ftdi()->set_eeprom_value(ctx, MAX_POWER, data.MaxPower);
    Ftdi()->set_eeprom_value(ctx, HIGH_CURRENT, data.HighDriveIOs ? HIGH_CURRENT_DRIVE_R : 0);
    Ftdi()->set_eeprom_value(ctx, CBUS_FUNCTION_0, data.Cbus0);
    Ftdi()->set_eeprom_value(ctx, CBUS_FUNCTION_1, data.Cbus1);
    Ftdi()->set_eeprom_value(ctx, CBUS_FUNCTION_2, data.Cbus2);
    Ftdi()->set_eeprom_value(ctx, CBUS_FUNCTION_3, data.Cbus3);
    Ftdi()->set_eeprom_value(ctx, CBUS_FUNCTION_4, data.Cbus4);
    // The values set above reach the image only here, where libftdi also computes the checksum. It
    // refuses strings that do not fit, and then the chip has not been touched.
    if (Ftdi()->eeprom_build(ctx) < 0)
        return FT_INVALID_PARAMETER;
    return StatusOf(Ftdi()->write_eeprom(ctx), FT_EEPROM_WRITE_FAILED);
}

FT_STATUS TLibFtdiBackend::EEUASize(FT_HANDLE handle, uint32_t& size)
{
    ftdi_context* ctx = Context(handle);
    if (!ctx)
        return FT_INVALID_HANDLE;
    std::array<unsigned char, kEepromBytes> eeprom {};
    const FT_STATUS status = ReadEepromBytes(ctx, eeprom);
    // With the strings ending at byte 80, 126 - 80 leaves 46 bytes. On failure size keeps its old
    // value.
    if (status == FT_OK)
        size = static_cast<uint32_t>(kChecksumAt - UserAreaStart(eeprom));
    return status;
}

FT_STATUS TLibFtdiBackend::EEUARead(FT_HANDLE handle, std::vector<uint8_t>& data, uint32_t maxBytes)
{
    ftdi_context* ctx = Context(handle);
    if (!ctx)
        return FT_INVALID_HANDLE;
    std::array<unsigned char, kEepromBytes> eeprom {};
    const FT_STATUS status = ReadEepromBytes(ctx, eeprom);
    if (status != FT_OK)
        return status;
    const size_t start = static_cast<size_t>(UserAreaStart(eeprom));
    // Asking for 64 bytes when the area starts at 80 gives the 46 that exist. The bytes come as
    // stored, with no mark of where written data ends.
    const size_t count = std::min<size_t>(maxBytes, kChecksumAt - start);
    data.assign(eeprom.begin() + static_cast<long>(start), eeprom.begin() + static_cast<long>(start + count));
    return FT_OK;
}

FT_STATUS TLibFtdiBackend::EEUAWrite(FT_HANDLE handle, const std::vector<uint8_t>& data)
{
    ftdi_context* ctx = Context(handle);
    if (!ctx)
        return FT_INVALID_HANDLE;
    std::array<unsigned char, kEepromBytes> eeprom {};
    const FT_STATUS status = ReadEepromBytes(ctx, eeprom);
    if (status != FT_OK)
        return status;
    const size_t start = static_cast<size_t>(UserAreaStart(eeprom));
    // Data that would run into the checksum is refused before anything changes. Shorter data
    // leaves the rest of the area as it was.
    if (data.size() > kChecksumAt - start)
        return FT_INVALID_ARGS;
    std::copy(data.begin(), data.end(), eeprom.begin() + static_cast<long>(start));
    // The checksum covers the user area too, so it is computed after the copy and stored low byte
    // first, as Checksum pairs the bytes. A wrong one would make the EEPROM content invalid.
    const uint16_t sum = Checksum(eeprom);
    eeprom[kChecksumAt] = static_cast<unsigned char>(sum & 0xFF);
    eeprom[kChecksumAt + 1] = static_cast<unsigned char>(sum >> 8);
    // This only replaces the image in the context; write_eeprom then sends it to the chip.
    if (Ftdi()->set_eeprom_buf(ctx, eeprom.data(), kEepromBytes) < 0)
        return FT_EEPROM_WRITE_FAILED;
    return StatusOf(Ftdi()->write_eeprom(ctx), FT_EEPROM_WRITE_FAILED);
}

FT_STATUS TLibFtdiBackend::ReadChipId(FT_HANDLE handle, uint32_t& chipId)
{
    ftdi_context* ctx = Context(handle);
    if (!ctx)
        return FT_INVALID_HANDLE;
    unsigned int id = 0;
    if (Ftdi()->read_chipid(ctx, &id) < 0)
        return FT_OTHER_ERROR;
    // Set only on success; after a failure the caller's value stands.
    chipId = id;
    return FT_OK;
}

} // namespace plat
