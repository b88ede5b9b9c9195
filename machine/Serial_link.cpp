// Serial_link's opening, Grbl detection, receiving every line and sending command lines.
#include "machine/Serial_link.h"

#include "common/Numbers.h"
#include "machine/Grbl_codes.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace tamvik {

namespace {

// Counts a running wait for as long as it lives, so a loss noticed inside a wait is
// reported by the wait that it ends.
struct Wait_guard {
    explicit Wait_guard(int &count) : Count(count) { ++Count; }
    ~Wait_guard() { --Count; }
    int &Count;
};

constexpr size_t Gardees_max = 4096; // replies no wait took: the oldest go

} // namespace

Serial_link::Serial_link(Link_state &state, Reglages &reglages, Link_platform platform)
    : State_(state), Reglages_(reglages), P_(platform) {
    P_.Port.On_receive = [this](int event_code) { Reception_serie(event_code); };
    P_.Port.On_lost = [this] { Port_perdu(); };
}

Serial_link::~Serial_link() {
    Arrete_detection_timer();
    Arrete_sondage();
    P_.Port.On_receive = nullptr;
    P_.Port.On_lost = nullptr;
}

void Serial_link::Reception_serie(int event_code) {
    if (event_code != Evenement_reception || !P_.Port.Is_open())
        return;
    const std::string chunk = P_.Port.Read_all();
    if (chunk.empty())
        return; // a notification for bytes already taken
    Dernier_octet_ms_ = P_.Clock_.Tick_ms();
    State_.Reponses.Lit(chunk, [this](const Ligne_grbl &ligne) { Prend_ligne(ligne); });
    if (std::exchange(Remise_apres_alarme_, false) && !Remise_en_cours_) {
        // A limit alarm: Grbl takes nothing but a reset now. After it Grbl stays locked in
        // alarm and takes the unlock or the homing the alarm's message proposes.
        P_.Messages.Append_line(Tr("Grbl is reset so that it takes $X or $H"));
        Ecrit_remise_a_zero();
    }
    P_.Loop.Notify();
}

void Serial_link::Prend_ligne(const Ligne_grbl &ligne) {
    ++Lignes_recues_;
    if (ligne.Genre == Genre_reponse::Banniere && Remise_en_cours_) {
        Remise_en_cours_ = false;
        Arme_sondage(); // the restarted Grbl takes status queries again
    }
    if (ligne.Texte == "[MSG:Reset to continue]")
        Remise_apres_alarme_ = true; // once the chunk is read
    if (ligne.Genre == Genre_reponse::Alarme) {
        // Said the moment it comes, whatever runs: Grbl now refuses every line until unlocked.
        P_.Messages.Append_line((std::exchange(Ligne_ouverte_, false) ? "\r\n" : "") +
                                Message_alarme_conseil(ligne.Code));
        Peint_indicateur();
    } else if (ligne.Rapport) {
        Peint_indicateur(); // an alarm ended by $X or homing shows here
    }
    if (ligne.Ligne > 0) {
        if (Gardees_.size() >= Gardees_max)
            Gardees_.pop_front();
        Gardees_.push_back(ligne);
    } else if (Sans_destinataire) {
        Sans_destinataire(ligne);
    }
}

void Serial_link::Donne_lignes(int64_t ligne, const Montre_ligne &montre) {
    for (auto it = Gardees_.begin(); it != Gardees_.end();) {
        if (it->Ligne != ligne) {
            ++it;
            continue;
        }
        const Ligne_grbl taken = std::move(*it);
        it = Gardees_.erase(it);
        if (montre) {
            Ligne_ouverte_ = false;
            montre(taken);
        }
    }
    // Replies to lines answered that no wait will take any more.
    const int64_t attendue = Attendues_.empty() ? INT64_MAX : *Attendues_.begin();
    while (!Gardees_.empty() && Gardees_.front().Ligne <= State_.Reponses.Repondues &&
           Gardees_.front().Ligne < attendue)
        Gardees_.pop_front();
}

void Serial_link::Detection_timer_fired() {
    State_.Delai_ecoule = true;
    P_.Loop.Notify();
}

void Serial_link::Arme_detection_timer() {
    Arrete_detection_timer();
    Detection_timer_state &timer = State_.Detection_timer;
    timer.Enabled = true;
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

void Serial_link::Peint_indicateur() {
    State_.Link_indicator = Couleur_indicateur(State_);
}

bool Serial_link::Sondage_voulu() const {
    return P_.Port.Is_open() && !Remise_en_cours_ && !State_.Simulation_active &&
           (State_.Grbl_repond || Sondages_job_ > 0);
}

void Serial_link::Arme_sondage() {
    if (Sondage_arme_ || !Sondage_voulu())
        return;
    Sondage_arme_ = true;
    Sondage_id_ = P_.Clock_.Start_timer(Periode_sonde_ms, [this] {
        Sondage_arme_ = false;
        if (!Sondage_voulu())
            return;
        P_.Port.Write("?");
        Arme_sondage();
    });
}

void Serial_link::Arrete_sondage() {
    if (Sondage_arme_)
        P_.Clock_.Stop_timer(Sondage_id_);
    Sondage_arme_ = false;
}

void Serial_link::Demande_sondage(bool pendant_job) {
    Sondages_job_ += pendant_job ? 1 : -1;
    if (Sondages_job_ < 0)
        Sondages_job_ = 0;
    Arme_sondage();
}

Task<void> Serial_link::Reglage_port() {
    P_.Port.Configure(Line_settings{});
    co_await P_.Loop.Sleep(200);
}

Task<bool> Serial_link::Attente_detection(int64_t lignes_avant) {
    Wait_guard guard(Attentes_);
    co_await P_.Loop.Until([this, lignes_avant] {
        return Lignes_recues_ != lignes_avant || State_.Delai_ecoule || !P_.Port.Is_open();
    });
    Arrete_detection_timer();
    co_return P_.Port.Is_open();
}

Task<Resultat_detection> Serial_link::connexion_on() {
    Coupure_annoncee_ = false;
    Erreurs_dites_.clear(); // a port opened: a later refusal is news again
    State_.Non_connecte_dit = false;
    State_.Grbl_repond = false;
    State_.Reponses = Compte_reponses{}; // the lines of an earlier board answer nothing here
    State_.Reponses.Machine = Grbl_status{};
    Gardees_.clear();
    Remise_en_cours_ = false;
    Arrete_sondage();
    // The banner Grbl prints when the port's opening resets the board, which may come
    // while the port is being set up.
    std::string premiere;
    const auto garde_premiere = Sans_destinataire;
    const int64_t bannieres = State_.Reponses.Bannieres;
    const int64_t avant = Lignes_recues_;
    Sans_destinataire = [&premiere](const Ligne_grbl &ligne) {
        if (premiere.empty())
            premiere = ligne.Texte;
    };
    co_await Reglage_port();
    P_.Pointer.Show_default();
    Dernier_octet_ms_ = P_.Clock_.Tick_ms();
    State_.Delai_ecoule = false;
    Arme_detection_timer();
    bool ouvert = co_await Attente_detection(avant);
    if (ouvert && State_.Reponses.Bannieres == bannieres && Lignes_recues_ != avant &&
        !State_.Delai_ecoule) {
        // Something else came first (noise while the board boots): the banner may follow.
        ouvert = co_await Attente_detection(Lignes_recues_);
    }
    Sans_destinataire = garde_premiere;
    if (!ouvert) {
        Annonce_coupure(false);
        co_return Resultat_detection::Lien_coupe;
    }
    if (State_.Reponses.Bannieres != bannieres) {
        P_.Messages.Append_line(premiere);
        State_.Connecte = State_.Grbl_repond = true;
        Peint_indicateur();
        Arme_sondage();
        co_return Resultat_detection::Banniere;
    }

    // No banner: a lone CR, which Grbl answers with "ok".
    P_.Port.Write("\r");
    State_.Delai_ecoule = false;
    Arme_detection_timer();
    std::string reponse;
    Sans_destinataire = [&reponse](const Ligne_grbl &ligne) {
        if (reponse.empty())
            reponse = ligne.Texte;
    };
    const int64_t oks_avant = Lignes_recues_;
    bool encore_ouvert = co_await Attente_detection(oks_avant);
    Sans_destinataire = garde_premiere;
    if (!encore_ouvert) {
        Annonce_coupure(false);
        co_return Resultat_detection::Lien_coupe;
    }
    const bool ok = reponse == "ok" || State_.Reponses.Bannieres != bannieres;
    P_.Messages.Append(" < " + (reponse.empty() ? reponse : reponse + "\r\n"));
    // The port stays open and the link up: the board may be given Grbl by an upload.
    State_.Connecte = true;
    State_.Grbl_repond = ok;
    Peint_indicateur();
    if (ok) {
        Arme_sondage();
        co_return Resultat_detection::Acquittement;
    }
    P_.Messages.Append_line(Tr(Message_pas_de_grbl));
    co_return Resultat_detection::Pas_de_grbl;
}

void Serial_link::connexion_off() {
    if (P_.Port.Is_open())
        P_.Port.Close();
    State_.Connecte = State_.Grbl_repond = false;
    Remise_en_cours_ = false;
    Arrete_sondage();
    Peint_indicateur();
    P_.Pointer.Show_default();
    P_.Loop.Notify(); // a wait on the port ends
}

void Serial_link::Annonce_refus() {
    if (!P_.Port.Last_open_refused())
        return; // no such device: the port search's usual answer
    std::string error = P_.Port.Last_error();
    if (Erreurs_dites_.insert(error).second)
        P_.Messages.Append_line(Fill(Tr(Message_port_refuse), error));
}

void Serial_link::Port_perdu() {
    connexion_off();
    if (Attentes_ == 0)
        Annonce_coupure(false); // inside a wait, the wait that ends says it
}

void Serial_link::Annonce_coupure(bool open_line) {
    if (Coupure_annoncee_)
        return;
    Coupure_annoncee_ = true;
    connexion_off();
    if (open_line)
        P_.Messages.Append("\r\n");
    P_.Messages.Append_line(Tr(Message_coupure));
}

void Serial_link::Annonce_silence(bool open_line) {
    if (open_line)
        P_.Messages.Append("\r\n");
    if (Cause_delai_ == Cause_delai::Ligne_perdue)
        P_.Messages.Append_line(Fill(Tr("Grbl has been idle for %1 s without answering the line "
                                        "sent: the line was lost on its way"),
                                     Coordinate_text(State_.Repos_max_ms / 1000.0)));
    else
        P_.Messages.Append_line(Fill(Tr("Grbl stopped answering: nothing came from it for %1 s "
                                        "while its status was asked"),
                                     Coordinate_text(State_.Silence_max_ms / 1000.0)));
    Cause_delai_ = Cause_delai::Silence;
}

int32_t Serial_link::Silence_ms(int32_t depuis_ms) {
    const int32_t now = P_.Clock_.Tick_ms();
    const int32_t since_byte = Ms_ecoulees(now, Dernier_octet_ms_);
    const int32_t since_start = Ms_ecoulees(now, depuis_ms);
    return std::min(since_byte, since_start);
}

int64_t Serial_link::Ecrit_ligne(std::string_view line) {
    std::string text(line);
    text += '\r';
    P_.Port.Write(text);
    return State_.Reponses.Ecrite();
}

void Serial_link::Ecrit_temps_reel(char commande) {
    P_.Port.Write(std::string(1, commande));
}

void Serial_link::Ecrit_remise_a_zero() {
    Reception_serie(Evenement_reception); // what came before the reset is the old Grbl's
    P_.Port.Write("\x18");
    State_.Reponses.Remise_a_zero();
    Gardees_.clear();
    Remise_en_cours_ = true;
    Arrete_sondage(); // nothing goes to Grbl before its banner
}

Task<Fin_reponse> Serial_link::Attend_reponse(int64_t ligne, Montre_ligne montre,
                                              bool ligne_ouverte) {
    Wait_guard guard(Attentes_);
    Ligne_ouverte_ = ligne_ouverte;
    const auto attendue = Attendues_.insert(ligne);
    struct Retire {
        std::multiset<int64_t> &Set;
        std::multiset<int64_t>::iterator It;
        ~Retire() { Set.erase(It); }
    } retire{Attendues_, attendue};
    const Compte_reponses &count = State_.Reponses;
    const int64_t alarmes = count.Alarmes, bannieres = count.Bannieres, remises = count.Remises;
    const int32_t debut = P_.Clock_.Tick_ms();
    int64_t rapports = count.Rapports;
    std::optional<int32_t> repos_depuis; // Grbl reports itself idle with the line unanswered
    for (;;) {
        Donne_lignes(ligne, montre);
        // An alarm or a reset ends the wait whatever else came: Grbl forgot the line.
        if (count.Alarmes != alarmes)
            co_return Fin_reponse::Alarme;
        if (count.Bannieres != bannieres || count.Remises != remises)
            co_return Fin_reponse::Remise_a_zero;
        if (count.Repondues >= ligne)
            co_return count.Ligne_rejetee == ligne ? Fin_reponse::Rejetee : Fin_reponse::Repondue;
        if (!P_.Port.Is_open())
            co_return Fin_reponse::Coupure;
        const int32_t silence = Silence_ms(debut);
        if (silence >= State_.Silence_max_ms) {
            Cause_delai_ = Cause_delai::Silence;
            co_return Fin_reponse::Delai;
        }
        if (count.Rapports != std::exchange(rapports, count.Rapports)) {
            if (count.Etat != "Idle")
                repos_depuis.reset();
            else if (!repos_depuis)
                repos_depuis = P_.Clock_.Tick_ms();
        }
        if (repos_depuis &&
            Ms_ecoulees(P_.Clock_.Tick_ms(), *repos_depuis) >= State_.Repos_max_ms) {
            // Idle, with nothing left to do, for longer than any command takes: the line never
            // reached Grbl whole.
            Cause_delai_ = Cause_delai::Ligne_perdue;
            co_return Fin_reponse::Delai;
        }
        const int64_t vues = Lignes_recues_;
        co_await P_.Loop.Until(
            [this, vues] { return Lignes_recues_ != vues || !P_.Port.Is_open(); },
            State_.Silence_max_ms - silence);
    }
}

Task<Fin_reponse> Serial_link::Attend_banniere() {
    Wait_guard guard(Attentes_);
    const Compte_reponses &count = State_.Reponses;
    const int64_t alarmes = count.Alarmes;
    const int32_t debut = P_.Clock_.Tick_ms();
    for (;;) {
        if (!P_.Port.Is_open())
            co_return Fin_reponse::Coupure;
        if (!Remise_en_cours_) // a move stopped by the reset: its alarm came before the banner
            co_return count.Alarmes != alarmes ? Fin_reponse::Alarme : Fin_reponse::Remise_a_zero;
        const int32_t silence = Silence_ms(debut);
        if (silence >= State_.Silence_max_ms) {
            Cause_delai_ = Cause_delai::Silence;
            co_return Fin_reponse::Delai;
        }
        const int64_t vues = Lignes_recues_;
        co_await P_.Loop.Until(
            [this, vues] { return Lignes_recues_ != vues || !P_.Port.Is_open(); },
            State_.Silence_max_ms - silence);
    }
}

Task<bool> Serial_link::Attend_condition(std::function<bool()> condition, int timeout_ms) {
    Wait_guard guard(Attentes_);
    const int32_t debut = P_.Clock_.Tick_ms();
    for (;;) {
        if (condition())
            co_return true;
        const int left = timeout_ms - Ms_ecoulees(P_.Clock_.Tick_ms(), debut);
        if (!P_.Port.Is_open() || left <= 0 || Muet(debut))
            co_return false;
        const int64_t vues = Lignes_recues_;
        co_await P_.Loop.Until(
            [&, vues] { return Lignes_recues_ != vues || !P_.Port.Is_open() || condition(); },
            std::min(left, State_.Silence_max_ms));
    }
}

Task<Resultat_envoi> Serial_link::Envoi_commande(std::string commande) {
    if (!P_.Port.Is_open())
        co_return Resultat_envoi::Port_ferme;
    if (Remise_en_cours_) { // nothing is written before the banner of a reset
        const Fin_reponse fin = co_await Attend_banniere();
        if (fin == Fin_reponse::Coupure) {
            Annonce_coupure(false);
            co_return Resultat_envoi::Lien_coupe;
        }
        if (fin == Fin_reponse::Delai) {
            Annonce_silence(false);
            co_return Resultat_envoi::Delai_depasse;
        }
    }
    const int64_t ligne = Ecrit_ligne(commande);
    P_.Messages.Append(commande);
    const Fin_reponse end = co_await Attend_reponse(
        ligne,
        [this](const Ligne_grbl &reply) { P_.Messages.Append(" < " + reply.Texte + "\r\n"); },
        true);
    switch (end) {
    case Fin_reponse::Coupure:
        Annonce_coupure(true);
        co_return Resultat_envoi::Lien_coupe;
    case Fin_reponse::Delai:
        Annonce_silence(true);
        co_return Resultat_envoi::Delai_depasse;
    case Fin_reponse::Alarme:
        co_return Resultat_envoi::Alarme; // said by the link as it came
    case Fin_reponse::Rejetee:
        P_.Messages.Append_line(Message_rejet(commande, State_.Reponses.Code_rejet));
        co_return Resultat_envoi::Rejete;
    case Fin_reponse::Remise_a_zero:
    case Fin_reponse::Repondue:
        break;
    }
    co_return Resultat_envoi::Acquitte;
}

} // namespace tamvik
