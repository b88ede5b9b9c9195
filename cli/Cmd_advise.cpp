// tamvik-cli advise: after the program's road (no G-code file written), how many notes of the
// piece each transposition within two octaves leaves off the scale, in all and per MIDI channel.
#include "cli/Cli_session.h"
#include "cli/Command_line.h"
#include "cli/Commands.h"
#include "cli/Console_text.h"
#include "layout/Conseil_transposition.h"

namespace tamvik::cli {

namespace {

std::string Column(const std::string &text, std::size_t width = 7) {
    return std::string(text.size() < width ? width - text.size() : 1, ' ') + text;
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
    const Hors_gamme_transpositions counts = Compte_hors_gamme(
        session.Opened.Liste_tran, session.Opened.Scale, Lit_valeurs(session.Opened.Record));
    Print("Notes outside the scale for each transposition (semitones) of the " +
          std::to_string(counts.Notes) + " notes, in all and per MIDI channel:\n");
    std::string heading = Column("Shift") + Column("All");
    for (int canal = 1; canal <= Nb_canaux_midi; ++canal)
        if (counts.Notes_par_canal[static_cast<std::size_t>(canal)] > 0)
            heading += Column("Ch " + std::to_string(canal));
    if (counts.Notes_par_canal[0] > 0)
        heading += Column("Other");
    Print(heading + "\n");
    for (int shift = -Transposition_conseil_max; shift <= Transposition_conseil_max; ++shift) {
        const auto index = static_cast<std::size_t>(shift + Transposition_conseil_max);
        std::string row =
            Column(Texte_transposition(shift)) + Column(std::to_string(counts.Total[index]));
        for (int canal = 1; canal <= Nb_canaux_midi; ++canal)
            if (counts.Notes_par_canal[static_cast<std::size_t>(canal)] > 0)
                row += Column(
                    std::to_string(counts.Par_canal[static_cast<std::size_t>(canal)][index]));
        if (counts.Notes_par_canal[0] > 0)
            row += Column(std::to_string(counts.Par_canal[0][index]));
        Print(row + "\n");
    }
    return Exit_success;
}

} // namespace

int Run_advise(const std::vector<std::string> &args) {
    return Run(args);
}

} // namespace tamvik::cli
