// Conversion of the long piece (30 minutes, 16 tracks, 50 000 notes, 200 tempo changes):
// from its file, and from its bytes in memory; and the writing of its event lines.
#include "midi/Event_lines.h"
#include "midi/Midi_conversion.h"
#include "platform/fake/Fakes.h"
#include "tests/support/Long_piece.h"
#include "tests/support/Temporary_folder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tamvik;

// Bytes held by the list: the records' slots plus each text's own buffer.
double List_bytes(const Event_list &list) {
    double bytes = static_cast<double>(list.Events.capacity() * sizeof(Midi_event) +
                                       list.Texts.capacity() * sizeof(std::string));
    for (const auto &text : list.Texts)
        bytes += text.capacity() > 15 ? static_cast<double>(text.capacity() + 1) : 0.0;
    return bytes;
}

void Report(benchmark::State &state, const Event_list &list) {
    std::size_t lines = 0;
    for (const Midi_event &event : list.Events)
        lines += Lignes_de(event);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["list_bytes_per_line"] = List_bytes(list) / static_cast<double>(lines);
}

void BM_Convertit_midi_long_piece_file(benchmark::State &state) {
    test::Temporary_folder folder;
    const std::string path = folder.Write("long piece.mid", bench::Long_piece());
    Fake_progress gauge;
    Fake_pointer pointer;
    Event_list list;
    for (auto _ : state) {
        state.PauseTiming(); // freeing the previous result is not part of the conversion
        list = {};
        state.ResumeTiming();
        Midi_conversion conversion(path, list);
        Convertit_midi(conversion, gauge, pointer);
        if (conversion.Code_erreur_midi != 0)
            state.SkipWithError(conversion.Erreur_midi.c_str());
        benchmark::DoNotOptimize(list.Events.data());
    }
    Report(state, list);
}
BENCHMARK(BM_Convertit_midi_long_piece_file)->Unit(benchmark::kMillisecond);

void BM_Convertit_midi_long_piece_bytes(benchmark::State &state) {
    const std::vector<uint8_t> bytes = bench::Long_piece();
    Fake_progress gauge;
    Event_list list;
    for (auto _ : state) {
        state.PauseTiming(); // freeing the previous result is not part of the conversion
        list = {};
        state.ResumeTiming();
        Midi_conversion conversion("long piece.mid", list);
        Convertit_midi_bytes(conversion, bytes, gauge);
        benchmark::DoNotOptimize(list.Events.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    Report(state, list);
}
BENCHMARK(BM_Convertit_midi_long_piece_bytes)->Unit(benchmark::kMillisecond);

// The event lines of the converted piece written into one text, as tamvik-cli events does
// a block at a time.
void BM_Event_lines_long_piece(benchmark::State &state) {
    const std::vector<uint8_t> bytes = bench::Long_piece();
    Fake_progress gauge;
    Event_list list;
    Midi_conversion conversion("long piece.mid", list);
    Convertit_midi_bytes(conversion, bytes, gauge);
    std::string text;
    for (auto _ : state) {
        text.clear();
        for (const Midi_event &event : list.Events)
            Append_event_lines(text, list, event);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Event_lines_long_piece)->Unit(benchmark::kMillisecond);

} // namespace
