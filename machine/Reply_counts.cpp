#include "machine/Reply_counts.h"

#include <utility>

namespace tamvik {

namespace {
constexpr size_t Line_length_max = 1024; // longer without a line end: noise, dropped
}

void Reply_counts::Lit(std::string_view chunk, const std::function<void(const Grbl_line &)> &take) {
    while (!chunk.empty()) {
        const size_t end = chunk.find('\n');
        Rest += chunk.substr(0, end);
        if (end == std::string_view::npos) {
            if (Rest.size() > Line_length_max)
                Rest.clear();
            return;
        }
        chunk.remove_prefix(end + 1);
        while (!Rest.empty() && Rest.back() == '\r')
            Rest.pop_back();
        const bool before_reset = std::exchange(Left_before_reset, false);
        if (Rest.empty())
            continue; // the blank line before a banner
        Grbl_line ligne{std::move(Rest), Reply_kind::Autre, 0, 0, false};
        Rest.clear();
        const Reponse_grbl_read reply = Read_reply(ligne.Texte);
        ligne.Genre = reply.Genre;
        ligne.Code = reply.Code;
        const int64_t en_attente = Answered_count < Lines_written ? Answered_count + 1 : 0;
        if (ligne.Texte.starts_with('<')) {
            ligne.Is_report = true;
            ++Rapports;
            Machine.Read_report(ligne.Texte);
            Last_report = ligne.Texte;
            Reports_in_motion += Machine.State == "Run";
            Etat = Machine.State_text();
            Planner_libre = Machine.Planner_free;
            Answered_reports = Answered_count;
        } else {
            switch (reply.Genre) {
            case Reply_kind::Ok:
            case Reply_kind::Erreur:
                // A reply with no line waiting (the lone CR of the detection) answers nothing.
                if (en_attente > 0) {
                    ligne.Ligne = ++Answered_count;
                    if (reply.Genre == Reply_kind::Erreur) {
                        Line_rejected = Answered_count;
                        Code_rejection = reply.Code;
                    }
                }
                break;
            case Reply_kind::Alarme:
                ++Alarmes;
                Machine.Last_alarm = Derniere_alarme = reply.Code;
                Machine.State = "Alarm"; // Grbl is locked from here, before it next reports
                Machine.Substate = -1;
                break;
            case Reply_kind::Banniere:
                if (before_reset)
                    break; // printed by the Grbl before the reset: not its restart
                ++Banners;
                Answered_count = Lines_written;
                break;
            case Reply_kind::Autre:
                if (ligne.Texte.starts_with("[MSG:"))
                    Machine.Last_message = ligne.Texte.substr(5, ligne.Texte.size() - 6);
                ligne.Ligne = en_attente;
                break;
            }
        }
        if (take)
            take(ligne);
    }
}

} // namespace tamvik
