// Test doubles of the serial port and the device notifier: a port whose peer is a
// script answering on the fake clock, and a notifier a test plugs and unplugs by hand.
#pragma once

#include "platform/Device_notifier.h"
#include "platform/Serial_port.h"
#include "platform/fake/Fakes.h"

#include <deque>
#include <map>
#include <set>
#include <vector>

namespace tamvik {

// Only the numbers and device paths in Existing and Existing_paths open; the numbers in
// Refused exist but refuse, with that reason.
struct Fake_serial_port : Serial_port {
    explicit Fake_serial_port(Fake_clock &clock) : Clock_(clock) {}

    Fake_clock &Clock_;
    std::set<int> Existing;
    std::map<int, std::string> Refused;
    std::set<std::string> Existing_paths;
    int Number = 0;
    std::string Path; // chosen by Set_device_path; empty: the port Number
    bool Open_ = false;
    std::vector<int> Open_attempts;         // port numbers, in order
    std::vector<std::string> Path_attempts; // device paths, in order
    std::vector<std::string> Writes;        // each Write, in order
    std::string Input;                      // arrived, not yet read
    int Configurations = 0;
    int In_transit = 0; // sent by the peer, not yet delivered
    // Called with each written text; answers with Send.
    std::function<void(const std::string &written)> Peer;

    // Schedules bytes from the peer on the fake clock, delivered after delay_ms with one
    // notification per delivery that brought new data (as Qt does).
    void Send(std::string bytes, int delay_ms = 0) {
        const uint64_t generation = Generation_;
        ++In_transit;
        Clock_.Start_timer(delay_ms, [this, generation, bytes = std::move(bytes)] {
            --In_transit;
            if (!Open_ || generation != Generation_)
                return; // sent before the port closed: lost with the link
            Input += bytes;
            if (On_receive)
                On_receive(Reception_event);
        });
    }
    // The plug is pulled: the port closes itself and says so.
    void Pull_plug() {
        Open_ = false;
        ++Generation_;
        Input.clear();
        if (On_lost)
            On_lost();
    }

    bool Set_port_number(int number) override {
        if (Open_)
            return false;
        Number = number;
        Path.clear();
        return true;
    }
    bool Set_device_path(const std::string &path) override {
        if (Open_)
            return false;
        Path = path;
        return true;
    }
    int Port_number() const override { return Number; }
    bool Open() override {
        if (!Path.empty()) {
            Path_attempts.push_back(Path);
            Error_ = Path + ": No such file or directory";
            Refusal_ = false;
            if (Open_ || !Existing_paths.count(Path))
                return false;
            Open_ = true;
            return true;
        }
        Open_attempts.push_back(Number);
        const auto refused = Refused.find(Number);
        Error_ = refused != Refused.end() ? refused->second : "No such port";
        Refusal_ = refused != Refused.end();
        if (Open_ || Refusal_ || !Existing.count(Number))
            return false;
        Open_ = true;
        return true;
    }
    void Close() override {
        Open_ = false;
        ++Generation_;
        Input.clear();
    }
    bool Is_open() const override { return Open_; }
    std::string Last_error() const override { return Error_; }
    bool Last_open_refused() const override { return Refusal_; }
    void Configure(const Line_settings &) override { ++Configurations; }
    void Write(std::string_view text) override {
        Writes.emplace_back(text);
        if (Peer)
            Peer(Writes.back());
    }
    std::string Device_path(int number) const override {
        return "/dev/ttyACM" + std::to_string(number);
    }
    std::string Read_all() override {
        std::string text;
        text.swap(Input);
        return text;
    }
    bool Bytes_waiting() const override { return !Input.empty(); }

  private:
    uint64_t Generation_ = 0; // counts the closes: bytes sent before one never arrive
    std::string Error_ = "No such port";
    bool Refusal_ = false;
};

struct Fake_device_notifier : Device_notifier {
    void Plug(const std::string &name, int type = Serial_port_type, int identifier = 0) {
        if (On_arrival)
            On_arrival({type, identifier, name, 0});
    }
    void Unplug(const std::string &name, int type = Serial_port_type, int identifier = 0) {
        if (On_removal)
            On_removal({type, identifier, name, 0});
    }
};

} // namespace tamvik
