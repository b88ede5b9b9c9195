// What the program is doing, as one named state, and the one table of the commands each
// state allows: every control of the window is enabled, and every command refused, from it.
#pragma once

#include <string>

namespace tamvik {

enum class Program_state {
    Idle,
    Connecting,
    Opening,
    Streaming,
    Paused,
    Stopping,
    Folding,
    Playing,
    Uploading
};

// The commands a user gives, by menu, button or key.
enum class Command {
    Open,         // File > Open midi file..., and the files given at start
    Punch,        // the Punch (or Fold) button
    Pause,        // the Pause / Resume button
    Stop,         // the Stop button
    Play,         // Zoom > Play, the key P
    Settings,     // edits in Tools > Settings that change the roll
    Note_choices, // Tools > Transpose...
    Marks,        // a click on the roll that sets a mark
    Console,      // a line typed into the Grbl console
    Machine_keys, // the Alt jog, homing, test-shot and laser keys
    Port,         // the port field and the port search ("COM")
    Upload,       // Tools > Grbl upload
    Simulate,     // Tools > Simulate
    Live_folds,   // File > Folding marks > Live folding dots
    Export,       // File > Export roll..., the folding file
    View,         // scrolling and zooming the roll
    Quit,
    Overrides,   // the feed and laser power of the running job, in the machine panel
    Frame,       // the machine panel's framing of the roll
    Midi_output, // Tools > MIDI output: another output for the playback
};

// The facts the state is made of, read off the window's own flags.
struct Program_activity {
    bool Uploading = false;
    bool Opening = false;
    bool Job_running = false;
    bool Stop_requested = false;
    bool Pause_requested = false;
    bool Folding = false;
    bool Playing = false;
    bool Connecting = false;
};

// A fact a procedure holds for as long as its frame lives: raised when it starts, lowered
// however it ends (returned, failed or dropped).
class State_held {
  public:
    explicit State_held(bool &fact) : Fact_(fact) { Fact_ = true; }
    ~State_held() { Fact_ = false; }
    State_held(const State_held &) = delete;
    State_held &operator=(const State_held &) = delete;

  private:
    bool &Fact_;
};

// The one state those facts make; a job outranks a playback, an upload everything.
Program_state State_of(const Program_activity &activity);

// True when `state` lets `command` run now.
bool Allows(Program_state state, Command command);

// The state as the window shows it, in the user's language: "Idle", "Punching", ...
const char *State_name(Program_state state);

// What the user is told when a command is refused, e.g. "Tools > Settings: not while the
// roll is being punched".
std::string Refusal(Program_state state, Command command);

} // namespace tamvik
