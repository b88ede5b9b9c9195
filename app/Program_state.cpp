#include "app/Program_state.h"

#include <array>
#include <cstddef>

namespace tamvik {

namespace {

constexpr size_t State_count = static_cast<size_t>(Program_state::Uploading) + 1;
constexpr size_t Command_count = static_cast<size_t>(Command::Midi_output) + 1;

// One row per command, one column per state, in the order of the enums:
// Idle Connecting Opening Streaming Paused Stopping Folding Playing Uploading
// (1 = allowed). The job works on its own snapshot, yet nothing that would change the
// roll under it, or move the machine between its lines, may run while it does.
constexpr auto Table = std::to_array<std::array<bool, State_count>>({
    /* Open         */ {1, 1, 0, 0, 0, 0, 0, 0, 0},
    /* Punch        */ {1, 0, 0, 0, 0, 0, 0, 0, 0},
    /* Pause        */ {0, 0, 0, 1, 1, 0, 0, 0, 0},
    /* Stop         */ {0, 0, 0, 1, 1, 0, 1, 1, 0},
    /* Play         */ {1, 1, 0, 0, 0, 0, 0, 0, 0},
    /* Settings     */ {1, 1, 0, 0, 0, 0, 0, 0, 0},
    /* Note_choices */ {1, 1, 0, 0, 0, 0, 0, 0, 0},
    /* Marks        */ {1, 1, 0, 0, 0, 0, 0, 0, 0},
    /* Console      */ {1, 0, 0, 0, 0, 0, 0, 1, 0},
    /* Machine_keys */ {1, 0, 0, 0, 0, 0, 0, 1, 0},
    /* Port         */ {1, 0, 0, 0, 0, 0, 0, 1, 0},
    /* Upload       */ {1, 0, 0, 0, 0, 0, 0, 0, 0},
    /* Simulate     */ {1, 1, 0, 0, 0, 0, 0, 1, 0},
    /* Live_folds   */ {1, 0, 0, 0, 0, 0, 0, 0, 0},
    /* Export       */ {1, 1, 0, 1, 1, 1, 1, 1, 1},
    /* View         */ {1, 1, 1, 1, 1, 1, 1, 1, 1},
    /* Quit         */ {1, 1, 1, 1, 1, 1, 1, 1, 1},
    /* Overrides    */ {0, 0, 0, 1, 1, 0, 1, 0, 0},
    /* Frame        */ {1, 0, 0, 0, 0, 0, 0, 0, 0},
    /* Midi_output  */ {1, 1, 1, 1, 1, 1, 1, 0, 1},
});

constexpr auto State_texts = std::to_array<const char *>({
    "nothing runs",
    "the machine is being connected",
    "a piece is being opened",
    "the roll is being punched",
    "the punch is paused",
    "the punch is stopping",
    "fold marks are being cut",
    "the piece is playing",
    "Grbl is being uploaded",
});

constexpr auto State_names = std::to_array<const char *>({
    "Idle",
    "Connecting",
    "Opening",
    "Punching",
    "Paused",
    "Stopping",
    "Cutting folds",
    "Playing",
    "Uploading",
});

constexpr auto Command_texts = std::to_array<const char *>({
    "Open midi file...",
    "Punch",
    "Pause",
    "Stop",
    "Play",
    "Settings",
    "Transpose...",
    "A mark",
    "The console",
    "The machine keys",
    "The port",
    "Grbl upload",
    "Simulate",
    "Live folding dots",
    "Export",
    "The view",
    "Quit",
    "The overrides",
    "Frame",
    "MIDI output",
});

// Each table has a row for every command and a column for every state, in the enums' order.
static_assert(Table.size() == Command_count && Command_texts.size() == Command_count);
static_assert(State_texts.size() == State_count && State_names.size() == State_count);

} // namespace

Program_state State_of(const Program_activity &a) {
    if (a.Uploading)
        return Program_state::Uploading;
    if (a.Opening)
        return Program_state::Opening;
    if (a.Job_running)
        return a.Stop_requested    ? Program_state::Stopping
               : a.Pause_requested ? Program_state::Paused
                                   : Program_state::Streaming;
    if (a.Folding)
        return Program_state::Folding;
    if (a.Playing)
        return Program_state::Playing;
    if (a.Connecting)
        return Program_state::Connecting;
    return Program_state::Idle;
}

bool Allows(Program_state state, Command command) {
    return Table[static_cast<size_t>(command)][static_cast<size_t>(state)];
}

const char *State_name(Program_state state) {
    return State_names[static_cast<size_t>(state)];
}

std::string Refusal(Program_state state, Command command) {
    return std::string(Command_texts[static_cast<size_t>(command)]) + ": not while " +
           State_texts[static_cast<size_t>(state)];
}

} // namespace tamvik
