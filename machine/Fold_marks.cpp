/*
 * Burns the fold lines by sending G-code to the machine one command at a time and waiting for each
 * reply. Both runs read the settings once into a Values, send a short preamble, then draw line
 * after line through Fold_line, Send_all and Send. A false from Send travels back up and ends the
 * run, with its cause left in End_, and Termine closes the run and returns that cause. The Stop
 * flag and the furthest Y reached belong to the shared job state, and the button caption is a
 * reference, so assigning it changes the owner's text.
 */
#include "machine/Fold_marks.h"

#include "common/Numbers.h"
#include "common/Stop_signal.h"
#include "machine/Punch_job.h"
#include "settings/Reglages_values.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tamvik {

Fold_marks::Fold_marks(Job_state &job, Serial_link &link, const Reglages &record,
                       Generation_state &generation, std::string &punch_button_caption,
                       Dialogs &boxes, Message_sink &messages, User_locale &locale)
    : J_(job), Link_(link), Record_(record), Generation_(generation),
      Caption_(punch_button_caption), Dialogs_(boxes), Messages_(messages), Locale_(locale) {}

// Reads the text first with the user's decimal separator, then falls back to the field's own
// number. A result of 0 counts as "no fold length" in Mark_folds_Click.
double Fold_marks::Fold_length() const {
    double value = 0;
    if (!Locale_number_value(Record_.longueur_pli, Locale_.Decimal_separator(), value))
        value = Record_.longueur_pli.Number();
    return value;
}

Fold_marks::Values Fold_marks::Read_values() const {
    Values v;
    const double largeur = Generation_.Parameters.Largeur_coupe;
    v.X_origin = Coordinate_text(Record_.OrigineX.Number());
    v.Feed = Coordinate_text(Round_half_even(Record_.VitesseF.Number()));
    v.Power = Laser_power_text(Record_);
    // Talon is the middle of the first dash, so half a width is taken off to get its left edge:
    // Talon 6 and width 2 give a dash from 5 to 7.
    v.First_edge = Record_.Talon.Number() - largeur / 2;
    v.Spacing = Record_.Dist_notes.Number();
    v.Width = largeur;
    v.Pistes = static_cast<int>(Record_.nb_notes.Number());
    v.Fold = Fold_length();
    return v;
}

void Fold_marks::Mark_folds_Click() {
    if (Fold_length() == 0) {
        Dialogs_.Message_box(std::string(Tr(Message_folds_not_defined)) + "\r\n");
        return;
    }
    Caption_ = Caption_folds;
    Generation_.Punch_button_enabled = true;
    Messages_.Append_line(Tr("Set the first fold under the laser ray and hit the Fold button"));
}

// One command; false when the run must end at once: a Stop (nothing is sent after it), an
// alarm (soft limit, end of travel), a lost or silent link. A rejected command is only shown.
Task<bool> Fold_marks::Send(std::string commande) {
    // Tested before each command, so once a Stop is seen the rest of the sequence is dropped,
    // including the closing M5 from Termine.
    if (J_.Fin_demandee || Stop_signal() != 0) {
        End_ = Job_outcome::Cancelled;
        co_return false;
    }
    const Send_result result = co_await Link_.Envoi_commande(commande);
    // Tested before the result is looked at, so an alarm or a cut link that arrives together with
    // the Stop still counts as Cancelled.
    if (J_.Fin_demandee) { // the Stop's hold and reset ended the wait
        End_ = Job_outcome::Cancelled;
        co_return false;
    }
    switch (result) {
    case Send_result::Acknowledged:
    case Send_result::Rejected:
    case Send_result::Port_closed:
        co_return true;
    case Send_result::Alarm:
        End_ = Job_outcome::Alarm;
        co_return false;
    case Send_result::Link_cut:
        End_ = Job_outcome::Link_lost;
        co_return false;
    case Send_result::Timeout_exceeded:
        End_ = Job_outcome::Without_reply;
        co_return false;
    }
    co_return false;
}

// The commands are taken by value because a coroutine keeps its parameters in its own frame: the
// strings must outlive every suspension.
Task<bool> Fold_marks::Send_all(std::vector<std::string> commandes) {
    for (std::string &commande : commandes) {
        const bool suite = co_await Send(std::move(commande));
        if (!suite)
            co_return false;
    }
    co_return true;
}

// Draws one dash per track at the current Y, a G0 to its near edge and a G1 to its far one. With
// first edge 10, spacing 9, width 2 and 3 tracks, left to right gives 10-12, 19-21, 28-30, and
// right to left gives 30-28, 21-19, 12-10.
Task<bool> Fold_marks::Fold_line(Values v, bool left_to_right) {
    for (int k = 0; k < v.Pistes; ++k) {
        const int j = left_to_right ? k : v.Pistes - 1 - k;
        const double debut = v.First_edge + j * v.Spacing, fin = debut + v.Width;
        std::vector<std::string> line{"G0 X" + Coordinate_text(left_to_right ? debut : fin),
                                      "G1 X" + Coordinate_text(left_to_right ? fin : debut)};
        const bool suite = co_await Send_all(std::move(line));
        if (!suite)
            co_return false;
    }
    co_return true;
}

// `tool_off` receives the caller's `suite`: true means no command ended the run, so the tool is
// still on and M5 is sent here.
Task<Job_outcome> Fold_marks::Termine(bool tool_off) {
    // After a Stop, its own procedure switched the tool off.
    if (tool_off)
        co_await Send("M5 S0");
    else if (End_ != Job_outcome::Cancelled)
        Messages_.Append_line(Tr("Fold marks stopped"));
    if (End_ == Job_outcome::Finished && J_.Fin_demandee)
        End_ = Job_outcome::Cancelled;
    Caption_ = Caption_punch;
    co_return End_;
}

Task<Job_outcome> Fold_marks::Plis_direct() {
    if (!Link_.State().Connecte) {
        Dialogs_.Message_box(std::string(Tr(Message_folds_not_connected)) + "\r\n");
        co_return Job_outcome::Refuse;
    }
    End_ = Job_outcome::Finished;
    Caption_ = Caption_folds;
    // A Stop left over from an earlier run would make the first Send cancel at once.
    J_.Fin_demandee = false;
    const Values v = Read_values();
    // The order matters: G92 names the place where homing left X, and the feed must be set before
    // the first G1, since the dashes carry no F of their own.
    std::vector<std::string> debut{"$HX", "G92 X" + v.X_origin + " Y0", "M3 S" + v.Power,
                                   "F" + v.Feed};
    bool suite = co_await Send_all(std::move(debut));
    for (int k = 0; suite && !J_.Fin_demandee; ++k) {
        // Y is computed from k and not accumulated, so rounding does not build up; k = 0 is the Y
        // 0 just set by G92.
        std::string pli =
            "G0 Y" + Coordinate_text(k * v.Fold) + " X" + Coordinate_text(v.First_edge);
        suite = co_await Send(std::move(pli));
        if (suite)
            suite = co_await Fold_line(v, true);
    }
    co_return co_await Termine(suite);
}

// Neither homes nor sets an origin: the Y values are in the coordinates the job left in force.
Task<Job_outcome> Fold_marks::Plis_arriere() {
    End_ = Job_outcome::Finished;
    Caption_ = Caption_folds;
    J_.Fin_demandee = false;
    const Values v = Read_values();
    // With fold 100, Y_atteint 1000.4 and first hole at 200, Y starts at 1120 and n is 9.2 + 3
    // rounded, 12: the lines run from Y 1120 down to Y 20.
    double Y = v.Fold + std::floor(J_.Y_atteint) + 20;
    const double n = Round_half_even((Y - Generation_.Debut_premier_trou) / v.Fold + 3);
    std::vector<std::string> debut{"G0 Y" + Coordinate_text(Y), "M3 S" + v.Power, "F" + v.Feed};
    bool suite = co_await Send_all(std::move(debut));
    // Fold lines left to right and right to left in turn, each one fold nearer the start.
    for (int count = 0; suite;) {
        suite = co_await Fold_line(v, count % 2 == 0);
        // The count is tested after drawing and before the next move, so at least one line is
        // attempted and no move follows the last one.
        if (!suite || ++count >= n || J_.Fin_demandee)
            break;
        Y -= v.Fold;
        std::string pli = "G0 Y" + Coordinate_text(Y);
        suite = co_await Send(std::move(pli));
    }
    co_return co_await Termine(suite);
}

} // namespace tamvik
