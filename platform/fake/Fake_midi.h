// A recording MIDI output for tests: every open, close and message with its time on the
// fake clock; it can be made to refuse to open, and to list a few ports.
#pragma once

#include "platform/Clock.h"
#include "platform/Midi_output.h"

#include <vector>

namespace tamvik {

struct Fake_midi_output : Midi_output, Midi_devices {
    enum class Kind { Open, Close, Message };
    struct Record {
        int32_t Time_ms = 0;
        Kind What = Kind::Message;
        uint32_t Message = 0;
        bool Was_open = false; // the device was open when the message was sent
        std::string Id;        // the device it went to
    };
    explicit Fake_midi_output(Clock &clock) : Clock_(clock) {}

    Clock &Clock_;
    std::vector<Record> Journal;
    std::string Refusal;            // non-empty: every open fails with this reason
    std::vector<Midi_device> Ports; // listed after the built-in synthesizer
    std::string Chosen;             // the device the last Output() call named
    bool Is_open = false;

    Midi_result Open() override {
        Journal.push_back({Clock_.Multimedia_ms(), Kind::Open, 0, Is_open, Chosen});
        if (!Refusal.empty())
            return {1, Refusal};
        Is_open = true;
        return {};
    }
    Midi_result Close() override {
        Journal.push_back({Clock_.Multimedia_ms(), Kind::Close, 0, Is_open, Chosen});
        Is_open = false;
        return {};
    }
    void Send(uint32_t message) override {
        Journal.push_back({Clock_.Multimedia_ms(), Kind::Message, message, Is_open, Chosen});
    }
    std::vector<Midi_device> List() override {
        std::vector<Midi_device> all{{"", "Built-in synthesizer"}};
        all.insert(all.end(), Ports.begin(), Ports.end());
        return all;
    }
    Midi_output &Output(const std::string &id) override {
        Chosen = id;
        return *this;
    }

    // The messages a listener hears: those sent while the device was open.
    std::vector<Record> Heard() const {
        std::vector<Record> out;
        for (const Record &r : Journal)
            if (r.What == Kind::Message && r.Was_open)
                out.push_back(r);
        return out;
    }
};

} // namespace tamvik
