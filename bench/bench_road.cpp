// The whole road on Debian's real MIDI pieces, side by side with other readers of the same
// files in one run: tamvik-cli's commands as the user starts them, midicsv (C), mido's parse
// (Python), and a program that only starts Qt's core library and reads one setting; and the
// road in this process on music002 with its tracks played up to 32 times at once, with its
// time and the heap it holds at its peak, per note; and the road in this process on each
// openmsx piece. What is not installed is skipped.
#include "Bench_road.h"
#include "Midi_copies.h"
#include "layout/Generation.h"
#include "opening/Open_piece.h"
#include "platform/fake/Fakes.h"
#include "scales/Scales.h"
#include "tests/support/Temporary_folder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// The heap in use now and at its highest since the last reset, counted by the global
// operator new and delete below.
std::size_t Heap_now = 0, Heap_peak = 0;

} // namespace

void *operator new(std::size_t size) {
    void *p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    Heap_now += malloc_usable_size(p);
    Heap_peak = std::max(Heap_peak, Heap_now);
    return p;
}
// Not inlined: GCC 12 would else see its free() meet operator new's pointer and warn.
[[gnu::noinline]] void operator delete(void *p) noexcept {
    if (p)
        Heap_now -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using namespace tamvik;
namespace fs = std::filesystem;

const std::string Music002 = "/usr/share/planetblupi/music/music002.mid";
const std::string Openmsx = "/usr/share/games/openttd/baseset/openmsx";

std::vector<std::string> Openmsx_pieces() {
    std::vector<std::string> pieces;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(Openmsx, ec))
        if (entry.path().extension() == ".mid")
            pieces.push_back(entry.path().string());
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

// The road in this process on `range(0)` copies of music002: its time, and the heap it holds
// at its peak (the lists, the file bytes, the block of G-code on its way to the file) for
// each note.
void BM_Road_music002_copies(benchmark::State &state) {
    const auto file = bench::Read_bytes(Music002);
    const auto copies =
        file ? bench::Midi_copies(*file, static_cast<int>(state.range(0))) : std::nullopt;
    if (!copies) {
        state.SkipWithError("music002.mid is not installed (package planetblupi-common)");
        return;
    }
    auto road = std::make_unique<bench::Road>();
    road->Piece.Fichier_midi = road->Folder.Write("piece.mid", *copies);
    Fake_pointer pointer;
    double peak = 0;
    for (auto _ : state) {
        road->Messages.Text.clear();
        road->Liste_tran = {};
        road->Generation = {};
        const std::size_t before = Heap_now;
        Heap_peak = Heap_now;
        const Piece_result result = road->Prepare_piece(road->Services, pointer);
        peak = static_cast<double>(Heap_peak - before);
        if (result.Code_erreur_midi != 0 || result.Generation.Code != Code_generation::Ok)
            state.SkipWithError("the road failed");
    }
    std::size_t notes = 0;
    for (const Midi_event &event : road->Liste_tran.Events)
        notes += event.Kind == Event_kind::Note;
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["heap_bytes_per_note"] = peak / static_cast<double>(notes);
    state.counters["time_per_note"] = benchmark::Counter(
        static_cast<double>(notes),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Road_music002_copies)->RangeMultiplier(2)->Range(1, 32)->Unit(benchmark::kMillisecond);

// The road in this process on each of the 31 short openmsx pieces in turn, each opened from
// its installed file: the time of all of them, and of one on average.
void BM_Road_openmsx(benchmark::State &state) {
    const std::vector<std::string> pieces = Openmsx_pieces();
    if (pieces.empty()) {
        state.SkipWithError("the openmsx pieces are not installed (package openttd-openmsx)");
        return;
    }
    std::vector<std::unique_ptr<bench::Road>> roads;
    for (const std::string &piece : pieces) {
        const std::string title = fs::path(piece).filename().string();
        roads.push_back(std::make_unique<bench::Road>(title));
        roads.back()->Piece.Fichier_midi = piece;
    }
    Fake_pointer pointer;
    for (auto _ : state)
        for (const auto &road : roads) {
            road->Messages.Text.clear();
            road->Liste_tran = {};
            road->Generation = {};
            const Piece_result result = road->Prepare_piece(road->Services, pointer);
            if (result.Code_erreur_midi != 0 || result.Generation.Code != Code_generation::Ok)
                state.SkipWithError(("the road failed on " + road->Piece.Fichier_midi).c_str());
        }
    state.counters["pieces"] = static_cast<double>(roads.size());
    state.counters["time_per_piece"] = benchmark::Counter(
        static_cast<double>(roads.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Road_openmsx)->Unit(benchmark::kMillisecond);

// Runs a program with its output thrown away and waits for it; false when it cannot start
// or fails.
bool Run(std::vector<std::string> args) {
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The children run in a home of their own: the user's settings are not read.
struct Child_home {
    test::Temporary_folder Folder;
    Child_home() { setenv("HOME", Folder.Path().c_str(), 1); }
};
Child_home &Home() {
    static Child_home home;
    return home;
}

// Runs each command line once an iteration; skipped when its program or a file is missing.
void Run_each(benchmark::State &state, const std::vector<std::vector<std::string>> &commands) {
    Home();
    for (const auto &command : commands)
        for (const std::string &arg : command)
            if (arg.starts_with("/") && !fs::exists(arg) &&
                !arg.starts_with(Home().Folder.Path().string())) {
                state.SkipWithError((arg + " is not installed").c_str());
                return;
            }
    for (auto _ : state)
        for (const auto &command : commands)
            if (!Run(command)) {
                state.SkipWithError(("failed: " + command.front()).c_str());
                return;
            }
}

std::string Output() {
    return (Home().Folder.Path() / "out").string();
}

std::vector<std::vector<std::string>> Each_openmsx(std::vector<std::string> before,
                                                   std::vector<std::string> after) {
    std::vector<std::vector<std::string>> commands;
    for (const std::string &piece : Openmsx_pieces()) {
        std::vector<std::string> command = before;
        command.push_back(piece);
        command.insert(command.end(), after.begin(), after.end());
        commands.push_back(command);
    }
    return commands;
}

// A one-note piece for the start-up figures.
std::string One_note() {
    static const std::string path = [] {
        test::Midi_track track;
        track.Note_on(0, 0, 60, 100).Note_off(480, 0, 60).End();
        const test::Bytes bytes = test::Midi_file(0, 480, {track});
        return Home().Folder.Write("one note.mid", bytes);
    }();
    return path;
}

// Each openmsx piece side by side: tamvik-cli gcode and midicsv alternately, the median of
// their times per piece; the counters give the highest and the median ratio over the pieces.
void BM_Cli_gcode_over_midicsv_each_openmsx(benchmark::State &state) {
    const std::vector<std::string> pieces = Openmsx_pieces();
    if (pieces.empty() || !fs::exists("/usr/bin/midicsv")) {
        state.SkipWithError("openmsx or midicsv is not installed");
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto time_of = [](const std::vector<std::string> &command) {
        const auto start = Clock::now();
        const bool ran = Run(command);
        return ran ? std::chrono::duration<double>(Clock::now() - start).count() : -1.0;
    };
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::vector<double> ratios;
    for (auto _ : state) {
        ratios.clear();
        for (const std::string &piece : pieces) {
            std::vector<double> ours, theirs;
            for (int run = 0; run < 15; ++run) {
                ours.push_back(time_of({TAMVIK_CLI, "gcode", "--output", Output(), piece}));
                theirs.push_back(time_of({"/usr/bin/midicsv", piece}));
            }
            if (*std::min_element(ours.begin(), ours.end()) < 0 ||
                *std::min_element(theirs.begin(), theirs.end()) < 0) {
                state.SkipWithError(("failed on " + piece).c_str());
                return;
            }
            ratios.push_back(median(ours) / median(theirs));
        }
    }
    state.counters["highest_ratio"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["median_ratio"] = median(ratios);
}

void BM_Qt_core_one_setting(benchmark::State &state) {
    Run_each(state, {{QT_CORE_START}});
}
void BM_Cli_version(benchmark::State &state) {
    Run_each(state, {{TAMVIK_CLI, "--version"}});
}
void BM_Cli_gcode_one_note(benchmark::State &state) {
    Run_each(state, {{TAMVIK_CLI, "gcode", "--output", Output(), One_note()}});
}
void BM_Cli_gcode_music002(benchmark::State &state) {
    Run_each(state, {{TAMVIK_CLI, "gcode", "--output", Output(), Music002}});
}
void BM_Cli_events_music002(benchmark::State &state) {
    Run_each(state, {{TAMVIK_CLI, "events", Music002}});
}
void BM_Midicsv_music002(benchmark::State &state) {
    Run_each(state, {{"/usr/bin/midicsv", Music002}});
}
void BM_Mido_parse_music002(benchmark::State &state) {
    Run_each(state, {{"/usr/bin/python3", "-c", "import mido, sys; mido.MidiFile(sys.argv[1])",
                      Music002}});
}
// The 31 short openmsx pieces, each started on its own as a user would.
void BM_Cli_gcode_openmsx(benchmark::State &state) {
    Run_each(state, Each_openmsx({TAMVIK_CLI, "gcode", "--output", Output()}, {}));
}
void BM_Cli_events_openmsx(benchmark::State &state) {
    Run_each(state, Each_openmsx({TAMVIK_CLI, "events"}, {}));
}
void BM_Midicsv_openmsx(benchmark::State &state) {
    Run_each(state, Each_openmsx({"/usr/bin/midicsv"}, {}));
}
void BM_Cat_openmsx(benchmark::State &state) {
    Run_each(state, Each_openmsx({"/bin/cat"}, {}));
}

BENCHMARK(BM_Qt_core_one_setting)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Cli_version)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Cli_gcode_one_note)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Cli_gcode_music002)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Cli_events_music002)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Midicsv_music002)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Mido_parse_music002)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Cli_gcode_openmsx)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Cli_events_openmsx)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Midicsv_openmsx)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Cat_openmsx)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_Cli_gcode_over_midicsv_each_openmsx)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
