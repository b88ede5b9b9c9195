// tamvik-cli advise: after the program's road (no G-code file written), how many notes of the
// piece each transposition within two octaves leaves off the scale, in all and per MIDI channel.
#include "cli/Cli_session.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "common/Translation.h"
#include "layout/Transposition_advice.h"

namespace tamvik::cli {

namespace {

std::string Column(const std::string &text, std::size_t width = 7) {
    const std::size_t columns = Text_columns(text);
    return std::string(columns < width ? width - columns : 1, ' ') + text;
}

int Run(const std::vector<std::string> &args) {
    Command_line line;
    if (const auto end = Read_or_end("advise", args, line))
        return *end;
    Cli_session session("advise");
    // The table is the command's data: the road's report goes beside it, on standard error.
    session.Platform.Messages.Stream = Report_to(line.Has("--quiet"), true);
    // A piece with no note on the scale is the one the advice is for.
    if (!session.Prepare(line.Words.front(), {{}, true, true}))
        return Exit_failure;
    const Off_scale_by_transposition counts = Count_off_scale(
        session.Opened.Liste_tran, session.Opened.Scale, Read_values(session.Opened.Record));
    // English says "notes" whatever the count; the forms are for the languages that change.
    Print(Fill(Trn("Notes outside the scale for each transposition (semitones) of the %1 notes, "
                   "in all and per MIDI channel:",
                   "Notes outside the scale for each transposition (semitones) of the %1 notes, "
                   "in all and per MIDI channel:",
                   static_cast<unsigned long>(counts.Notes)),
               std::to_string(counts.Notes)) +
          "\n");
    // TRANSLATORS: the heading of advise's column of transpositions, in semitones (7 columns)
    std::string heading = Column(Tr("Shift"));
    // TRANSLATORS: the heading of advise's column of the notes of every channel (7 columns)
    heading += Column(Tr("All"));
    for (int canal = 1; canal <= Nb_midi_channels; ++canal)
        if (counts.Notes_per_channel[static_cast<std::size_t>(canal)] > 0)
            // TRANSLATORS: the heading of advise's column of a MIDI channel (7 columns)
            heading += Column(Fill(Tr("Ch %1"), std::to_string(canal)));
    if (counts.Notes_per_channel[0] > 0)
        // TRANSLATORS: the heading of advise's column of the notes of no MIDI channel (7 columns)
        heading += Column(Tr("Other"));
    Print(heading + "\n");
    for (int shift = -Transposition_advice_max; shift <= Transposition_advice_max; ++shift) {
        const auto index = static_cast<std::size_t>(shift + Transposition_advice_max);
        std::string row =
            Column(Transposition_text(shift)) + Column(std::to_string(counts.Total[index]));
        for (int canal = 1; canal <= Nb_midi_channels; ++canal)
            if (counts.Notes_per_channel[static_cast<std::size_t>(canal)] > 0)
                row += Column(
                    std::to_string(counts.Per_channel[static_cast<std::size_t>(canal)][index]));
        if (counts.Notes_per_channel[0] > 0)
            row += Column(std::to_string(counts.Per_channel[0][index]));
        Print(row + "\n");
    }
    return Exit_success;
}

} // namespace

int Run_advise(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
