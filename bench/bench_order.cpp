// The cutting order "shortest" against today's bands: its time and its travel against the
// spanning-tree bound, on the long piece and, when Debian's MIDI pieces are installed
// (openttd-openmsx, planetblupi-music-midi), on music002 and over all 41 of them.
#include "layout/Cutting_order.h"
#include "layout/Generation.h"
#include "layout/Optimise_trajet.h"
#include "layout/Shortest_order.h"
#include "midi/Midi_conversion.h"
#include "opening/Open_piece.h"
#include "platform/fake/Fakes.h"
#include "scales/Scales.h"
#include "tests/support/Long_piece.h"
#include "tests/support/Temporary_folder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using namespace tamvik;

// Spelled exactly as a folder of Corpus_folders joined with a file name, because the corpus
// benchmark finds this piece by comparing whole path strings; changing one spelling and not the
// other would leave its music002 times at 0.
const char *const Music002 = "/usr/share/planetblupi/music/music002.mid";
const char *const Corpus_folders[] = {"/usr/share/games/openttd/baseset/openmsx",
                                      "/usr/share/planetblupi/music"};

// A piece opened as the program opens it (default settings: the laser, the Varnel scale,
// the width search), leaving its holes to be ordered again and again.
struct Opened_piece : Open_piece {
    Fake_messages Messages;
    Fake_progress Progress;
    Fake_locale Locale;
    test::Temporary_folder Folder;
    // Members are initialised in declaration order, so the four objects used here must stay
    // declared above this line.
    Piece_services Services{Messages, Progress, Locale, Folder.Path().string() + "/", {}, {}};
    bool Opened = false;

    explicit Opened_piece(const std::string &path) {
        Def_notes_Varnel(Scale);
        Piece.Fichier_midi = path;
        Piece.File_title = std::filesystem::path(path).filename().string();
        Piece.Longueur_nom = 1;
        Fake_pointer pointer;
        const Piece_result r = Prepare_piece(Services, pointer);
        // Both stages have to succeed: the MIDI conversion and the generation that fills the hole
        // list Order reads. Callers check this flag before ordering.
        Opened = r.Code_erreur_midi == 0 && r.Generation.Code == Code_generation::Ok;
    }
    // Orders the holes left by the constructor's generation, without opening the piece again. Only
    // the choice of order is overridden, in a local copy of the settings; the result replaces the
    // caller's list and the travel figures are returned.
    Travel_figures Order(bool shortest, List_GC_Finale_t &order) {
        Reglages_values v = Read_values(Record);
        v.Shortest_order = shortest;
        Travel_figures figures;
        order = Order_cut(Generation.List_GC_Ycroissant, Generation.Parameters, v, Scale, nullptr,
                          false, figures);
        return figures;
    }
};

// Runs one more shortest ordering, outside the timed loop and whichever order was timed, so the
// counters of a bands benchmark also describe the shortest order. Lengths go from mm to m: 12 000
// mm of travel against a bound of 10 000 mm gives travel_m 12 and ratio 1.2. A bound of 0 gives
// ratio 0 instead of a division by zero.
void Report(benchmark::State &state, Opened_piece &piece) {
    List_GC_Finale_t order;
    const Travel_figures f = piece.Order(true, order);
    state.counters["holes"] = static_cast<double>(order.size());
    state.counters["travel_m"] = f.Shortest_mm / 1000;
    state.counters["bands_m"] = f.Bands_mm / 1000;
    state.counters["bound_m"] = f.Bound_mm / 1000;
    state.counters["ratio"] = f.Bound_mm > 0 ? f.Shortest_mm / f.Bound_mm : 0;
    state.counters["bands_ratio"] = f.Bound_mm > 0 ? f.Bands_mm / f.Bound_mm : 0;
}

// Times the ordering alone, since the piece arrives already opened; each pass includes the
// settings read made in Order.
void Orders(benchmark::State &state, Opened_piece &piece, bool shortest) {
    if (!piece.Opened) {
        state.SkipWithError("the piece did not open");
        return;
    }
    List_GC_Finale_t order;
    for (auto _ : state) {
        piece.Order(shortest, order);
        benchmark::DoNotOptimize(order.data());
    }
    Report(state, piece);
}

// Opened on the first call and shared by both long-piece benchmarks. Inside the lambda, the
// bench:: prefix selects the function that makes the MIDI bytes rather than this one.
Opened_piece &Long_piece() {
    static Opened_piece *piece = [] {
        static test::Temporary_folder folder;
        return new Opened_piece(folder.Write("long piece.mid", bench::Long_piece()));
    }();
    return *piece;
}

void BM_Bands_order_long_piece(benchmark::State &state) {
    Orders(state, Long_piece(), false);
}
void BM_Shortest_order_long_piece(benchmark::State &state) {
    Orders(state, Long_piece(), true);
}
BENCHMARK(BM_Bands_order_long_piece)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shortest_order_long_piece)->Unit(benchmark::kMillisecond);

void Music002_order(benchmark::State &state, bool shortest) {
    // Checked before the static below, whose constructor would otherwise try to open a missing
    // file.
    if (!std::filesystem::exists(Music002)) {
        state.SkipWithError("music002.mid is not installed (planetblupi-music-midi)");
        return;
    }
    static Opened_piece piece(Music002);
    Orders(state, piece, shortest);
}
void BM_Bands_order_music002(benchmark::State &state) {
    Music002_order(state, false);
}
void BM_Shortest_order_music002(benchmark::State &state) {
    Music002_order(state, true);
}
BENCHMARK(BM_Bands_order_music002)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shortest_order_music002)->Unit(benchmark::kMillisecond);

// The fastest of a few orderings of a piece, ms.
double Order_ms(Opened_piece &piece, bool shortest) {
    // Starts at infinity so that the first run always replaces it; runs of 12, 9, 10, 11 and 9.5
    // ms give 9.
    double fastest = INFINITY;
    for (int run = 0; run < 5; ++run) {
        List_GC_Finale_t order;
        const auto start = std::chrono::steady_clock::now();
        piece.Order(shortest, order);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        fastest = std::min(fastest, took.count());
    }
    return fastest;
}

// Every installed piece ordered once: the travel and the bound summed over them, the
// pieces where the order is not forward or longer than the bands, and the time of both
// orders on music002 against the budget of the shortest (0.2 s, or the bands' time if more).
void BM_Shortest_order_corpus(benchmark::State &state) {
    std::vector<std::string> files;
    // Iterating over a missing folder would throw, hence the test on each one.
    for (const char *folder : Corpus_folders)
        if (std::filesystem::is_directory(folder))
            for (const auto &entry : std::filesystem::directory_iterator(folder))
                if (entry.path().extension() == ".mid")
                    files.push_back(entry.path().string());
    if (files.empty()) {
        state.SkipWithError("Debian's MIDI pieces are not installed");
        return;
    }
    // Directory iteration has no specified order; sorting makes the pieces and the floating-point
    // sums follow the same sequence on each run.
    std::sort(files.begin(), files.end());
    double travel = 0, bands = 0, bound = 0, worse = 0, backward = 0, opened = 0;
    // Both stay 0 when music002 is not among the pieces opened.
    double music002_ms = 0, music002_bands_ms = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counters describe one pass over the corpus and not a running
        // total.
        travel = bands = bound = worse = backward = opened = 0;
        for (const std::string &file : files) {
            // Opening happens inside the timed loop, so the benchmark's own time covers far more
            // than ordering; the ordering times are measured apart, by Order_ms.
            Opened_piece piece(file);
            if (!piece.Opened)
                continue;
            ++opened;
            List_GC_Finale_t order;
            const Travel_figures f = piece.Order(true, order);
            travel += f.Shortest_mm;
            bands += f.Bands_mm;
            bound += f.Bound_mm;
            // The comparison adds 1 or 0; an order exactly as long as the bands is not counted.
            worse += f.Shortest_mm > f.Bands_mm;
            // The check receives the holes in cutting order, with only their start filled in.
            std::vector<Order_node> nodes;
            for (const Final_hole &h : order)
                nodes.push_back({{}, h.Start, 0});
            backward += !Cuts_forward(nodes, piece.Generation.Parameters.Fourchette_ms);
            if (file == Music002) {
                music002_ms = Order_ms(piece, true);
                music002_bands_ms = Order_ms(piece, false);
            }
        }
    }
    state.counters["pieces"] = opened;
    state.counters["travel_m"] = travel / 1000;
    state.counters["bands_m"] = bands / 1000;
    state.counters["bound_m"] = bound / 1000;
    // A ratio of sums, so long pieces weigh more: travels of 2 m and 9 m against bounds of 1 m and
    // 9 m give 11 / 10 = 1.1, not the mean of 2 and 1.
    state.counters["ratio"] = bound > 0 ? travel / bound : 0;
    state.counters["bands_ratio"] = bound > 0 ? bands / bound : 0;
    state.counters["longer_than_bands"] = worse;
    state.counters["not_forward"] = backward;
    state.counters["music002_ms"] = music002_ms;
    state.counters["music002_bands_ms"] = music002_bands_ms;
    // 1 when within budget, else 0: 250 ms passes if the bands took 300 ms, but fails if they took
    // 150 ms, as the limit is then 200 ms.
    state.counters["music002_in_time"] = music002_ms <= std::max(200.0, music002_bands_ms);
}
BENCHMARK(BM_Shortest_order_corpus)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
