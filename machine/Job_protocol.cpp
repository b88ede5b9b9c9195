/*
 * Carries the job's exchanges with Grbl over the serial link, as coroutines that suspend until a
 * reply, a banner or a state arrives. Writing yields a line number, and the wait for the reply is
 * made on that number. Two things are remembered between calls: a cycle start whose reply is still
 * owed, and whether polling was asked for.
 */
#include "machine/Job_protocol.h"

#include "common/Numbers.h"

#include <utility>

namespace tamvik {

std::optional<double> Grbl_setting(const std::string &reply, int n) {
    const std::string key = "$" + std::to_string(n) + "=";
    // Only a match at the start of a line counts; Read_settings ends each reply line with '\n' for
    // this. The '=' in the key keeps $1 from matching "$10=".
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
    return Link_.Write_line(ligne);
}

Task<Reply_end> Job_protocol::Wait_for_line(int64_t numero) {
    return Link_.Wait_for_reply(
        numero, [this](const Grbl_line &reply) { Messages_.Append("  < " + reply.Text + "\r\n"); },
        true);
}

Task<Reply_end> Job_protocol::Send_soft_reset() {
    Link_.Write_soft_reset();
    co_return co_await Link_.Wait_for_banner();
}

Task<Reply_end> Job_protocol::Read_settings(std::string &reglages) {
    const int64_t numero = Link_.Write_line("$$");
    // The reply is appended to the caller's string by reference, so that string must outlive the
    // task.
    co_return co_await Link_.Wait_for_reply(
        numero, [&reglages](const Grbl_line &reply) { reglages += reply.Text + "\n"; });
}

Task<void> Job_protocol::Hold() {
    const int64_t numero = Link_.Write_line("!");
    co_await Link_.Wait_for_reply(
        numero, [this](const Grbl_line &reply) { Messages_.Append(reply.Text + "\r\n"); });
    co_await Wait_for_hold(); // the reports of the hold tell what the machine finished
}

void Job_protocol::Resume() {
    Resume_line_ = Link_.Write_line("~");
}

Task<void> Job_protocol::Await_resume() {
    // The number is cleared before the wait, so one resume is awaited once.
    if (const int64_t reprise = std::exchange(Resume_line_, 0);
        reprise > 0 && Link_.Port().Is_open())
        co_await Link_.Wait_for_reply(reprise);
}

Task<bool> Job_protocol::Wait_for_hold() {
    const Reply_counts &count = Link_.State().Reponses;
    // Counted before the '?' goes out: a state left by an earlier report, such as "Idle", cannot
    // end the wait. `count` is a reference, so the condition sees later reports.
    const int64_t rapports = count.Reports;
    Link_.Write_realtime('?'); // at once: the hold's first report
    co_return co_await Link_.Wait_for_condition(
        [&] {
            return count.Reports != rapports && (count.State == "Hold:0" || count.State == "Idle" ||
                                                 count.State.starts_with("Alarm"));
        },
        Hold_timeout_ms);
}

void Job_protocol::Start_polling() {
    // The flag makes repeated calls harmless: each start asks the link once and is matched by one
    // stop, be it from the destructor.
    if (!std::exchange(Polling_, true))
        Link_.Ask_polling(true);
}

void Job_protocol::Stop_polling() {
    if (std::exchange(Polling_, false))
        Link_.Ask_polling(false);
}

} // namespace tamvik
