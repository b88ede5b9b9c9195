// The real synthesizer with no sound device: the four-item list rendered to a WAV file
// and its spectrum read back; the live output says why it cannot sound.
#include "platform/fluidsynth/Fluid_synth_output.h"
#include "platform/fluidsynth/Wav_render.h"
#include "preview/Midi_preview.h"
#include "tests/support/Small_disk.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tamvik {
namespace {

struct Wav {
    int Channels = 0, Rate = 0;
    std::vector<double> Left; // samples of the first channel, -1..1
};

uint32_t Le(const std::string &b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

Wav Read_wav(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0)
        return w;
    w.Channels = static_cast<int>(Le(b, 22, 2));
    w.Rate = static_cast<int>(Le(b, 24, 4));
    const size_t bytes = std::min<size_t>(Le(b, 40, 4), b.size() - 44);
    for (size_t at = 44; at + 2 * static_cast<size_t>(w.Channels) <= 44 + bytes;
         at += 2 * static_cast<size_t>(w.Channels))
        w.Left.push_back(static_cast<int16_t>(Le(b, at, 2)) / 32768.0);
    return w;
}

// Goertzel: the power of one frequency over the samples of [from_ms, to_ms).
double Power(const Wav &w, double hz, int from_ms, int to_ms) {
    const double k = 2 * std::cos(2 * M_PI * hz / w.Rate);
    double s1 = 0, s2 = 0;
    for (size_t i = static_cast<size_t>(from_ms) * w.Rate / 1000;
         i < static_cast<size_t>(to_ms) * w.Rate / 1000 && i < w.Left.size(); ++i) {
        const double s0 = w.Left[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

std::string Temp_file(const char *name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("tamvik-") + std::to_string(::getpid()) + "-" + name))
        .string();
}

constexpr double Do = 261.63, Re = 293.66; // notes 60 and 62

TEST(Synthesizer, renders_the_four_item_list_with_note_60_then_note_62) {
    const std::vector<Play_event> list{
        {0, 60, true}, {500, 60, false}, {500, 62, true}, {1000, 62, false}};
    const std::string path = Temp_file("four.wav");
    const Midi_result r = Render_wav(Messages_playback(list, 0, Marque_fin_unset), 1000, path);
    ASSERT_TRUE(r.Ok()) << r.Raison;
    const Wav w = Read_wav(path);
    std::filesystem::remove(path);
    EXPECT_EQ(w.Channels, 2);
    EXPECT_EQ(w.Rate, 44100);
    EXPECT_EQ(w.Left.size(), 44100u);
    // Windows clear of each note's attack and of the change at 500 ms.
    const double first60 = Power(w, Do, 50, 450), first62 = Power(w, Re, 50, 450);
    const double second60 = Power(w, Do, 600, 950), second62 = Power(w, Re, 600, 950);
    EXPECT_GT(first60, 1e-3); // it sounds
    EXPECT_GT(first60, 10 * first62);
    EXPECT_GT(second62, 10 * second60);
}

TEST(Synthesizer, a_missing_sound_font_or_file_gives_the_reason) {
    const std::string path = Temp_file("none.wav");
    Midi_result r = Render_wav({}, 100, path, "/nonexistent/gm.sf2");
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.Raison.find("/nonexistent/gm.sf2"), std::string::npos);
    r = Render_wav({}, 100, "/nonexistent/folder/out.wav");
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.Raison.find("could not be written"), std::string::npos);

    Fluid_synth_output output("/nonexistent/gm.sf2");
    r = output.Open();
    EXPECT_FALSE(r.Ok());
    output.Send(0x7f3c90); // dropped: nothing is open
    EXPECT_TRUE(output.Close().Ok());
}

// A WAV that does not fit on the disk fails naming its file; the previous one stays, and no
// fragment is left beside it.
TEST(Synthesizer, a_full_disk_keeps_the_previous_wav_and_leaves_no_fragment) {
    test::Temporary_folder folder;
    const std::filesystem::path disk = folder.Path() / "disk";
    const std::string path = (disk / "out.wav").string();
    test::Small_disk small(disk, 64 * 1024);
    ASSERT_TRUE(Render_wav({}, 100, path).Ok()); // 17 KB
    const auto size = std::filesystem::file_size(path);
    const Midi_result r = Render_wav({}, 1000, path); // 176 KB
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.Raison.find("could not be written"), std::string::npos) << r.Raison;
    EXPECT_NE(r.Raison.find(path), std::string::npos) << r.Raison;
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk), {}), 1);
}

// Without a sound server or card (as in CI) the open fails with the reason at once; on a
// desktop it opens. Either way it returns and can be closed.
TEST(Synthesizer, the_live_output_opens_or_says_why) {
    Fluid_synth_output output;
    const Midi_result r = output.Open();
    if (!r.Ok()) {
        EXPECT_NE(r.Raison.find("no sound server or sound card answered"), std::string::npos)
            << r.Raison;
    }
    output.Send(0x7f3c90);
    EXPECT_TRUE(output.Close().Ok());
    EXPECT_EQ(output.Open().Ok(), r.Ok()); // opened again with the sound font already loaded
}

} // namespace
} // namespace tamvik
