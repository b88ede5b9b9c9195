// MIDI output to a port of the ALSA sequencer: a hardware MIDI interface or another
// synthesizer the user has running.
#pragma once

#include "platform/Midi_output.h"

#include <vector>

typedef struct _snd_seq snd_seq_t;

namespace tamvik {

// The ports that accept MIDI now, named "client:port" as the user sees them.
std::vector<Midi_device> Alsa_ports();

class Alsa_seq_output : public Midi_output {
  public:
    // `port` is the name Alsa_ports gives; it is looked up at each open.
    explicit Alsa_seq_output(std::string port);
    ~Alsa_seq_output() override;
    Alsa_seq_output(const Alsa_seq_output &) = delete;
    Alsa_seq_output &operator=(const Alsa_seq_output &) = delete;

    Midi_result Open() override;
    Midi_result Close() override;
    void Send(uint32_t message) override;
    const std::string &Port() const { return Port_; }

  private:
    std::string Port_;
    snd_seq_t *Seq_ = nullptr;
    int Own_port_ = -1;
};

} // namespace tamvik
