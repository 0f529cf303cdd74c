#pragma once
// What a component that rescans on device changes needs to hear: a port arrived (with its path), or
// some device came or went.

#include <string>

namespace plat {

class IDeviceChangeSink {
public:
    virtual ~IDeviceChangeSink() = default;
    // A serial port appeared: "/dev/ttyUSB0".
    virtual void PortArrived(const std::string& port) = 0;
    // A USB device, serial port or volume arrived or left.
    virtual void DevicesChanged() = 0;
};

} // namespace plat
