// Where a resume file goes: beside its MIDI file, else in the user's state folder, else
// nowhere, said; a newer file takes the place of the one it supersedes.
#include "opening/Fichier_reprise.h"
#include "opening/Place_resume.h"
#include "opening/Roll_fingerprint.h"
#include "tests/support/Read_only_folder.h"
#include "tests/support/State_home.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace tamvik;
using tamvik::test::Read_only_folder;
using tamvik::test::State_home;
using tamvik::test::Temporary_folder;

namespace {

Resume_point Stopped() {
    Resume_point point;
    point.Hole = 3;
    point.Nb_holes = 10;
    point.Midi_fingerprint = "12 0123456789abcdef";
    point.Holes_fingerprint = "0123456789abcdef";
    for (std::string_view key : Fingerprint_keys())
        point.Reglages.emplace_back(key, "1");
    return point;
}

} // namespace

TEST(Place_resume, a_folder_that_takes_no_file_sends_the_resume_file_to_the_state_folder) {
    Temporary_folder home;
    const State_home state((home.Path() / "state").string());
    Read_only_folder music(home.Path() / "music");
    const std::string song = (music.Path() / "song.mid").string();
    std::ofstream(song) << "MThd";
    music.Seal();
    if (!music.Effective())
        GTEST_SKIP() << "this user writes into any folder";

    const std::vector<std::string> places = Resume_places(song);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], song + ".rep");
    EXPECT_TRUE(places[1].starts_with((home.Path() / "state/tamvik/song.mid.").string()))
        << places[1];
    EXPECT_TRUE(Is_resume_file(places[1]));
    // Another piece of the same name keeps a file of its own.
    EXPECT_NE(Resume_places((home.Path() / "other/song.mid").string())[1], places[1]);

    std::string why;
    EXPECT_EQ(Free_resume_place(song, why), places[1]) << why;
    ASSERT_EQ(Ecrit_reprise(song, Stopped(), "7"), "");
    EXPECT_FALSE(std::filesystem::exists(places[0]));
    EXPECT_EQ(Existing_resume(song), places[1]);
    std::string error;
    const auto read = Read_resume(places[1], ".", error); // opened from the state folder
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Fichier_midi, song);
    EXPECT_EQ(read->Point.Hole, 3);

    // No folder takes it: said for each, and nothing is written.
    const State_home nowhere((music.Path() / "state").string());
    EXPECT_EQ(Free_resume_place(song, why), "");
    EXPECT_NE(why.find(music.Path().string() + ": Read-only file system"), std::string::npos)
        << why;
    EXPECT_NE(why.find((music.Path() / "state/tamvik").string() + ": "), std::string::npos) << why;
    EXPECT_NE(Ecrit_reprise(song, Stopped(), "7").find("The resume file could not be written"),
              std::string::npos);
}

TEST(Place_resume, a_file_written_beside_the_piece_supersedes_the_state_folders) {
    Temporary_folder home;
    const State_home state((home.Path() / "state").string());
    const std::string song = (home.Path() / "song.mid").string();
    const std::string kept = Resume_places(song)[1];
    std::filesystem::create_directories(std::filesystem::path(kept).parent_path());
    std::ofstream(kept) << "an older resume file";
    EXPECT_EQ(Existing_resume(song), kept);
    ASSERT_EQ(Ecrit_reprise(song, Stopped(), "7"), "");
    EXPECT_EQ(Existing_resume(song), song + ".rep");
    EXPECT_FALSE(std::filesystem::exists(kept));
    Clear_resumes(song);
    EXPECT_EQ(Existing_resume(song), "");

    // A relative XDG_STATE_HOME is no state folder: the home's is taken.
    const State_home relative("state");
    EXPECT_TRUE(Resume_places(song)[1].starts_with(std::string(std::getenv("HOME")) +
                                                   "/.local/state/tamvik/"));
}
