// tamvik-cli play: what the roll will play (the notes on the scale's tracks, between the
// marks) rendered through the built-in synthesizer to a WAV file, faster than real time; no
// G-code file is written.
#include "cli/Cli_session.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Standard_streams.h"
#include "common/Numbers.h"
#include "common/Translation.h"
#include "platform/fluidsynth/Wav_render.h"
#include "preview/Midi_preview.h"
#include "settings/Reglages_values.h"

#include <iostream>
#include <limits>
#include <utility>

namespace tamvik::cli {

namespace {

constexpr int64_t Lag_ms = 500; // the last notes' release

// A time in ms as the option gives it: a number not below 0.
bool Read_ms(const std::string &text, double &ms) {
    return Locale_number_value(text, ".", ms) && ms >= 0;
}

int Run(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("play", args, line))
        return *end;
    // Without --to the whole piece is rendered, however long (within the WAV's bound).
    double from = 0, to = std::numeric_limits<double>::infinity();
    for (auto [name, ms] : {std::pair{"--from", &from}, std::pair{"--to", &to}})
        if (const auto given = line.Value(name); given && !Read_ms(*given, *ms))
            return Usage_error(*Command_named("play"),
                               Fill(Tr("%1 takes milliseconds, not '%2'"), name, *given));
    Output_target output(*line.Value("--output"), ".wav");
    Cli_session session("play");
    session.Platform.Messages.Stream = Report_to(line.Has("--quiet"), output.To_standard_output());
    if (!session.Prepare(line.Words.front(), {{}, true}))
        return Exit_failure;
    if (output.Path().empty()) {
        std::cerr << "tamvik-cli play: " << output.Error() << "\n";
        return Exit_failure;
    }
    std::vector<Play_event> roll;
    for (const Play_event &e : session.Opened.Generation.Liste_play)
        if (Track_of_note(session.Opened.Scale, Read_values(session.Opened.Record), e.Note))
            roll.push_back(e);
    const std::vector<Timed_message> messages = Messages_playback(roll, from, to);
    const int64_t length = messages.back().Time_ms + Lag_ms;
    const Midi_result result = Render_wav(messages, length, output.Path());
    if (!result.Ok()) {
        std::cerr << "tamvik-cli play: "
                  << (length > Wav_duration_max_ms
                          ? Fill(Tr("%1 (give --from and --to to render a part)"), result.Raison)
                          : result.Raison)
                  << "\n";
        return Exit_failure;
    }
    if (!output.Deliver()) {
        std::cerr << "tamvik-cli play: " << output.Error() << "\n";
        return Exit_failure;
    }
    const std::string seconds = Fixed_pattern(length / 1000.0, 1, 3, ".");
    session.Platform.Messages.Append_line(
        output.To_standard_output()
            // TRANSLATORS: the WAV written to standard output, and how long it plays
            ? Fill(Tr("standard output: %1 s"), seconds)
            // TRANSLATORS: the WAV file written, and how long it plays
            : Fill(Tr("%1: %2 s"), output.Path(), seconds));
    return Exit_success;
}

} // namespace

int Run_play(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
