#include "machine/Punch_job.h"

#include "common/Numbers.h"
#include "common/Stop_signal.h"
#include "common/Translation.h"
#include "layout/Write_gcode.h"
#include "machine/Console.h"
#include "machine/Grbl_codes.h"
#include "machine/Job_lines.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tamvik {

namespace {

constexpr int Simulation_wait_ms = 50;
constexpr size_t Messages_kept = 10000;

// Raised for as long as a procedure runs.
struct Flag_guard {
    explicit Flag_guard(bool &flag) : Flag(flag) { Flag = true; }
    ~Flag_guard() { Flag = false; }
    bool &Flag;
};

} // namespace

Punch_job::Punch_job(Job_state &job, Serial_link &link, Job_sources sources, Job_platform platform,
                     Job_hooks hooks)
    : J_(job), Link_(link), L_(link.State()), S_(sources), P_(platform), H_(std::move(hooks)),
      Protocol_(link, platform.Messages),
      Books_(job, link, I_, sources.Record, platform.Clock_, platform.Loop, platform.Messages,
             platform.Store, H_.Paint_done_hole) {}

Punch_job::~Punch_job() {
    if (Clock_armed_)
        P_.Clock_.Stop_timer(Clock_id_);
}

void Punch_job::Arm_clock() {
    if (Clock_armed_)
        return;
    Clock_armed_ = true;
    Clock_id_ = P_.Clock_.Start_timer(
        1000 - Ms_ecoulees(P_.Clock_.Tick_ms(), J_.Debut_job_ms) % 1000, [this] {
            Clock_armed_ = false;
            if (!J_.Job_actif)
                return;
            Books_.Affiche_duree();
            if (H_.Apres_ligne)
                H_.Apres_ligne();
            Arm_clock();
        });
}

Task<Job_outcome> Punch_job::Send_gcode_file(std::string path) {
    if (Occupe_ || J_.Job_actif || Stop_in_progress_)
        co_return Job_outcome::Refuse;
    Flag_guard busy(Occupe_);
    File_as_is_ = std::move(path);
    const Job_outcome fin = co_await Envoi_fichier();
    File_as_is_.reset();
    co_return fin;
}

Task<Job_outcome> Punch_job::Punch_button_Click() {
    if (Occupe_ || J_.Job_actif || Stop_in_progress_)
        co_return Job_outcome::Refuse; // a second job must never start beside the running one
    Flag_guard busy(Occupe_);
    co_return co_await Click();
}

Task<Job_outcome> Punch_job::Click() {
    Job_outcome fin = Job_outcome::Refuse;
    for (;;) {
        Next_roll_follows_ = false;
        if (S_.Punch_button_caption == Caption_punch)
            fin = co_await Envoi_fichier();
        if (!Next_roll_follows_)
            break;
        const bool ouvert = co_await Rouleau_suivant();
        if (!ouvert) {
            fin = J_.Outcome = Job_outcome::Cancelled;
            break;
        }
    }
    if (S_.Punch_button_caption == Caption_folds && H_.Plis_direct)
        co_await H_.Plis_direct();
    co_return fin;
}

void Punch_job::Simulation_mode_Click() {
    L_.Simulation_active = !L_.Simulation_active;
    L_.Link_indicator = Indicator_colour_of(L_);
}

Task<bool> Punch_job::Wait_while(const bool &flag, bool value) {
    co_await P_.Loop.Until(
        [&] { return flag != value || (!J_.Simulation && !Link_.Port().Is_open()); });
    if (flag == value) {
        Link_lost();
        co_return false;
    }
    co_return true;
}

void Punch_job::Take_snapshot() {
    I_.Record = S_.Record;
    I_.Scale = S_.Scale;
    I_.Piece = S_.Piece;
    const Generation_state &gen = S_.Generation;
    Generation_state &copy = I_.Generation;
    copy.Parameters = gen.Parameters;
    copy.List_GC_Finale = gen.List_GC_Finale;
    copy.Nb_coups = gen.Nb_coups;
    copy.Distance_totale = gen.Distance_totale;
    copy.Longueur_coupes = gen.Longueur_coupes;
    copy.Debut_premier_trou = gen.Debut_premier_trou;
    copy.Longueur_roll_mm = gen.Longueur_roll_mm;
    copy.Gcode_file = gen.Gcode_file;
    copy.Gcode_fingerprint = gen.Gcode_fingerprint;
}

Task<Job_outcome> Punch_job::Envoi_fichier() {
    if (J_.Job_actif)
        co_return Job_outcome::Refuse;
    Piece_state &fenetre = S_.Piece;
    J_.Debut_job_ms = P_.Clock_.Tick_ms();
    J_.Derniere_seconde = 0;
    J_.Pause_ms = 0;
    if (!L_.Connecte && !L_.Simulation_active) {
        P_.Boxes.Message_box(std::string(Tr(Message_not_connected)) + "\r\n");
        co_return J_.Outcome = Job_outcome::Refuse;
    }
    if (fenetre.Longueur_nom == 0 && !File_as_is_)
        co_return J_.Outcome = Job_outcome::Refuse;
    if (fenetre.Reprise && !File_as_is_)
        fenetre.Marque_debut = fenetre.Reprise_temps;
    Take_snapshot();
    if (File_as_is_) { // a file of its own (the folding file): no roll, no marks, no resume
        I_.Piece = Piece_state{};
        I_.Generation.List_GC_Finale.clear();
        I_.Generation.Gcode_file = *File_as_is_;
        I_.Generation.Gcode_fingerprint.reset();
    }
    const Piece_state &piece = I_.Piece;
    const Generation_state &gen = I_.Generation;
    const double V = gen.Parameters.Vitesse_carton;
    const bool laser = I_.Record.Is_laser();
    Y_low_ = piece.Marque_debut * V / 1000;
    // Without an end mark nothing limits the roll, however long the piece.
    Y_high_ = piece.Has_end_mark() ? piece.Marque_fin * V / 1000
                                   : std::numeric_limits<double>::infinity();
    Y_debut_ = laser ? Y_low_ : Y_low_ + I_.Record.L_poincon.Number() / 2;

    J_.Lines.clear();
    uint64_t lu = 0;
    if (gen.Gcode_file.empty() || !Read_gcode_file(gen.Gcode_file, J_.Lines, &lu)) {
        P_.Messages.Append_line(
            Fill(Tr("The G-code file %1 cannot be read: nothing was sent"), gen.Gcode_file));
        co_return J_.Outcome = Job_outcome::Refuse;
    }
    // The job streams the roll it was started with, read once into its own lines: a file
    // another program replaced since it was written is not that roll.
    if (gen.Gcode_fingerprint && *gen.Gcode_fingerprint != lu) {
        J_.Lines.clear();
        P_.Messages.Append_line(
            Fill(Tr("The G-code file %1 was changed by another program since this roll was "
                    "written: nothing was sent. Open the piece again, or give this program a "
                    "folder of its own"),
                 gen.Gcode_file));
        co_return J_.Outcome = Job_outcome::Refuse;
    }
    const bool place = Books_.Start();
    if (!place)
        co_return J_.Outcome = Job_outcome::Refuse;
    if (piece.Reprise) // the origin is declared where the resume hole starts
        Y_debut_ = Valeur_Y(J_.Lines[static_cast<size_t>(Books_.Resume_line())]);

    J_.Trous_envoyes = 0;
    J_.Ligne_dans_plage = false;
    J_.Job_actif = true;
    J_.Derniere_seconde = 0;
    J_.Elapsed_time = Duration_hhmmss(0); // each job's time starts from zero
    Arm_clock();
    if (H_.View_start)
        H_.View_start();
    S_.Generation.Punch_button_enabled = false;
    J_.Pause_caption = Tr("Pause");
    J_.Trous_restants = 0;
    P_.Messages.Append("\r\n" + Fill(Tr("Sending file : %1"), gen.Gcode_file) +
                       "\r\n"); // below the opening's report
    if (!Books_.Resume_note().empty())
        P_.Messages.Append_line(Books_.Resume_note());
    if (piece.Reprise) {
        J_.Trous_restants = Books_.Nb_holes_in_file() - Books_.Resume_hole();
        if (const auto &ov = piece.Resume_at.Overloads)
            P_.Messages.Append_line(Fill(
                // TRANSLATORS: %1 and %2 are the feed and the laser power overrides, in percent
                Tr("The stopped job ran with overrides (feed %1 %, power %2 %): set them again "
                   "in the machine panel if the cardboard needs them"),
                std::to_string(ov->first), std::to_string(ov->second)));
        if (std::none_of(J_.Lines.begin(), J_.Lines.end(),
                         [](const std::string &l) { return Is_origin_set(l); }))
            P_.Messages.Append_line(
                Tr("This resume has no homing header: the head must stand where the stopped job "
                   "left it (not moved by hand, Grbl not switched off since), or every hole will "
                   "be cut in the wrong place"));
    } else {
        for (const std::string &ligne : J_.Lines) {
            const double y = Valeur_Y(ligne);
            if (Y_low_ <= y && y < Y_high_ && Is_hole_start(ligne))
                ++J_.Trous_restants;
        }
    }
    P_.Gauge.Set_maximum(static_cast<int>(J_.Lines.size()));
    P_.Gauge.Set_value(0);
    J_.Ligne_suivante = 0;

    J_.Fin_demandee = J_.Pause_demandee = false;
    J_.Dessin_fini = false;
    J_.Punch_en_cours = true;
    J_.Index_fait = Books_.Index_before_resume();
    J_.Reprise_trouvee = false;
    J_.Lines_rejected = 0;
    J_.Simulation = L_.Simulation_active;
    Protocol_.Start();
    J_.Time_left.clear();
    Oks_recus_ = 0;
    Saut_permis_ = false;
    Z_punch_ = -1;
    Cancelled_by_user_ = false;
    Stop_expected_ = false;
    co_return co_await Send_lines();
}

Task<Job_outcome> Punch_job::Send_lines() {
    // However the job ends, returned, failed or dropped, it runs no more: its state is given
    // back with its frame (a normal end has given it back already).
    struct End_of_job {
        Punch_job &Job;
        ~End_of_job() {
            Job.Protocol_.Stop_polling();
            Job.J_.Job_actif = Job.J_.Punch_en_cours = false;
        }
    } job_end{*this};
    J_.Outcome = Job_outcome::Finished;
    {
        Flag_guard streaming(Send_in_progress_);
        if (!J_.Simulation) {
            Protocol_.Start_polling();
            const Reply_end reset =
                co_await Protocol_.Send_soft_reset(); // the first line goes after the banner
            if (reset == Reply_end::Outage) {
                Link_lost();
                co_return J_.Outcome;
            }
            if (reset == Reply_end::Timeout || reset == Reply_end::Alarm) {
                Force_stop(reset == Reply_end::Timeout ? Job_outcome::Without_reply
                                                       : Job_outcome::Alarm,
                           reset == Reply_end::Timeout
                               ? Tr("Grbl did not answer its reset: nothing was sent")
                               : "");
                co_return J_.Outcome;
            }
            const bool pret = co_await Check_grbl();
            if (!pret)
                co_return J_.Outcome;
        }
        for (size_t i = 0; i < J_.Lines.size(); ++i) {
            if (Stop_signal() != 0 && !Stop_expected_)
                Stop_button_Click(); // a signal came: as Stop, before any further line
            if (Stop_expected_) {    // Stop: no line after the one that was in flight
                Books_.Painting_end();
                break;
            }
            bool arrete = false;
            if (J_.Simulation)
                co_await Line_simulated(i);
            else
                arrete = co_await Real_line(i);
            if (arrete)
                co_return J_.Outcome; // the job was stopped by the machine or the link
            const bool quit = co_await Fin_de_ligne(i);
            if (quit)
                break;
            if (J_.Outcome != Job_outcome::Finished && J_.Outcome != Job_outcome::Cancelled)
                co_return J_.Outcome;
        }
    }
    Stop_expected_ = false;
    co_await Normal_end();
    co_return J_.Outcome;
}

std::string Message_without_origin(const std::string &envoyee) {
    const std::string ligne =
        envoyee.substr(0, envoyee.find_first_of(" ;(")); // without its comment
    if (ligne.size() > 2) {
        // TRANSLATORS: %1 is the homing command of one axis, such as $HX
        return Fill(Tr("The homing %1 did not complete: the head position is unknown and nothing "
                       "more was sent. Check that homing is enabled in Grbl ($22=1, and "
                       "single-axis homing for %1) and that the limit switch works, then Punch "
                       "again"),
                    ligne);
    }
    // TRANSLATORS: %1 is the homing command, $H
    return Fill(Tr("The homing %1 did not complete: the head position is unknown and nothing "
                   "more was sent. Check that homing is enabled in Grbl ($22=1) and that the "
                   "limit switch works, then Punch again"),
                ligne);
}

Task<bool> Punch_job::Check_grbl() {
    std::string reglages;
    const Reply_end fin = co_await Protocol_.Read_settings(reglages);
    switch (fin) {
    case Reply_end::Outage:
        Link_lost();
        co_return false;
    case Reply_end::Timeout:
        Force_stop(Job_outcome::Without_reply, Tr("Grbl did not answer $$: nothing was sent"));
        co_return false;
    case Reply_end::Alarm:
        Force_stop(Job_outcome::Alarm, ""); // the link said the alarm as it came
        co_return false;
    case Reply_end::Soft_reset_byte:
        Force_stop(Job_outcome::Alarm, Tr("Grbl was reset before the job began: nothing was sent"));
        co_return false;
    case Reply_end::Answered:
    case Reply_end::Rejected_reply:
        break;
    }
    const auto mode_laser = Grbl_setting(reglages, 32);
    if (I_.Record.Is_laser() && mode_laser && *mode_laser == 0) {
        Force_stop(Job_outcome::Refuse, Tr(Message_mode_laser));
        co_return false;
    }
    if (const auto mask = Grbl_setting(reglages, 10); mask && (static_cast<int>(*mask) & 2) == 0)
        P_.Messages.Append_line(
            // TRANSLATORS: %1 is the value of Grbl's setting $10, %2 the value it should have
            Fill(Tr("Grbl does not report its planner ($10=%1): a resume file can only name the "
                    "holes done when the machine last stood idle. Set $10=%2 for a resume point "
                    "close to where the job stops"),
                 Coordinate_text(*mask), Coordinate_text(static_cast<int>(*mask) | 2)));
    Books_.Machine_ready(reglages);
    Link_.Write_realtime('?'); // the planner empty: how many blocks it holds
    co_return true;
}

void Punch_job::Link_lost() {
    Link_.Announce_outage(true);
    Force_stop(Job_outcome::Link_lost, "");
}

std::string Punch_job::Line_to_send(const std::string &ligne) {
    if (File_as_is_)
        return ligne;
    if (Is_origin(ligne)) {
        Z_punch_ = -1;
        return "G92 X" + Coordinate_text(I_.Generation.Parameters.Origine_X) + " Y" +
               Coordinate_text(I_.Piece.Reprise ? Y_debut_ : Y_low_) + " Z-1";
    }
    // Each stroke goes towards the side the punch is not on, so that every hole sent is
    // struck even when the strokes of skipped holes were left out.
    if (!I_.Record.Is_laser() && Is_strike(ligne)) {
        Z_punch_ = -Z_punch_;
        return Z_punch_ > 0 ? "G1 Z1" : "G1 Z-1";
    }
    return ligne;
}

Task<bool> Punch_job::Real_line(size_t i) {
    const std::string &ligne = J_.Lines[i];
    J_.Y_ligne = Valeur_Y(ligne);
    const bool entete = Books_.Hole_of_line(i) < 0;
    if (Is_hole_start(ligne)) {
        if (I_.Piece.Reprise) {
            if (Books_.Hole_of_line(i) == Books_.Resume_hole()) {
                J_.Reprise_trouvee = true;
                J_.Trous_envoyes = 0;
            }
            J_.Ligne_dans_plage = J_.Reprise_trouvee;
        } else {
            J_.Ligne_dans_plage = Y_low_ <= J_.Y_ligne && J_.Y_ligne < Y_high_;
        }
    }
    if (Is_tool_off(ligne))
        J_.Ligne_dans_plage = true; // the tool is always switched off
    // A resume sends its header, then nothing before its hole.
    const bool skip = File_as_is_        ? false
                      : I_.Piece.Reprise ? !entete && !J_.Ligne_dans_plage
                                         : !J_.Ligne_dans_plage && Saut_permis_;
    if (skip)
        co_return false;

    const std::string envoyee = Line_to_send(ligne);
    P_.Messages.Append(">  " + envoyee);
    const int64_t numero = Protocol_.Send_line(envoyee);
    Books_.Line_sent(numero, i, envoyee);
    const Reply_end fin = co_await Protocol_.Wait_for_line(numero);
    if (Stop_expected_)
        co_return false; // Stop: the hold and the reset ended the wait
    Books_.Advance_painting();
    switch (fin) {
    case Reply_end::Answered:
        if (++Oks_recus_ >= 4)
            Saut_permis_ = true;
        co_return false;
    case Reply_end::Rejected_reply:
        ++J_.Lines_rejected;
        P_.Messages.Append_line(Message_rejection(envoyee, L_.Reponses.Code_rejection));
        if (Is_origin_set(envoyee)) { // moving on from an unknown position would cut anywhere
            Force_stop(Job_outcome::Without_origin, Message_without_origin(envoyee));
            co_return true;
        }
        co_return false;
    case Reply_end::Alarm:
        Force_stop(Job_outcome::Alarm, ""); // the link said the alarm as it came
        co_return true;
    case Reply_end::Soft_reset_byte:
        Force_stop(Job_outcome::Alarm,
                   Tr("Grbl was reset during the job: its position may be lost"));
        co_return true;
    case Reply_end::Outage:
        Link_lost();
        co_return true;
    case Reply_end::Timeout:
        Link_.Announce_silence(true);
        if (Is_origin_set(envoyee)) {
            Force_stop(Job_outcome::Without_origin, Message_without_origin(envoyee));
            co_return true;
        }
        Force_stop(Job_outcome::Without_reply, "");
        co_return true;
    }
    co_return true;
}

Task<void> Punch_job::Line_simulated(size_t i) {
    const std::string &ligne = J_.Lines[i];
    J_.Y_ligne = Valeur_Y(ligne);
    bool show;
    if (I_.Piece.Reprise) {
        if (Is_hole_start(ligne) && Books_.Hole_of_line(i) == Books_.Resume_hole())
            J_.Reprise_trouvee = true;
        show = J_.Reprise_trouvee;
    } else {
        show = Y_low_ <= J_.Y_ligne && J_.Y_ligne < Y_high_;
        if (J_.Y_ligne > Y_high_)
            J_.Fin_demandee = true;
    }
    J_.Ligne_dans_plage = show;
    if (show && Is_hole_start(ligne)) // a hole shown is a hole done
        Books_.Hole_shown(Books_.Hole_of_line(i));
    if (show) {
        P_.Messages.Append(">  " + ligne + "\r\n");
        co_await P_.Loop.Sleep(Simulation_wait_ms);
    }
}

// The per-line tail; true when the line loop must be left.
Task<bool> Punch_job::Fin_de_ligne(size_t i) {
    if (J_.Y_ligne > J_.Y_atteint)
        J_.Y_atteint = J_.Y_ligne;
    if (Is_hole_start(J_.Lines[i])) {
        if (J_.Ligne_dans_plage) {
            ++J_.Trous_envoyes;
            Books_.Affiche_progression();
        }
        if (J_.Pause_demandee)
            co_await Hold_pause();
        if (J_.Outcome != Job_outcome::Finished && J_.Outcome != Job_outcome::Cancelled)
            co_return false; // the link went away during the pause: already stopped
        if (J_.Fin_demandee) {
            Books_.Painting_end();
            co_return true;
        }
    }
    if (J_.Y_ligne > Y_high_ + 100) { // 100 mm past the end mark: the stretch is done
        Ask_stop(false);
        co_await Tool_cut(); // after the moves still queued
        Books_.Painting_end();
        co_return true;
    }
    J_.Ligne_suivante = static_cast<int32_t>(i + 1);
    P_.Gauge.Set_value(J_.Ligne_suivante);
    P_.Messages.Keep_last(Messages_kept);
    Books_.Affiche_duree();
    if (H_.Apres_ligne)
        H_.Apres_ligne();
    co_return false;
}

Task<void> Punch_job::Hold_pause() {
    const int32_t debut = P_.Clock_.Tick_ms();
    if (!J_.Simulation && Link_.Port().Is_open())
        co_await Protocol_.Hold();
    Books_.Advance_painting();
    Books_.Write_resume_file(); // the roll can be finished later from here
    P_.Messages.Append_line(Tr("Hit Resume to go on"));
    co_await Wait_while(J_.Pause_demandee, true);
    co_await Protocol_.Await_resume(); // the cycle start's reply
    J_.Pause_ms += Ms_ecoulees(P_.Clock_.Tick_ms(), debut);
}

void Punch_job::Pause_button_Click() {
    J_.Pause_demandee = !J_.Pause_demandee;
    if (J_.Pause_demandee) {
        // TRANSLATORS: the Pause button while the job is held
        J_.Pause_caption = Tr("Resume");
        return;
    }
    if (!J_.Simulation && Link_.Port().Is_open())
        Protocol_.Resume(); // cycle start; the job awaits its reply
    J_.Pause_caption = Tr("Pause");
    P_.Loop.Notify();
}

void Punch_job::Stop_button_Click() {
    // After a simulated job, or with the simulation on, Stop sends nothing to the machine.
    const bool machine = J_.Job_actif ? !J_.Simulation : !L_.Simulation_active;
    Ask_stop(true);
    if (Send_in_progress_)
        Stop_expected_ = true; // the line loop sends nothing more
    P_.Loop.Notify();
    if (Stop_in_progress_)
        return; // the machine is being stopped already
    P_.Loop.Spawn([](Punch_job &job, bool machine) -> Task<void> {
        Flag_guard stopping(job.Stop_in_progress_);
        if (machine)
            co_await job.Stop_machine();
        job.P_.Loop.Notify();
    }(*this, machine));
}

void Punch_job::Ask_stop(bool by_user) {
    if (by_user)
        Cancelled_by_user_ = true;
    J_.Fin_demandee = true;
    J_.Pause_demandee = false;
    J_.Pause_caption = Tr("Pause");
    S_.Generation.Punch_button_enabled = !S_.Generation.Gcode_file.empty();
    if (J_.Job_actif && J_.Outcome == Job_outcome::Finished)
        J_.Outcome = by_user ? Job_outcome::Cancelled : Job_outcome::Finished;
    P_.Messages.Append("\r\n" + std::string(Tr("Punch cancelled")) + "\r\n");
    Overloads_said();
}

// A feed hold stops the motion at once; once the hold is complete a soft reset flushes what
// Grbl still holds and keeps the position (a reset in motion would lose it); then the tool
// goes off. Without a completed hold the reset still goes, and the position may be lost.
Task<void> Punch_job::Stop_machine() {
    if (!Link_.Port().Is_open())
        co_return;
    Link_.Write_realtime('!');
    const bool tenue = co_await Protocol_.Wait_for_hold();
    if (!Link_.Port().Is_open())
        co_return;      // the job's own wait reports the loss
    if (J_.Job_actif) { // the reports of the hold tell what the machine finished
        Books_.Advance_painting();
        Books_.Write_resume_file();
    }
    if (!tenue)
        P_.Messages.Append_line(
            Fill(Tr("The machine did not come to a hold within %1 s: its position may be lost"),
                 Coordinate_text(Hold_timeout_ms / 1000)));
    const Reply_end fin = co_await Protocol_.Send_soft_reset();
    switch (fin) {
    case Reply_end::Alarm:
        co_return; // said by the link as it came
    case Reply_end::Timeout:
        P_.Messages.Append("\r\n" + std::string(Tr("Grbl did not answer its reset")) + "\r\n");
        co_return;
    case Reply_end::Outage:
        co_return;
    default:
        break;
    }
    co_await Link_.Envoi_commande("M5");
}

Task<void> Punch_job::Tool_cut() {
    if (!J_.Simulation)
        co_await Link_.Envoi_commande("M5");
}

void Punch_job::Buttons_at_rest() {
    J_.Pause_demandee = false;
    J_.Pause_caption = Tr("Pause");
    S_.Generation.Punch_button_enabled = !S_.Generation.Gcode_file.empty();
}

// The machine or the link stopped the job: nothing more is sent or painted, the resume
// file keeps the last painted hole, and the window is ready for the next try.
void Punch_job::Force_stop(Job_outcome fin, const std::string &message) {
    J_.Outcome = fin;
    // The tool goes off: Grbl's alarm does it itself; a Grbl that still owes a reply (silent,
    // or stuck in a homing that does not end) takes a reset, as no line would be read.
    if (Link_.Port().Is_open() && !J_.Simulation) {
        const Reply_counts &count = L_.Reponses;
        if (fin == Job_outcome::Without_reply ||
            (fin == Job_outcome::Without_origin && count.Answered_count < count.Lines_written))
            Link_.Write_soft_reset();
        else if (fin == Job_outcome::Without_origin)
            Link_.Write_line("M5");
    }
    if (!message.empty())
        P_.Messages.Append("\r\n" + message + "\r\n");
    J_.Fin_demandee = true;
    Protocol_.Stop_polling();
    Books_.Painting_end();
    J_.Punch_en_cours = false;
    Books_.Write_resume_file();
    Books_.Affiche_duree();
    Buttons_at_rest();
    J_.Job_actif = false;
    J_.Time_left.clear();
    P_.Messages.Append_line(Tr("Punch stopped"));
    Overloads_said();
    if (!Books_.Resume_state().empty())
        P_.Messages.Append_line(Books_.Resume_state());
}

void Punch_job::Overloads_said() {
    // Overrides are the machine's, not the roll's: the resume file does not keep them.
    const Grbl_status &machine = L_.Reponses.Machine;
    if (J_.Simulation || (machine.Feed_override == 100 && machine.Spindle_override == 100))
        return;
    P_.Messages.Append_line(Fill(
        // TRANSLATORS: %1 and %2 are the feed and the laser power overrides, in percent
        Tr("The job ran with overrides (feed %1 %, power %2 %): the resume file keeps the roll, "
           "not them; set them again when the roll is resumed"),
        std::to_string(machine.Feed_override), std::to_string(machine.Spindle_override)));
}

Task<bool> Punch_job::Wait_for_idle() {
    const Reply_counts &count = L_.Reponses;
    const int64_t rapports = count.Reports, banners = count.Banners, alarms = count.Alarms;
    const int64_t derniere = count.Lines_written;
    Link_.Write_realtime('?'); // a machine already idle says so at once, not at the next poll
    const bool repos = co_await Link_.Wait_for_condition(
        [&] {
            return Cancelled_by_user_ || count.Banners != banners || count.Alarms != alarms ||
                   (count.Reports != rapports && count.Answered_reports >= derniere &&
                    count.State == "Idle");
        },
        std::numeric_limits<int>::max());
    if (Cancelled_by_user_)
        co_return true; // the Stop's procedure holds and resets the machine
    if (!Link_.Port().Is_open()) {
        Link_lost();
        co_return false;
    }
    if (count.Alarms != alarms || count.Banners != banners) {
        Force_stop(Job_outcome::Alarm,
                   count.Alarms != alarms
                       ? ""
                       : Tr("Grbl was reset during the job: its position may be lost"));
        co_return false;
    }
    if (!repos) {
        Link_.Announce_silence(true);
        Force_stop(Job_outcome::Without_reply, "");
        co_return false;
    }
    Books_.Painting_end(); // the idle report: every move is done
    co_return true;
}

Task<void> Punch_job::Normal_end() {
    // Every line is answered: the roll is over once Grbl reports itself idle, its queue of
    // moves done, however long its last moves take; Painting_timer paints them as they finish.
    Books_.Paint_the_rest();
    if (!J_.Simulation && !Cancelled_by_user_) {
        const bool fini = co_await Wait_for_idle();
        if (!fini)
            co_return;
    }
    if (Cancelled_by_user_)
        Books_.Painting_end(); // what the hold's reports placed, nothing more
    const bool lien = co_await Wait_while(J_.Dessin_fini, false);
    if (!lien)
        co_return;
    co_await P_.Loop.Until([this] { return !Stop_in_progress_; }); // a Stop's tool-off under way
    Protocol_.Stop_polling();
    J_.Punch_en_cours = false;
    Books_.Roll_over(Cancelled_by_user_);
    Books_.Affiche_duree();
    if (!J_.Simulation && !Cancelled_by_user_ && !File_as_is_)
        Books_.Learn_duration(); // the rates are a roll's
    if (J_.Lines_rejected > 0)
        P_.Messages.Append_line(
            Fill(Trn("Grbl rejected %1 line of the file", "Grbl rejected %1 lines of the file",
                     static_cast<unsigned long>(J_.Lines_rejected)),
                 std::to_string(J_.Lines_rejected)));
    P_.Messages.Append("\r\n" + std::string(Tr("End of punch")) + "\r\n");
    if (!Cancelled_by_user_)
        P_.Gauge.Set_value(static_cast<int>(J_.Lines.size())); // every line went: the bar is full
    J_.Job_actif = false;
    J_.Time_left.clear();
    Buttons_at_rest(); // the same roll may be punched again

    if (File_as_is_) {
        Books_.Stop_painting_timer();
        co_return; // no batch, no folds to ask about
    }
    Piece_state &piece = S_.Piece;
    --piece.Nb_fichiers;
    if (piece.Nb_fichiers > 0 && !Cancelled_by_user_) {
        piece.Fichier_suivant = true;
        Next_roll_follows_ = true;
        co_return;
    }
    // A simulation cut nothing to fold.
    bool plis =
        !Cancelled_by_user_ && !J_.Simulation && !I_.Scale.Standard_KW && I_.Record.Is_laser();
    if (plis) {
        const std::string question = std::string(Tr("Cutting folds backwardly ?")) + "\r\n";
        plis = co_await Ask_yes_no(P_.Loop, P_.Boxes, question); // awaited apart
    }
    if (plis) {
        if (S_.Record.longueur_pli.Number() == 0)
            P_.Boxes.Message_box(std::string(Tr(Message_folds_not_defined)) + "\r\n");
        else if (H_.Plis_arriere)
            co_await H_.Plis_arriere();
    }
    Books_.Stop_painting_timer();
}

Task<bool> Punch_job::Rouleau_suivant() {
    Flag_guard between(Between_rolls_); // still the batch's job: Stop stops it, Open waits
    Piece_state &piece = S_.Piece;
    if (Link_.Port().Is_open()) {
        const bool laser = I_.Record.Is_laser();
        const double F = (laser ? I_.Record.VitesseF : I_.Record.VitesseF_poin).Number();
        std::string avance =
            "$J=G91Y" + std::to_string(piece.Distance_rouleaux) + "F" + Coordinate_text(F);
        const Send_result jog = co_await Link_.Envoi_commande(std::move(avance));
        if (jog != Send_result::Acknowledged) { // the cardboard did not move: no next roll
            piece.Fichier_suivant = false;
            P_.Messages.Append_line(
                Tr("The cardboard could not be advanced: the batch stops here"));
            co_return false;
        }
    }
    co_await P_.Loop.Sleep(1000);
    if (Cancelled_by_user_) { // Stop while the cardboard advanced: no next roll
        piece.Fichier_suivant = false;
        co_return false;
    }
    ++piece.Index_fichier;
    if (H_.Open_midi_Click)
        H_.Open_midi_Click();
    co_return true;
}

} // namespace tamvik
