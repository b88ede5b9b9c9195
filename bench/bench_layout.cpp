// The road a piece takes when it is opened, on the long piece (30 minutes, 50 000 notes):
// the MIDI file read and converted, the width search, the full generation, the G-code
// file written; and the generation alone.
#include "Bench_road.h"
#include "layout/Generation.h"
#include "midi/Midi_conversion.h"
#include "opening/Open_piece.h"
#include "platform/fake/Fakes.h"
#include "scales/Scales.h"
#include "tests/support/Long_piece.h"
#include "tests/support/Temporary_folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sys/resource.h>

namespace {

using namespace tamvik;

// The road on the long piece, with what it made counted.
struct Road : bench::Road {
    Road() : bench::Road("long piece.mid") {}
    void Report(benchmark::State &state) {
        state.counters["holes"] = static_cast<double>(Generation.List_GC_Finale.size());
        state.counters["gcode_bytes"] =
            static_cast<double>(std::filesystem::file_size(Generation.Gcode_file));
    }
};

void BM_Open_piece_road(benchmark::State &state) {
    Road road;
    road.Piece.Fichier_midi = road.Folder.Write("long piece.mid", bench::Long_piece());
    Fake_pointer pointer;
    for (auto _ : state) {
        road.Messages.Text.clear();
        const Piece_result result = road.Prepare_piece(road.Services, pointer);
        if (result.Code_erreur_midi != 0 || result.Generation.Code != Code_generation::Ok)
            state.SkipWithError("the road failed");
    }
    road.Report(state);
}
BENCHMARK(BM_Open_piece_road)->Unit(benchmark::kMillisecond);

// The generation alone, from the event lines of the converted piece.
void BM_Genere_gcode_long_piece(benchmark::State &state) {
    const std::vector<uint8_t> bytes = bench::Long_piece();
    Road road;
    Midi_conversion conversion("long piece.mid", road.Liste_tran);
    Convertit_midi_bytes(conversion, bytes, road.Progress);
    for (auto _ : state)
        if (road.Genere_gcode(road.Services, Mode_generation::Complet).Code != Code_generation::Ok)
            state.SkipWithError("generation failed");
    road.Report(state);
}
BENCHMARK(BM_Genere_gcode_long_piece)->Unit(benchmark::kMillisecond);

// The whole road on a 50 MB MIDI file (6 million notes in 30 minutes): its time and the
// process's peak memory, which the work bound keeps finite whatever the piece.
void BM_Open_50_MB_piece(benchmark::State &state) {
    Road road;
    bench::Long_piece_shape shape;
    shape.Notes = 6'000'000;
    const std::vector<uint8_t> bytes = bench::Long_piece(shape);
    road.Piece.Fichier_midi = road.Folder.Write("long piece.mid", bytes);
    Fake_pointer pointer;
    for (auto _ : state) {
        road.Messages.Text.clear();
        const Piece_result result = road.Prepare_piece(road.Services, pointer);
        if (result.Code_erreur_midi != 0 || result.Generation.Code != Code_generation::Ok)
            state.SkipWithError("the road failed");
    }
    road.Report(state);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_Open_50_MB_piece)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
