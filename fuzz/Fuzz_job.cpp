// Fuzzes the punch job over the fake port and clock with random reply chunks from the
// board: the job must always end (a bounded number of pumps), never write a line before
// Grbl has answered the previous one, and leave its state idle; a job that says it ended
// well has sent every line of the file.
#include "Job_replies.h"
#include "machine/Punch_job.h"
#include "platform/fake/Fake_serial.h"
#include "platform/fake/Fakes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <utility>

using namespace tamvik;

namespace {

constexpr int64_t Job_time_max_ms = 24LL * 3600 * 1000; // fake time, far above every reply time-out

// A small laser file (header, six holes, the tool off), removed when the fuzzer exits.
struct Gcode_file {
    std::filesystem::path Path = std::filesystem::temp_directory_path() /
                                 ("tamvik-fuzz-job-" + std::to_string(getpid()) + ".gcode");
    Gcode_file() {
        std::ofstream out(Path, std::ios::binary);
        out << ";Laser gcode of the file : fuzz.mid\r\n$HX\r\nG92 X5 Y0 Z-1\r\nM3 S1000\r\n";
        for (int k = 0; k < 6; ++k)
            out << "G0 X" << 9 + 4 * k << " Y" << 15 * k << "\r\nG1 X" << 12 + 4 * k
                << " F800\r\nG1 Y" << 15 * k + 10 << " F800\r\n";
        out << "G0 M5 S0\r\n";
    }
    ~Gcode_file() {
        std::error_code ec;
        std::filesystem::remove(Path, ec);
    }
};

// The fake port, counting Grbl's replies as the job reads them: a reply answers the oldest
// line still waiting, a banner (a reset) forgets them all.
struct Checked_port : Fake_serial_port {
    using Fake_serial_port::Fake_serial_port;
    int64_t Lines = 0, Answered = 0;
    std::string Partial;
    std::string Read_all() override {
        std::string text = Fake_serial_port::Read_all();
        for (std::string_view chunk = text; !chunk.empty();) {
            const size_t end = chunk.find('\n');
            Partial += chunk.substr(0, end);
            if (end == std::string_view::npos) {
                if (Partial.size() > 1024)
                    Partial.clear(); // so long without a line end: noise, as the link takes it
                break;
            }
            chunk.remove_prefix(end + 1);
            while (!Partial.empty() && (Partial.back() == '\r' || Partial.back() == ' '))
                Partial.pop_back();
            if ((Partial == "ok" || Partial.starts_with("error:")) && Answered < Lines)
                ++Answered;
            if (Partial.starts_with("Grbl "))
                Answered = Lines;
            Partial.clear();
        }
        return text;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Fake_clock clock;
    Wait_loop loop{clock};
    Checked_port port{clock};
    Fake_messages messages;
    Fake_pointer pointer;
    Fake_progress gauge;
    Fake_dialogs dialogs;
    Fake_settings_store store;
    Fake_locale locale;
    Reglages record;
    Link_state state;
    Serial_link link{state, record, {port, clock, loop, messages, pointer}};
    Piece_state piece;
    piece.Longueur_nom = 8;
    piece.Nb_fichiers = 1;
    Generation_state generation;
    generation.Parameters.Vitesse_carton = 30;
    static const Gcode_file file;
    generation.Gcode_file = file.Path.string();
    Scale_record scale;
    Job_state job;
    std::string caption = "Punch";
    Punch_job work(job, link, Job_sources{piece, generation, record, scale, caption},
                   Job_platform{clock, loop, messages, gauge, dialogs, store, locale}, Job_hooks{});

    const auto &table = fuzz::Script_table();
    size_t next = 0;
    int64_t lines_sent = 0;
    bool unplug_due = false;
    // Plays the script from the board's side until it waits for the next line; once the
    // script is used up, every line gets "ok".
    const auto play = [&] {
        if (next >= size) {
            port.Send("ok\r\n", 1);
            return;
        }
        int delay = 0;
        while (next < size) {
            const fuzz::Script_piece &piece = table[data[next++] % table.size()];
            if (piece.Kind == fuzz::Step::Next_line)
                return;
            if (piece.Kind == fuzz::Step::Wait)
                delay += next < size ? data[next++] * 8 : 0;
            else if (piece.Kind == fuzz::Step::Unplug)
                unplug_due = true; // on the next timer, as a real plug comes out
            else
                port.Send(piece.Bytes, delay);
        }
    };
    port.Peer = [&](const std::string &written) {
        if (written == "\x18") {
            port.Answered = port.Lines; // a reset answers nothing
            port.Send("\r\nGrbl 1.1h ['$' for help]\r\n", 2);
            return;
        }
        if (!written.ends_with('\r') || !port.Is_open())
            return;
        if (port.Answered != port.Lines)
            std::abort(); // a line written while the previous one waits for its reply
        ++port.Lines;
        if (written != "$$\r") // the settings question is no line of the file
            ++lines_sent;
        play();
    };
    port.Existing.insert(3);
    port.Set_port_number(3);
    port.Open();
    state.Connecte = true;

    // The job runs on the clock; the plug comes out between two of its timers.
    std::optional<Job_outcome> fin;
    loop.Spawn([](Punch_job &job, std::optional<Job_outcome> &out) -> Task<void> {
        out = co_await job.Punch_button_Click();
    }(work, fin));
    const bool ended = clock.Run_until(
        [&] {
            if (std::exchange(unplug_due, false) && port.Is_open())
                port.Pull_plug();
            return fin.has_value();
        },
        Job_time_max_ms);
    if (!ended)
        std::abort(); // the job hangs
    if (job.Job_actif || job.Punch_en_cours || job.Painting_timer.Enabled)
        std::abort(); // the job is over but its state says it runs
    if (*fin == Job_outcome::Finished && lines_sent != static_cast<int64_t>(job.Lines.size()))
        std::abort(); // said to have ended well with lines never sent
    return 0;
}
