// The scan of a 10 m book at 300 dpi on one core: the book drawn from a generated piece's
// roll, written as one image 10 m long and as ten overlapping images of a metre, then read
// back, and once more as one image at 600 dpi, the largest the scan reads; time and peak
// memory per metre of book. Goal: under 30 s for the 10 m at 300 dpi, under 1 GB.
#include "Book_render.h"
#include "midi/Midi_conversion.h"
#include "opening/Open_piece.h"
#include "platform/fake/Fakes.h"
#include "scales/Personal_scales.h"
#include "scan/Book_scale.h"
#include "scan/Scan_book.h"
#include "tests/support/Long_piece.h"
#include "tests/support/Temporary_folder.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <fstream>
#include <string>

using namespace tamvik;

namespace {

constexpr double Metres = 10;
constexpr double Dpi = 300;

struct Book_files {
    test::Temporary_folder Folder;
    std::vector<std::string> One, Ten, Fine;
    Book_scale Scale;
};

// The piece laid out on the Varnel laser scale and its book drawn flat (OpenCV turns no
// image over 32767 pixels long), with noise and uneven light.
Book_files &Files() {
    static Book_files *files = [] {
        auto *f = new Book_files;
        Open_piece piece;
        Fake_messages messages;
        Fake_progress progress;
        Fake_locale locale;
        Def_notes_Varnel(piece.Scale);
        piece.Dialog.Standard_Change(Varnel_name);
        Applique_standard("", piece.Dialog, piece.Record, piece.Scale, messages, ".");
        piece.Piece.File_title = "long.mid";
        piece.Piece.Longueur_nom = 8;
        Midi_conversion conversion("long.mid", piece.Liste_tran);
        // 3 minutes at 60 mm/s: 10.8 m of book, cut at 10 m.
        Convertit_midi_bytes(
            conversion,
            bench::Long_piece({.Tracks = 16, .Notes = 3000, .Tempo_changes = 0, .Minutes = 3}),
            progress);
        const std::string gcode = (f->Folder.Path() / "gcode").string() + "/";
        piece.Genere_gcode({messages, progress, locale, gcode, {}, {}}, Mode_generation::Complet);
        const Roll_geometry roll = Roll_geometry_of(
            {piece.Liste_tran, piece.Generation, piece.Record, piece.Scale, piece.Piece});
        {
            const cv::Mat image =
                test::Render_book(roll, {Dpi, true, Metres * 1000}, {.Noise = 4, .Light = 0.1});
            f->One = test::Write_pieces(image, 1, 0, Dpi, f->Folder.Path().string(), "one", "png");
            f->Ten =
                test::Write_pieces(image, 10, 40, Dpi, f->Folder.Path().string(), "ten", "png");
        }
        // The largest image the scan reads: 10 m at 600 dpi (780 million pixels), clean.
        f->Fine = test::Write_pieces(test::Render_book(roll, {600, true, Metres * 1000}), 1, 0, 600,
                                     f->Folder.Path().string(), "fine", "png");
        f->Scale = Book_scale_of(Varnel_name, Read_values(piece.Record), piece.Scale);
        return f;
    }();
    return *files;
}

// The process's peak resident memory since it was last reset through clear_refs.
double Peak_mb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

void Scan(benchmark::State &state, const std::vector<std::string> &paths) {
    cv::setNumThreads(1);
    const Book_files &files = Files();
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak from here on
    size_t notes = 0;
    for (auto _ : state) {
        const Scan_result result = Scan_book(paths, std::span(&files.Scale, 1));
        notes = result.Notes.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["s_per_metre"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Metres,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = Peak_mb();
    state.counters["peak_MB_per_metre"] = Peak_mb() / Metres;
}

void BM_scan_one_image_of_10_m(benchmark::State &state) {
    Scan(state, Files().One);
}
void BM_scan_ten_images_of_1_m(benchmark::State &state) {
    Scan(state, Files().Ten);
}
void BM_scan_one_image_of_10_m_at_600_dpi(benchmark::State &state) {
    Scan(state, Files().Fine);
}

} // namespace

BENCHMARK(BM_scan_one_image_of_10_m)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_scan_ten_images_of_1_m)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_scan_one_image_of_10_m_at_600_dpi)->Unit(benchmark::kSecond)->Iterations(1);
