// Opening the long piece (30 minutes, 50 000 notes) in the real main window under the
// offscreen platform, until its G-code file is written, Punch is enabled and the window
// has painted; and the same piece through tamvik-cli's road, side by side.
#include "app/Main_window.h"
#include "cli/Cli_session.h"
#include "platform/fake/Fakes.h"
#include "tests/support/Form1_arrangements.h"
#include "tests/support/Long_piece.h"
#include "tests/support/Temporary_folder.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace tamvik;

// One temporary HOME (first-run settings, its own documents folder) and the long piece.
struct Bench_home {
    test::Temporary_folder Folder;
    std::string Piece;
    Bench_home() {
        const std::string home = Folder.Path().string();
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        ::setenv("XDG_DOCUMENTS_DIR", (home + "/Documents").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        Piece = Folder.Write("long piece.mid", bench::Long_piece());
    }
};

Bench_home &Home() {
    static Bench_home home;
    return home;
}

void BM_Open_long_piece_in_the_window(benchmark::State &state) {
    Fake_terminator terminator;
    Main_window window(&terminator);
    window.Start();
    Form1 &form = window.Form();
    // The start-up steps that ask the board run from the event loop, before the timing.
    for (int pass = 0; pass < 1000 && !form.Machine_started(); ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    auto *punch = window.findChild<QPushButton *>("Punch_button");
    for (auto _ : state) {
        // The road after the open dialog: the roll of a batch opens the same way.
        Piece_state &piece = Form1_arrangements::Opened(form).Piece;
        piece.Liste_fichiers = {Home().Piece};
        piece.File_title = "long piece.mid";
        piece.Index_fichier = 0;
        piece.Fichier_suivant = true;
        form.Open_midi_Click();
        window.Refresh();
        QApplication::processEvents(); // the roll and the report painted
        if (!punch->isEnabled())
            state.SkipWithError("Punch is not enabled");
    }
    state.counters["holes"] = static_cast<double>(form.Generation().List_GC_Finale.size());
    window.close();
}
BENCHMARK(BM_Open_long_piece_in_the_window)->Unit(benchmark::kMillisecond);

void BM_Open_long_piece_through_the_cli_road(benchmark::State &state) {
    cli::Cli_session session("gcode");
    session.Platform.Messages.Stream = cli::Report_stream::None; // the report goes nowhere
    for (auto _ : state)
        if (!session.Prepare(Home().Piece))
            state.SkipWithError("the road failed");
    state.counters["holes"] = static_cast<double>(session.Opened.Generation.List_GC_Finale.size());
}
BENCHMARK(BM_Open_long_piece_through_the_cli_road)->Unit(benchmark::kMillisecond);

} // namespace

// The window needs its application, made before the benchmarks and ended before exit.
int main(int argc, char **argv) {
    Home();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
