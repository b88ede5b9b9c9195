// The one serial link between the main window and the Grbl controller: opening and
// choosing the port, detecting Grbl, following plugged and pulled boards, receiving
// every reply chunk and sending single command lines.
#pragma once

#include "common/Waits.h"
#include "machine/Link_state.h"
#include "platform/Clock.h"
#include "platform/Device_notifier.h"
#include "platform/Message_sink.h"
#include "platform/Mouse_pointer.h"
#include "platform/Serial_port.h"
#include "settings/Reglages.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace tamvik {

// What the link stands on; every wait returns to the event loop through Loop, and the
// receive and loss handlers notify it.
struct Link_platform {
    Serial_port &Port;
    Clock &Clock_;
    Wait_loop &Loop;
    Message_sink &Messages;
    Mouse_pointer &Pointer;
};

enum class Resultat_detection { Banniere, Acquittement, Pas_de_grbl, Lien_coupe };
enum class Resultat_envoi { Acquitte, Port_ferme, Delai_depasse, Lien_coupe, Rejete, Alarme };
enum class Fin_attente { Donnee, Delai, Coupure };
// How the wait for the reply to one line ended.
enum class Fin_reponse { Repondue, Rejetee, Alarme, Remise_a_zero, Delai, Coupure };

// The messages the link adds on its own.
inline constexpr const char *Message_pas_de_grbl = "No Grbl on this board";
inline constexpr const char *Message_arduino = "Arduino detected";
inline constexpr const char *Message_coupure = "Connection to the machine lost";
inline constexpr const char *Message_refus_port = "The machine's port cannot be opened: ";
inline constexpr const char *Message_aucune_machine =
    "No machine found: no serial port from 32 down to 0 could be opened. Plug the machine in "
    "and click COM, or type its port number";

class Serial_link {
  public:
    // Takes over the port's receive and loss notifications. The port field is
    // reglages.AdressePort (stored under "Port").
    Serial_link(Link_state &state, Reglages &reglages, Link_platform platform);
    ~Serial_link();
    Serial_link(const Serial_link &) = delete;
    Serial_link &operator=(const Serial_link &) = delete;

    // Grbl detection on the freshly opened port: the banner, else a lone CR and an
    // acknowledgement, else "No Grbl on this board" (the link up, the indicator orange).
    // The indicator turns green only when Grbl answered. Start-up, port changes, arrivals.
    Task<Resultat_detection> connexion_on();
    // Closes the port if open and marks the link down (red).
    void connexion_off();
    // Sends one line followed by CR and waits for Grbl's reply to it, echoing the
    // exchange as "line < reply"; nothing at all on a closed port. A rejected line is
    // explained; an alarm ends the wait at once with "Machine alarm N". Gives up after
    // Delai_reponse_s, or at once when the port goes away. Console keys, jobs, fold marks.
    Task<Resultat_envoi> Envoi_commande(std::string commande);

    // Writes one line followed by CR and returns its number for Attend_reponse. Every
    // line to Grbl goes through here, so that replies are counted against lines.
    int64_t Ecrit_ligne(std::string_view line);
    // Writes Ctrl-X, Grbl's soft reset: the lines not yet answered never will be.
    void Ecrit_remise_a_zero();
    // Writes one of Grbl's real-time commands ('!' feed hold, '?' status), which ends no line.
    void Ecrit_temps_reel(char commande);
    // Waits until Grbl has answered line `ligne`; each chunk read meanwhile goes to
    // `montre`. Ends early on an alarm, a reset, Delai_reponse_s after since_ms, or a
    // closed port. Envoi_commande and the punch job.
    Task<Fin_reponse> Attend_reponse(int64_t ligne, int32_t since_ms,
                                     std::function<void(const std::string &)> montre);

    // Waits until `condition` holds, taking each chunk that comes meanwhile (given to
    // `montre`); false after timeout_ms or when the port closed.
    Task<bool> Attend_condition(std::function<bool()> condition, int timeout_ms,
                                std::function<void(const std::string &)> montre);

    // Receive notification of the port: takes the next chunk unless one still waits.
    void Reception_serie(int event_code);
    // The detection time-out fired: the detection wait is over.
    void Detection_timer_fired();
    // The port field changed: reopen that port and detect, unless a search runs. A device
    // that exists but refused is reported with the system's reason, once for each reason
    // until a port opens or the user asks again (as in the search).
    Task<void> AdressePort_Change();
    // Sets the port field's text as the user or the program does; a real change runs
    // AdressePort_Change, after the detection under way when one runs. The main window
    // spawns it for every edit of the field.
    Task<void> Change_AdressePort(std::string text);
    // Return in the port field: a port number is taken as Change_AdressePort takes it, a
    // device path becomes the field's value only once it opened (then Grbl is detected).
    // Any other text, or a device that does not open, is said in the message list and the
    // field keeps its port, open again as it was. The main window.
    Task<void> Port_field_entered(std::string text);
    // Click on "COM": tries ports 32 down to 0 until one opens. Also run at start-up.
    // Nothing while a detection runs. When none opens the port field gets back the
    // number it had, and the message list says that no machine was found.
    Task<void> Search_ports();
    // A serial board was plugged in: its number goes into the port field and it connects;
    // a refusal is reported even if it was before.
    Task<void> Device_arrival(Device_event event);
    // Any device was removed: the link goes down.
    void Device_removal(const Device_event &event);
    // The open port vanished under us (plug pulled): link down, with a message.
    void Port_perdu();
    // Routes a notifier's arrivals (spawned on the loop) and removals to the handlers above.
    void Listen_to(Device_notifier &notifier);

    // Opens the port named by the port field and runs connexion_on; nothing when it does
    // not open. The start-up sequence, tamvik-cli, the upload.
    Task<std::optional<Resultat_detection>> Ouvre_et_detecte();
    // Opens the port field's device: its path, else its port number; false when it does
    // not open (Port().Last_error() says why). Ouvre_et_detecte, tamvik-cli upload.
    bool Ouvre_port();
    // The device the port field names, for avrdude.
    std::string Port_device() const;
    // The number at the start of the port field.
    int Numero_port() const;

    // Waits until Donnee_recue is set; ends early when Delai_reponse_s has passed since
    // since_ms or the port closed. Used by the console.
    Task<Fin_attente> Attend_donnee(int32_t since_ms);
    // Tells the user that the link was lost, once per loss; open_line first ends the
    // exchange line being shown.
    void Annonce_coupure(bool open_line);
    // Tells the user that the command went unanswered for Delai_reponse_s.
    void Annonce_delai(bool open_line);

    // The user asked for a port (an edit of the port field, a click on "COM"): a refusal
    // already reported is reported again.
    void Oublie_refus() { Erreurs_dites_.clear(); }
    // True while a port change, a search or an arrival detects Grbl.
    bool Detecting() const { return Detection_en_cours_; }

    Link_state &State() { return State_; }
    Serial_port &Port() { return P_.Port; }
    Wait_loop &Loop() { return P_.Loop; }

  private:
    Task<void> Reglage_port();
    void Peint_indicateur();
    // The last Open failed: a device that refused is reported (Message_refus_port).
    void Annonce_refus();
    void Arme_detection_timer();
    void Arrete_detection_timer();
    Task<bool> Attente_detection();
    void Relance_reception();
    // The chunk received goes to `montre` (when there is one) and the next one may come in.
    void Montre_morceau(const std::function<void(const std::string &)> &montre);
    // Milliseconds left of the reply time-out that started at since_ms (0 once passed).
    int Reste_delai_ms(int32_t since_ms);
    // Sets the port field and runs AdressePort_Change when it changed; the search's and an
    // arrival's own steps.
    Task<void> Prend_port(std::string text);

    Link_state &State_;
    Reglages &Reglages_;
    Link_platform P_;
    int Attentes_ = 0; // waits running
    bool Coupure_annoncee_ = false;
    bool Detection_en_cours_ = false; // a port change, search or arrival is detecting
    bool Champ_change_ = false;       // the port field changed during it
    std::set<std::string> Erreurs_dites_; // refusals reported since a port last opened
};

} // namespace tamvik
