// Personal scale files: text files in the documents folder's Tamvik/Instruments, each an
// organ scale the user describes; listing them, and reading one into the scale record.
#pragma once

#include "platform/Message_sink.h"
#include "scales/Scales.h"
#include "settings/Form2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik {

// The number of characters of a line before its first "//" (the whole line without one).
// Used by the scale file reader.
int rang_commentaire(std::string_view line);

// The names of the scale files of the folder (".txt" in either case, the extension left
// out), in alphabetical order. Called each time the settings dialog is created.
std::vector<std::string> list_std_perso(const std::string &Dossier_instruments);

// What a scale file holds, read line by line until its notes end or a line fails.
struct Standard_lu {
    int Valeurs_lues = 0; // value lines 1 to 6 read: roll speed .. track count
    double Vitcarton = 0, Largeur_carton = 0, Talon = 0, Dist_notes = 0, longueur_pli = 0,
           nb_notes = 0;
    std::vector<int16_t> Notes; // the notes read, track 0 first, at most Pistes_max
};

// Reads the text of a scale file, a byte-order mark left out and CR LF, LF or CR ending its
// lines alike. Used by Lit_standard_perso.
Standard_lu Lit_fichier_standard(std::string_view text);

enum class Code_standard_perso {
    Lu,             // applied (perhaps partly, when the file ends early)
    Introuvable,    // no such file, no regular file, too large, or it cannot be read
    Trop_de_pistes, // more tracks than Notes_standard holds
    Largeur_nulle,  // a roll width of 0, or none a roll can have (10 to 5000 mm)
};

struct Lecture_standard {
    Code_standard_perso Code = Code_standard_perso::Lu;
    std::string Message; // the line also put in the message list
};

// Reads the scale file named in the dialog's scale input into the scale record and, through
// the dialog, the roll speed, first-track offset and track spacing. A file that cannot be
// opened or makes no usable scale is refused and the scale applied before stays applied.
// Called by Applique_standard.
Lecture_standard Lit_standard_perso(const std::string &Dossier_instruments, Form2 &dialog,
                                    Reglages &record, Scale_record &scale, Message_sink &messages,
                                    std::string_view decimal_separator);

// Applies the scale named in the dialog: a built-in one, else the scale file of that name.
// Called by the main window and tamvik-cli at start-up and when a scale is picked.
Lecture_standard Applique_standard(const std::string &Dossier_instruments, Form2 &dialog,
                                   Reglages &record, Scale_record &scale, Message_sink &messages,
                                   std::string_view decimal_separator);

} // namespace tamvik
