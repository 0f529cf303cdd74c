/*
 * Turns udev events for USB devices, terminals and block devices into notices and hands them to
 * the subscribers. The first Subscribe creates the shared state and opens the monitor; a Qt socket
 * notifier then calls Poll, which receives the queued events, translates each one and dispatches
 * it. The state is deleted once the last subscription has gone and no Poll is running. It has no
 * lock, so subscribing, unsubscribing and polling belong on one thread, the one whose event loop
 * serves the notifier.
 */
#include "platform/usb/DeviceMonitor.h"

#include "platform/classes/Log.h"
#include "platform/usb/UdevSupport.h"

#include <QObject>
#include <QSocketNotifier>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plat {

using namespace udevsupport;

namespace {

// Members are destroyed in reverse order, so the notifier goes before the monitor whose descriptor
// it watches, and the monitor before its udev context. Keep the declarations in this order.
struct TMonitorState {
    TUdev Udev;
    TUdevMonitor Monitor;
    std::unique_ptr<QSocketNotifier> Notifier;
    std::vector<std::pair<int, TDeviceNoticeHandler>> Handlers;
    // USB devices present, by sysfs path: a removal whose event lacks their identity takes it from here.
    std::map<std::string, TUsbDeviceInfo> Present;
    bool Polling = false;
};

// Exists while anyone subscribes.
TMonitorState* gState = nullptr;
// Starts at 1 because a subscription with id 0 holds nothing and does not unsubscribe.
int gNextId = 1;

void Open(TMonitorState& s)
{
    s.Udev.reset(udev_new());
    if (!s.Udev)
        return;
    // Events named "udev" come after the udev rules have run, when the device node and its
    // properties are in place; "kernel" events would come too early for that.
    TUdevMonitor monitor(udev_monitor_new_from_netlink(s.Udev.get(), "udev"));
    if (!monitor) {
        LogDebug("no udev device events on this host");
        return;
    }
    udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "usb", "usb_device");
    udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "tty", nullptr);
    udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "block", nullptr);
    // Filters are set before receiving starts, so unwanted events do not queue up. On a failure
    // here s.Monitor stays empty: Watching answers false and subscribers are kept but hear
    // nothing.
    if (udev_monitor_enable_receiving(monitor.get()) < 0) {
        LogDebug("the udev monitor does not receive");
        return;
    }
    s.Monitor = std::move(monitor);
    // Listed after receiving has begun, so a device plugged in meanwhile is not missed: it is in
    // the list, in the queue or in both, and its event then just overwrites the same entry.
    for (const TUsbDeviceInfo& device : ListUsbDevices())
        s.Present[device.SysPath] = device;
    s.Notifier
        = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(s.Monitor.get()), QSocketNotifier::Read);
    QObject::connect(s.Notifier.get(), &QSocketNotifier::activated, [] { TDeviceMonitor::Poll(); });
}

void FillFrom(std::string& field, const std::string& known)
{
    if (field.empty())
        field = known;
}

// An arrival is remembered under its sysfs path. A removal takes from that entry only the fields
// its own event left empty, then drops the entry, so a different device on the same path later
// does not inherit the identity.
std::optional<TDeviceNotice> UsbNotice(TMonitorState& s, udev_device* dev, bool arrival)
{
    TDeviceNotice n;
    n.Kind = TDeviceNoticeKind::UsbDevice;
    n.Arrival = arrival;
    // A removed device has no sysfs attributes left to read.
    n.Usb = UsbIdentity(dev, arrival);
    if (arrival) {
        s.Present[n.Usb.SysPath] = n.Usb;
        return n;
    }
    const auto known = s.Present.find(n.Usb.SysPath);
    if (known != s.Present.end()) {
        FillFrom(n.Usb.Vid, known->second.Vid);
        FillFrom(n.Usb.Pid, known->second.Pid);
        FillFrom(n.Usb.Serial, known->second.Serial);
        FillFrom(n.Usb.Product, known->second.Product);
        FillFrom(n.Usb.Manufacturer, known->second.Manufacturer);
        s.Present.erase(known);
    }
    return n;
}

std::optional<TDeviceNotice> Translate(TMonitorState& s, udev_device* dev)
{
    const std::string action = udev_device_get_action(dev) ? udev_device_get_action(dev) : "";
    // Other actions, such as "change" or "bind", concern a device that stays present and give no
    // notice.
    if (action != "add" && action != "remove")
        return std::nullopt;
    const bool arrival = action == "add";
    const std::string subsystem = udev_device_get_subsystem(dev) ? udev_device_get_subsystem(dev) : "";
    const std::string devpath = udev_device_get_devpath(dev) ? udev_device_get_devpath(dev) : "";
    const std::string sysname = udev_device_get_sysname(dev) ? udev_device_get_sysname(dev) : "";
    const std::string node = udev_device_get_devnode(dev) ? udev_device_get_devnode(dev) : "";
    if (subsystem == "usb")
        return UsbNotice(s, dev, arrival);
    TDeviceNotice n;
    n.Arrival = arrival;
    // An event without a device node gets its path from the kernel name: "ttyUSB0" becomes
    // "/dev/ttyUSB0".
    n.Name = node.empty() ? "/dev/" + sysname : node;
    if (subsystem == "tty") {
        // Consoles and other virtual terminals are no ports; bound Bluetooth ports are.
        if (devpath.rfind("/devices/virtual/", 0) == 0 && sysname.rfind("rfcomm", 0) != 0)
            return std::nullopt;
        n.Kind = TDeviceNoticeKind::Port;
        return n;
    }
    // Block devices without a file system, such as a disk that holds only a partition table, are
    // no volumes and give no notice.
    if (subsystem == "block" && Property(dev, "ID_FS_USAGE") == "filesystem") {
        n.Kind = TDeviceNoticeKind::Volume;
        return n;
    }
    return std::nullopt;
}

void Dispatch(const TDeviceNotice& notice)
{
    // Handlers may subscribe or unsubscribe while they run, which would upset a loop over the list
    // itself. The ids are therefore collected first: one removed meanwhile is no longer found and
    // is skipped, and one added meanwhile waits for the next notice.
    std::vector<int> ids;
    for (const auto& entry : gState->Handlers)
        ids.push_back(entry.first);
    for (const int id : ids) {
        if (!gState)
            return;
        // Called through a copy, because a handler that drops its own subscription would otherwise
        // destroy the function being executed.
        TDeviceNoticeHandler handler;
        for (const auto& entry : gState->Handlers)
            if (entry.first == id)
                handler = entry.second;
        if (handler)
            handler(notice);
    }
}

void CloseWhenUnused()
{
    // While Poll is running it still uses the state, so deletion is put off; Poll calls this again
    // once it has finished.
    if (gState && gState->Handlers.empty() && !gState->Polling) {
        delete gState;
        gState = nullptr;
    }
}

} // namespace

TDeviceSubscription::~TDeviceSubscription()
{
    if (FId)
        TDeviceMonitor::Unsubscribe(FId);
}

TDeviceSubscription::TDeviceSubscription(TDeviceSubscription&& other) noexcept
    : FId(std::exchange(other.FId, 0))
{
}

TDeviceSubscription& TDeviceSubscription::operator=(TDeviceSubscription&& other) noexcept
{
    // Without this test, assigning a subscription to itself would end it.
    if (this != &other) {
        if (FId)
            TDeviceMonitor::Unsubscribe(FId);
        FId = std::exchange(other.FId, 0);
    }
    return *this;
}

// The returned object is the subscription: if the caller does not keep it, its destructor removes
// the handler at once.
TDeviceSubscription TDeviceMonitor::Subscribe(TDeviceNoticeHandler handler)
{
    if (!gState) {
        gState = new TMonitorState;
        Open(*gState);
    }
    const int id = gNextId++;
    gState->Handlers.emplace_back(id, std::move(handler));
    return TDeviceSubscription(id);
}

TDeviceSubscription TDeviceMonitor::Subscribe(IDeviceChangeSink& sink)
{
    // The sink is held by reference and must outlive the subscription. An arriving port causes two
    // calls, PortArrived and then DevicesChanged; every other notice causes only the second.
    return Subscribe([&sink](const TDeviceNotice& notice) {
        if (notice.Kind == TDeviceNoticeKind::Port && notice.Arrival)
            sink.PortArrived(notice.Name);
        sink.DevicesChanged();
    });
}

bool TDeviceMonitor::Watching()
{
    return gState && gState->Monitor;
}

void TDeviceMonitor::Poll()
{
    // A handler that runs an event loop, for a dialog perhaps, can set off the notifier again. The
    // inner call returns here, and the outer loop takes the waiting events in order.
    if (!gState || !gState->Monitor || gState->Polling)
        return;
    gState->Polling = true;
    while (gState->Monitor) {
        const TUdevDevice dev(udev_monitor_receive_device(gState->Monitor.get()));
        if (!dev)
            break;
        const std::optional<TDeviceNotice> notice = Translate(*gState, dev.get());
        if (notice)
            Dispatch(*notice);
        // The last subscriber may have left during the dispatch; the remaining events then have no
        // one to go to.
        if (gState->Handlers.empty())
            break;
    }
    gState->Polling = false;
    CloseWhenUnused();
}

void TDeviceMonitor::Unsubscribe(int id)
{
    if (!gState)
        return;
    auto& handlers = gState->Handlers;
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if (it->first == id) {
            // Erasing invalidates the iterator, so the loop must end here; ids are unique, so
            // there is no second match to look for.
            handlers.erase(it);
            break;
        }
    }
    CloseWhenUnused();
}

} // namespace plat
