/*
 * Plays the board: bytes go in, replies and log lines come out, and machine time moves when
 * Advance_to is called. Receive acts on real-time bytes at once and queues the rest in Rx_, from
 * which Pump builds lines. Run_line answers a line directly or turns it into steps in Running_,
 * which Continue works through with Step_done before it sends the reply. One line runs at a time,
 * so a step that has to wait also stops the reading, and Rx_ fills up. Advance_to goes from event
 * to event and calls Settle after each, so waiting steps get another try.
 */
#include "tools/fake-grbl/Grbl_machine.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace tamvik::fake_grbl {

namespace {

constexpr size_t Rx_capacity = 127;            // Grbl's 128-byte ring keeps one slot free
constexpr size_t Line_capacity = 79;           // its 80-byte line buffer, with the terminator
constexpr double Door_spindle_delay_ms = 4000; // spindle spin-up when leaving a door stop
constexpr double Door_coolant_delay_ms = 1000;

std::string Hex(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

std::string Printable(const std::string &line) {
    std::string text;
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            text += "\\x" + Hex(static_cast<unsigned char>(c)).substr(2);
        else
            text += c;
    return text;
}

} // namespace

Grbl_machine::Grbl_machine(const Machine_options &options, const Grbl_settings &settings)
    : Options_(options), Settings_(settings), Defaults_(settings),
      Planner_(options.Planner_blocks, options.Timed_motion) {}

void Grbl_machine::Power_up(bool banner) {
    // A new planner drops the old machine position, which Restart by itself would carry over.
    Planner_ = Planner(Options_.Planner_blocks, Options_.Timed_motion);
    Critical_ = false;
    const bool locked = Options_.Homing_lock && Settings_.Homing_enabled();
    State_ = locked ? Machine_state::Alarm : Machine_state::Idle;
    Note("power-up");
    Restart(locked);
    Restarted(locked, banner);
}

// The soft reset's second half, also power-up's: everything but the settings, the EEPROM
// offsets and the machine position starts again.
void Grbl_machine::Restart(bool locked) {
    double position[3];
    Restarting_.reset();
    Flush_planner();
    Planner_.Position(position);
    Rx_.clear();
    Line_.clear();
    In_parentheses_ = In_semicolon_ = Overflow_ = false;
    Running_.reset();
    Startup_queue_.clear();
    After_reply_ = After_reply::Nothing;
    Restore_ms_ = -1;
    Critical_ = false;
    Gcode_ = Gcode_state{};
    // The parser starts again where the machine stands, not at the zeros of a new Gcode_state.
    std::copy(position, position + 3, Gcode_.Position);
    Spindle_ = 50;
    Spindle_speed_ = 0;
    Flood_ = Mist_ = Spindle_stop_override_ = false;
    Overrides_ = {};
    Spindle_override_ = 100;
    Wco_countdown_ = Override_countdown_ = 0;
    State_ = locked ? Machine_state::Alarm : Machine_state::Idle;
}

// A reset: the board restarts for Restart_ms, emptying its input as Grbl does, so every
// byte that arrives before the banner is lost.
void Grbl_machine::Reset_and_restart(bool locked) {
    Note("reset");
    if (!Arriving_.empty())
        Note("part line lost: " + Printable(std::exchange(Arriving_, {})));
    // Must come before Restarting_ is set, because Restart clears it.
    Restart(locked);
    if (Options_.Restart_ms <= 0)
        return Restarted(locked, true);
    Restarting_ = Restarting{Options_.Restart_ms, locked, {}};
}

// The board runs again: the banner, then the unlock message or the startup lines.
void Grbl_machine::Restarted(bool locked, bool banner) {
    if (Restarting_ && !Restarting_->Lost.empty())
        Note("restart lost " + std::to_string(Restarting_->Lost.size()) +
             " bytes: " + Printable(Restarting_->Lost));
    Restarting_.reset();
    if (banner)
        Output_ += Banner;
    if (!locked)
        Queue_startup_lines();
    else if (banner)
        Output_ += Unlock_message;
}

void Grbl_machine::Queue_startup_lines() {
    for (const std::string &line : Startup_lines_)
        if (!line.empty())
            Startup_queue_.push_back(line);
}

void Grbl_machine::Receive(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // During the restart even real-time bytes are lost, a reset included, but line ends still
        // count as received lines.
        if (Restarting_) {
            Restarting_->Lost += c;
            Lines_received_ += c == '\r' || c == '\n';
            continue;
        }
        // These bytes never enter Rx_, so they work in the middle of a line and when the buffer is
        // full.
        if (byte == '?' || byte == '!' || byte == '~' || byte == 0x18 || byte >= 0x80) {
            Real_time(byte);
            Advance_to(Now_);
            continue;
        }
        if (c == '\r' || c == '\n') {
            Log_.push_back("> " + Printable(std::exchange(Arriving_, {})));
            ++Lines_received_;
        } else
            Arriving_ += c;
        if (Silent_)
            continue;
        // The byte is lost to the parser alone: it was already logged and, if it ended a line,
        // counted. The line then goes on without it.
        if (Rx_.size() >= Rx_capacity) {
            Note("receive buffer full: byte dropped");
            continue;
        }
        Rx_.push_back(c);
        Advance_to(Now_); // the main loop reads at once unless it waits, as Grbl's does
    }
}

void Grbl_machine::Real_time(unsigned char byte) {
    const char *name = nullptr;
    switch (byte) {
    case '?':
        name = "status";
        break;
    case '!':
        name = "feed hold";
        break;
    case '~':
        name = "cycle start";
        break;
    case 0x18:
        name = "reset";
        break;
    case 0x84:
        name = "safety door";
        break;
    case 0x85:
        name = "jog cancel";
        break;
    case 0x9E:
        name = "spindle stop";
        break;
    case 0xA0:
        name = "flood toggle";
        break;
    case 0xA1:
        name = "mist toggle";
        break;
    default:
        if (byte >= 0x90 && byte <= 0x9D && byte != 0x98)
            name = "override";
    }
    // Comes before the tests below, so the log also shows bytes that have no effect, such as 0x98.
    Log_.push_back("* " + Hex(byte) + " " + (name ? name : "dropped"));
    if (!name || Silent_)
        return;
    if (Critical_ && byte != 0x18 && byte != '?')
        return; // a limit alarm blocks everything but the reset and the status report
    switch (byte) {
    case '?':
        Output_ += Status_report();
        break;
    case '!':
        Feed_hold();
        break;
    case '~':
        Cycle_start();
        break;
    case 0x18:
        Soft_reset();
        break;
    case 0x84:
        Safety_door();
        break;
    case 0x85:
        Jog_cancel();
        break;
    default:
        Override(byte);
        break;
    }
}

void Grbl_machine::Settle() {
    // Continue goes first: Pump reads nothing while a line runs, so finishing that line is what
    // lets it go on.
    Continue();
    Pump();
}

void Grbl_machine::Pump() {
    while (!Running_ && !Critical_ && !Silent_ && State_ != Machine_state::Sleep) {
        // Startup lines go ahead of anything in Rx_, and they pass their own text as the echo for
        // the reply.
        if (!Startup_queue_.empty()) {
            const std::string line = Startup_queue_.front();
            Startup_queue_.pop_front();
            Run_line(line, false, line);
            continue;
        }
        if (Rx_.empty())
            return;
        const char c = Rx_.front();
        Rx_.pop_front();
        if (c == '\n' || c == '\r') {
            End_of_line();
            continue;
        }
        // Inside a comment or after an overflow everything up to the line end is dropped. A
        // closing bracket ends a bracket comment but not a semicolon comment or an overflow, so
        // the 80th stored character spoils the whole line, whatever follows it.
        if (In_parentheses_ || In_semicolon_ || Overflow_) {
            if (c == ')')
                In_parentheses_ = false;
        } else if (static_cast<unsigned char>(c) <= ' ' || c == '/') {
            // blanks and control characters are dropped, block delete is not supported
        } else if (c == '(')
            In_parentheses_ = true;
        else if (c == ';')
            In_semicolon_ = true;
        else if (Line_.size() >= Line_capacity)
            Overflow_ = true;
        else
            Line_ += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
}

void Grbl_machine::End_of_line() {
    ++Lines_read_;
    const std::string line = std::exchange(Line_, {});
    const bool overflow = Overflow_;
    In_parentheses_ = In_semicolon_ = Overflow_ = false;
    if (Options_.Silent_after >= 0 && Lines_read_ > Options_.Silent_after) {
        Silent_ = true;
        Rx_.clear();
        Note("silent from line " + std::to_string(Lines_read_));
        return;
    }
    if (Lines_read_ == Options_.Alarm_after) {
        Critical_alarm(Options_.Alarm_code); // the limit trips as the line comes: it is lost
        return;
    }
    Run_line(line, overflow, {});
}

void Grbl_machine::Run_line(const std::string &line, bool overflow, const std::string &echo) {
    if (overflow)
        return Reply(Line_overflow, echo);
    if (line.empty())
        return Reply(Status_ok, echo);
    if (line[0] == '$') {
        // Started means that no reply is due yet; Continue sends it when the command's steps are
        // done.
        if (const int status = System_command(line); status != Started)
            Reply(status, echo);
        return;
    }
    if (State_ == Machine_state::Alarm || State_ == Machine_state::Jog)
        return Reply(System_gc_lock, echo);
    double before[3], after[3];
    Work_offset(Gcode_, Coordinates_, before);
    Interpretation block = Interpret(line, false, Gcode_, Coordinates_, Settings_);
    if (block.Status != Status_ok)
        return Reply(block.Status, echo);
    Work_offset(Gcode_, Coordinates_, after);
    if (!std::equal(before, before + 3, after))
        Wco_countdown_ = 0; // the next status report shows the new offset
    Start(std::move(block.Steps), echo);
}

void Grbl_machine::Start(std::vector<Step> steps, const std::string &echo) {
    Running_ = Execution{std::move(steps), 0, echo};
    Continue();
}

void Grbl_machine::Continue() {
    while (Running_ && !Critical_) {
        Execution &run = *Running_;
        if (run.Next == run.Steps.size()) {
            // The echo is copied because run refers into Running_, which is cleared next. Clearing
            // has to come before Reply: a reply can set off Soft_reset, which would find the line
            // still running and send a second ok for it.
            const std::string echo = run.Echo;
            Running_.reset();
            Reply(Status_ok, echo);
            continue;
        }
        // After a false, run must not be touched: a failed homing cycle has cleared Running_ by
        // then, and run refers to nothing.
        if (!Step_done(run.Steps[run.Next], run))
            return;
        ++run.Next;
        run.Waiting = false;
    }
}

// Runs one step of the line being executed; false while it has to wait.
bool Grbl_machine::Step_done(Step &step, Execution &run) {
    const bool checking = State_ == Machine_state::Check;
    switch (step.Kind) {
    case Step_kind::Sync:
        return checking || Planner_.Empty();
    case Step_kind::Move:
        if (checking)
            return true;
        // Jogs are left out because Interpret has already refused those that leave the travel.
        if (step.Motion.Kind != Move_kind::Jog && Settings_.Soft_limits() &&
            Settings_.Outside_travel(step.Motion.Target)) {
            Critical_alarm(Soft_limit); // the line's reply comes after the reset
            return false;
        }
        // With no free block the step is tried again later and the ok is held back, which slows a
        // sender that waits for replies.
        if (Planner_.Full())
            return false;
        // Marks the block with its line, so Note_finished can tell how far the machine has come.
        step.Motion.Line = Lines_read_;
        Planner_.Push(step.Motion);
        // Idle is the one state that changes here: a block added during a hold or an open door
        // leaves that state alone.
        if (State_ == Machine_state::Idle && !Planner_.Empty())
            State_ = step.Motion.Kind == Move_kind::Jog ? Machine_state::Jog : Machine_state::Run;
        return true;
    case Step_kind::Dwell:
    case Step_kind::Home:
        if (checking)
            return true;
        // Step_done is called again at each Settle, so Waiting makes sure the timer is set once;
        // Run_for then counts it down. Without timed motion a dwell takes no time, but homing
        // still lasts its Ms.
        if (!run.Waiting) {
            run.Waiting = true;
            run.Timer_ms = step.Kind == Step_kind::Home || Options_.Timed_motion ? step.Ms : 0;
        }
        if (run.Timer_ms > 1e-9)
            return false;
        if (step.Kind == Step_kind::Home)
            Homing_end(Options_.Homing_fail);
        return Running_.has_value();
    case Step_kind::Spindle:
        // Gcode_ was updated when the line was interpreted, and no further line is read while this
        // one runs, so it holds this line's values.
        if (!checking) {
            Spindle_ = Gcode_.Spindle;
            Spindle_speed_ = Gcode_.Speed;
        }
        return true;
    case Step_kind::Coolant:
        if (!checking) {
            Flood_ = Gcode_.Flood;
            Mist_ = Gcode_.Mist;
            Override_countdown_ = 0;
        }
        return true;
    case Step_kind::Pause:
        if (checking)
            return true;
        // The hold is set once; setting it at each call would undo the cycle start that is meant
        // to end the pause.
        if (!run.Waiting) {
            run.Waiting = true;
            Feed_hold();
        }
        return State_ != Machine_state::Hold;
    case Step_kind::Program_end:
        if (!checking) {
            Spindle_ = 50;
            Flood_ = Mist_ = false;
        }
        Wco_countdown_ = 0;
        Output_ += "[MSG:Pgm End]\r\n";
        return true;
    }
    return true;
}

void Grbl_machine::Reply(int status, const std::string &echo) {
    const std::string text = status == Status_ok ? "ok" : "error:" + std::to_string(status);
    Output_ += echo.empty() ? text + "\r\n" : ">" + echo + ":" + text + "\r\n";
    // The action is cleared before it is carried out, so it happens once, and it follows the text,
    // so the sender sees the reply ahead of the reset or sleep.
    switch (std::exchange(After_reply_, After_reply::Nothing)) {
    case After_reply::Nothing:
        break;
    case After_reply::Reset:
        Soft_reset();
        break;
    case After_reply::Sleep:
        Flush_planner();
        Spindle_ = 50;
        Flood_ = Mist_ = false;
        State_ = Machine_state::Sleep;
        Output_ += "[MSG:Sleeping]\r\n";
        break;
    }
}

bool Grbl_machine::Timer_running() const {
    if (!Running_ || !Running_->Waiting || Running_->Next >= Running_->Steps.size())
        return false;
    // M0 also sets Waiting but has no timer, hence the test of the kind. A hold or an open door
    // stops a dwell but not homing.
    const Step_kind kind = Running_->Steps[Running_->Next].Kind;
    const bool held = State_ == Machine_state::Hold || State_ == Machine_state::Door;
    return kind == Step_kind::Home || (kind == Step_kind::Dwell && !held);
}

double Grbl_machine::Next_event_ms() const {
    double next = -1;
    const auto consider = [&](double ms) {
        // Keeps the earliest time. At 100, with a block ending in 30 and a timer at 12, the result
        // is 112; -1 means that nothing is due.
        if (ms >= 0 && (next < 0 || Now_ + ms < next))
            next = Now_ + ms;
    };
    if (Moving())
        consider(Planner_.Ms_to_block_end(Overrides_));
    if (Timer_running())
        consider(std::max(0.0, Running_->Timer_ms));
    if (Restore_ms_ >= 0)
        consider(Restore_ms_);
    if (Restarting_)
        consider(std::max(0.0, Restarting_->Left_ms));
    return next;
}

void Grbl_machine::Note_finished() {
    if (Flushed_)
        return;
    const long done =
        Planner_.Empty() ? Lines_read_ - (Running_ ? 1 : 0) : Planner_.Front_line() - 1;
    Finished_ = std::max(Finished_, done);
}

void Grbl_machine::Flush_planner() {
    // Counted before the flush, which drops the blocks that show the line reached. Once queued
    // moves have been thrown away, Flushed_ stops the count.
    Note_finished();
    if (!Planner_.Empty())
        Flushed_ = true;
    Planner_.Flush();
}

void Grbl_machine::Advance_to(double ms) {
    Settle();
    for (;;) {
        const double next = Next_event_ms();
        // With nothing due by ms, the rest of the time passes in one go. An event exactly at ms is
        // still handled. Going further in one step would miss what an event sets off, such as a
        // waiting move that enters the planner as a block ends.
        if (next < 0 || next > ms) {
            Run_for(ms - Now_);
            Now_ = std::max(Now_, ms);
            Note_finished();
            return;
        }
        Run_for(next - Now_);
        Now_ = next;
        Settle();
    }
}

void Grbl_machine::Run_for(double ms) {
    ms = std::max(0.0, ms);
    if (Moving()) {
        Motion_ms_ += ms;
        Planner_.Advance(ms, Overrides_);
        if (Planner_.Empty())
            Motion_ended();
    }
    if (Timer_running())
        Running_->Timer_ms -= ms;
    if (Restore_ms_ >= 0) {
        Restore_ms_ -= ms;
        if (Restore_ms_ <= 1e-9)
            Resume_motion();
    }
    if (Restarting_) {
        Restarting_->Left_ms -= ms;
        if (Restarting_->Left_ms <= 1e-9)
            Restarted(Restarting_->Locked, true);
    }
}

void Grbl_machine::Motion_ended() {
    State_ = Machine_state::Idle;
    if (!Options_.Timed_motion)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "idle, motion so far %.1f ms", Motion_ms_);
    Note(text);
}

void Grbl_machine::Feed_hold() {
    if (State_ == Machine_state::Jog)
        return Jog_cancel();
    if (State_ == Machine_state::Run || State_ == Machine_state::Idle)
        State_ = Machine_state::Hold;
}

void Grbl_machine::Cycle_start() {
    if (State_ == Machine_state::Hold) {
        Spindle_stop_override_ = false;
        return Resume_motion();
    }
    // A negative Restore_ms_ means that no restoring is under way, so a second cycle start can't
    // begin the delay anew. With spindle and coolant on it is 4000 + 1000 = 5000 ms; with nothing
    // to restore, motion goes on at once.
    if (State_ == Machine_state::Door && Restore_ms_ < 0) {
        const bool timed = Options_.Timed_motion;
        Restore_ms_ = (timed && Spindle_ != 50 ? Door_spindle_delay_ms : 0) +
                      (timed && (Flood_ || Mist_) ? Door_coolant_delay_ms : 0);
        if (Restore_ms_ <= 0)
            Resume_motion();
    }
}

void Grbl_machine::Resume_motion() {
    Restore_ms_ = -1;
    State_ = Planner_.Empty() ? Machine_state::Idle : Machine_state::Run;
}

void Grbl_machine::Safety_door() {
    if (State_ == Machine_state::Home)
        return Homing_end(Homing_fail_door);
    if (State_ == Machine_state::Jog)
        Jog_cancel();
    // A door that opens again while spindle and coolant are being restored cancels the restoring,
    // and a new cycle start is needed.
    if (State_ == Machine_state::Idle || State_ == Machine_state::Run ||
        State_ == Machine_state::Hold || (State_ == Machine_state::Door && Restore_ms_ >= 0)) {
        Restore_ms_ = -1;
        State_ = Machine_state::Door;
    }
}

void Grbl_machine::Jog_cancel() {
    if (State_ != Machine_state::Jog)
        return;
    Flush_planner();
    // The parser's position was already at the end of the jog; it goes back to where the machine
    // stopped.
    Planner_.Position(Gcode_.Position);
    State_ = Machine_state::Idle;
    // The moves become Syncs, which pass at once with an empty planner, so Continue still sends
    // the line's reply.
    if (Running_) // a jog waiting for room in the planner is dropped too
        for (Step &step : Running_->Steps)
            if (step.Kind == Step_kind::Move)
                step.Kind = Step_kind::Sync;
}

void Grbl_machine::Override(unsigned char byte) {
    const auto change = [&](int &percent, int to) {
        // Kept between 10 and 200 percent: 195 plus 10 becomes 200, and at 200 a further step
        // changes nothing and leaves the countdown alone.
        to = std::clamp(to, 10, 200);
        if (to != percent)
            Override_countdown_ = 0;
        percent = to;
    };
    switch (byte) {
    case 0x90:
        change(Overrides_.Feed, 100);
        break;
    case 0x91:
        change(Overrides_.Feed, Overrides_.Feed + 10);
        break;
    case 0x92:
        change(Overrides_.Feed, Overrides_.Feed - 10);
        break;
    case 0x93:
        change(Overrides_.Feed, Overrides_.Feed + 1);
        break;
    case 0x94:
        change(Overrides_.Feed, Overrides_.Feed - 1);
        break;
    case 0x95:
        change(Overrides_.Rapid, 100);
        break;
    case 0x96:
        change(Overrides_.Rapid, 50);
        break;
    case 0x97:
        change(Overrides_.Rapid, 25);
        break;
    case 0x99:
        change(Spindle_override_, 100);
        break;
    case 0x9A:
        change(Spindle_override_, Spindle_override_ + 10);
        break;
    case 0x9B:
        change(Spindle_override_, Spindle_override_ - 10);
        break;
    case 0x9C:
        change(Spindle_override_, Spindle_override_ + 1);
        break;
    case 0x9D:
        change(Spindle_override_, Spindle_override_ - 1);
        break;
    case 0x9E:
        if (State_ == Machine_state::Hold)
            Spindle_stop_override_ = !Spindle_stop_override_;
        break;
    default: // coolant toggles
        if (State_ == Machine_state::Idle || State_ == Machine_state::Run ||
            State_ == Machine_state::Hold) {
            // The output and the parser's mode change together, so the modes text agrees with what
            // is switched on.
            bool &coolant = byte == 0xA0 ? Flood_ : Mist_;
            coolant = !coolant;
            (byte == 0xA0 ? Gcode_.Flood : Gcode_.Mist) = coolant;
            Override_countdown_ = 0;
        }
    }
}

void Grbl_machine::Soft_reset() {
    // The alarm is chosen from the state the reset finds, so this has to come before
    // Reset_and_restart overwrites State_.
    int alarm = 0;
    if (State_ == Machine_state::Home)
        alarm = Homing_fail_reset;
    else if (!Critical_ && (Moving() || State_ == Machine_state::Door))
        alarm = Abort_cycle; // the position may be lost
    // A hold stops at once here, so it is always complete (Hold:0): the reset keeps the
    // position and raises no alarm, as Grbl's does once the deceleration has ended.
    if (alarm)
        Alarm_text(alarm);
    if (Running_) // the line being executed returns as the abort unwinds it
        Output_ += Running_->Echo.empty() ? "ok\r\n" : ">" + Running_->Echo + ":ok\r\n";
    // An alarm or sleep from before the reset keeps the board locked, even if the reset itself
    // raises no alarm.
    const bool locked = alarm || State_ == Machine_state::Alarm || State_ == Machine_state::Sleep;
    Reset_and_restart(locked);
}

void Grbl_machine::Critical_alarm(int code) {
    Flush_planner();
    Spindle_ = 50;
    Flood_ = Mist_ = false;
    State_ = Machine_state::Alarm;
    // Stops Pump and Continue, and Real_time lets through just the reset and the status query. A
    // running line stays in Running_, so its ok comes from Soft_reset.
    Critical_ = true;
    Alarm_text(code);
    Output_ += "[MSG:Reset to continue]\r\n";
}

// The end of a homing cycle: the homed axes are at machine zero; or it failed: the alarm,
// the "$H" line's "ok", then a reset, as Grbl's abort does.
void Grbl_machine::Homing_end(int alarm) {
    if (alarm) {
        Alarm_text(alarm);
        // The line is cleared by hand and its ok written here. Going through Soft_reset would
        // raise another alarm, as the state is still Home.
        Running_.reset();
        Output_ += "ok\r\n";
        return Reset_and_restart(true);
    }
    // Bit 0 stands for X, bit 1 for Y and bit 2 for Z, so 7 below means all three. Homing a single
    // axis runs no startup lines.
    for (int axis = 0; axis < 3; ++axis)
        if (Homing_axes_ & (1u << axis))
            Planner_.Set_axis(axis, 0);
    Planner_.Position(Gcode_.Position);
    State_ = Machine_state::Idle;
    if (Homing_axes_ == 7)
        Queue_startup_lines();
}

void Grbl_machine::Alarm_text(int code) {
    Output_ += "ALARM:" + std::to_string(code) + "\r\n";
    Note("ALARM:" + std::to_string(code));
}

std::string Grbl_machine::Take_output() {
    // Hands over the text and leaves the buffer empty, so nothing is sent twice.
    return std::exchange(Output_, {});
}

std::vector<std::string> Grbl_machine::Take_log() {
    return std::exchange(Log_, {});
}

} // namespace tamvik::fake_grbl
