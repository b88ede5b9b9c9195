// MIDI output as the playback sees it: a device opened and closed with a result, and
// the short messages sent to it; and the list of devices the user can choose from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamvik {

// Result of an open or a close: code 0 on success, else what went wrong in words.
struct Midi_result {
    int32_t Code = 0;
    std::string Raison;
    bool Ok() const { return Code == 0; }
};

// One short message: status byte in bits 0-7, first data byte in 8-15, second in 16-23.
constexpr uint32_t Short_message(int status, int data1, int data2) {
    return static_cast<uint32_t>(status & 0xff) | static_cast<uint32_t>(data1 & 0xff) << 8 |
           static_cast<uint32_t>(data2 & 0xff) << 16;
}

// The kinds of short message the program sends, read back from the 32-bit value.
enum class Midi_kind { Note_on, Note_off, Program_change, Other };
struct Midi_parts {
    Midi_kind Kind = Midi_kind::Other;
    int Canal = 0, Data1 = 0, Data2 = 0;
};
constexpr Midi_parts Decode_short_message(uint32_t message) {
    const int status = static_cast<int>(message & 0xff);
    Midi_parts p{Midi_kind::Other, status & 0x0f, static_cast<int>(message >> 8 & 0x7f),
                 static_cast<int>(message >> 16 & 0x7f)};
    switch (status & 0xf0) {
    case 0x90:
        p.Kind = p.Data2 == 0 ? Midi_kind::Note_off : Midi_kind::Note_on;
        break;
    case 0x80:
        p.Kind = Midi_kind::Note_off;
        break;
    case 0xC0:
        p.Kind = Midi_kind::Program_change;
        break;
    default:
        break;
    }
    return p;
}

// A message with the time, in ms from the start of a rendering, it is sent at.
struct Timed_message {
    int64_t Time_ms = 0;
    uint32_t Message = 0;
};

class Midi_output {
  public:
    virtual ~Midi_output() = default;
    // Opens the device (an open one stays open and succeeds).
    virtual Midi_result Open() = 0;
    // Closes the device; closing a closed one does nothing and succeeds.
    virtual Midi_result Close() = 0;
    // Sends one short message; a closed device drops it.
    virtual void Send(uint32_t message) = 0;
};

// A device the user can pick: Id is what the settings store keeps ("" for the built-in
// synthesizer), Nom what the menu shows.
struct Midi_device {
    std::string Id;
    std::string Nom;
};

class Midi_devices {
  public:
    virtual ~Midi_devices() = default;
    // The built-in synthesizer first, then the system's MIDI ports present now.
    virtual std::vector<Midi_device> List() = 0;
    // The output of a device; an Id the system does not know gives an output whose open
    // fails with the reason.
    virtual Midi_output &Output(const std::string &id) = 0;
};

} // namespace tamvik
