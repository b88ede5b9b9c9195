// Conversion of the long piece (30 minutes, 16 tracks, 50 000 notes, 200 tempo changes):
// from its file, and from its bytes in memory.
#include "tests/support/Long_piece.h"
#include "midi/Midi_conversion.h"
#include "platform/fake/Fakes.h"
#include "tests/support/Temporary_folder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tamvik;

// Bytes held by the list: the vector's slots plus each line's own buffer.
double List_bytes(const std::vector<std::string> &lines) {
    double bytes = static_cast<double>(lines.capacity() * sizeof(std::string));
    for (const auto &line : lines)
        bytes += line.capacity() > 15 ? static_cast<double>(line.capacity() + 1) : 0.0;
    return bytes;
}

void Report(benchmark::State &state, const std::vector<std::string> &lines) {
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["list_bytes_per_line"] = List_bytes(lines) / static_cast<double>(lines.size());
}

void BM_Convertit_midi_long_piece_file(benchmark::State &state) {
    test::Temporary_folder folder;
    const std::string path = folder.Write("long piece.mid", bench::Long_piece());
    Fake_progress gauge;
    Fake_pointer pointer;
    std::vector<std::string> lines;
    for (auto _ : state) {
        state.PauseTiming(); // freeing the previous result is not part of the conversion
        lines = {};
        state.ResumeTiming();
        Midi_conversion conversion(path, lines);
        Convertit_midi(conversion, gauge, pointer);
        if (conversion.Code_erreur_midi != 0)
            state.SkipWithError(conversion.Erreur_midi.c_str());
        benchmark::DoNotOptimize(lines.data());
    }
    Report(state, lines);
}
BENCHMARK(BM_Convertit_midi_long_piece_file)->Unit(benchmark::kMillisecond);

void BM_Convertit_midi_long_piece_bytes(benchmark::State &state) {
    const std::vector<uint8_t> bytes = bench::Long_piece();
    Fake_progress gauge;
    std::vector<std::string> lines;
    for (auto _ : state) {
        state.PauseTiming(); // freeing the previous result is not part of the conversion
        lines = {};
        state.ResumeTiming();
        Midi_conversion conversion("long piece.mid", lines);
        Convertit_midi_octets(conversion, bytes, gauge);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    Report(state, lines);
}
BENCHMARK(BM_Convertit_midi_long_piece_bytes)->Unit(benchmark::kMillisecond);

} // namespace
