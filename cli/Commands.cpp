/*
 * Describes the commands in constant tables and builds the usage and help texts from them.
 * Command_named hands a row to the argument reader, so what is accepted and what the help shows
 * come from the same options. Usage_line and Help_text turn options into units or words and let
 * Wrapped fold them to the help's width. Texts are only marked with Tr_noop in the tables and go
 * through Tr when printed, because constants are fixed before a language is known.
 */
#include "cli/Commands.h"

#include "cli/Console_text.h"
#include "common/Translation.h"

#include <algorithm>

namespace tamvik::cli {

namespace {

// Shared by the commands that list it, so its wording and short form stay the same. The empty
// third field makes it a flag: the reader refuses "--quiet=1".
constexpr Option Quiet{"--quiet", "-q", "",
                       Tr_noop("print no report and no progress, only the errors")};
constexpr Option Port{
    "--port", "", "N",
    Tr_noop("the machine on port N (0 to 32, as in the window's port field) instead of "
            "the stored one")};
// The last two values say that it is not required and that it is an alternative to the option
// before it. It must therefore come straight after Port in a list, or the usage line would join it
// to another option. This affects the usage text alone: Read_command_line does not refuse the two
// together.
constexpr Option Device{
    "--device",
    "",
    "PATH",
    Tr_noop("the serial device at PATH (e.g. the pseudo-terminal fake-grbl prints) "
            "instead of the stored port"),
    false,
    true};

constexpr Option Advise_options[] = {Quiet};
constexpr Option Command_options[] = {Port, Device};
// The order in a list is the order in which the usage line and the help show the options.
constexpr Option Frame_options[] = {
    Port,
    Device,
    {"--power", "", "S",
     Tr_noop("trace the frame with the laser on at S (1 to 1000; Grbl's laser mode must be on); "
             "without it the tool stays off")},
    {"--feed", "", "MM_PER_MIN",
     Tr_noop("the feed of the trace at --power (the stored move speed)")},
};
constexpr Option Home_options[] = {
    Port,
    Device,
    {"--axis", "", "X|Y",
     Tr_noop("home that axis alone ($HX, as every roll begins, or $HY) instead of all")},
};
constexpr Option Jog_options[] = {
    Port,
    Device,
    {"--feed", "", "MM_PER_MIN",
     Tr_noop("the jog's feed (the stored move speed, as the Alt keys jog)")},
};
// Neither --pdf nor --svg is marked required, because that mark concerns a single option; "at
// least one of them" is a rule Read_command_line does not check.
constexpr Option Export_options[] = {
    {"--pdf", "", "FILE",
     Tr_noop("write the roll as a PDF at true size to FILE (- for standard output)")},
    {"--paper", "", "a4|letter", Tr_noop("the PDF's paper (a4 by default)")},
    {"--svg", "", "FILE",
     Tr_noop("write the roll as an SVG in millimetres to FILE (- for standard output)")},
    Quiet,
};
// --merge-overlaps has an empty value field and is given bare, while --min-gap takes a value,
// where 0 also has a meaning. The reader passes values on as text: choices such as
// "bands|shortest" are shown to the user but not checked there.
constexpr Option Gcode_options[] = {
    {"--machine", "", "laser|punch",
     Tr_noop("cut with a laser or strike with a punch, for this run")},
    {"--scale", "", "NAME",
     Tr_noop("the organ scale NAME (built-in or ~/Documents/Tamvik/Instruments/NAME.txt)")},
    {"--output", "", "FILE",
     Tr_noop("write the G-code to FILE (- for standard output) instead of the Temp folder; one "
             "piece only")},
    {"--merge-overlaps", "", "",
     Tr_noop("notes of one track that overlap or touch become one hole")},
    {"--min-gap", "", "MM",
     Tr_noop("keep MM of cardboard between repeats on a track (0 to 20; 0: off)")},
    {"--order", "", "bands|shortest",
     Tr_noop("the cutting order: band by band, or the shortest travel")},
    Quiet,
};
// --output is required here, so play without it ends as a usage error and its usage line shows the
// option without brackets.
constexpr Option Play_options[] = {
    {"--output", "", "FILE", Tr_noop("write the WAV to FILE (- for standard output)"), true},
    {"--from", "", "MS", Tr_noop("start MS milliseconds into the piece")},
    {"--to", "", "MS", Tr_noop("end MS milliseconds into the piece")},
    Quiet,
};
constexpr Option Probe_options[] = {Port, Device};
constexpr Option Render_options[] = {
    {"--output", "", "FILE", Tr_noop("write the PNG to FILE (- for standard output)"), true},
    {"--zoom", "", "Z", Tr_noop("the roll view's zoom, 1 or more (3 by default)")},
    Quiet,
};
constexpr Option Scan_options[] = {
    {"--output", "", "FILE.mid", Tr_noop("the MIDI file written (format 1, one track)"), true},
    {"--scale", "", "NAME",
     Tr_noop("the book's scale, built-in or personal (else the best fitting)")},
    {"--machine", "", "laser|punch",
     Tr_noop("how the book was made (the stored setting by default)")},
    {"--corners", "", "N:X1,Y1,X2,Y2,X3,Y3,X4,Y4",
     Tr_noop("four points on the edges of image N, in pixels, when its backing does not show")},
    {"--marks", "", "FILE",
     Tr_noop("also write every damaged hole and patch on no track to FILE, one a line, for the "
             "window")},
};
constexpr Option Unlock_options[] = {Port, Device};
constexpr Option Send_options[] = {
    Port,
    Device,
    {"--simulate", "", "", Tr_noop("run the job without a machine, as Tools > Simulate does")},
    Quiet,
};
// --board stands first because Device has to follow Port; the usage line then begins "--board
// uno|nano|nano-old [--port N | --device PATH]".
constexpr Option Upload_options[] = {
    {"--board", "", "uno|nano|nano-old",
     Tr_noop("the board: Arduino Uno, new Nano or old Nano bootloader"), true},
    Port,
    Device,
    {"--hex", "", "FILE", Tr_noop("the Grbl image to write, instead of the one looked up")},
};

// The order of the rows is the order of the command list in Program_help. The two numbers after
// the example are the fewest and the most words taken, -1 meaning no upper limit: jog has 2 and 2,
// gcode 1 and -1. The pointer after them is null for advise, events and gcode. Only jog sets the
// last value, which lets "-0.5" be read as a distance instead of an unknown option.
constexpr Command Table[] = {
    {"advise", "FILE.mid", Tr_noop("notes off the scale for each transposition and MIDI channel"),
     Tr_noop("Prints how many notes each transposition from -24 to +24 semitones leaves outside "
             "the organ scale, in all and per MIDI channel. The road's report goes to standard "
             "error. FILE.mid may be - for standard input. No file is written."),
     Advise_options, "tamvik-cli advise piece.mid", 1, 1, nullptr},
    {"command", "LINE...", Tr_noop("send lines to Grbl as the console does"),
     Tr_noop("Opens the serial port, detects Grbl, then sends each LINE as the program's console "
             "does and prints the replies (the settings listed by $$ come back with their "
             "meaning). It stops at the first line Grbl rejects or does not answer, and exits 1."),
     Command_options, "tamvik-cli command --port 0 '$$'", 1, -1, &Machine_helper},
    {"events",
     "FILE",
     Tr_noop("convert a MIDI file and print its event lines"),
     Tr_noop("Converts the MIDI file FILE (- for standard input) and prints its event lines on "
             "standard output. On a damaged file the lines read so far are printed and the "
             "converter's message goes to standard error."),
     {},
     "tamvik-cli events piece.mid | head",
     1,
     1,
     nullptr},
    {"export", "FILE.mid", Tr_noop("the roll as a printable PDF and/or an SVG"),
     Tr_noop(
         "Writes the roll as a PDF at true size, tiled over as many pages as it needs, and/or as "
         "an SVG in millimetres whose holes are those of the G-code file; at least one of --pdf "
         "and --svg. Print the PDF at 100 % (\"actual size\"). No G-code file is written."),
     Export_options, "tamvik-cli export piece.mid --pdf roll.pdf --paper letter", 1, 1,
     &Media_helper},
    {"frame", "FILE.mid", Tr_noop("move the head round the roll's rectangle before cutting it"),
     Tr_noop("Opens the piece as send does and streams the framing of its roll as Punch streams a "
             "file: Grbl homes and takes the roll's origin, the head goes round the rectangle the "
             "roll's moves cover with the tool off (every move a G0), or with the laser at --power "
             "(M3, then G1 moves), then back to the origin. Ctrl-C stops it as Stop does. Exits 0 "
             "once Grbl is idle at the origin, 130 after Ctrl-C, 1 otherwise with the reason."),
     Frame_options, "tamvik-cli frame --port 0 --power 20 --feed 600 piece.mid", 1, 1,
     &Machine_helper},
    {"gcode", "FILE.mid...",
     Tr_noop("the program's road: convert, width search, G-code file and report"),
     Tr_noop(
         "For each MIDI file (- for standard input), converts it, searches the optimising width, "
         "lays out the holes and writes the G-code file ~/Documents/Tamvik/Temp/FILE.mid.gcode, "
         "printing the program's report, which ends with the file written. With --output - the "
         "G-code goes to standard output and the report to standard error."),
     Gcode_options, "tamvik-cli gcode --machine punch piece.mid", 1, -1, nullptr},
    {"home", "", Tr_noop("run Grbl's homing cycle"),
     Tr_noop("Sends Grbl's homing cycle of every axis ($H), or of one axis with --axis, and waits "
             "until it ends. Exits 1 with Grbl's reason when it refuses (error 5: homing is off, "
             "$22=0; error 3: Grbl was built without single-axis homing) or the cycle raises an "
             "alarm."),
     Home_options, "tamvik-cli home --port 0 --axis X", 0, 0, &Machine_helper},
    {"jog", "AXIS DISTANCE", Tr_noop("move the head along X or Y by a distance"),
     Tr_noop("Jogs the head DISTANCE mm (a negative one goes back) along the AXIS X or Y from "
             "where it stands, as Grbl 1.1's jog command ($J=G91...), waits until Grbl reports "
             "itself idle again and prints the position reached. A jog Grbl refuses (error 15: "
             "beyond the soft limits; error 8: Grbl is not idle, as after an alarm: see unlock and "
             "home) exits 1 with Grbl's reason. Ctrl-C cancels the jog at once."),
     Jog_options, "tamvik-cli jog --port 0 Y -0.5", 2, 2, &Machine_helper, true},
    {"play", "FILE.mid", Tr_noop("render the roll's notes to a WAV file"),
     Tr_noop("Renders what the roll will play (the notes on the scale's tracks, between the marks) "
             "through the built-in synthesizer to a WAV file, faster than real time and without a "
             "sound card. No G-code file is written."),
     Play_options, "tamvik-cli play piece.mid --output preview.wav --to 30000", 1, 1,
     &Media_helper},
    {"probe", "", Tr_noop("detect a Grbl on the machine's serial port"),
     Tr_noop("Opens the machine's serial port and runs the Grbl detection, printing what the "
             "program adds to its messages; exits 0 when a Grbl answered."),
     Probe_options, "tamvik-cli probe --port 0", 0, 0, &Machine_helper},
    {"render", "FILE.mid", Tr_noop("draw the roll as a PNG"),
     Tr_noop("Draws the roll as the program's roll view does and writes it as a PNG picture. No "
             "G-code file is written."),
     Render_options, "tamvik-cli render piece.mid --output roll.png --zoom 4", 1, 1, &Media_helper},
    {"scan", "IMAGE...", Tr_noop("read a book back from its images into a MIDI file"),
     Tr_noop("Reads a book (or a roll) back from its images and writes its notes as a MIDI file "
             "(format 1, one track, one beat a round length of cardboard). The images (PNG, JPEG "
             "or TIFF; flat scans at 150 to 600 dpi or photos) come in the book's order, each "
             "overlapping the one before by a few centimetres, the backing showing beyond both "
             "edges. The report gives each image's cardboard, the scale, the holes and notes "
             "found, and where on the book a patch lies on no track or a hole looks damaged. Exits "
             "0 when the file was written, 1 when nothing could be read or written."),
     Scan_options, "tamvik-cli scan page1.png page2.png --scale Varnel --output book.mid", 1, -1,
     &Scan_helper},
    {"send", "FILE.mid|FILE.mid.rep|FILE.gcode", Tr_noop("stream a piece to Grbl as Punch does"),
     Tr_noop("Opens the piece (- for standard input) or resumes a roll from its resume file, and "
             "streams it to Grbl as the Punch button does; a G-code file (the folding file) is "
             "streamed as it is written, with no resume file. On a terminal one progress line is "
             "kept below the messages. Ctrl-C cancels as Stop does: the tool goes off and the "
             "resume file is written. Exits 0 only when every line was sent and acknowledged, 130 "
             "after Ctrl-C, 143 after SIGTERM, 1 otherwise with the reason on standard error."),
     Send_options, "tamvik-cli send --port 0 piece.mid", 1, 1, &Machine_helper},
    {"unlock", "", Tr_noop("clear Grbl's alarm lock ($X)"),
     Tr_noop("Sends Grbl's kill alarm lock ($X): after an alarm Grbl takes moves again. The "
             "position may be wrong after an alarm: home the machine instead when it can."),
     Unlock_options, "tamvik-cli unlock --port 0", 0, 0, &Machine_helper},
    {"upload", "", Tr_noop("write Grbl onto the board"),
     Tr_noop("Writes Grbl onto the machine's board with avrdude, whose output goes to standard "
             "output; exits 0 only when avrdude succeeded and Grbl answered afterwards. Without "
             "--hex the image Tamvik_grblUpload.hex is looked up in ~/.local/share/tamvik/firmware "
             "($XDG_DATA_HOME), then in the program's data folder."),
     Upload_options, "tamvik-cli upload --board uno --port 0 --hex grbl.hex", 0, 0,
     &Machine_helper},
};

// Counted in display columns, as Text_columns gives them, since a translated text can take more
// bytes than columns.
constexpr std::size_t Help_width = 79;

// The units after `start`, joined by blanks into lines of at most Help_width where it can,
// each following line starting with `indent` blanks.
std::string Wrapped(std::string start, const std::vector<std::string> &units, std::size_t indent) {
    std::string text = std::move(start);
    std::size_t line_start = 0;
    // True at the beginning even when `start` holds text: no blank is put before the first unit,
    // so `start` must bring its own separator or padding.
    bool line_empty = true;
    for (const std::string &unit : units) {
        // The 1 is the joining blank. A line of 70 columns still takes a unit of 8, which makes
        // 79, but one of 9 goes to the next line. A unit wider than the whole line is never cut;
        // it stands on a line of its own and runs over.
        if (!line_empty &&
            Text_columns(std::string_view(text).substr(line_start)) + 1 + Text_columns(unit) >
                Help_width) {
            text += "\n";
            // Noted before the indent is added, so that the indent counts towards the width of the
            // new line.
            line_start = text.size();
            text.append(indent, ' ');
            line_empty = true;
        }
        text += (line_empty ? "" : " ") + unit;
        line_empty = false;
    }
    return text + "\n";
}

// The words of a text, wherever its blanks and line ends are.
std::vector<std::string> Words_of(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        // A run of blanks gives no empty word, because a word is stored only when it has
        // characters. Bytes of a multi-byte UTF-8 character never equal a blank or a line end, so
        // such characters stay whole.
        if (c != ' ' && c != '\n') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            // A moved-from string has no guaranteed content; clearing it makes the next word start
            // empty.
            word.clear();
        }
    }
    // The last word has no blank after it to store it in the loop.
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Leaves out the short form, which appears in the help's option rows instead.
std::string Option_usage(const Option &option) {
    std::string text(option.Name);
    if (!option.Value.empty())
        text += " " + std::string(option.Value);
    return text;
}

// The usage line's options: "[--name VALUE]", "--name VALUE" when required, and
// "[--port N | --device PATH]" for options given one instead of the other.
std::vector<std::string> Options_usage(std::span<const Option> options) {
    // One unit for each option or group of alternatives, so Wrapped breaks the usage line between
    // them and never between an option and its value.
    std::vector<std::string> units;
    for (const Option &option : options) {
        // With nothing before it to join, such an option gets a unit of its own.
        if (option.Or_previous && !units.empty()) {
            std::string &previous = units.back();
            // Goes inside the closing bracket when there is one: "[--port N]" has 10 characters,
            // so the insertion at 9 gives "[--port N | --device PATH]". A required option has no
            // bracket and is extended at its end.
            previous.insert(previous.ends_with(']') ? previous.size() - 1 : previous.size(),
                            " | " + Option_usage(option));
            continue;
        }
        units.push_back(option.Required ? Option_usage(option) : "[" + Option_usage(option) + "]");
    }
    return units;
}

} // namespace

std::span<const Command> Commands() {
    // The span looks into the constant table, so it and pointers to its rows stay valid for the
    // whole run.
    return Table;
}

// The name must match exactly, case included. An unknown one gives null, which a caller passing a
// word typed by the user has to test.
const Command *Command_named(std::string_view name) {
    for (const Command &command : Table)
        if (command.Name == name)
            return &command;
    return nullptr;
}

std::string Usage_line(const Command &command) {
    // The blank at the end separates the command from the first unit, and the width of this text
    // is also the indent: "Usage: tamvik-cli gcode " makes following lines start after 24 blanks.
    const std::string start = Fill(Tr("Usage: tamvik-cli %1"), command.Name) + " ";
    std::vector<std::string> units = Options_usage(command.Options);
    // Skipped for commands without words, such as home, where an empty unit would leave a blank at
    // the end. The words are one unit, so "AXIS DISTANCE" is not split.
    if (!command.Words.empty())
        units.emplace_back(command.Words);
    return Wrapped(start, units, Text_columns(start));
}

std::string Help_text(const Command &command) {
    // TRANSLATORS: the heading of a command's options in its --help
    const std::string options = Tr("Options:");
    // The description is cut into words and folded again, so line ends inside a translation do not
    // matter. The heading is printed even for events, which has no options of its own, because the
    // help row below is always there.
    std::string text = Usage_line(command) + "\n" +
                       Wrapped({}, Words_of(Tr(command.Description)), 0) + "\n" + options + "\n";
    constexpr std::size_t column = 30;
    auto row = [&text](std::string left, std::string_view right) {
        left = "  " + left;
        // At least two blanks must remain before the text. "  --board uno|nano|nano-old" is 27
        // long and is padded to 30; the --corners row is 37 long, so its text starts on the next
        // line at the same column.
        if (left.size() + 2 > column)
            left += "\n" + std::string(column, ' ');
        else
            left.resize(column, ' ');
        text += Wrapped(left, Words_of(right), column);
    };
    for (const Option &option : command.Options) {
        std::string left = option.Short.empty() ? "" : std::string(option.Short) + ", ";
        left += option.Name;
        if (!option.Value.empty())
            left += " " + std::string(option.Value);
        row(left, Tr(option.Text));
    }
    // Added by hand because no option list contains it: the reader recognises -h and --help before
    // looking at the command's options.
    row("-h, --help", Tr("show this help and exit"));
    // TRANSLATORS: the heading of the example command line that ends a command's --help
    return text + "\n" + Tr("Example:") + "\n  " + std::string(command.Example) + "\n";
}

// These texts carry their own line breaks and do not pass through Wrapped, so a translation has to
// keep its lines short itself.
std::string Program_help() {
    std::string text = std::string(Tr("Usage: tamvik-cli COMMAND [OPTIONS] [ARGUMENTS...]\n"
                                      "       tamvik-cli COMMAND --help\n"
                                      "       tamvik-cli --help | --version\n")) +
                       "\n" +
                       Tr("The Tamvik organ roll perforator without its window, over the settings\n"
                          "the program stored. A file named - is standard input or output.\n") +
                       "\n" +
                       // TRANSLATORS: the heading of the list of commands in tamvik-cli --help
                       Tr("Commands:") + "\n";
    for (const Command &command : Table) {
        std::string name = "  " + std::string(command.Name);
        // Lines up the summaries at column 12. Resizing also cuts, so a command name may have at
        // most 9 characters if a blank is to remain before its summary.
        name.resize(12, ' ');
        text += name + Tr(command.Summary) + "\n";
    }
    return text + "\n" +
           Tr("Exit status: 0 success; 1 failure (a refused piece, a line Grbl rejected, a\n"
              "machine gone); 2 a usage error; send, frame, jog: 130 after Ctrl-C, 143 after\n"
              "SIGTERM.\n");
}

} // namespace tamvik::cli
