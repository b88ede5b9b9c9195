// Serial_link's opening, Grbl detection, receiving and sending one command line.
#include "machine/Serial_link.h"

#include "common/Numbers.h"
#include "machine/Acknowledgement.h"
#include "machine/Grbl_codes.h"

namespace tamvik {

namespace {

// Counts a running wait for as long as it lives, so a loss noticed inside a wait is
// reported by the wait that it ends.
struct Wait_guard {
    explicit Wait_guard(int &count) : Count(count) { ++Count; }
    // The guard lives in the coroutine's frame, so the count falls on whichever co_return ends the
    // wait.
    ~Wait_guard() { --Count; }
    int &Count;
};

} // namespace

Serial_link::Serial_link(Link_state &state, Reglages &reglages, Link_platform platform)
    : State_(state), Reglages_(reglages), P_(platform) {
    // Both handlers capture this, so the destructor has to clear them before the object goes.
    P_.Port.On_receive = [this](int event_code) { Reception_serie(event_code); };
    P_.Port.On_lost = [this] { Port_perdu(); };
}

Serial_link::~Serial_link() {
    Arrete_detection_timer();
    P_.Port.On_receive = nullptr;
    P_.Port.On_lost = nullptr;
}

// There is room for one chunk only: while Donnee_recue is set the bytes stay in the port, and
// Relance_reception fetches them once the flag has been cleared.
void Serial_link::Reception_serie(int event_code) {
    if (event_code != Evenement_reception || State_.Donnee_recue)
        return;
    std::string chunk = P_.Port.Read_all();
    if (chunk.empty())
        return; // a notification for bytes already taken
    // The replies are counted on arrival, before the chunk is moved away, so the counts stay right
    // even when the chunk is later dropped or taken by another wait.
    State_.Reponses.Lit(chunk);
    State_.Reponse_grbl = std::move(chunk);
    State_.Donnee_recue = true;
    // Ok_recu is only ever raised here; whoever wants to know about a new acknowledgement clears
    // it first.
    if (Is_acknowledgement(State_.Reponse_grbl))
        State_.Ok_recu = true;
    P_.Loop.Notify();
}

// Qt notifies new data once: bytes that came while a chunk was still waiting are
// fetched here as soon as the chunk has been taken.
void Serial_link::Relance_reception() {
    if (!State_.Donnee_recue && P_.Port.Is_open() && P_.Port.Bytes_waiting())
        Reception_serie(Evenement_reception);
}

void Serial_link::Detection_timer_fired() {
    State_.Delai_ecoule = true;
    P_.Loop.Notify();
}

void Serial_link::Arme_detection_timer() {
    Arrete_detection_timer();
    Detection_timer_state &timer = State_.Detection_timer;
    timer.Enabled = true;
    // Enabled is cleared before the handler runs, so that Arrete_detection_timer does not stop a
    // timer that has already fired.
    timer.Id = P_.Clock_.Start_timer(timer.Interval_ms, [this] {
        State_.Detection_timer.Enabled = false;
        Detection_timer_fired();
    });
}

void Serial_link::Arrete_detection_timer() {
    if (State_.Detection_timer.Enabled)
        P_.Clock_.Stop_timer(State_.Detection_timer.Id);
    State_.Detection_timer.Enabled = false;
}

void Serial_link::Peint_indicateur() { State_.Link_indicator = Couleur_indicateur(State_); }

Task<void> Serial_link::Reglage_port() {
    P_.Port.Configure(Line_settings{});
    // A chunk that arrives during this pause is kept, and connexion_on then takes it as the
    // banner.
    co_await P_.Loop.Sleep(200);
}

// One detection wait on the detection timer: until a chunk came or the timer fired. False
// when the port went away meanwhile.
Task<bool> Serial_link::Attente_detection() {
    Wait_guard guard(Attentes_);
    Relance_reception();
    co_await P_.Loop.Until(
        [this] { return State_.Donnee_recue || State_.Delai_ecoule || !P_.Port.Is_open(); });
    // Data or a closed port can end the wait first; a timer left running would set Delai_ecoule
    // later and cut the next detection wait short.
    Arrete_detection_timer();
    co_return P_.Port.Is_open();
}

Task<Resultat_detection> Serial_link::connexion_on() {
    Coupure_annoncee_ = false;
    Erreurs_dites_.clear(); // a port opened: a later refusal is news again
    State_.Non_connecte_dit = false;
    State_.Grbl_repond = false;
    State_.Donnee_recue = false;
    State_.Reponse_grbl.clear(); // an old chunk must not pass for this board's reply
    co_await Reglage_port();
    P_.Pointer.Show_default();

    // Delai_ecoule may still be set from an earlier detection and would end this wait at once.
    State_.Delai_ecoule = false;
    Arme_detection_timer();
    const bool ouvert = co_await Attente_detection();
    if (!ouvert) {
        // Port_perdu stayed silent because the detection wait was counted in Attentes_, so the
        // loss is reported here.
        Annonce_coupure(false);
        co_return Resultat_detection::Lien_coupe;
    }
    // Whatever arrives first counts as the banner; its text is not examined.
    if (State_.Donnee_recue) {
        P_.Messages.Append_line(State_.Reponse_grbl);
        State_.Connecte = State_.Grbl_repond = true;
        Peint_indicateur();
        co_return Resultat_detection::Banniere;
    }

    // The first wait ended without data, so Donnee_recue is still false and the second wait needs
    // a new chunk, which must hold an acknowledgement for Grbl to count as answering.
    P_.Port.Write("\r");
    State_.Ok_recu = false;
    State_.Delai_ecoule = false;
    Arme_detection_timer();
    const bool encore_ouvert = co_await Attente_detection();
    if (!encore_ouvert) {
        Annonce_coupure(false);
        co_return Resultat_detection::Lien_coupe;
    }
    P_.Messages.Append(" < " + State_.Reponse_grbl);
    // The port stays open and the link up: the board may be given Grbl by an upload.
    State_.Connecte = true;
    State_.Grbl_repond = State_.Ok_recu;
    Peint_indicateur();
    if (State_.Ok_recu)
        co_return Resultat_detection::Acquittement;
    P_.Messages.Append_line(Message_pas_de_grbl);
    co_return Resultat_detection::Pas_de_grbl;
}

void Serial_link::connexion_off() {
    if (P_.Port.Is_open())
        P_.Port.Close();
    State_.Connecte = State_.Grbl_repond = false;
    Peint_indicateur();
    P_.Pointer.Show_default();
    P_.Loop.Notify(); // a wait on the port ends
}

void Serial_link::Annonce_refus() {
    if (!P_.Port.Last_open_refused())
        return; // no such device: the port search's usual answer
    std::string error = P_.Port.Last_error();
    // insert gives true only for a reason not yet in the set, so repeated attempts with the same
    // error stay quiet.
    if (Erreurs_dites_.insert(error).second)
        P_.Messages.Append_line(Message_refus_port + error);
}

void Serial_link::Port_perdu() {
    // Closing comes first: its Notify wakes the running waits, which find the port closed and
    // report the loss themselves.
    connexion_off();
    if (Attentes_ == 0)
        Annonce_coupure(false); // inside a wait, the wait that ends says it
}

void Serial_link::Annonce_coupure(bool open_line) {
    if (Coupure_annoncee_)
        return;
    // Set before the message so that several waits ended by the same loss produce one
    // announcement; connexion_on clears it for the next connection.
    Coupure_annoncee_ = true;
    connexion_off();
    if (open_line)
        P_.Messages.Append("\r\n");
    P_.Messages.Append_line(Message_coupure);
}

void Serial_link::Annonce_delai(bool open_line) {
    if (open_line)
        P_.Messages.Append("\r\n");
    P_.Messages.Append_line("No answer from Grbl within " + Coordinate_text(State_.Delai_reponse_s) +
                            " s; the command was given up");
}

int Serial_link::Reste_delai_ms(int32_t since_ms) {
    // The product is formed in 64 bits so that a long time-out cannot overflow. With a time-out of
    // 10 s, 3500 ms elapsed leaves 6500, and 12000 ms elapsed gives 0.
    const int64_t left = int64_t(State_.Delai_reponse_s) * 1000 - Ms_ecoulees(P_.Clock_.Tick_ms(), since_ms);
    return left > 0 ? static_cast<int>(left) : 0;
}

Task<Fin_attente> Serial_link::Attend_donnee(int32_t since_ms) {
    Wait_guard guard(Attentes_);
    Relance_reception();
    // Data is tested before the port and the time-out, so a chunk already received wins over both.
    // Donnee_recue stays set: the caller has to take the chunk.
    while (!State_.Donnee_recue) {
        if (!P_.Port.Is_open())
            co_return Fin_attente::Coupure;
        const int left = Reste_delai_ms(since_ms);
        if (left <= 0)
            co_return Fin_attente::Delai;
        co_await P_.Loop.Until([this] { return State_.Donnee_recue || !P_.Port.Is_open(); }, left);
    }
    co_return Fin_attente::Donnee;
}

int64_t Serial_link::Ecrit_ligne(std::string_view line) {
    std::string text(line);
    text += '\r';
    P_.Port.Write(text);
    return State_.Reponses.Ecrite();
}

// No CR is added and nothing is counted, since Grbl acts on these characters outside its line
// buffer and sends no ok for them.
void Serial_link::Ecrit_temps_reel(char commande) { P_.Port.Write(std::string(1, commande)); }

void Serial_link::Ecrit_remise_a_zero() {
    P_.Port.Write("\x18");
    State_.Reponses.Remise_a_zero();
}

void Serial_link::Montre_morceau(const std::function<void(const std::string &)> &montre) {
    if (!State_.Reponse_grbl.empty() && montre)
        montre(State_.Reponse_grbl);
    State_.Reponse_grbl.clear();
    // The flag must fall before Relance_reception, which does nothing while a chunk is marked as
    // waiting.
    State_.Donnee_recue = false;
    Relance_reception(); // then the next chunk comes in
}

Task<Fin_reponse> Serial_link::Attend_reponse(int64_t ligne, int32_t since_ms,
                                              std::function<void(const std::string &)> montre) {
    Wait_guard guard(Attentes_);
    const Compte_reponses &count = State_.Reponses;
    // The counts at the start are the reference, so an alarm or a banner from before this wait
    // does not end it.
    const int64_t alarmes = count.Alarmes, bannieres = count.Bannieres;
    // Another wait may take the chunk that ends this one: the counts end it too.
    const auto ended = [&] {
        return State_.Donnee_recue || !P_.Port.Is_open() || count.Alarmes != alarmes ||
               count.Bannieres != bannieres || count.Repondues >= ligne;
    };
    Relance_reception();
    for (;;) {
        // Chunks are taken before any verdict, so the text that holds the reply is shown before
        // the wait returns. Leaving one would also block further reception.
        if (State_.Donnee_recue) {
            Montre_morceau(montre);
            continue;
        }
        if (count.Alarmes != alarmes)
            co_return Fin_reponse::Alarme;
        if (count.Bannieres != bannieres)
            co_return Fin_reponse::Remise_a_zero;
        if (count.Repondues >= ligne)
            co_return count.Ligne_rejetee == ligne ? Fin_reponse::Rejetee : Fin_reponse::Repondue;
        if (!P_.Port.Is_open())
            co_return Fin_reponse::Coupure;
        const int left = Reste_delai_ms(since_ms);
        if (left <= 0)
            co_return Fin_reponse::Delai;
        // The limit is recomputed on each pass from since_ms, so a stream of chunks that answer
        // nothing does not extend the time-out.
        co_await P_.Loop.Until(ended, left);
    }
}

Task<bool> Serial_link::Attend_condition(std::function<bool()> condition, int timeout_ms,
                                         std::function<void(const std::string &)> montre) {
    Wait_guard guard(Attentes_);
    const int32_t debut = P_.Clock_.Tick_ms();
    Relance_reception();
    for (;;) {
        if (State_.Donnee_recue) {
            Montre_morceau(montre);
            continue;
        }
        // The condition is tested before the time and the port: if it becomes true just as
        // timeout_ms runs out, or as the port closes, the result is still true.
        if (condition())
            co_return true;
        const int left = timeout_ms - Ms_ecoulees(P_.Clock_.Tick_ms(), debut);
        if (!P_.Port.Is_open() || left <= 0)
            co_return false;
        co_await P_.Loop.Until([&] { return State_.Donnee_recue || !P_.Port.Is_open() || condition(); }, left);
    }
}

Task<Resultat_envoi> Serial_link::Envoi_commande(std::string commande) {
    if (!P_.Port.Is_open())
        co_return Resultat_envoi::Port_ferme;
    const int64_t ligne = Ecrit_ligne(commande);
    // The echo leaves its line open so that the replies follow it as " < ok"; this is why the loss
    // and time-out messages below are called with open_line true.
    P_.Messages.Append(commande);
    const int32_t sent_ms = P_.Clock_.Tick_ms();
    State_.Ok_recu = false;
    State_.Donnee_recue = false; // a chunk still shown from before is not this reply
    const Fin_reponse end = co_await Attend_reponse(ligne, sent_ms, [this](const std::string &chunk) {
        P_.Messages.Append(" < " + chunk);
    });
    switch (end) {
    case Fin_reponse::Coupure:
        Annonce_coupure(true);
        co_return Resultat_envoi::Lien_coupe;
    case Fin_reponse::Delai:
        Annonce_delai(true);
        co_return Resultat_envoi::Delai_depasse;
    case Fin_reponse::Alarme:
        P_.Messages.Append_line(Message_alarme(State_.Reponses.Derniere_alarme));
        co_return Resultat_envoi::Alarme;
    case Fin_reponse::Rejetee:
        P_.Messages.Append_line(Message_rejet(commande, State_.Reponses.Code_rejet));
        co_return Resultat_envoi::Rejete;
    // A Grbl restart during the wait is returned as Acquitte, like an ordinary answer; a caller
    // that must tell them apart needs Attend_reponse itself.
    case Fin_reponse::Remise_a_zero:
    case Fin_reponse::Repondue:
        break;
    }
    co_return Resultat_envoi::Acquitte;
}

} // namespace tamvik
