#include "machine/Job_protocol.h"

#include "common/Numbers.h"

#include <utility>

namespace tamvik {

std::optional<double> Reglage_grbl(const std::string &reply, int n) {
    const std::string key = "$" + std::to_string(n) + "=";
    for (size_t at = reply.find(key); at != std::string::npos; at = reply.find(key, at + 1))
        if (at == 0 || reply[at - 1] == '\n')
            return Leading_number(std::string_view(reply).substr(at + key.size()));
    return std::nullopt;
}

Job_protocol::Job_protocol(Serial_link &link, Message_sink &messages)
    : Link_(link), Messages_(messages) {}

Job_protocol::~Job_protocol() {
    Stop_polling();
}

void Job_protocol::Start() {
    Resume_line_ = 0;
}

int64_t Job_protocol::Send_line(const std::string &ligne) {
    return Link_.Ecrit_ligne(ligne);
}

Task<Fin_reponse> Job_protocol::Attend_ligne(int64_t numero) {
    return Link_.Attend_reponse(
        numero,
        [this](const Ligne_grbl &reply) { Messages_.Append("  < " + reply.Texte + "\r\n"); }, true);
}

Task<Fin_reponse> Job_protocol::Remet_a_zero() {
    Link_.Ecrit_remise_a_zero();
    co_return co_await Link_.Attend_banniere();
}

Task<Fin_reponse> Job_protocol::Read_settings(std::string &reglages) {
    const int64_t numero = Link_.Ecrit_ligne("$$");
    co_return co_await Link_.Attend_reponse(
        numero, [&reglages](const Ligne_grbl &reply) { reglages += reply.Texte + "\n"; });
}

Task<void> Job_protocol::Hold() {
    const int64_t numero = Link_.Ecrit_ligne("!");
    co_await Link_.Attend_reponse(
        numero, [this](const Ligne_grbl &reply) { Messages_.Append(reply.Texte + "\r\n"); });
    co_await Attend_tenue(); // the reports of the hold tell what the machine finished
}

void Job_protocol::Resume() {
    Resume_line_ = Link_.Ecrit_ligne("~");
}

Task<void> Job_protocol::Await_resume() {
    if (const int64_t reprise = std::exchange(Resume_line_, 0);
        reprise > 0 && Link_.Port().Is_open())
        co_await Link_.Attend_reponse(reprise);
}

Task<bool> Job_protocol::Attend_tenue() {
    const Compte_reponses &count = Link_.State().Reponses;
    const int64_t rapports = count.Rapports;
    Link_.Ecrit_temps_reel('?'); // at once: the hold's first report
    co_return co_await Link_.Attend_condition(
        [&] {
            return count.Rapports != rapports && (count.Etat == "Hold:0" || count.Etat == "Idle" ||
                                                  count.Etat.starts_with("Alarm"));
        },
        Delai_tenue_ms);
}

void Job_protocol::Start_polling() {
    if (!std::exchange(Polling_, true))
        Link_.Demande_sondage(true);
}

void Job_protocol::Stop_polling() {
    if (std::exchange(Polling_, false))
        Link_.Demande_sondage(false);
}

} // namespace tamvik
