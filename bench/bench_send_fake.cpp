// The punch job over the fake port and clock with a board that answers every line at once:
// what the sender itself costs per line, with no terminal and no real time in between.
#include "machine/Job_lines.h"
#include "machine/Punch_job.h"
#include "platform/fake/Fake_serial.h"
#include "platform/fake/Fakes.h"
#include "tests/support/Run_task.h"
#include "tests/support/Temporary_folder.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace {

using namespace tamvik;

// The file comes to 4 opening lines, 2000 × 5 rectangle lines and 1 closing line: 10005 in all.
constexpr int Holes = 2000;

// A laser file of `Holes` rectangles of five lines each, as the generation writes them.
std::string Write_file(const test::Temporary_folder &folder) {
    const std::string path = (folder.Path() / "bench.gcode").string();
    // Binary mode keeps each CR LF exactly as written, on a platform that would translate line
    // ends too.
    std::ofstream out(path, std::ios::binary);
    out << ";Laser gcode of the file : bench.mid\r\n$HX\r\nG92 X15 Y0 Z-1\r\nM3 S1000\r\n";
    // Y climbs by one per hole while X wraps every 20: k = 25 starts at X10 Y35, goes to X10.5,
    // Y35.5, back to X10 and closes at Y35.
    for (int k = 0; k < Holes; ++k) {
        const std::string y = std::to_string(10 + k), x = std::to_string(5 + k % 20);
        out << "G0 X" << x << " Y" << y << "\r\nG1 X" << x << ".5 F955\r\nG1 Y" << y << ".5\r\nG1 X"
            << x << "\r\nG1 Y" << y << "\r\n";
    }
    out << "G0 M5 S0\r\n";
    return path;
}

void BM_Send_to_a_board_answering_at_once(benchmark::State &state) {
    test::Temporary_folder folder;
    const std::string file = Write_file(folder);
    int64_t lines = 0;
    for (auto _ : state) {
        // Everything from here is rebuilt in each iteration so that no run inherits job or link
        // state; this set-up is therefore part of the measured time.
        Fake_clock clock;
        Wait_loop loop{clock};
        Fake_serial_port port{clock};
        Fake_messages messages;
        Fake_pointer pointer;
        Fake_progress gauge;
        Fake_dialogs dialogs;
        Fake_settings_store store;
        Fake_locale locale;
        Reglages record;
        Link_state link_state;
        Serial_link link{link_state, record, {port, clock, loop, messages, pointer}};
        Piece_state piece;
        piece.Longueur_nom = 5;
        piece.Nb_fichiers = 1;
        piece.Fichier_midi = (folder.Path() / "bench.mid").string();
        Generation_state generation;
        generation.Parameters.Vitesse_carton = 30;
        generation.Gcode_file = file;
        Scale_record scale;
        scale.Standard_KW = true; // no fold question at the end
        Job_state job;
        std::string caption = "Punch";
        Punch_job work(job, link, Job_sources{piece, generation, record, scale, caption},
                       Job_platform{clock, loop, messages, gauge, dialogs, store, locale},
                       Job_hooks{});
        // The byte 0x18 is Grbl's soft reset, which a board answers with its banner; any other
        // write gets one ok.
        port.Peer = [&port](const std::string &written) {
            port.Send(written == "\x18" ? "\r\nGrbl 1.1h ['$' for help]\r\n" : "ok\r\n", 0);
        };
        port.Existing.insert(3);
        port.Set_port_number(3);
        port.Open();
        // The link is marked connected by hand, so no connection sequence is run or timed.
        link_state.Connecte = true;
        const std::optional<Job_outcome> fin = Run_task(clock, loop, work.Punch_button_Click());
        // Pending waits are cancelled before the check below, so the early return also leaves none
        // behind when this iteration's objects are destroyed.
        loop.Cancel_all();
        // An empty result also differs from Finished, so a job that gave no outcome fails here
        // too.
        if (fin != Job_outcome::Finished) {
            state.SkipWithError("the job did not end well");
            return;
        }
        lines += static_cast<int64_t>(job.Lines.size());
    }
    // The rate divides by the time of all iterations, which is why lines adds up over them instead
    // of keeping the last job's count.
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Send_to_a_board_answering_at_once)->Unit(benchmark::kMillisecond);

} // namespace
