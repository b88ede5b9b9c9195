// Opening pieces through the main window's command, with the fake dialogs answering and
// real files in a temporary HOME.
#include "Form1_fixture.h"
#include "common/Numbers.h"
#include "opening/Fichier_reprise.h"
#include "opening/Roll_fingerprint.h"
#include "view/Roll_colours.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tamvik;
namespace fs = std::filesystem;

namespace {

// Runs the open command from the chosen paths to the generated roll and checks what each kind of
// input leaves behind. A test puts MIDI or resume files in the Music folder and passes their paths
// to Choose, which queues the fake dialog's answer and issues the command. The outcome is then
// read from Form: the piece, the generation, the settings, the drawing and the message text,
// together with the G-code files in the temporary folder. Messages pile up from one opening to the
// next, so tests that open more than once clear them before checking that something was not said.
struct Opening : tamvik::testing::Form1_fixture {
    fs::path Music = Home / "music";
    const fs::path Demo = fs::path(TAMVIK_SOURCE_DIR) / "examples/frere-jacques.mid";

    // The Music folder must exist before a test copies files into it. The messages of the start-up
    // are dropped so that the checks see only those of the openings.
    void SetUp() override {
        fs::create_directories(Music);
        Form.Form_Load();
        Arrange::Forget_messages(Form);
    }
    // Overwriting is needed because some tests copy the same name several times; copy_file would
    // otherwise throw on an existing target.
    std::string Copy_demo(const std::string &name) {
        fs::copy_file(Demo, Music / name, fs::copy_options::overwrite_existing);
        return (Music / name).string();
    }
    // Queues one answer, the paths plus the bare name of the first, and then issues the command
    // that consumes it. The list must not be empty because its front is read. Calling
    // Open_midi_Click without a queued answer stands for a cancelled dialog.
    void Choose(std::vector<std::string> paths) {
        Boxes.Open_answers.push_back({paths, fs::path(paths.front()).filename().string()});
        Form.Open_midi_Click();
    }
    bool Said(const std::string &text) const {
        return Form.Messages().Text.find(text) != std::string::npos;
    }
    // A missing text gives npos, the largest size_t, and so sorts behind every text that is found.
    size_t Position_of(const std::string &text) const { return Form.Messages().Text.find(text); }
};

} // namespace

TEST_F(Opening, one_file_gives_its_gcode_file_a_report_and_the_punch_button) {
    const std::string song = Copy_demo("song.mid");
    Choose({song});
    // A single file has no neighbour, so no distance between rolls is asked for.
    EXPECT_TRUE(Boxes.Input_prompts.empty());
    EXPECT_EQ(Form.Piece().Liste_fichiers, std::vector<std::string>{song});
    EXPECT_EQ(Form.Piece().Nb_fichiers, 1);
    EXPECT_EQ(Form.Controls().Punched_file, song);
    // The length is that of the whole path, folder included, not of the bare file name.
    EXPECT_EQ(Form.Piece().Longueur_nom, static_cast<int16_t>(song.size()));
    EXPECT_TRUE(fs::exists(Form.Temp_folder() + "song.mid.gcode"));
    EXPECT_EQ(Form.Generation().Gcode_file, Form.Temp_folder() + "song.mid.gcode");
    EXPECT_TRUE(Form.Generation().Punch_button_enabled);
    EXPECT_LT(Position_of("Gcode generation for laser perforator\r\n"),
              Position_of("Midi file de-assembling\r\n"));
    EXPECT_LT(Position_of("Midi file de-assembling\r\n"),
              Position_of("Seeking for best optimizing width"));
    EXPECT_TRUE(Said("Ready to punch\r\n"));
    // The busy pointer must be released once the opening has ended.
    EXPECT_FALSE(Pointer.Busy);
}

TEST_F(Opening, the_dialog_opens_in_the_documents_folder_then_where_the_last_piece_was) {
    Choose({Copy_demo("song.mid")});
    // Even a cancelled dialog records the folder it was opened in, and that is all this second
    // call is for.
    Form.Open_midi_Click(); // cancelled
    EXPECT_EQ(Boxes.Open_folders,
              (std::vector<std::string>{Form.Dossier_documents(), Music.string()}));
}

TEST_F(Opening, several_files_ask_the_distance_once_and_each_roll_is_named_after_its_file) {
    const std::vector<std::string> rolls = {Copy_demo("a.mid"), Copy_demo("b.mid"),
                                            Copy_demo("c.mid")};
    // One answer is queued for three files, and the prompt list below must hold exactly one entry.
    // The unit after the number is ignored: "250 mm" gives 250.
    Boxes.Input_answers = {"250 mm"};
    Choose(rolls);
    EXPECT_EQ(Boxes.Input_prompts,
              std::vector<std::string>{
                  "Distance between rolls: Define the distance between successive rolls (in mm)"});
    EXPECT_EQ(Form.Piece().Distance_rouleaux, 250);
    EXPECT_EQ(Form.Piece().Liste_fichiers, rolls);
    EXPECT_EQ(Form.Piece().Nb_fichiers, 3);
    EXPECT_EQ(Form.Piece().Index_fichier, 0);
    // The next roll of the batch opens without a dialog, into its own file.
    Arrange::Opened(Form).Piece.Fichier_suivant = true;
    // Sets by hand the state for continuing a batch: the next-file flag, and index 1 for the
    // second of the three paths. Open_midi_Click then takes b.mid from Liste_fichiers.
    Arrange::Opened(Form).Piece.Index_fichier = 1;
    Form.Open_midi_Click();
    EXPECT_EQ(Boxes.Open_filters.size(), 1u);
    EXPECT_EQ(Form.Piece().Fichier_midi, rolls[1]);
    EXPECT_EQ(Form.Generation().Gcode_file, Form.Temp_folder() + "b.mid.gcode");
    EXPECT_TRUE(fs::exists(Form.Temp_folder() + "b.mid.gcode"));
}

TEST_F(Opening, the_distance_answer_reads_its_leading_number_and_refuses_what_does_not_fit) {
    // An answer without a number counts as 0 and is accepted. 40000 is above the int16_t limit of
    // 32767 and -5 is negative, so each brings one message box and a second question. The accepted
    // 7.5 is rounded to 8.
    const struct {
        std::vector<std::string> answers;
        int16_t distance;
        size_t refusals;
    } cases[] = {{{""}, 0, 0}, {{"abc"}, 0, 0}, {{"40000", "12"}, 12, 1}, {{"-5", "7.5"}, 8, 1}};
    for (const auto &c : cases) {
        // Emptied for each row, so that the number of boxes counts the refusals of that row alone.
        Boxes.Boxes.clear();
        Boxes.Input_answers = {c.answers.begin(), c.answers.end()};
        Choose({Copy_demo("a.mid"), Copy_demo("b.mid")});
        EXPECT_EQ(Form.Piece().Distance_rouleaux, c.distance) << c.answers.front();
        EXPECT_EQ(Boxes.Boxes.size(), c.refusals) << c.answers.front();
    }
}

// A resume file of the earlier kind: four lines in the user's locale.
static void Write_old_resume(const std::string &midi, double temps, double X,
                             const std::string &width, const std::string &separator) {
    // The lines are the MIDI path, the time in milliseconds, the X position and the width. Binary
    // mode keeps each "\r\n" as written. The stream is a temporary, so the file is flushed and
    // closed when the statement ends, before a test opens it.
    std::ofstream(midi + ".rep", std::ios::binary) << midi << "\r\n"
                                                   << Locale_number_text(temps, separator) << "\r\n"
                                                   << Locale_number_text(X, separator) << "\r\n"
                                                   << width << "\r\n";
}

TEST_F(Opening, an_earlier_resume_file_reopens_its_whole_piece_without_a_search_and_warns) {
    const std::string song = Copy_demo("song.mid");
    Write_old_resume(song, 5000, 40.5, "33", Locale.Separator);
    Choose({song + ".rep"});
    EXPECT_TRUE(Form.Piece().Reprise);
    EXPECT_EQ(Form.Piece().Fichier_midi, song);
    EXPECT_DOUBLE_EQ(Form.Piece().Resume_at.Time, 5000);
    // This kind of file gives a time but no hole number; -1 marks the hole as unknown.
    EXPECT_EQ(Form.Piece().Resume_at.Hole, -1);
    EXPECT_DOUBLE_EQ(Form.Piece().Reprise_X, 40.5);
    // The width on the file's fourth line must reach both the stored settings and the input field,
    // which would otherwise disagree.
    EXPECT_EQ(Form.Settings().Fourchette, "33");
    EXPECT_EQ(Form.Dialogue().Inputs().Fourchette, "33");
    // The job finds its hole in the whole cutting order, the earlier holes of its band too.
    EXPECT_DOUBLE_EQ(Form.Piece().Marque_debut, 0);
    EXPECT_TRUE(Said("holes of the interrupted band may be missed"));
    // The width comes from the file, so the search for the best one is skipped.
    EXPECT_FALSE(Said("Seeking for best optimizing width"));
    EXPECT_TRUE(fs::exists(Form.Temp_folder() + "song.mid.gcode"));
}

TEST_F(Opening, a_resume_file_shows_its_roll_with_the_holes_done_before_its_resume_hole) {
    const std::string song = Copy_demo("song.mid");
    Choose({song});
    // Taken while the generated roll is loaded, since it is computed from the current settings,
    // scale, generation and piece. Only the hole number is then changed, so the file still matches
    // the roll when it is reopened.
    Resume_point point =
        Roll_fingerprint(Form.Settings(), Form.Scale(), Form.Generation(), Form.Piece());
    // Holes count from 0: resuming at hole 6 means holes 0 to 5 are done, which is the six counted
    // at the end.
    point.Hole = 6;
    ASSERT_EQ(Ecrit_reprise(song, point, Form.Settings().Fourchette), "");
    Arrange::Forget_messages(Form);
    Choose({song + ".rep"});
    EXPECT_TRUE(Form.Piece().Reprise);
    EXPECT_EQ(Form.Piece().Resume_at.Hole, 6);
    EXPECT_EQ(Form.Piece().Resume_at.Reglages, point.Reglages);
    EXPECT_FALSE(Said("earlier version"));
    EXPECT_TRUE(Said("Ready to punch"));
    EXPECT_DOUBLE_EQ(Form.Piece().Marque_debut, 0);
    // The whole roll again, the six holes done before in the done colour.
    size_t done = 0;
    // The comparison is worked out first and adds 1 or 0, so this counts the filled rectangles
    // painted in the done colour over all strips.
    for (const Display_list &strip : Form.Drawing().Panneaux)
        for (const Primitive &item : strip.Items())
            done += item.Kind == Primitive_kind::Filled_rectangle && item.Paint == Done_hole_colour;
    EXPECT_EQ(done, 6u);
}

TEST_F(Opening, a_resume_file_opened_over_a_loaded_piece_generates_only_its_own_piece) {
    const std::string first = Copy_demo("first.mid");
    const std::string second = Copy_demo("second.mid");
    Choose({first});
    // If the search had already chosen 45, the resume file would change nothing and the test would
    // not exercise a width change with a piece loaded.
    ASSERT_NE(Form.Settings().Fourchette, "45"); // the resume file brings a width change
    Write_old_resume(second, 5000, 40.5, "45", Locale.Separator);
    Arrange::Forget_messages(Form);
    Choose({second + ".rep"});
    // One report, the resumed piece's own; the piece loaded before gets no file of its own.
    const std::string &said = Form.Messages().Text;
    const size_t first_report = said.find("Ready to punch");
    ASSERT_NE(first_report, std::string::npos);
    // Searching again from just after the first match proves that there is exactly one report.
    EXPECT_EQ(said.find("Ready to punch", first_report + 1), std::string::npos) << said;
    // Equal first and last positions mean that the text does not occur twice.
    EXPECT_EQ(said.find("Travel optimizing"), said.rfind("Travel optimizing")) << said;
    // This file would appear if the width change had generated the earlier piece again.
    EXPECT_FALSE(fs::exists(Form.Temp_folder() + "first.mid_between marks.gcode"));
    EXPECT_TRUE(fs::exists(Form.Temp_folder() + "second.mid.gcode"));
    EXPECT_EQ(Form.Settings().Fourchette, "45");
    // The new width must also have reached the generation's parameters: 45 * 1000 / 60 gives 750.
    EXPECT_EQ(Form.Generation().Parameters.Fourchette_ms, Round_to_int32(45 * 1000.0 / 60));
}

TEST_F(Opening, an_upper_case_rep_file_is_converted_as_midi_and_its_fault_reported) {
    // The content has the four lines of a resume file, so only the upper-case extension sends it
    // to the MIDI reader, which finds no MThd header in it.
    std::ofstream(Music / "SONG.REP", std::ios::binary) << "song.mid\r\n1\r\n2\r\n3\r\n";
    Choose({(Music / "SONG.REP").string()});
    EXPECT_FALSE(Form.Piece().Reprise);
    EXPECT_TRUE(Said("Midifile corrupt: header MThd not in file.\r\n"));
}

TEST_F(Opening, a_damaged_resume_file_is_refused_and_the_loaded_piece_stays) {
    const std::string song = Copy_demo("song.mid");
    Choose({song});
    const auto holes = Form.Generation().List_GC_Finale.size();
    // Two lines instead of four: the file ends before the X position and the width.
    std::ofstream(Music / "other.mid.rep", std::ios::binary) << "other.mid\r\n100\r\n";
    Choose({(Music / "other.mid.rep").string()});
    EXPECT_TRUE(Said("incomplete"));
    EXPECT_EQ(Form.Piece().Fichier_midi, song);
    EXPECT_FALSE(Form.Piece().Reprise);
    // The same number of holes as before shows that the refusal came before the loaded roll was
    // touched.
    EXPECT_EQ(Form.Generation().List_GC_Finale.size(), holes);
}

TEST_F(Opening, a_resume_point_outside_the_piece_is_refused_and_nothing_is_punched) {
    const std::string song = Copy_demo("song.mid");
    Choose({song});
    const auto holes = Form.Generation().List_GC_Finale.size();
    // The two stages of refusal. A time of -1 is wrong for any piece, so the file is turned down
    // on reading and the loaded roll stays. 1e308 and 9999999 can only be judged against the
    // piece's length, so the piece is opened first and its generation then stops without a roll.
    const struct {
        double Time;
        bool Converted; // the piece is opened, but generates nothing
        const char *Says;
    } cases[] = {
        {-1, false, "resumes at -1 ms, outside any piece"},
        {1e308, true, "outside the piece (0 to "},
        {9999999, true, "resumes at 9999999 ms, outside the piece (0 to "},
    };
    for (const auto &c : cases) {
        Arrange::Forget_messages(Form);
        // The same .rep file is written again for each row; opening the stream truncates the
        // previous content.
        Write_old_resume(song, c.Time, 40.5, "33", Locale.Separator);
        Choose({song + ".rep"});
        EXPECT_TRUE(Said(c.Says)) << c.Time << ": " << Form.Messages().Text;
        EXPECT_FALSE(Said("Ready to punch")) << c.Time;
        EXPECT_EQ(Form.Piece().Fichier_midi, song);
        EXPECT_EQ(Form.Piece().Reprise, c.Converted) << c.Time;
        EXPECT_EQ(Form.Generation().Punch_button_enabled, !c.Converted) << c.Time;
        // A refused resume file leaves the piece as it was; a refused generation leaves no roll.
        EXPECT_EQ(Form.Generation().List_GC_Finale.size(), c.Converted ? 0u : holes) << c.Time;
        EXPECT_EQ(Form.View().Roll_end > 0, !c.Converted) << c.Time; // nothing stays drawn
        EXPECT_FALSE(fs::exists(Form.Temp_folder() + "song.mid_between marks.gcode")) << c.Time;
        Choose({song}); // back to the plain piece
    }
}

TEST_F(Opening, cancelling_the_dialog_clears_the_marks_and_keeps_the_piece) {
    const std::string song = Copy_demo("song.mid");
    Choose({song});
    // A copy of the event lines, compared at the end to show that cancelling logs nothing.
    const auto lines = Form.Events();
    // Both marks are given values other than their cleared ones, otherwise the reset could not be
    // seen. The end mark goes back to Marque_fin_unset, not to 0.
    Arrange::Opened(Form).Piece.Marque_debut = 1000;
    Arrange::Opened(Form).Piece.Marque_fin = 2000;
    Form.Open_midi_Click(); // no answer queued: cancelled
    EXPECT_EQ(Form.Piece().Marque_debut, 0);
    EXPECT_EQ(Form.Piece().Marque_fin, Marque_fin_unset);
    EXPECT_EQ(Form.Piece().Fichier_midi, song);
    EXPECT_EQ(Form.Events(), lines);
}

TEST_F(Opening,
       a_truncated_midi_file_gives_a_partial_roll_and_says_so_before_and_after_the_report) {
    // The undamaged demo is opened first to give the hole count that the partial roll must stay
    // below.
    Choose({Copy_demo("whole.mid")});
    const auto whole_holes = Form.Generation().List_GC_Finale.size();
    std::ifstream in(Demo, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Two thirds of the bytes are kept, despite the name: enough for the header and some notes,
    // but cut before the end of the file.
    const std::string half = bytes.str().substr(0, bytes.str().size() * 2 / 3);
    std::ofstream(Music / "half.mid", std::ios::binary) << half;
    Arrange::Forget_messages(Form);
    Choose({(Music / "half.mid").string()});
    ASSERT_TRUE(Said("*** Midifile corrupt, unexpected EOF.\r\n"));
    EXPECT_LT(Position_of("unexpected EOF"), Position_of("Ready to punch"));
    EXPECT_GT(Form.Generation().List_GC_Finale.size(), 0u);
    EXPECT_LT(Form.Generation().List_GC_Finale.size(), whole_holes);
    const std::string last = "Ready to punch\r\n\r\nDamaged MIDI file: the roll holds only the "
                             "part read before the damage\r\n";
    // Must hold before the next line: with a shorter text the unsigned subtraction would wrap and
    // substr would throw.
    ASSERT_GT(Form.Messages().Text.size(), last.size());
    EXPECT_EQ(Form.Messages().Text.substr(Form.Messages().Text.size() - last.size()), last);
    EXPECT_TRUE(Form.Generation().Punch_button_enabled);
}

TEST_F(Opening, a_file_without_a_note_leaves_nothing_to_punch) {
    const struct {
        const char *Name;
        // Rows containing zero bytes give their length explicitly, because building a string from
        // a plain literal would stop at the first zero. The lengths are 4 + 4 + 4 = 12 bytes for
        // the lone track, and 14 for the header plus 12 for the track, 26 in all, for the silent
        // file. Change the number along with the bytes.
        std::string Bytes;
        const char *Last_line; // a file that cannot be read at all stops at its error
    } cases[] = {
        {"empty.mid", "", "Midifile corrupt: header MThd not in file.\r\n"},
        {"letter.mid", "Dear organ grinder,\nthis is no music.\n",
         "Midifile corrupt: header MThd not in file.\r\n"},
        {"headless.mid", std::string("MTrk\0\0\0\4\0\xff\x2f\0", 12),
         "Midifile corrupt: header MThd not in file.\r\n"},
        {"silent.mid", std::string("MThd\0\0\0\6\0\0\0\1\1\xe0MTrk\0\0\0\4\0\xff\x2f\0", 26), ""},
    };
    for (const auto &c : cases) {
        // Adds the row's file name to each failure message inside the loop.
        SCOPED_TRACE(c.Name);
        Choose({Copy_demo("song.mid")}); // a good roll first: its file must not stay punchable
        ASSERT_TRUE(Form.Generation().Punch_button_enabled);
        // Kept so that the end of the checks can put it back, since 37 is written over it below.
        const std::string width = Form.Settings().Fourchette;
        std::ofstream(Music / c.Name, std::ios::binary) << c.Bytes;
        Arrange::Forget_messages(Form);
        Arrange::Opened(Form).Record.Fourchette =
            "37"; // a width the failed opening must leave alone
        Choose({(Music / c.Name).string()});
        const std::string last = c.Last_line;
        // An empty last line marks the file that can be read but holds no note. It still becomes
        // the open piece, so its name length is not 0, unlike the unreadable files in the other
        // branch.
        if (last.empty()) {
            EXPECT_TRUE(Said("Nothing to punch: no note was read from " +
                             (Music / c.Name).string() + "\r\n"));
            EXPECT_NE(Form.Piece().Longueur_nom, 0);
        } else {
            // Compares the whole text, so an extra line after the error would fail as well.
            EXPECT_EQ(Form.Messages().Text, "Gcode generation for laser perforator\r\n" + last);
            EXPECT_EQ(Form.Settings().Fourchette, "37");
            EXPECT_EQ(Form.Piece().Longueur_nom, 0); // no piece is open
        }
        // Restored before the next row, whose good roll should not start from the test's width of
        // 37.
        Arrange::Opened(Form).Record.Fourchette = width;
        EXPECT_EQ(Form.View().Roll_end, 0.0); // the previous roll is not drawn any more
        EXPECT_FALSE(Said("Ready to punch"));
        EXPECT_FALSE(Said("Roll length"));
        // The good roll had enabled the button and named its G-code file; both must be withdrawn,
        // or the earlier song could be punched in place of the failed file.
        EXPECT_FALSE(Form.Generation().Punch_button_enabled);
        EXPECT_EQ(Form.Generation().Gcode_file, "");
        EXPECT_TRUE(Form.Generation().List_GC_Finale.empty());
        EXPECT_FALSE(fs::exists(Form.Temp_folder() + c.Name + ".gcode"));
    }
}
