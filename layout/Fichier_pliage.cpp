#include "layout/Fichier_pliage.h"

#include "common/Atomic_file.h"
#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Check_settings.h"

#include <cmath>
#include <filesystem>

namespace tamvik {

double Folding_fields::Valeur(const std::string &text) const {
    std::string dotted = text;
    if (Separateur_ != "." && !Separateur_.empty())
        for (std::size_t at = dotted.find(Separateur_); at != std::string::npos;
             at = dotted.find(Separateur_, at + 1))
            dotted.replace(at, Separateur_.size(), ".");
    return Leading_number(dotted);
}

void Folding_fields::Set(std::string &field, const std::string &text,
                         void (Folding_fields::*rule)()) {
    if (field == text)
        return;
    field = text;
    (this->*rule)();
}

void Folding_fields::Nb_rule() {
    Set(Length_, Locale_number_text(Valeur(Dist_) * Valeur(Nb_), Separateur_),
        &Folding_fields::L_rule);
}

void Folding_fields::L_rule() {
    const double distance = Valeur(Dist_);
    if (!(distance > 0))
        return; // no number of folds without a distance: the count stays as it is
    const double folds = Round_half_even(std::min(Valeur(Length_) / distance, Folds_max));
    Set(Nb_, Coordinate_text(folds), &Folding_fields::Nb_rule);
}

void Folding_fields::Form_Load(const std::string &longueur_pli) {
    Dist_ = longueur_pli;
    Nb_ = "10";
    Length_.clear();
    Nb_rule();
}

void Folding_fields::Dist_plis_G_Change(const std::string &text) {
    Set(Dist_, text, &Folding_fields::L_rule);
}
void Folding_fields::Nb_plis_G_Change(const std::string &text) {
    Set(Nb_, text, &Folding_fields::Nb_rule);
}
void Folding_fields::L_carton_G_Change(const std::string &text) {
    Set(Length_, text, &Folding_fields::L_rule);
}

std::string Folding_refusal(const Reglages &record, const std::string &decimal_separator) {
    if (!record.Is_laser())
        return std::string(Tr("Only available in laser mode")) + "\r\n";
    if (Folding_fields(decimal_separator).Valeur(record.longueur_pli) == 0)
        return std::string(Tr("Define a fold length in the standard definition file")) + "\r\n";
    return "";
}

Folding_result Generate_folding(const Folding_fields &champs, const Reglages &record,
                                const Scale_record &scale, const std::string &Temp_folder,
                                Message_sink &messages) {
    Folding_result result;
    auto refuse = [&](std::string message) {
        result.Message = std::move(message);
        messages.Append_line(result.Message);
        return result;
    };
    auto refuse_for = [&](const std::string &why) {
        // TRANSLATORS: %1 is why: a setting out of its range, or the file that cannot be written
        return refuse(Fill(Tr("Folding file not generated: %1"), why));
    };
    const double D1 = champs.Valeur(champs.Dist_plis_G());
    const double N = champs.Valeur(champs.Nb_plis_G());
    if (!(D1 > 0 && D1 <= 100000))
        // TRANSLATORS: %1 is the text typed in the field
        return refuse(Fill(Tr("Folding file not generated: the folds distance \"%1\" must be a "
                              "number above 0, at most 100000 mm"),
                           champs.Dist_plis_G()));
    if (!(N >= 0 && N <= Folds_max))
        // TRANSLATORS: %1 is the text typed in the field
        return refuse(Fill(Tr("Folding file not generated: the number of folds \"%1\" must be a "
                              "number from 0 to %2"),
                           champs.Nb_plis_G(), Coordinate_text(Folds_max)));
    if (const auto refus = Check_settings(record, scale))
        return refuse_for(refus->Message);

    const Reglages_values v = Read_values(record);
    // The name and the texts come from the numbers read, so no typed text reaches the path.
    const std::string &sep = champs.Separateur();
    const std::string nb = Locale_number_text(N, sep), dist = Locale_number_text(D1, sep);
    result.Chemin = Temp_folder + "Pliage" + nb + "x" + dist + ".gcode";
    const std::string X0 = Coordinate_text(v.OrigineX);
    const double A0 = v.Talon - v.Ldecoupe / 2;
    const int T =
        static_cast<int>(Round_half_even(std::max(0.0, std::min<double>(v.nb_notes, Tracks_max))));
    auto A = [&](int t) { return A0 + t * v.Dist_notes; };

    std::string out = ";Gcode marking " + nb + " folds " + dist + " mm apart\r\n";
    if (v.Gen_entete) { // the homing header as the rolls have it, or none as they have none
        out += "$HX ;Homing of the X axis\r\n";
        out += "G92 X" + X0 + " Y0 Z-1 ;Homing position " + X0 + " mm from the X origin\r\n";
    }
    out += "M3 S1000\r\nF" + Coordinate_text(v.VitesseF) + "\r\n";
    for (int i = 0; i < N; ++i) {
        out += "G0 Y" + Coordinate_text(i * D1) + "\r\n";
        const bool forward = i % 2 == 0; // one line to the right, the next to the left
        for (int k = 0; k < T; ++k) {
            const int t = forward ? k : T - 1 - k;
            const double from = forward ? A(t) : A(t) + v.Ldecoupe;
            const double to = forward ? A(t) + v.Ldecoupe : A(t);
            out += "G0 X" + Coordinate_text(from) + "\r\nG1 X" + Coordinate_text(to) + "\r\n";
        }
    }
    out += "G0 M5 S0\r\n";
    std::error_code ignored;
    std::filesystem::create_directories(Temp_folder, ignored);
    if (const std::string failure = Write_file_atomically(result.Chemin, out); !failure.empty())
        return refuse_for(failure);
    // TRANSLATORS: the report of a folding file written, followed by its path
    messages.Append_line(Tr("Folding file generated:"));
    messages.Append_line(result.Chemin);
    // TRANSLATORS: %1 folds, %2 the distance between them
    messages.Append_line("--> " + Fill(Tr("%1 folds %2 mm apart"), nb, dist));
    result.Ok = true;
    return result;
}

} // namespace tamvik
