/*
 * Builds a FluidSynth engine, feeds it MIDI messages and gets its sound out in two ways: Write_s16
 * computes samples for the caller, while Start_audio lets an audio driver pull them. Create is the
 * only way to obtain an object and returns one only with Synth_ set, so the other methods can rely
 * on it. Failures come back as a numbered Midi_result, its text often taken from the last error
 * logged, which all instances share.
 */
#include "platform/fluidsynth/Fluid_synth.h"

#include "common/Translation.h"

#include <fluidsynth.h>

#include <filesystem>
#include <mutex>

namespace tamvik {

namespace {

// FluidSynth reports failures through its log; the last error becomes the reason the
// user reads, and nothing is printed.
std::mutex Log_mutex;
std::string Last_error;

void Keep_error(int, const char *message, void *) {
    const std::lock_guard<std::mutex> lock(Log_mutex);
    Last_error = message ? message : "";
}

void Drop(int, const char *, void *) {}

// The log functions are global to the library, so they are installed once per process, before the
// first engine is made.
void Capture_log() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_PANIC, Keep_error, nullptr);
        fluid_set_log_function(FLUID_ERR, Keep_error, nullptr);
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, Drop, nullptr);
    });
}

// Reading also clears the error, so a later failure that logs nothing gets its own fallback
// instead of an old reason.
std::string Take_error(const char *fallback) {
    const std::lock_guard<std::mutex> lock(Log_mutex);
    std::string error = Last_error.empty() ? fallback : Last_error;
    Last_error.clear();
    return error;
}

// The drivers tried in order; Debian's FluidSynth reaches PipeWire through its
// PulseAudio service.
constexpr const char *Audio_drivers[] = {"pulseaudio", "pipewire", "alsa"};

} // namespace

std::unique_ptr<Fluid_synth> Fluid_synth::Create(const std::string &sound_font,
                                                 Midi_result &result) {
    Capture_log();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sound_font, ec)) {
        result = {2, Fill(Tr("the General MIDI sound font %1 is missing (install "
                             "fluid-soundfont-gm)"),
                          sound_font)};
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<Fluid_synth> synth(new Fluid_synth());
    synth->Settings_ = new_fluid_settings();
    if (synth->Settings_) {
        fluid_settings_setnum(synth->Settings_, "synth.sample-rate", Sample_rate);
        fluid_settings_setnum(synth->Settings_, "synth.gain", 0.5);
        synth->Synth_ = new_fluid_synth(synth->Settings_);
    }
    // Also covers failed settings, since Synth_ then stays null. On this and later early returns
    // the destructor frees whatever was made.
    if (!synth->Synth_) {
        result = {3,
                  Fill(Tr("the synthesizer could not start: %1"), Take_error(Tr("out of memory")))};
        return nullptr;
    }
    // The final 1 makes the channels take their presets from the newly loaded font.
    if (fluid_synth_sfload(synth->Synth_, sound_font.c_str(), 1) == FLUID_FAILED) {
        result = {4, Fill(Tr("the sound font %1 could not be read: %2"), sound_font,
                          Take_error(Tr("not a SoundFont file")))};
        return nullptr;
    }
    result = {};
    return synth;
}

Fluid_synth::~Fluid_synth() {
    // The order matters: the driver pulls sound from the synthesizer, which in turn uses the
    // settings, so each user goes before what it uses.
    Stop_audio();
    if (Synth_)
        delete_fluid_synth(Synth_);
    if (Settings_)
        delete_fluid_settings(Settings_);
}

void Fluid_synth::Send(uint32_t message) {
    const Midi_parts m = Decode_short_message(message);
    switch (m.Kind) {
    case Midi_kind::Note_on:
        fluid_synth_noteon(Synth_, m.Canal, m.Data1, m.Data2);
        break;
    case Midi_kind::Note_off:
        fluid_synth_noteoff(Synth_, m.Canal, m.Data1);
        break;
    case Midi_kind::Program_change:
        fluid_synth_program_change(Synth_, m.Canal, m.Data1);
        break;
    case Midi_kind::Other:
        break;
    }
}

void Fluid_synth::Reset() {
    fluid_synth_system_reset(Synth_);
}

void Fluid_synth::Write_s16(int frames, int16_t *interleaved) {
    // Left samples start at index 0 and right ones at 1, both stepping by 2: two frames fill L0 R0
    // L1 R1. The buffer must hold 2 * frames values.
    fluid_synth_write_s16(Synth_, frames, interleaved, 0, 2, interleaved, 1, 2);
}

Midi_result Fluid_synth::Start_audio() {
    if (Driver_)
        return {};
    std::string reasons;
    for (const char *driver : Audio_drivers) {
        if (fluid_settings_setstr(Settings_, "audio.driver", driver) == FLUID_FAILED)
            continue;
        // Discards any earlier error, so the reason collected below belongs to this driver.
        Take_error("");
        Driver_ = new_fluid_audio_driver(Settings_, Synth_);
        if (Driver_)
            return {};
        // TRANSLATORS: said of a sound driver, after its name: "pulseaudio: does not answer"
        reasons += (reasons.empty() ? "" : "; ") + std::string(driver) + ": " +
                   Take_error(Tr("does not answer"));
    }
    return {5, Fill(Tr("no sound server or sound card answered (%1)"), reasons)};
}

void Fluid_synth::Stop_audio() {
    if (Driver_)
        delete_fluid_audio_driver(Driver_);
    // Null makes a repeated stop harmless and lets Start_audio create a driver again.
    Driver_ = nullptr;
}

} // namespace tamvik
