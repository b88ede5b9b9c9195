/*
 * Holds the state of one command-line run and takes pieces through it one at a time. The
 * constructor fills the dialog, the record and the scale from the store, the two Choose methods
 * change them in memory, and Prepare reads them, so a choice counts for the pieces prepared after
 * it. Choose methods return their reason as text, while Prepare prints its own and returns false.
 */
#include "cli/Cli_session.h"

#include "cli/Console_text.h"
#include "cli/Standard_streams.h"
#include "common/Translation.h"
#include "midi/Midi_conversion.h"
#include "opening/Choose_piece.h"
#include "scales/Personal_scales.h"
#include "settings/Settings_io.h"

#include <filesystem>
#include <utility>

namespace tamvik::cli {

Cli_session::Cli_session(std::string command) : Command_(std::move(command)) {
    Platform.Messages.Held = true;
    const std::string documents = Platform.Documents.Path();
    Instruments_folder = documents + "/Tamvik/Instruments";
    // The scale list goes into the dialog before Load_settings works on it, and Instruments_folder
    // is set first because the callback below reads it.
    Opened.Dialog.Form_Load(list_std_perso(Instruments_folder));
    Load_settings(Platform.Store, Opened.Dialog, Opened.Record, [this] {
        const Standard_playback read =
            Applique_standard(Instruments_folder, Opened.Dialog, Opened.Record, Opened.Scale,
                              Platform.Messages, Platform.Locale.Decimal_separator());
        // A stored scale that cannot be read is reported but does not end the run, so Choose_scale
        // can still name another.
        if (read.Code != Code_personal_standard::Lu)
            Print_error("tamvik-cli " + Command_ + ": " + read.Message + "\n");
    });
    // Made by the generation when a G-code file is written there.
    Gcode_folder = documents + "/Tamvik/Temp/";
}

std::string Cli_session::Choose_machine(const std::string &machine) {
    if (machine != "laser" && machine != "punch")
        return Fill(Tr("unknown machine '%1' (laser or punch)"), machine);
    // The dialog is given its own capitalised names; the test above is exact, so "Laser" typed by
    // the user is refused.
    Opened.Dialog.Type_machine_Change(machine == "laser" ? "Laser" : "Punch");
    return {};
}

std::string Cli_session::Choose_scale(const std::string &name) {
    Opened.Dialog.Standard_Change(name);
    const Standard_playback read =
        Applique_standard(Instruments_folder, Opened.Dialog, Opened.Record, Opened.Scale,
                          Platform.Messages, Platform.Locale.Decimal_separator());
    if (read.Code == Code_personal_standard::Lu)
        return {};
    return Fill(Tr("unknown scale '%1': %2"), name, read.Message);
}

const std::vector<uint8_t> *Cli_session::Standard_input(std::string &error) {
    if (!Input_) {
        std::vector<uint8_t> bytes;
        if (!Read_standard_input(bytes, Midi_size_max, error))
            return nullptr;
        // Kept only after a complete read: a failed one leaves Input_ unset, while an empty input
        // still counts as read.
        Input_ = std::move(bytes);
    }
    return &*Input_;
}

bool Cli_session::Prepare(const std::string &file, const Road_output &output) {
    Platform.Messages.Release();
    // Cleared first, so a piece that fails early does not leave the previous piece's result
    // behind.
    Result = {};
    auto failed = [&](const std::string &reason) {
        Print_error("tamvik-cli " + Command_ + ": " + file + ": " + reason + "\n");
        return false;
    };
    const bool standard = file == Standard_stream_name;
    const std::vector<uint8_t> *bytes = nullptr;
    if (standard) {
        std::string error;
        if (!(bytes = Standard_input(error)))
            return failed(error);
    }
    Opened.Piece.Liste_fichiers = {standard ? std::string(Standard_input_piece)
                                            : std::filesystem::absolute(file).string()};
    Opened.Piece.Nb_fichiers = 1;
    Opened.Piece.Index_fichier = 0;
    Opened.Piece.Marque_debut = 0;
    Opened.Piece.Marque_fin = Marque_fin_unset;
    // What refuses a resume file goes to standard error as well as to the messages.
    struct Copied : Message_sink {
        Message_sink &Out;
        std::string Text;
        explicit Copied(Message_sink &out) : Out(out) {}
        void Append(std::string_view text) override { Text += text, Out.Append(text); }
    } said(Platform.Messages);
    // The reason printed is the first message line: "a\r\nb" gives "a", and a text without a
    // carriage return is taken whole.
    if (Take_chosen_file(Opened.Piece, Opened.Dialog, said, Platform.Locale.Decimal_separator()) !=
        Piece_choice::Chosen)
        return failed(said.Text.empty() ? std::string(Tr("this resume file cannot be used"))
                                        : said.Text.substr(0, said.Text.find('\r')));
    // The field is 16 bits wide, so a length of 40000 is stored as 32767 instead of wrapping to a
    // negative number.
    Opened.Piece.Longueur_nom =
        static_cast<int16_t>(std::min<size_t>(Opened.Piece.Fichier_midi.size(), 32767));
    Piece_services services{Platform.Messages, Platform.Progress, Platform.Locale, Gcode_folder, {},
                            output.Gcode};
    services.Sans_fichier = output.Without_file;
    Result = Opened.Prepare_piece(services, Platform.Pointer, bytes);
    // Conversion is judged before generation, so its message is the one shown when both hold an
    // error.
    if (Result.Code_erreur_midi != 0)
        return failed(Result.Erreur_midi);
    if (Result.Generation.Code == Code_generation::Ok ||
        (output.Notes_off_scale_ok && Result.Generation.Code == Code_generation::Without_note))
        return true;
    return failed(Result.Generation.Message);
}

} // namespace tamvik::cli
