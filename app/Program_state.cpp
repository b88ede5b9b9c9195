#include "app/Program_state.h"

#include "common/Translation.h"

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

// What runs, as the end of a refusal: "Settings: not while the roll is being punched".
constexpr auto State_texts = std::to_array<const char *>({
    Tr_noop("nothing runs"),
    Tr_noop("the machine is being connected"),
    Tr_noop("a piece is being opened"),
    Tr_noop("the roll is being punched"),
    Tr_noop("the punch is paused"),
    Tr_noop("the punch is stopping"),
    Tr_noop("fold marks are being cut"),
    Tr_noop("the piece is playing"),
    Tr_noop("Grbl is being uploaded"),
});

// The state in the status bar.
constexpr auto State_names = std::to_array<const char *>({
    // TRANSLATORS: the program's state in the status bar: nothing runs
    Tr_noop("Idle"),
    // TRANSLATORS: the program's state in the status bar: the machine is being connected
    Tr_noop("Connecting"),
    // TRANSLATORS: the program's state in the status bar: a piece is being opened
    Tr_noop("Opening"),
    // TRANSLATORS: the program's state in the status bar: the roll is being punched
    Tr_noop("Punching"),
    // TRANSLATORS: the program's state in the status bar: the punch is paused
    Tr_noop("Paused"),
    // TRANSLATORS: the program's state in the status bar: the punch is stopping
    Tr_noop("Stopping"),
    // TRANSLATORS: the program's state in the status bar: fold marks are being cut
    Tr_noop("Cutting folds"),
    // TRANSLATORS: the program's state in the status bar: the piece is playing
    Tr_noop("Playing"),
    // TRANSLATORS: the program's state in the status bar: Grbl is being written onto the board
    Tr_noop("Uploading"),
});

// The command refused, as the start of a refusal; most are the names of the menu entries
// and buttons that give them.
constexpr auto Command_texts = std::to_array<const char *>({
    // TRANSLATORS: the File menu's entry, named in a refusal
    Tr_noop("Open midi file..."),
    // TRANSLATORS: the Punch button, named in a refusal
    Tr_noop("Punch"),
    // TRANSLATORS: the Pause button, named in a refusal
    Tr_noop("Pause"),
    // TRANSLATORS: the Stop button, named in a refusal
    Tr_noop("Stop"),
    // TRANSLATORS: the View menu's entry that plays the piece, named in a refusal
    Tr_noop("Play"),
    // TRANSLATORS: the Tools menu's entry, named in a refusal
    Tr_noop("Settings"),
    // TRANSLATORS: the Tools menu's entry, named in a refusal
    Tr_noop("Transpose..."),
    // TRANSLATORS: a click on the roll that sets a mark, refused
    Tr_noop("A mark"),
    // TRANSLATORS: the Grbl console's line, refused
    Tr_noop("The console"),
    // TRANSLATORS: the Alt keys that jog, home, test-shoot and switch the laser, refused
    Tr_noop("The machine keys"),
    // TRANSLATORS: the serial port field and its search, refused
    Tr_noop("The port"),
    // TRANSLATORS: the Tools menu's entry, named in a refusal
    Tr_noop("Grbl upload"),
    // TRANSLATORS: the Tools menu's entry, named in a refusal
    Tr_noop("Simulate"),
    // TRANSLATORS: the File > Folding marks entry, named in a refusal
    Tr_noop("Live folding dots"),
    // TRANSLATORS: exporting the roll or the folding file, refused
    Tr_noop("Export"),
    // TRANSLATORS: scrolling and zooming the roll, refused
    Tr_noop("The view"),
    // TRANSLATORS: quitting the program, refused
    Tr_noop("Quit"),
    // TRANSLATORS: the machine panel's feed and power overrides, refused
    Tr_noop("The overrides"),
    // TRANSLATORS: the machine panel's Frame button, named in a refusal
    Tr_noop("Frame"),
    // TRANSLATORS: the Tools menu's entry, named in a refusal
    Tr_noop("MIDI output"),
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
    return Tr(State_names[static_cast<size_t>(state)]);
}

std::string Refusal(Program_state state, Command command) {
    // TRANSLATORS: a command refused: %1 the command ("Settings"), %2 what runs ("the roll is
    // being punched")
    return Fill(Tr("%1: not while %2"), Tr(Command_texts[static_cast<size_t>(command)]),
                Tr(State_texts[static_cast<size_t>(state)]));
}

} // namespace tamvik
