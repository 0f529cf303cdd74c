#pragma once
// The FTDI library's functions the layer calls, from libftdi1.so.2 (and the USB reset from
// libusb-1.0.so.0) opened when a device is first opened: a program that never talks to an FTDI chip
// loads neither. Only the layer's FTDI back end includes this.

#include <ftdi.h>
#include <libusb.h>

namespace plat {

struct TFtdiApi {
    decltype(&::ftdi_eeprom_build) eeprom_build;
    decltype(&::ftdi_eeprom_decode) eeprom_decode;
    decltype(&::ftdi_eeprom_get_strings) eeprom_get_strings;
    decltype(&::ftdi_eeprom_set_strings) eeprom_set_strings;
    decltype(&::ftdi_free) free_context;
    decltype(&::ftdi_get_eeprom_buf) get_eeprom_buf;
    decltype(&::ftdi_get_eeprom_value) get_eeprom_value;
    decltype(&::ftdi_new) new_context;
    decltype(&::ftdi_read_chipid) read_chipid;
    decltype(&::ftdi_read_eeprom) read_eeprom;
    decltype(&::ftdi_read_pins) read_pins;
    decltype(&::ftdi_set_bitmode) set_bitmode;
    decltype(&::ftdi_set_eeprom_buf) set_eeprom_buf;
    decltype(&::ftdi_set_eeprom_value) set_eeprom_value;
    decltype(&::ftdi_set_latency_timer) set_latency_timer;
    decltype(&::ftdi_usb_close) usb_close;
    decltype(&::ftdi_usb_open_desc) usb_open_desc;
    decltype(&::ftdi_usb_reset) usb_reset;
    decltype(&::ftdi_write_data) write_data;
    decltype(&::ftdi_write_eeprom) write_eeprom;
    decltype(&::libusb_reset_device) usb_reset_device;
};

// Both libraries opened and their functions bound on the first call (from any thread); null when
// that failed, which is logged once with the reason.
const TFtdiApi* Ftdi();

} // namespace plat
