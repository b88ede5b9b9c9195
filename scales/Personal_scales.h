// Personal scale files: text files in the documents folder's Tamvik/Instruments, each an
// organ scale the user describes; listing them, and reading one into the scale record.
#pragma once

#include "platform/Message_sink.h"
#include "scales/Scales.h"
#include "settings/Form2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

// The number of characters of a line before its first "//" (the whole line without one).
// Used by the scale file reader.
int rang_commentaire(std::string_view line);

// The names of the scale files of the folder (".txt" in either case, the extension left
// out), in alphabetical order. Called each time the settings dialog is created.
std::vector<std::string> list_std_perso(const std::string &Instruments_folder);

// The scale a scale file describes, every value checked.
struct Standard_lu {
    double Vitcarton = 0, Largeur_carton = 0, Talon = 0, Dist_notes = 0, longueur_pli = 0;
    std::vector<int16_t> Notes; // the MIDI note of each track, track 0 first
};

// Why a scale file makes no scale: the line at fault (1 the first) and what is wrong there.
struct Standard_default {
    int Line = 0;
    std::string Reason;
};

struct Standard_file {
    Standard_lu Standard;
    std::optional<Standard_default> Fault; // set: the file is refused whole
};

// Reads and checks the whole text of a scale file (a byte-order mark left out, CR LF, LF or
// CR ending its lines alike): each value's form and range, the track count against the
// notes listed, no note on two tracks. Used by Lit_standard_perso.
Standard_file Read_standard_file(std::string_view text);

enum class Code_personal_standard {
    Lu,           // applied
    Introuvable,  // no such file, no regular file, too large, or it cannot be read
    Damaged_file, // the file makes no scale: the message names the line and why
};

struct Standard_playback {
    Code_personal_standard Code = Code_personal_standard::Lu;
    std::string Message; // the line also put in the message list
};

// Reads the scale file named in the dialog's scale input into the scale record and, through
// the dialog, the roll speed, first-track offset and track spacing. A file that cannot be
// opened or is damaged is refused and the scale applied before stays applied; a file read
// makes a new scale record, nothing kept of the scale before.
// Called by Applique_standard.
Standard_playback Lit_standard_perso(const std::string &Instruments_folder, Form2 &dialog,
                                     Reglages &record, Scale_record &scale, Message_sink &messages,
                                     std::string_view decimal_separator);

// Applies the scale named in the dialog: a built-in one, else the scale file of that name.
// Called by the main window and tamvik-cli at start-up and when a scale is picked.
Standard_playback Applique_standard(const std::string &Instruments_folder, Form2 &dialog,
                                    Reglages &record, Scale_record &scale, Message_sink &messages,
                                    std::string_view decimal_separator);

} // namespace tamvik
