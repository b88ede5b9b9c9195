// Writes the seed corpus of fuzz_job into a folder: reply scripts of a board that answers
// every line, rejects some, raises an alarm, chatters status reports, splits its replies,
// goes quiet for a while, is reset, or loses its plug.
#include "Job_replies.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace tamvik::fuzz;

namespace {

// The byte that picks this piece of the table.
char Pick(Step kind, const std::string &bytes = "") {
    // The script byte is the piece's index in the table, so a change in the table's order gives
    // the seeds already written another meaning. Kind and bytes must both match, and the first
    // match wins.
    const auto &table = Script_table();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].Kind == kind && table[i].Bytes == bytes)
            return static_cast<char>(i);
    // A piece absent from the table ends the program with 1. The seeds are all built before the
    // first file is opened, so none is written then.
    std::cerr << "seeds_job: no such piece " << bytes << "\n";
    std::exit(1);
}

std::string Repeat(const std::string &script, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += script;
    return all;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "Usage: seeds_job FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const char next = Pick(Step::Next_line), ok = Pick(Step::Bytes, "ok\r\n");
    // The braces build a string from a list of chars, so a piece at index 0 stays in it as a byte
    // and does not end it.
    const std::string answer = {ok, next};
    // The sums start from a string because two chars added together would give an int. The raw
    // '\x02' and '\xff' are not picked from the table: each directly follows a Wait piece. In
    // "garbage" the length 8 is needed, as the text starts with a zero byte and would otherwise be
    // empty.
    const std::string seeds[][2] = {
        {"all_ok", Repeat(answer, 30)},
        {"errors", Repeat(answer, 5) + Pick(Step::Bytes, "error:") + Pick(Step::Bytes, "20\r\n") +
                       next + Repeat(answer, 3) + Pick(Step::Bytes, "error:99\r\n") + next +
                       Repeat(answer, 20)},
        {"alarm", Repeat(answer, 8) + Pick(Step::Bytes, "ALARM:") + Pick(Step::Bytes, "1\r\n") +
                      next +
                      Repeat({Pick(Step::Bytes, "error:"), Pick(Step::Bytes, "9"),
                              Pick(Step::Bytes, "\r\n"), next},
                             5)},
        {"status_chatter", Repeat({Pick(Step::Bytes, "<Idle|MPos:0.000,0.000,0.000|FS:0,0>\r\n"),
                                   ok, Pick(Step::Bytes, "[MSG:Caution: Unlocked]\r\n"), next},
                                  30)},
        {"split_replies",
         Repeat({Pick(Step::Bytes, "o"), Pick(Step::Wait), '\x02', Pick(Step::Bytes, "k"),
                 Pick(Step::Bytes, "\r"), Pick(Step::Bytes, "\n"), next},
                30)},
        {"quiet_then_reset", Repeat(answer, 6) + Pick(Step::Wait) + '\xff' + ok + next +
                                 Pick(Step::Bytes, "Grbl 1.1h ['$' for help]\r\n") + next +
                                 Repeat(answer, 10)},
        {"unplugged", Repeat(answer, 12) + Pick(Step::Unplug)},
        {"garbage", Repeat({Pick(Step::Bytes, std::string("\x00\xff\x80 ~!?\x18", 8)),
                            Pick(Step::Bytes, "okok"), ok, next},
                           20)},
    };
    // Binary mode matters: a piece at index 10 is the line feed byte, which a text stream may turn
    // into two bytes.
    for (const auto &[name, bytes] : seeds)
        std::ofstream(folder / name, std::ios::binary) << bytes;
    return 0;
}
