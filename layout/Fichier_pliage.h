// The folding file: a laser G-code program that burns a dotted line across a blank roll at
// every fold of the book, and the three coupled fields of its dialog.
#pragma once

#include "platform/Message_sink.h"
#include "scales/Scales.h"
#include "settings/Reglages.h"

#include <string>

namespace tamvik {

// The most fold lines one file may mark: a roll far longer than any book.
inline constexpr double Folds_max = 1000;

// The folding dialog's fields, kept consistent: the roll length is the fold distance times
// the number of folds, and an entered length snaps to a whole number of folds. Each rule
// runs when its field's text changes; a field set to the text it holds stops the chain.
class Folding_fields {
  public:
    explicit Folding_fields(std::string decimal_separator)
        : Separateur_(std::move(decimal_separator)) {}

    // The dialog's start: the scale's fold length, 10 folds, their roll length.
    void Form_Load(const std::string &longueur_pli);
    void Dist_plis_G_Change(const std::string &text);
    void Nb_plis_G_Change(const std::string &text);
    void L_carton_G_Change(const std::string &text);

    const std::string &Dist_plis_G() const { return Dist_; }
    const std::string &Nb_plis_G() const { return Nb_; }
    const std::string &L_carton_G() const { return Length_; }
    // A field's number, read with the user's decimal separator (or ".").
    double Valeur(const std::string &text) const;
    const std::string &Separateur() const { return Separateur_; }

  private:
    void Set(std::string &field, const std::string &text, void (Folding_fields::*rule)());
    void Nb_rule();
    void L_rule();

    std::string Separateur_;
    std::string Dist_, Nb_, Length_;
};

// Refuses the dialog unless the machine is the laser and the scale has a fold length; the
// message box text (ending in CR LF), or "" when the dialog may open. Called by the menu.
std::string Folding_refusal(const Reglages &record, const std::string &decimal_separator);

struct Folding_result {
    bool Ok = false;
    std::string Chemin;  // the file written
    std::string Message; // why nothing was written
};

// Writes Pliage<folds>x<distance>.gcode into the working folder (ending with "/") from the
// dialog's fields and the laser settings, and reports it. Called by the dialog's button.
Folding_result Generate_folding(const Folding_fields &champs, const Reglages &record,
                                const Scale_record &scale, const std::string &Temp_folder,
                                Message_sink &messages);

} // namespace tamvik
