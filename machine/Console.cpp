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
        if (!std::exchange(State_.Not_connected_said, true))
            Messages_.Append_line(Tr(Message_not_connected));
        return false;
    }
    State_.Console_greyed = false;
    if (KeyAscii == 13) {
        Loop_.Spawn(
            [](Console &console) -> Task<void> { co_await console.Console_input(); }(*this));
        return false;
    }
    if (State_.Commande_envoyee) {
        State_.Commande_envoyee = false;
        State_.Console_text.clear();
    }
    return true;
}

Task<Send_result> Console::Console_input() {
    if (!Link_.Port().Is_open())
        co_return Send_result::Port_closed;
    State_.Commande_envoyee = true;
    const bool annotate = State_.Console_text == "$$";
    size_t position = 1;
    const std::string command = State_.Console_text; // a nested command may change the field
    Messages_.Append_line(command);
    State_.Console_greyed = true;
    if (Link_.Reset_in_progress()) { // the reset's banner first: Grbl drops what comes before
        const Reply_end fin = co_await Link_.Wait_for_banner();
        if (fin == Reply_end::Outage) {
            Link_.Announce_outage(false);
            co_return Send_result::Link_cut;
        }
        if (fin == Reply_end::Timeout) {
            Link_.Announce_silence(false);
            co_return Send_result::Timeout_exceeded;
        }
    }
    const int64_t ligne = Link_.Write_line(command);
    // Only the replies that belong to this command are shown under it; a '?' typed asks the
    // status, whose report answers no line: the first one after it is shown before the "ok".
    const bool statut = command.find('?') != std::string::npos;
    bool report_shown = false;
    const int64_t rapports = State_.Reponses.Reports;
    const Reply_end fin = co_await Link_.Wait_for_reply(ligne, [&](const Grbl_line &reply) {
        if (statut && State_.Reponses.Reports != rapports && !std::exchange(report_shown, true))
            Messages_.Append(State_.Reponses.Last_report + "\r\n");
        const std::string text = reply.Text + "\r\n";
        Messages_.Append(annotate ? Annotate_reply(text, State_.Liste_commentaires_grbl, position)
                                  : text);
    });
    switch (fin) {
    case Reply_end::Outage:
        Link_.Announce_outage(false);
        co_return Send_result::Link_cut;
    case Reply_end::Timeout:
        Link_.Announce_silence(false);
        co_return Send_result::Timeout_exceeded;
    case Reply_end::Alarm:
        co_return Send_result::Alarm; // the link said it as it came
    case Reply_end::Rejected_reply:
        co_return Send_result::Rejected;
    case Reply_end::Soft_reset_byte:
    case Reply_end::Answered:
        break;
    }
    co_return Send_result::Acknowledged;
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
