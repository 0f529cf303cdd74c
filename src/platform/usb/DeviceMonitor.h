#pragma once
// The host's device notices: one udev monitor for the whole program, open while anyone subscribes,
// read on the GUI thread. Each notice reaches every subscriber in the order they subscribed.

#include "platform/usb/DeviceChangeSink.h"
#include "platform/usb/DeviceQueries.h"

#include <functional>
#include <string>

namespace plat {

enum class TDeviceNoticeKind { UsbDevice, Port, Volume };

struct TDeviceNotice {
    TDeviceNoticeKind Kind = TDeviceNoticeKind::UsbDevice;
    bool Arrival = false;
    // The port's or the volume's device node ("/dev/ttyUSB0", "/dev/sdb1"); empty for a USB device.
    std::string Name;
    // The USB device that came or went. A removal's identity comes from the event's properties or,
    // where they lack it, from the device's arrival.
    TUsbDeviceInfo Usb;
};

using TDeviceNoticeHandler = std::function<void(const TDeviceNotice&)>;

// Unsubscribes when it goes. Move-only.
class TDeviceSubscription {
public:
    TDeviceSubscription() = default;
    ~TDeviceSubscription();
    TDeviceSubscription(TDeviceSubscription&& other) noexcept;
    TDeviceSubscription& operator=(TDeviceSubscription&& other) noexcept;
    TDeviceSubscription(const TDeviceSubscription&) = delete;
    TDeviceSubscription& operator=(const TDeviceSubscription&) = delete;

private:
    friend class TDeviceMonitor;
    explicit TDeviceSubscription(int id)
        : FId(id)
    {
    }
    int FId = 0;
};

class TDeviceMonitor {
public:
    // GUI thread only. A handler may subscribe or unsubscribe anyone, itself included.
    static TDeviceSubscription Subscribe(TDeviceNoticeHandler handler);
    // Feeds a sink: PortArrived for each port arrival, then DevicesChanged for every notice.
    static TDeviceSubscription Subscribe(IDeviceChangeSink& sink);
    // True while the udev monitor is open (false where the host gives no device events).
    static bool Watching();
    // Reads the notices already waiting and hands them out, without waiting for the event loop.
    static void Poll();

private:
    friend class TDeviceSubscription;
    static void Unsubscribe(int id);
};

} // namespace plat
