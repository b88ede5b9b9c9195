// Where a resume file goes: beside its MIDI file, else in the user's state folder, else
// nowhere, said; a newer file takes the place of the one it supersedes.
#include "opening/Empreinte_rouleau.h"
#include "opening/Fichier_reprise.h"
#include "opening/Place_reprise.h"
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

Point_reprise Stopped() {
    Point_reprise point;
    point.Trou = 3;
    point.Nb_trous = 10;
    point.Empreinte_midi = "12 0123456789abcdef";
    point.Empreinte_trous = "0123456789abcdef";
    for (std::string_view key : Cles_empreinte())
        point.Reglages.emplace_back(key, "1");
    return point;
}

} // namespace

TEST(Place_reprise, a_folder_that_takes_no_file_sends_the_resume_file_to_the_state_folder) {
    Temporary_folder home;
    const State_home state((home.Path() / "state").string());
    Read_only_folder music(home.Path() / "music");
    const std::string song = (music.Path() / "song.mid").string();
    std::ofstream(song) << "MThd";
    music.Seal();
    if (!music.Effective())
        GTEST_SKIP() << "this user writes into any folder";

    const std::vector<std::string> places = Places_reprise(song);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], song + ".rep");
    EXPECT_TRUE(places[1].starts_with((home.Path() / "state/tamvik/song.mid.").string()))
        << places[1];
    EXPECT_TRUE(Est_fichier_reprise(places[1]));
    // Another piece of the same name keeps a file of its own.
    EXPECT_NE(Places_reprise((home.Path() / "other/song.mid").string())[1], places[1]);

    std::string why;
    EXPECT_EQ(Place_libre_reprise(song, why), places[1]) << why;
    ASSERT_EQ(Ecrit_reprise(song, Stopped(), "7"), "");
    EXPECT_FALSE(std::filesystem::exists(places[0]));
    EXPECT_EQ(Reprise_existante(song), places[1]);
    std::string error;
    const auto read = Lit_reprise(places[1], ".", error); // opened from the state folder
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Fichier_midi, song);
    EXPECT_EQ(read->Point.Trou, 3);

    // No folder takes it: said for each, and nothing is written.
    const State_home nowhere((music.Path() / "state").string());
    EXPECT_EQ(Place_libre_reprise(song, why), "");
    EXPECT_NE(why.find(music.Path().string() + ": Read-only file system"), std::string::npos)
        << why;
    EXPECT_NE(why.find((music.Path() / "state/tamvik").string() + ": "), std::string::npos) << why;
    EXPECT_NE(Ecrit_reprise(song, Stopped(), "7").find("The resume file could not be written"),
              std::string::npos);
}

TEST(Place_reprise, a_file_written_beside_the_piece_supersedes_the_state_folders) {
    Temporary_folder home;
    const State_home state((home.Path() / "state").string());
    const std::string song = (home.Path() / "song.mid").string();
    const std::string kept = Places_reprise(song)[1];
    std::filesystem::create_directories(std::filesystem::path(kept).parent_path());
    std::ofstream(kept) << "an older resume file";
    EXPECT_EQ(Reprise_existante(song), kept);
    ASSERT_EQ(Ecrit_reprise(song, Stopped(), "7"), "");
    EXPECT_EQ(Reprise_existante(song), song + ".rep");
    EXPECT_FALSE(std::filesystem::exists(kept));
    Efface_reprises(song);
    EXPECT_EQ(Reprise_existante(song), "");

    // A relative XDG_STATE_HOME is no state folder: the home's is taken.
    const State_home relative("state");
    EXPECT_TRUE(Places_reprise(song)[1].starts_with(std::string(std::getenv("HOME")) +
                                                    "/.local/state/tamvik/"));
}
