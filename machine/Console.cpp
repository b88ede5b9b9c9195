#include "machine/Console.h"

#include "machine/Grbl_codes.h"
#include "machine/Grbl_comments.h"

#include <utility>

namespace tamvik {

Console::Console(Serial_link &link, Reglages &reglages, Clock &clock, Wait_loop &loop,
                 Message_sink &messages)
    : Link_(link), State_(link.State()), Reglages_(reglages), Clock_(clock), Loop_(loop),
      Messages_(messages) {}

bool Console::Console_key_press(int KeyAscii) {
    if (!Link_.Port().Is_open()) {
        if (!std::exchange(State_.Non_connecte_dit, true))
            Messages_.Append_line(Tr(Message_non_connecte));
        return false;
    }
    State_.Console_greyed = false;
    if (KeyAscii == 13) {
        Loop_.Spawn(
            [](Console &console) -> Task<void> { co_await console.Entree_console(); }(*this));
        return false;
    }
    if (State_.Commande_envoyee) {
        State_.Commande_envoyee = false;
        State_.Console_text.clear();
    }
    return true;
}

Task<Resultat_envoi> Console::Entree_console() {
    if (!Link_.Port().Is_open())
        co_return Resultat_envoi::Port_ferme;
    State_.Commande_envoyee = true;
    const bool annotate = State_.Console_text == "$$";
    size_t position = 1;
    const std::string command = State_.Console_text; // a nested command may change the field
    Messages_.Append_line(command);
    State_.Console_greyed = true;
    if (Link_.Remise_en_cours()) { // the reset's banner first: Grbl drops what comes before
        const Fin_reponse fin = co_await Link_.Attend_banniere();
        if (fin == Fin_reponse::Coupure) {
            Link_.Annonce_coupure(false);
            co_return Resultat_envoi::Lien_coupe;
        }
        if (fin == Fin_reponse::Delai) {
            Link_.Annonce_silence(false);
            co_return Resultat_envoi::Delai_depasse;
        }
    }
    const int64_t ligne = Link_.Ecrit_ligne(command);
    // Only the replies that belong to this command are shown under it; a '?' typed asks the
    // status, whose report answers no line: the first one after it is shown before the "ok".
    const bool statut = command.find('?') != std::string::npos;
    bool rapport_montre = false;
    const int64_t rapports = State_.Reponses.Rapports;
    const Fin_reponse fin = co_await Link_.Attend_reponse(ligne, [&](const Ligne_grbl &reply) {
        if (statut && State_.Reponses.Rapports != rapports && !std::exchange(rapport_montre, true))
            Messages_.Append(State_.Reponses.Dernier_rapport + "\r\n");
        const std::string text = reply.Texte + "\r\n";
        Messages_.Append(annotate ? Annote_reponse(text, State_.Liste_commentaires_grbl, position)
                                  : text);
    });
    switch (fin) {
    case Fin_reponse::Coupure:
        Link_.Annonce_coupure(false);
        co_return Resultat_envoi::Lien_coupe;
    case Fin_reponse::Delai:
        Link_.Annonce_silence(false);
        co_return Resultat_envoi::Delai_depasse;
    case Fin_reponse::Alarme:
        co_return Resultat_envoi::Alarme; // the link said it as it came
    case Fin_reponse::Rejetee:
        co_return Resultat_envoi::Rejete;
    case Fin_reponse::Remise_a_zero:
    case Fin_reponse::Repondue:
        break;
    }
    co_return Resultat_envoi::Acquitte;
}

namespace {

// What an edit brought into `before` to give `after`: the part between their common start
// and their common end (empty for a deletion).
std::string Inserted_part(const std::string &before, const std::string &after) {
    size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start])
        ++start;
    size_t end = 0;
    while (end < before.size() - start && end < after.size() - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return after.substr(start, after.size() - start - end);
}

} // namespace

const std::string &Console::Console_text_change(const std::string &edited) {
    const bool sent = State_.Commande_envoyee;
    const std::string inserted = Inserted_part(State_.Console_text, edited);
    // The edit counts as one character typed: a deletion as the backspace character.
    if (!Console_key_press(inserted.empty() ? 8 : static_cast<unsigned char>(inserted[0])))
        return State_.Console_text;
    State_.Console_text = sent ? inserted : edited;
    return State_.Console_text;
}

void Console::Console_mouse_down(int Button) {
    if (Link_.Port().Is_open() && Button == 1)
        State_.Console_text.clear();
}

} // namespace tamvik
