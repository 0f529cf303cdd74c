#pragma once
// CBUS pin routines of an FT232R: pins 0 to 3, driven through CBUS bit-bang mode on the device
// that is open in the D2XX layer.

#include <cstdint>
#include <string>

// The upper nibble of the mask chooses the output pins (dir), the lower nibble their levels (val).
uint32_t CbusSetBits(uint8_t dir, uint8_t val);
uint32_t CbusGetMode(uint8_t& mode);
// Pin 0..3 becomes the only output, high when value is 1, low otherwise; any other pin number makes
// all four pins inputs. Nothing happens for a blank serial.
void CbusDrivePin(const std::string& serial, uint8_t pin, uint8_t value);
// Sets (value 1) or clears bit pin of the cached levels, keeps the other three, and drives all four
// pins as outputs with the result.
void CbusUpdatePin(const std::string& serial, uint8_t pin, uint8_t value, uint8_t& cache);
// The four pins' levels; 0 for an empty serial.
uint8_t CbusReadPins(const std::string& serial);
