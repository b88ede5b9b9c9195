// tamvik-cli play: what the roll will play (the notes on the scale's tracks, between the
// marks) rendered through the built-in synthesizer to a WAV file, faster than real time.
#include "cli/Cli_session.h"
#include "cli/Commands.h"
#include "common/Numbers.h"
#include "platform/fluidsynth/Wav_render.h"
#include "preview/Midi_preview.h"
#include "settings/Reglages_valeurs.h"

#include <iostream>
#include <limits>

namespace tamvik::cli {

namespace {

constexpr int64_t Traine_ms = 500; // the last notes' release

// A time in ms as the option gives it: a number not below 0.
bool Read_ms(const std::string &text, double &ms) {
    return Locale_number_value(text, ".", ms) && ms >= 0;
}

int Run(const std::vector<std::string> &args) {
    std::string file, output;
    // Without --to the whole piece is rendered, however long (within the WAV's bound).
    double from = 0, to = std::numeric_limits<double>::infinity();
    bool ok = true;
    for (size_t i = 0; i < args.size() && ok; ++i) {
        if (args[i] == "--output" && i + 1 < args.size())
            output = args[++i];
        else if (args[i] == "--from" && i + 1 < args.size())
            ok = Read_ms(args[++i], from);
        else if (args[i] == "--to" && i + 1 < args.size())
            ok = Read_ms(args[++i], to);
        else if (args[i].rfind("--", 0) != 0 && file.empty())
            file = args[i];
        else
            ok = false;
    }
    if (!ok || file.empty() || output.empty()) {
        std::cerr << "usage: tamvik-cli play FILE.mid --output preview.wav [--from MS] [--to MS]\n";
        return 2;
    }
    Cli_session session;
    if (!session.Prepare(file))
        return 1;
    std::vector<Play_event> roll;
    for (const Play_event &e : session.Opened.Generation.Liste_play)
        if (Track_of_note(session.Opened.Scale, Lit_valeurs(session.Opened.Record), e.Note))
            roll.push_back(e);
    const std::vector<Timed_message> messages = Messages_lecture(roll, from, to);
    const int64_t length = messages.back().Temps_ms + Traine_ms;
    const Midi_result result = Render_wav(messages, length, output);
    if (!result.Ok()) {
        std::cerr << "tamvik-cli: " << result.Raison
                  << (length > Duree_wav_max_ms ? " (give --from and --to to render a part)" : "") << "\n";
        return 1;
    }
    std::cout << output << ": " << Fixed_pattern(length / 1000.0, 1, 3, ".") << " s\n";
    return 0;
}

} // namespace

int Run_play(const std::vector<std::string> &args) { return Run(args); }

} // namespace tamvik::cli
