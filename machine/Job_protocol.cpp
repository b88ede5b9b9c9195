/*
 * Carries the exchanges with Grbl as coroutines over the serial link. Numbered lines are written
 * first and their replies awaited by number, while the status query '?' goes out beside them and
 * its reports are counted by the link. Two things trigger that query during streaming, a timer and
 * a count of lines, and they share Lines_since_poll_. Start resets the state kept between calls,
 * and a pause runs as Hold, Resume, then Await_resume.
 */
#include "machine/Job_protocol.h"

#include "common/Numbers.h"

#include <utility>

namespace tamvik {

namespace {

constexpr int Periode_etat_ms = 100; // status asked this often while the hold completes
constexpr int Lignes_par_sonde = 16; // Grbl's status asked at least this often, in lines

} // namespace

std::optional<double> Reglage_grbl(const std::string &reply, int n) {
    // The equals sign keeps $1 from matching $10, and the line-start test below rejects the key
    // inside other text. For n = 30, "$30=1000" gives 1000.
    const std::string key = "$" + std::to_string(n) + "=";
    for (size_t at = reply.find(key); at != std::string::npos; at = reply.find(key, at + 1))
        if (at == 0 || reply[at - 1] == '\n')
            return Leading_number(std::string_view(reply).substr(at + key.size()));
    return std::nullopt;
}

Job_protocol::Job_protocol(Serial_link &link, Clock &clock, Wait_loop &loop, Message_sink &messages)
    : Link_(link), Clock_(clock), Loop_(loop), Messages_(messages) {}

Job_protocol::~Job_protocol() { Stop_polling(); }

void Job_protocol::Start() {
    Echo_debut_ligne_ = true;
    Echo_rapport_ = false;
    Lines_since_poll_ = 0;
    Resume_line_ = 0;
}

int64_t Job_protocol::Send_line(const std::string &ligne) {
    const int64_t numero = Link_.Ecrit_ligne(ligne);
    // The 16th line since the last query sends a new one; a timer query sets the count back to 0
    // too.
    if (++Lines_since_poll_ >= Lignes_par_sonde) {
        Lines_since_poll_ = 0;
        Link_.Ecrit_temps_reel('?');
    }
    return numero;
}

// The flags are members because a report can be split between two chunks. Its line feed is dropped
// with it: "ok", a report and "ok" on three lines come out as two lines.
std::string Job_protocol::Sans_rapports(const std::string &chunk) {
    std::string shown;
    for (char c : chunk) {
        if (Echo_debut_ligne_ && c == '<')
            Echo_rapport_ = true;
        if (!Echo_rapport_)
            shown += c;
        Echo_debut_ligne_ = c == '\n';
        if (c == '\n')
            Echo_rapport_ = false;
    }
    return shown;
}

Task<Fin_reponse> Job_protocol::Attend_ligne(int64_t numero) {
    return Link_.Attend_reponse(numero, Clock_.Tick_ms(), [this](const std::string &chunk) {
        const std::string shown = Sans_rapports(chunk);
        if (!shown.empty())
            Messages_.Append("  < " + shown);
    });
}

Task<Fin_reponse> Job_protocol::Remet_a_zero() {
    Link_.State().Donnee_recue = false;
    Link_.Ecrit_remise_a_zero();
    co_return co_await Attend_ligne(Link_.State().Reponses.Lignes_ecrites + 1);
}

Task<Fin_reponse> Job_protocol::Read_settings(std::string &reglages) {
    std::function<void(const std::string &)> lit = [&reglages](const std::string &chunk) { reglages += chunk; };
    Link_.State().Donnee_recue = false;
    const int64_t numero = Link_.Ecrit_ligne("$$");
    co_return co_await Link_.Attend_reponse(numero, Clock_.Tick_ms(), lit);
}

Task<void> Job_protocol::Hold() {
    const int32_t debut = Clock_.Tick_ms();
    const int64_t numero = Link_.Ecrit_ligne("!");
    Link_.State().Donnee_recue = false;
    co_await Link_.Attend_reponse(numero, debut, [this](const std::string &chunk) { Messages_.Append(chunk); });
    co_await Attend_tenue(); // the reports of the hold tell what the machine finished
}

void Job_protocol::Resume() { Resume_line_ = Link_.Ecrit_ligne("~"); }

Task<void> Job_protocol::Await_resume() {
    // The exchange clears the number, so the reply is awaited once at most; 0 means none is owed.
    if (const int64_t reprise = std::exchange(Resume_line_, 0); reprise > 0 && Link_.Port().Is_open())
        co_await Link_.Attend_reponse(reprise, Clock_.Tick_ms(), {});
}

Task<bool> Job_protocol::Attend_tenue() {
    const int32_t debut = Clock_.Tick_ms();
    const Compte_reponses &count = Link_.State().Reponses;
    while (Ms_ecoulees(Clock_.Tick_ms(), debut) < Delai_tenue_ms) {
        // The count is noted before the query goes out, so that the reply shows up as a change.
        const int64_t rapports = count.Rapports;
        Link_.Ecrit_temps_reel('?');
        const bool recu = co_await Link_.Attend_condition([&] { return count.Rapports != rapports; },
                                                          Periode_etat_ms, {});
        if (!Link_.Port().Is_open())
            co_return false;
        // Hold:0 is Grbl's completed hold; Hold:1 means the axes are still slowing down, so the
        // loop goes on.
        if (recu && (count.Etat == "Hold:0" || count.Etat == "Idle" || count.Etat.starts_with("Alarm")))
            co_return true;
        if (recu)
            co_await Loop_.Sleep(Periode_etat_ms);
    }
    co_return false;
}

void Job_protocol::Start_polling(std::function<bool()> active) {
    Poll_active_ = std::move(active);
    Arm_poll();
}

void Job_protocol::Arm_poll() {
    Poll_pending_ = true;
    Poll_id_ = Clock_.Start_timer(Periode_sonde_ms, [this] {
        // Each tick arms the next one. Clearing the flag first keeps Stop_polling from stopping a
        // timer that has already fired, and the return below ends the polling until Start_polling
        // is called again.
        Poll_pending_ = false;
        if (!Poll_active_() || !Link_.Port().Is_open())
            return;
        Link_.Ecrit_temps_reel('?');
        Lines_since_poll_ = 0;
        Arm_poll();
    });
}

void Job_protocol::Stop_polling() {
    if (Poll_pending_)
        Clock_.Stop_timer(Poll_id_);
    Poll_pending_ = false;
}

} // namespace tamvik
