// The punch job streaming the demo piece to fake-grbl (the real program on a
// pseudo-terminal, through QSerialPort) whose motion is modelled 20 times faster than the
// real machine: the job's time over the machine's modelled motion time shows how long the
// sender keeps the machine waiting (at most 1.01, status polling included). Then the
// sender's own pace, with a fake-grbl that answers every line at once: at least 2000 lines a
// second, the reset's banner and the end's idle report included.
#include "tests/support/Qt_job_rig.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace tamvik;

constexpr double Motion_factor = 20;

QCoreApplication &Application() {
    static int argc = 1;
    static char name[] = "bench_send";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The motion time of the last "# idle, motion so far T ms" note, in machine ms.
double Modelled_motion_ms(const test::Qt_job_rig &rig) {
    double motion = 0;
    for (const std::string &note : rig.Log_entries("# idle, motion so far "))
        motion = std::stod(note);
    return motion;
}

void BM_Send_demo_piece(benchmark::State &state) {
    Application();
    for (auto _ : state) {
        test::Qt_job_rig rig(FAKE_GRBL_PATH, {"--motion", QString::number(Motion_factor)});
        if (!rig.Connect() || !rig.Open(TAMVIK_SOURCE_DIR "/examples/frere-jacques.mid")) {
            state.SkipWithError("fake-grbl or the demo piece did not open");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        // The job ends once Grbl reports itself idle: the machine has done every move.
        const std::optional<Job_outcome> fin = rig.Run(rig.Punch.Punch_button_Click(), 600000);
        const double job_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (fin != Job_outcome::Finished || rig.Port.In_flight_max != 1) {
            state.SkipWithError("the job did not stream the piece line by line");
            return;
        }
        const double motion_ms = Modelled_motion_ms(rig) / Motion_factor;
        state.SetIterationTime(job_ms / 1000);
        state.counters["lines"] = static_cast<double>(rig.Job.Lines.size());
        state.counters["motion_s"] = motion_ms / 1000;
        state.counters["job_over_motion"] = job_ms / motion_ms;
    }
}
BENCHMARK(BM_Send_demo_piece)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// fake-grbl without modelled motion answers each line as soon as it is read: the time is the
// sender's and the terminal's round trip.
void BM_Send_lines_answered_at_once(benchmark::State &state) {
    Application();
    for (auto _ : state) {
        test::Qt_job_rig rig(FAKE_GRBL_PATH, {});
        if (!rig.Connect() || !rig.Open(TAMVIK_SOURCE_DIR "/examples/frere-jacques.mid")) {
            state.SkipWithError("fake-grbl or the demo piece did not open");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const std::optional<Job_outcome> fin = rig.Run(rig.Punch.Punch_button_Click(), 600000);
        const double job_s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (fin != Job_outcome::Finished || rig.Port.In_flight_max != 1) {
            state.SkipWithError("the job did not stream the piece line by line");
            return;
        }
        state.SetIterationTime(job_s);
        state.counters["lines"] = static_cast<double>(rig.Job.Lines.size());
        state.counters["lines_per_s"] = static_cast<double>(rig.Job.Lines.size()) / job_s;
    }
}
BENCHMARK(BM_Send_lines_answered_at_once)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
