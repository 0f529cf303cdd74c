/*
 * Replaces the USB driver back end with an in-memory one, so that code above the D2XX layer runs
 * without hardware. A test fills the device list and the public maps, lets the code under test
 * work, then reads back the recorded calls. Opening a device stores its serial number, and that
 * serial, not the handle, selects the EEPROM record, user area and chip id used by later calls.
 * One mutex guards the device list, the call list and the listing count. FakeChipScope installs
 * the chip and removes it again.
 */
#pragma once
// A fake FTDI chip for the D2XX layer: devices the test lists, every call recorded with its time,
// an EEPROM record and a user area per device, pins that answer what the test sets. Listing can be
// held at a latch so a test can act while a scan is under way.

#include "platform/usb/D2XXUnit.h"
#include "platform/usb/FtdiBackend.h"

#include "TestEnv.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeFtdiChip : public plat::IFtdiBackend {
public:
    using Clock = std::chrono::steady_clock;
    struct Call {
        std::string name;
        std::vector<uint8_t> bytes; // written bytes, or mask and mode of a bit mode
        Clock::time_point at;
    };

    // An FT232R at its tty ("" while the host has none).
    static plat::TFtDeviceNode ft232r(const std::string& serial, const std::string& port)
    {
        plat::TFtDeviceNode n;
        n.Type = plat::FT_DEVICE_232R;
        n.ID = 0x04036001;
        n.LocId = 0x12;
        n.SerialNumber = serial;
        n.Description = "FT232R USB UART";
        n.Port = port;
        return n;
    }

    void setDevices(std::vector<plat::TFtDeviceNode> devices)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        devices_ = std::move(devices);
    }
    std::vector<Call> calls()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        return calls_;
    }
    // Works on the copy that calls() returns. It must not take the lock itself, because calls()
    // does and std::mutex is not recursive.
    std::vector<Call> callsNamed(const std::string& name)
    {
        std::vector<Call> out;
        for (const Call& c : calls())
            if (c.name == name)
                out.push_back(c);
        return out;
    }
    void clearCalls()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        calls_.clear();
    }
    int listings()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        return listings_;
    }

    // Holds the next listings until released.
    std::shared_ptr<testenv::Latch> holdListing = nullptr;
    // Set once a listing reaches the latch, so a test can wait for this before it acts in the
    // middle of a scan. Nothing here resets it.
    std::atomic<bool> listingHeld { false };
    std::atomic<bool> listingDone { false };

    uint8_t pins = 0;
    uint32_t userAreaSize = 64;
    std::map<std::string, plat::TFtProgramData> eeprom;
    std::map<std::string, std::vector<uint8_t>> userArea;
    std::map<std::string, uint32_t> chipIds;
    std::string openSerial;

    std::vector<plat::TFtDeviceNode> ListDevices() override
    {
        // The wait comes before the lock is taken. While a listing is held, setDevices() and
        // calls() therefore still work, and the released listing returns the devices as they are
        // by then.
        if (holdListing) {
            listingHeld = true;
            holdListing->wait();
        }
        const std::lock_guard<std::mutex> hold(lock_);
        ++listings_;
        listingDone = true;
        return devices_;
    }
    plat::FT_STATUS OpenBySerial(const std::string& serial, plat::FT_HANDLE& handle) override
    {
        // Recorded before the search, so failed attempts are in the list too. record() takes the
        // lock and lets it go, so it has to run before the lock below; calling it under that lock
        // would deadlock.
        record("open", std::vector<uint8_t>(serial.begin(), serial.end()));
        const std::lock_guard<std::mutex> hold(lock_);
        for (const plat::TFtDeviceNode& n : devices_) {
            // An empty serial never matches, even if a listed device has an empty one.
            if (n.SerialNumber == serial && !serial.empty()) {
                // Handles count up from 1 and are not reused after a close. A failed open leaves
                // both handle and openSerial as they were.
                handle = ++nextHandle_;
                openSerial = serial;
                return plat::FT_OK;
            }
        }
        return plat::FT_DEVICE_NOT_FOUND;
    }
    plat::FT_STATUS Close(plat::FT_HANDLE) override
    {
        record("close");
        // From here the per-device maps are looked up under the empty serial until the next
        // successful open.
        openSerial.clear();
        return plat::FT_OK;
    }
    plat::FT_STATUS Write(plat::FT_HANDLE, const std::vector<uint8_t>& data, uint32_t& written) override
    {
        record("write", data);
        // Reports the full length, so the caller never meets a short write.
        written = static_cast<uint32_t>(data.size());
        return plat::FT_OK;
    }
    plat::FT_STATUS ResetDevice(plat::FT_HANDLE) override { return record("resetDevice"); }
    plat::FT_STATUS ResetPort(plat::FT_HANDLE) override { return record("resetPort"); }
    plat::FT_STATUS GetQueueStatus(plat::FT_HANDLE, uint32_t& count) override
    {
        // The receive queue is always empty: this fake returns no serial data.
        count = 0;
        return record("queueStatus");
    }
    plat::FT_STATUS SetBitMode(plat::FT_HANDLE, uint8_t mask, uint8_t mode) override
    {
        return record("bitMode", { mask, mode });
    }
    plat::FT_STATUS GetBitMode(plat::FT_HANDLE, uint8_t& value) override
    {
        value = pins;
        return record("getBitMode");
    }
    plat::FT_STATUS SetLatencyTimer(plat::FT_HANDLE, uint8_t ms) override
    {
        return record("latency", { ms });
    }
    plat::FT_STATUS EERead(plat::FT_HANDLE, plat::TFtProgramData& data) override
    {
        record("eeRead");
        // A serial without a record gets a default one, which the lookup also adds to the map.
        data = eeprom[openSerial];
        return plat::FT_OK;
    }
    plat::FT_STATUS EEProgram(plat::FT_HANDLE, const plat::TFtProgramData& data) override
    {
        record("eeProgram");
        eeprom[openSerial] = data;
        return plat::FT_OK;
    }
    plat::FT_STATUS EEUASize(plat::FT_HANDLE, uint32_t& size) override
    {
        // Reports the configured size, whatever the length of the bytes stored in userArea.
        size = userAreaSize;
        return record("uaSize");
    }
    plat::FT_STATUS EEUARead(plat::FT_HANDLE, std::vector<uint8_t>& data, uint32_t maxBytes) override
    {
        record("uaRead");
        data = userArea[openSerial];
        // Only the caller's copy is cut: with 64 bytes stored and maxBytes 16 it gets the first
        // 16, and the stored area keeps all 64.
        if (data.size() > maxBytes)
            data.resize(maxBytes);
        return plat::FT_OK;
    }
    plat::FT_STATUS EEUAWrite(plat::FT_HANDLE, const std::vector<uint8_t>& data) override
    {
        record("uaWrite", data);
        // Replaces the whole area: 10 bytes written over 64 leave 10 to read.
        userArea[openSerial] = data;
        return plat::FT_OK;
    }
    plat::FT_STATUS ReadChipId(plat::FT_HANDLE, uint32_t& chipId) override
    {
        record("chipId");
        chipId = chipIds[openSerial];
        return plat::FT_OK;
    }

private:
    // Returns FT_OK so that simple calls can record and answer in one statement. The caller must
    // not hold lock_. The time is taken under the lock, so times never run backwards along the
    // list.
    plat::FT_STATUS record(const std::string& name, std::vector<uint8_t> bytes = {})
    {
        const std::lock_guard<std::mutex> hold(lock_);
        calls_.push_back({ name, std::move(bytes), Clock::now() });
        return plat::FT_OK;
    }

    std::mutex lock_;
    std::vector<plat::TFtDeviceNode> devices_;
    std::vector<Call> calls_;
    int listings_ = 0;
    plat::FT_HANDLE nextHandle_ = 0;
};

// Puts a fake chip in the D2XX layer for one test, and the host's back end back afterwards.
class FakeChipScope {
public:
    FakeChipScope()
        : chip(std::make_shared<FakeFtdiChip>())
    {
        plat::TD2XX::Instance().SetBackend(chip);
    }
    ~FakeChipScope() { plat::TD2XX::Instance().SetBackend(nullptr); }
    // A copy would reset the back end when it is destroyed, while the first scope still needs its
    // chip.
    FakeChipScope(const FakeChipScope&) = delete;
    FakeChipScope& operator=(const FakeChipScope&) = delete;
    std::shared_ptr<FakeFtdiChip> chip;
};
