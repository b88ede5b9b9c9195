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
    // The guard lives in the coroutine's frame, so the count falls on whichever co_return ends the
    // wait.
    ~Wait_guard() { --Count; }
    int &Count;
};

constexpr size_t Kept_max = 4096; // replies no wait took: the oldest go

} // namespace

Serial_link::Serial_link(Link_state &state, Reglages &reglages, Link_platform platform)
    : State_(state), Reglages_(reglages), P_(platform) {
    P_.Port.On_receive = [this](int event_code) { Reception_serie(event_code); };
    P_.Port.On_lost = [this] { Port_lost(); };
}

Serial_link::~Serial_link() {
    Stop_detection_timer();
    Stop_polling();
    P_.Port.On_receive = nullptr;
    P_.Port.On_lost = nullptr;
}

void Serial_link::Reception_serie(int event_code) {
    if (event_code != Reception_event || !P_.Port.Is_open())
        return;
    const std::string chunk = P_.Port.Read_all();
    if (chunk.empty())
        return; // a notification for bytes already taken
    Last_byte_ms_ = P_.Clock_.Tick_ms();
    State_.Reponses.Lit(chunk, [this](const Grbl_line &ligne) { Take_line(ligne); });
    if (std::exchange(Reset_after_alarm_, false) && !Reset_in_progress_) {
        // A limit alarm: Grbl takes nothing but a reset now. After it Grbl stays locked in
        // alarm and takes the unlock or the homing the alarm's message proposes.
        P_.Messages.Append_line(Tr("Grbl is reset so that it takes $X or $H"));
        Write_soft_reset();
    }
    P_.Loop.Notify();
}

void Serial_link::Take_line(const Grbl_line &ligne) {
    ++Lignes_recues_;
    if (ligne.Kind == Reply_kind::Banner && Reset_in_progress_) {
        Reset_in_progress_ = false;
        Arm_polling(); // the restarted Grbl takes status queries again
    }
    if (ligne.Text == "[MSG:Reset to continue]")
        Reset_after_alarm_ = true; // once the chunk is read
    if (ligne.Kind == Reply_kind::Alarm) {
        // Said the moment it comes, whatever runs: Grbl now refuses every line until unlocked.
        P_.Messages.Append_line((std::exchange(Open_line_, false) ? "\r\n" : "") +
                                Message_alarm_advice(ligne.Code));
        Paint_indicator();
    } else if (ligne.Is_report) {
        Paint_indicator(); // an alarm ended by $X or homing shows here
    }
    if (ligne.Line > 0) {
        if (Kept_.size() >= Kept_max)
            Kept_.pop_front();
        Kept_.push_back(ligne);
    } else if (Without_receiver) {
        Without_receiver(ligne);
    }
}

void Serial_link::Give_lines(int64_t ligne, const Show_line &show) {
    for (auto it = Kept_.begin(); it != Kept_.end();) {
        if (it->Line != ligne) {
            ++it;
            continue;
        }
        const Grbl_line taken = std::move(*it);
        it = Kept_.erase(it);
        if (show) {
            Open_line_ = false;
            show(taken);
        }
    }
    // Replies to lines answered that no wait will take any more.
    const int64_t expected = Expected_.empty() ? INT64_MAX : *Expected_.begin();
    while (!Kept_.empty() && Kept_.front().Line <= State_.Reponses.Answered_count &&
           Kept_.front().Line < expected)
        Kept_.pop_front();
}

void Serial_link::Detection_timer_fired() {
    State_.Delai_ecoule = true;
    P_.Loop.Notify();
}

void Serial_link::Arm_detection_timer() {
    Stop_detection_timer();
    Detection_timer_state &timer = State_.Detection_timer;
    timer.Enabled = true;
    timer.Id = P_.Clock_.Start_timer(timer.Interval_ms, [this] {
        State_.Detection_timer.Enabled = false;
        Detection_timer_fired();
    });
}

void Serial_link::Stop_detection_timer() {
    if (State_.Detection_timer.Enabled)
        P_.Clock_.Stop_timer(State_.Detection_timer.Id);
    State_.Detection_timer.Enabled = false;
}

void Serial_link::Paint_indicator() {
    State_.Link_indicator = Indicator_colour_of(State_);
}

bool Serial_link::Polling_wanted() const {
    return P_.Port.Is_open() && !Reset_in_progress_ && !State_.Simulation_active &&
           (State_.Grbl_answers || Job_polls_ > 0);
}

void Serial_link::Arm_polling() {
    if (Polling_armed_ || !Polling_wanted())
        return;
    Polling_armed_ = true;
    Polling_id_ = P_.Clock_.Start_timer(Poll_period_ms, [this] {
        Polling_armed_ = false;
        if (!Polling_wanted())
            return;
        P_.Port.Write("?");
        Arm_polling();
    });
}

void Serial_link::Stop_polling() {
    if (Polling_armed_)
        P_.Clock_.Stop_timer(Polling_id_);
    Polling_armed_ = false;
}

void Serial_link::Ask_polling(bool during_job) {
    Job_polls_ += during_job ? 1 : -1;
    if (Job_polls_ < 0)
        Job_polls_ = 0;
    Arm_polling();
}

Task<void> Serial_link::Reglage_port() {
    P_.Port.Configure(Line_settings{});
    // A chunk that arrives during this pause is kept, and connexion_on then takes it as the
    // banner.
    co_await P_.Loop.Sleep(200);
}

Task<bool> Serial_link::Wait_for_detection(int64_t lines_before) {
    Wait_guard guard(Waits_);
    co_await P_.Loop.Until([this, lines_before] {
        return Lignes_recues_ != lines_before || State_.Delai_ecoule || !P_.Port.Is_open();
    });
    Stop_detection_timer();
    co_return P_.Port.Is_open();
}

Task<Detection_result> Serial_link::Connect_link() {
    Outage_announced_ = false;
    Errors_said_.clear(); // a port opened: a later refusal is news again
    State_.Not_connected_said = false;
    State_.Grbl_answers = false;
    State_.Reponses = Reply_counts{}; // the lines of an earlier board answer nothing here
    State_.Reponses.Machine = Grbl_status{};
    Kept_.clear();
    Reset_in_progress_ = false;
    Stop_polling();
    // The banner Grbl prints when the port's opening resets the board, which may come
    // while the port is being set up.
    std::string premiere;
    const auto keep_first = Without_receiver;
    const int64_t banners = State_.Reponses.Banners;
    const int64_t avant = Lignes_recues_;
    Without_receiver = [&premiere](const Grbl_line &ligne) {
        if (premiere.empty())
            premiere = ligne.Text;
    };
    co_await Reglage_port();
    P_.Pointer.Show_default();
    Last_byte_ms_ = P_.Clock_.Tick_ms();
    State_.Delai_ecoule = false;
    Arm_detection_timer();
    bool ouvert = co_await Wait_for_detection(avant);
    if (ouvert && State_.Reponses.Banners == banners && Lignes_recues_ != avant &&
        !State_.Delai_ecoule) {
        // Something else came first (noise while the board boots): the banner may follow.
        ouvert = co_await Wait_for_detection(Lignes_recues_);
    }
    Without_receiver = keep_first;
    if (!ouvert) {
        Announce_outage(false);
        co_return Detection_result::Link_cut;
    }
    if (State_.Reponses.Banners != banners) {
        P_.Messages.Append_line(premiere);
        State_.Connecte = State_.Grbl_answers = true;
        Paint_indicator();
        Arm_polling();
        co_return Detection_result::Banner;
    }

    // No banner: a lone CR, which Grbl answers with "ok".
    P_.Port.Write("\r");
    State_.Delai_ecoule = false;
    Arm_detection_timer();
    std::string reponse;
    Without_receiver = [&reponse](const Grbl_line &ligne) {
        if (reponse.empty())
            reponse = ligne.Text;
    };
    const int64_t oks_before = Lignes_recues_;
    bool still_open = co_await Wait_for_detection(oks_before);
    Without_receiver = keep_first;
    if (!still_open) {
        Announce_outage(false);
        co_return Detection_result::Link_cut;
    }
    const bool ok = reponse == "ok" || State_.Reponses.Banners != banners;
    P_.Messages.Append(" < " + (reponse.empty() ? reponse : reponse + "\r\n"));
    // The port stays open and the link up: the board may be given Grbl by an upload.
    State_.Connecte = true;
    State_.Grbl_answers = ok;
    Paint_indicator();
    if (ok) {
        Arm_polling();
        co_return Detection_result::Acknowledgement;
    }
    P_.Messages.Append_line(Tr(Message_no_grbl));
    co_return Detection_result::No_grbl;
}

void Serial_link::Disconnect_link() {
    if (P_.Port.Is_open())
        P_.Port.Close();
    State_.Connecte = State_.Grbl_answers = false;
    Reset_in_progress_ = false;
    Stop_polling();
    Paint_indicator();
    P_.Pointer.Show_default();
    P_.Loop.Notify(); // a wait on the port ends
}

void Serial_link::Announce_refusal() {
    if (!P_.Port.Last_open_refused())
        return; // no such device: the port search's usual answer
    std::string error = P_.Port.Last_error();
    if (Errors_said_.insert(error).second)
        P_.Messages.Append_line(Fill(Tr(Message_port_refuse), error));
}

void Serial_link::Port_lost() {
    Disconnect_link();
    if (Waits_ == 0)
        Announce_outage(false); // inside a wait, the wait that ends says it
}

void Serial_link::Announce_outage(bool open_line) {
    if (Outage_announced_)
        return;
    Outage_announced_ = true;
    Disconnect_link();
    if (open_line)
        P_.Messages.Append("\r\n");
    P_.Messages.Append_line(Tr(Message_outage));
}

void Serial_link::Announce_silence(bool open_line) {
    if (open_line)
        P_.Messages.Append("\r\n");
    if (Timeout_cause_ == Timeout_cause::Line_lost)
        P_.Messages.Append_line(Fill(Tr("Grbl has been idle for %1 s without answering the line "
                                        "sent: the line was lost on its way"),
                                     Coordinate_text(State_.Idle_max_ms / 1000.0)));
    else
        P_.Messages.Append_line(Fill(Tr("Grbl stopped answering: nothing came from it for %1 s "
                                        "while its status was asked"),
                                     Coordinate_text(State_.Silence_max_ms / 1000.0)));
    Timeout_cause_ = Timeout_cause::Silence;
}

int32_t Serial_link::Silence_ms(int32_t since_ms) {
    const int32_t now = P_.Clock_.Tick_ms();
    const int32_t since_byte = Ms_ecoulees(now, Last_byte_ms_);
    const int32_t since_start = Ms_ecoulees(now, since_ms);
    return std::min(since_byte, since_start);
}

int64_t Serial_link::Write_line(std::string_view line) {
    std::string text(line);
    text += '\r';
    P_.Port.Write(text);
    return State_.Reponses.Count_written();
}

void Serial_link::Write_realtime(char commande) {
    P_.Port.Write(std::string(1, commande));
}

void Serial_link::Write_soft_reset() {
    Reception_serie(Reception_event); // what came before the reset is the old Grbl's
    P_.Port.Write("\x18");
    State_.Reponses.Soft_reset_byte();
    Kept_.clear();
    Reset_in_progress_ = true;
    Stop_polling(); // nothing goes to Grbl before its banner
}

Task<Reply_end> Serial_link::Wait_for_reply(int64_t ligne, Show_line show, bool ligne_ouverte) {
    Wait_guard guard(Waits_);
    Open_line_ = ligne_ouverte;
    const auto expected = Expected_.insert(ligne);
    struct Remove {
        std::multiset<int64_t> &Set;
        std::multiset<int64_t>::iterator It;
        ~Remove() { Set.erase(It); }
    } remove{Expected_, expected};
    const Reply_counts &count = State_.Reponses;
    const int64_t alarms = count.Alarms, banners = count.Banners, remises = count.Resets;
    const int32_t debut = P_.Clock_.Tick_ms();
    int64_t rapports = count.Reports;
    std::optional<int32_t> idle_since; // Grbl reports itself idle with the line unanswered
    for (;;) {
        Give_lines(ligne, show);
        // An alarm or a reset ends the wait whatever else came: Grbl forgot the line.
        if (count.Alarms != alarms)
            co_return Reply_end::Alarm;
        if (count.Banners != banners || count.Resets != remises)
            co_return Reply_end::Soft_reset_byte;
        if (count.Answered_count >= ligne)
            co_return count.Line_rejected == ligne ? Reply_end::Rejected_reply
                                                   : Reply_end::Answered;
        if (!P_.Port.Is_open())
            co_return Reply_end::Outage;
        const int32_t silence = Silence_ms(debut);
        if (silence >= State_.Silence_max_ms) {
            Timeout_cause_ = Timeout_cause::Silence;
            co_return Reply_end::Timeout;
        }
        if (count.Reports != std::exchange(rapports, count.Reports)) {
            if (count.State != "Idle")
                idle_since.reset();
            else if (!idle_since)
                idle_since = P_.Clock_.Tick_ms();
        }
        if (idle_since && Ms_ecoulees(P_.Clock_.Tick_ms(), *idle_since) >= State_.Idle_max_ms) {
            // Idle, with nothing left to do, for longer than any command takes: the line never
            // reached Grbl whole.
            Timeout_cause_ = Timeout_cause::Line_lost;
            co_return Reply_end::Timeout;
        }
        const int64_t views = Lignes_recues_;
        co_await P_.Loop.Until(
            [this, views] { return Lignes_recues_ != views || !P_.Port.Is_open(); },
            State_.Silence_max_ms - silence);
    }
}

Task<Reply_end> Serial_link::Wait_for_banner() {
    Wait_guard guard(Waits_);
    const Reply_counts &count = State_.Reponses;
    const int64_t alarms = count.Alarms;
    const int32_t debut = P_.Clock_.Tick_ms();
    for (;;) {
        if (!P_.Port.Is_open())
            co_return Reply_end::Outage;
        if (!Reset_in_progress_) // a move stopped by the reset: its alarm came before the banner
            co_return count.Alarms != alarms ? Reply_end::Alarm : Reply_end::Soft_reset_byte;
        const int32_t silence = Silence_ms(debut);
        if (silence >= State_.Silence_max_ms) {
            Timeout_cause_ = Timeout_cause::Silence;
            co_return Reply_end::Timeout;
        }
        const int64_t views = Lignes_recues_;
        co_await P_.Loop.Until(
            [this, views] { return Lignes_recues_ != views || !P_.Port.Is_open(); },
            State_.Silence_max_ms - silence);
    }
}

Task<bool> Serial_link::Wait_for_condition(std::function<bool()> condition, int timeout_ms) {
    Wait_guard guard(Waits_);
    const int32_t debut = P_.Clock_.Tick_ms();
    for (;;) {
        if (condition())
            co_return true;
        const int left = timeout_ms - Ms_ecoulees(P_.Clock_.Tick_ms(), debut);
        if (!P_.Port.Is_open() || left <= 0 || Mute(debut))
            co_return false;
        const int64_t views = Lignes_recues_;
        co_await P_.Loop.Until(
            [&, views] { return Lignes_recues_ != views || !P_.Port.Is_open() || condition(); },
            std::min(left, State_.Silence_max_ms));
    }
}

Task<Send_result> Serial_link::Envoi_commande(std::string commande) {
    if (!P_.Port.Is_open())
        co_return Send_result::Port_closed;
    if (Reset_in_progress_) { // nothing is written before the banner of a reset
        const Reply_end fin = co_await Wait_for_banner();
        if (fin == Reply_end::Outage) {
            Announce_outage(false);
            co_return Send_result::Link_cut;
        }
        if (fin == Reply_end::Timeout) {
            Announce_silence(false);
            co_return Send_result::Timeout_exceeded;
        }
    }
    const int64_t ligne = Write_line(commande);
    P_.Messages.Append(commande);
    const Reply_end end = co_await Wait_for_reply(
        ligne, [this](const Grbl_line &reply) { P_.Messages.Append(" < " + reply.Text + "\r\n"); },
        true);
    switch (end) {
    case Reply_end::Outage:
        Announce_outage(true);
        co_return Send_result::Link_cut;
    case Reply_end::Timeout:
        Announce_silence(true);
        co_return Send_result::Timeout_exceeded;
    case Reply_end::Alarm:
        co_return Send_result::Alarm; // said by the link as it came
    case Reply_end::Rejected_reply:
        P_.Messages.Append_line(Message_rejection(commande, State_.Reponses.Code_rejection));
        co_return Send_result::Rejected;
    case Reply_end::Soft_reset_byte:
    case Reply_end::Answered:
        break;
    }
    co_return Send_result::Acknowledged;
}

} // namespace tamvik
