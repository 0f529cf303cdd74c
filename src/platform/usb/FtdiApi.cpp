/*
 * Fills a table of library functions at run time, so that the back end calls FTDI and USB code
 * through pointers. The outcome of the first attempt, good or bad, is kept until the program ends.
 */
#include "platform/usb/FtdiApi.h"

#include "platform/classes/SharedLibrary.h"

namespace plat {

namespace {

const TFtdiApi* Load()
{
    // The libraries are static because the bound pointers lead into them and must stay valid after
    // this function returns.
    static TSharedLibrary ftdi("libftdi1.so.2");
    static TSharedLibrary usb("libusb-1.0.so.0");
    static TFtdiApi api {};
    // The chain stops at the first function that cannot be bound, and one missing function refuses
    // the whole table, so callers test the table and not each pointer.
    const bool bound = ftdi.Bind(api.eeprom_build, "ftdi_eeprom_build")
        && ftdi.Bind(api.eeprom_decode, "ftdi_eeprom_decode")
        && ftdi.Bind(api.eeprom_get_strings, "ftdi_eeprom_get_strings")
        && ftdi.Bind(api.eeprom_set_strings, "ftdi_eeprom_set_strings")
        && ftdi.Bind(api.free_context, "ftdi_free") && ftdi.Bind(api.get_eeprom_buf, "ftdi_get_eeprom_buf")
        && ftdi.Bind(api.get_eeprom_value, "ftdi_get_eeprom_value") && ftdi.Bind(api.new_context, "ftdi_new")
        && ftdi.Bind(api.read_chipid, "ftdi_read_chipid") && ftdi.Bind(api.read_eeprom, "ftdi_read_eeprom")
        && ftdi.Bind(api.read_pins, "ftdi_read_pins") && ftdi.Bind(api.set_bitmode, "ftdi_set_bitmode")
        && ftdi.Bind(api.set_eeprom_buf, "ftdi_set_eeprom_buf")
        && ftdi.Bind(api.set_eeprom_value, "ftdi_set_eeprom_value")
        && ftdi.Bind(api.set_latency_timer, "ftdi_set_latency_timer")
        && ftdi.Bind(api.usb_close, "ftdi_usb_close") && ftdi.Bind(api.usb_open_desc, "ftdi_usb_open_desc")
        && ftdi.Bind(api.usb_reset, "ftdi_usb_reset") && ftdi.Bind(api.write_data, "ftdi_write_data")
        && ftdi.Bind(api.write_eeprom, "ftdi_write_eeprom");
    if (!bound) {
        ftdi.ReportMissing("The FTDI library");
        return nullptr;
    }
    if (!usb.Bind(api.usb_reset_device, "libusb_reset_device")) {
        usb.ReportMissing("The USB library");
        return nullptr;
    }
    return &api;
}

} // namespace

const TFtdiApi* Ftdi()
{
    // The language runs this initialization once, with other threads waiting for it. A null result
    // is kept too, so a failed load is not tried again.
    static const TFtdiApi* const api = Load();
    return api;
}

} // namespace plat
