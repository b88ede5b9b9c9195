// fake-grbl's board: Grbl 1.1 on its serial line, fed byte by byte on a clock the caller
// gives (machine milliseconds): real-time bytes, the line buffer, states and alarms, the
// planner, settings. Nothing here knows about terminals or real time.
#pragma once

#include "tools/fake-grbl/Gcode_interpreter.h"
#include "tools/fake-grbl/Grbl_codes.h"
#include "tools/fake-grbl/Grbl_settings.h"
#include "tools/fake-grbl/Planner.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamvik::fake_grbl {

struct Machine_options {
    long Silent_after = -1;      // lines answered before the board falls silent; -1 never
    long Alarm_after = -1;       // the line whose turn trips a limit (it gets no reply); -1 never
    int Alarm_code = Hard_limit; // Hard_limit or Soft_limit
    bool Timed_motion = false;   // moves, dwells and the door's spindle restart take their time
    size_t Planner_blocks = 15;  // what Grbl 1.1's 16-slot ring holds
    double Homing_ms = 0;        // length of a homing cycle
    bool Single_axis_homing = true; // "$HX" and the like (a compile-time option of Grbl)
    bool Homing_lock = false;       // power-up in alarm while homing is enabled
    int Homing_fail = 0;            // alarm every homing cycle ends in (6 to 9); 0 never
    double Restart_ms = 5; // a reset's restart: what arrives meanwhile is lost, the banner ends it
};

enum class Machine_state { Idle, Run, Hold, Jog, Alarm, Door, Check, Home, Sleep };

class Grbl_machine {
  public:
    Grbl_machine(const Machine_options &options, const Grbl_settings &settings);
    // The board powers up (opening its port resets an Arduino): motion and modes start
    // again at machine zero, settings stay. Prints the banner unless `banner` is false.
    void Power_up(bool banner);
    // Bytes arriving on the serial line now. Real-time bytes act at once; the rest waits
    // in the 128-byte receive buffer for the main loop.
    void Receive(std::string_view bytes);
    // Lets the machine run until machine time `ms`.
    void Advance_to(double ms);
    // Machine time of the next thing that happens by itself; negative when nothing will.
    double Next_event_ms() const;
    // What the board printed since the last call.
    std::string Take_output();
    // Reception log since the last call: "> line" as received, "* 0xNN what" for each
    // real-time or dropped byte, "# note" for alarms, resets (with the bytes a restart lost)
    // and the planner running dry.
    std::vector<std::string> Take_log();
    long Lines_received() const { return Lines_received_; }
    // Machine time the board has run to.
    double Now_ms() const { return Now_; }
    Machine_state State() const { return State_; }
    // Machine position now (mm), between the ends of the running block.
    void Machine_position(double out[3]) const { Planner_.Position(out); }
    // Total machine time spent moving so far.
    double Motion_ms() const { return Motion_ms_; }
    // How many lines, as read from the first, the machine has carried out to their end (the
    // moves run, not just planned). A flush of planned moves (an alarm, a reset in motion)
    // ends the count: what was flushed was never run.
    long Lines_finished() const { return Finished_; }

  private:
    struct Execution {
        std::vector<Step> Steps;
        size_t Next = 0;
        std::string Echo; // a startup line: replies as ">line:ok"
        bool Waiting = false;
        double Timer_ms = 0;
    };
    enum class After_reply { Nothing, Reset, Sleep };
    // A reset under way: until it ends with the banner, every byte received is lost.
    struct Restarting {
        double Left_ms = 0;
        bool Locked = false;
        std::string Lost;
    };
    static constexpr int Started = -1; // a command that runs on and replies by itself

    void Real_time(unsigned char byte);
    void Pump();
    void Settle();
    void End_of_line();
    void Run_line(const std::string &line, bool overflow, const std::string &echo);
    int System_command(const std::string &line);
    int Homing(const std::string &line);
    int Store_startup_line(const std::string &line);
    int Store_setting(const std::string &line);
    void Start(std::vector<Step> steps, const std::string &echo);
    void Continue();
    bool Step_done(Step &step, Execution &run);
    void Reply(int status, const std::string &echo);
    void Run_for(double ms);
    bool Moving() const { return State_ == Machine_state::Run || State_ == Machine_state::Jog; }
    bool Timer_running() const;
    void Motion_ended();
    void Feed_hold();
    void Cycle_start();
    void Resume_motion();
    void Safety_door();
    void Jog_cancel();
    void Override(unsigned char byte);
    void Soft_reset();
    void Restart(bool locked);
    void Reset_and_restart(bool locked);
    void Restarted(bool locked, bool banner);
    void Queue_startup_lines();
    void Critical_alarm(int code);
    void Homing_end(int alarm);
    void Alarm_text(int code);
    std::string Status_report();
    std::string Parameters_report() const;
    std::string Triple(const double values[3]) const;
    void Note(const std::string &text) { Log_.push_back("# " + text); }
    void Note_finished();
    // Drops the planned moves, counting what ran before.
    void Flush_planner();

    Machine_options Options_;
    Grbl_settings Settings_;
    const Grbl_settings Defaults_; // what "$RST=$" brings back
    Planner Planner_;
    Gcode_state Gcode_;
    Coordinate_data Coordinates_;
    Machine_state State_ = Machine_state::Idle;
    bool Critical_ = false; // a limit alarm: nothing but a reset is taken
    bool Silent_ = false;
    double Now_ = 0;
    double Motion_ms_ = 0;
    std::string Output_;
    std::vector<std::string> Log_;

    std::deque<char> Rx_;     // received, not yet read by the main loop
    std::string Arriving_;    // the line arriving, for the log
    long Lines_received_ = 0; // line ends arrived
    long Lines_read_ = 0;     // line ends taken by the main loop
    long Finished_ = 0;       // lines carried out to their end
    bool Flushed_ = false;    // planned moves were dropped: Finished_ counts no more
    std::string Line_;        // the line as Grbl stores it
    bool In_parentheses_ = false, In_semicolon_ = false, Overflow_ = false;

    std::deque<std::string> Startup_queue_;
    std::string Startup_lines_[2];
    std::string Build_info_;
    std::optional<Execution> Running_;
    After_reply After_reply_ = After_reply::Nothing;
    unsigned Homing_axes_ = 0;
    double Restore_ms_ = -1; // leaving a door stop: the spindle starting again
    std::optional<Restarting> Restarting_;

    int Spindle_ = 50; // M3 M4 M5 as running
    double Spindle_speed_ = 0;
    bool Flood_ = false, Mist_ = false, Spindle_stop_override_ = false;
    Motion_overrides Overrides_;
    int Spindle_override_ = 100;
    int Wco_countdown_ = 0, Override_countdown_ = 0;
};

} // namespace tamvik::fake_grbl
