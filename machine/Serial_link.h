// The one serial link between the main window and the Grbl controller: opening and
// choosing the port, detecting Grbl, following plugged and pulled boards, receiving
// every reply chunk and sending single command lines.
#pragma once

#include "common/Translation.h"
#include "common/Waits.h"
#include "machine/Link_state.h"
#include "machine/Reply_counts.h"
#include "platform/Clock.h"
#include "platform/Device_notifier.h"
#include "platform/Message_sink.h"
#include "platform/Mouse_pointer.h"
#include "platform/Serial_port.h"
#include "settings/Reglages.h"

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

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

enum class Detection_result { Banner, Acknowledgement, No_grbl, Link_cut };
enum class Send_result { Acknowledged, Port_closed, Timeout_exceeded, Link_cut, Rejected, Alarm };
// How the wait for the reply to one line ended.
enum class Reply_end { Answered, Rejected_reply, Alarm, Soft_reset_byte, Timeout, Outage };

// Each reply line of a wait's own line, as it comes.
using Show_line = std::function<void(const Grbl_line &)>;

// How often Grbl's status is asked while connected: Grbl asks for at most 5 times a second.
inline constexpr int Poll_period_ms = 200;

// The messages the link adds on its own, translated where they are said.
inline constexpr const char *Message_no_grbl = Tr_noop("No Grbl on this board");
inline constexpr const char *Message_arduino = Tr_noop("Arduino detected");
inline constexpr const char *Message_outage = Tr_noop("Connection to the machine lost");
inline constexpr const char *Message_silence = Tr_noop("Grbl stopped answering");
// A port that does not open: %1 is its device and the system's reason.
inline constexpr const char *Message_port_refuse =
    Tr_noop("The machine's port cannot be opened: %1");
// The English message's words before the reason.
inline constexpr std::string_view Message_refusal_port =
    std::string_view(Message_port_refuse)
        .substr(0, std::string_view(Message_port_refuse).find("%1"));
inline constexpr const char *Message_no_machine =
    Tr_noop("No machine found: no serial port from 32 down to 0 could be opened. Plug the machine "
            "in and click COM, or type its port number");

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
    Task<Detection_result> Connect_link();
    // Closes the port if open and marks the link down (red).
    void Disconnect_link();
    // Sends one line followed by CR and waits for Grbl's reply to it, echoing the
    // exchange as "line < reply"; nothing at all on a closed port. A rejected line is
    // explained; an alarm ends the wait at once (the link says it). Waits for as long as
    // Grbl answers; gives up when it falls silent, or at once when the port goes away.
    // Console keys, jobs, fold marks.
    Task<Send_result> Envoi_commande(std::string commande);

    // Writes one line followed by CR and returns its number for Wait_for_reply. Every
    // line to Grbl goes through here, so that replies are counted against lines.
    int64_t Write_line(std::string_view line);
    // Writes Ctrl-X, Grbl's soft reset: the lines not yet answered never will be, and
    // nothing is written until its banner came (Wait_for_banner).
    void Write_soft_reset();
    // Writes one of Grbl's real-time commands ('!' feed hold, '?' status), which ends no line.
    void Write_realtime(char commande);
    // Waits until Grbl has answered line `ligne`; each reply line that belongs to it goes
    // to `show`. Ends early on an alarm, a reset, a Grbl fallen silent, or a closed port.
    // `ligne_ouverte`: the line sent is shown without its line end, which an alarm said
    // before the first reply ends.
    Task<Reply_end> Wait_for_reply(int64_t ligne, Show_line show = {}, bool ligne_ouverte = false);
    // After Write_soft_reset: waits for the restarted Grbl's banner (Soft_reset_byte), an
    // alarm the reset raised first (Alarme), silence (Timeout) or a closed port (Outage).
    Task<Reply_end> Wait_for_banner();
    // True between a reset written and its banner.
    bool Reset_in_progress() const { return Reset_in_progress_; }

    // Waits until `condition` holds, checked at each line Grbl prints; false after
    // timeout_ms, when Grbl fell silent or the port closed.
    Task<bool> Wait_for_condition(std::function<bool()> condition, int timeout_ms);

    // Receive notification of the port: reads and parses every byte that came.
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
    void Port_lost();
    // Routes a notifier's arrivals (spawned on the loop) and removals to the handlers above.
    void Listen_to(Device_notifier &notifier);

    // Opens the port named by the port field and runs Connect_link; nothing when it does
    // not open. The start-up sequence, tamvik-cli, the upload.
    Task<std::optional<Detection_result>> Open_and_detect();
    // Opens the port field's device: its path, else its port number; false when it does
    // not open (Port().Last_error() says why). Open_and_detect, tamvik-cli upload.
    bool Open_port();
    // The device the port field names, for avrdude.
    std::string Port_device() const;
    // The number at the start of the port field.
    int Numero_port() const;

    // Tells the user that the link was lost, once per loss; open_line first ends the
    // exchange line being shown.
    void Announce_outage(bool open_line);
    // Tells the user that Grbl fell silent, or stayed idle without answering the line.
    void Announce_silence(bool open_line);

    // Grbl's status is asked every Poll_period_ms while Grbl answers on the port; a job
    // asks for it on a board not yet detected as Grbl too, for as long as it runs.
    void Ask_polling(bool during_job);

    // The user asked for a port (an edit of the port field, a click on "COM"): a refusal
    // already reported is reported again.
    void Forget_refusal() { Errors_said_.clear(); }
    // True while a port change, a search or an arrival detects Grbl.
    bool Detecting() const { return Detection_in_progress_; }

    // Called with every line Grbl prints that answers no line sent (status reports and
    // alarms included), after the link has taken it; the window shows what it needs.
    std::function<void(const Grbl_line &)> Without_receiver;

    Link_state &State() { return State_; }
    Serial_port &Port() { return P_.Port; }
    Wait_loop &Loop() { return P_.Loop; }

  private:
    Task<void> Reglage_port();
    void Paint_indicator();
    // The last Open failed: a device that refused is reported (Message_port_refuse).
    void Announce_refusal();
    void Arm_detection_timer();
    void Stop_detection_timer();
    // Waits for the detection timer, a banner or a line; false when the port went away.
    Task<bool> Wait_for_detection(int64_t lines_before);
    // One line Grbl printed: the machine model, the alarm said, the line kept for its wait.
    void Take_line(const Grbl_line &ligne);
    // Hands the kept replies of line `ligne` to `show`.
    void Give_lines(int64_t ligne, const Show_line &show);
    // Milliseconds since Grbl last printed anything, or since `since_ms` when later.
    int32_t Silence_ms(int32_t since_ms);
    // Fell silent: no byte for Silence_max_ms since `since_ms`.
    bool Mute(int32_t since_ms) { return Silence_ms(since_ms) >= State_.Silence_max_ms; }
    void Arm_polling();
    void Stop_polling();
    bool Polling_wanted() const;
    // Sets the port field and runs AdressePort_Change when it changed; the search's and an
    // arrival's own steps.
    Task<void> Prend_port(std::string text);

    Link_state &State_;
    Reglages &Reglages_;
    Link_platform P_;
    int Waits_ = 0; // waits running
    bool Outage_announced_ = false;
    bool Detection_in_progress_ = false; // a port change, search or arrival is detecting
    bool Field_changed_ = false;         // the port field changed during it
    std::set<std::string> Errors_said_;  // refusals reported since a port last opened
    std::deque<Grbl_line> Kept_;         // replies to lines sent, until their wait takes them
    std::multiset<int64_t> Expected_;    // the lines whose replies a wait is taking
    int64_t Lignes_recues_ = 0;          // lines Grbl printed since the port opened
    int32_t Last_byte_ms_ = 0;           // when Grbl last printed anything
    bool Reset_in_progress_ = false;     // a reset written, its banner not yet come
    int Job_polls_ = 0;                  // jobs asking for the status polling
    bool Polling_armed_ = false;
    Clock::Timer_id Polling_id_ = 0;
    bool Open_line_ = false;         // a wait's line is shown without its end, no reply yet
    bool Reset_after_alarm_ = false; // a limit alarm came: Grbl waits for a reset
    enum class Timeout_cause { Silence, Line_lost };
    Timeout_cause Timeout_cause_ = Timeout_cause::Silence; // why the last wait gave up
};

} // namespace tamvik
