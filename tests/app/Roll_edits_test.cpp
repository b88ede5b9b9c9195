// Edits of what the roll is made from, through the main window's state on the fake clock:
// Punch is disabled at the first key, one generation follows the pause after the last, a
// refused value leaves the previous file in place, and a job or a playback holds it back.
#include "Form1_fixture.h"
#include "app/Note_choices.h"
#include "common/Numbers.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tamvik;
namespace fs = std::filesystem;

namespace {

// The tests advance the fake clock to one millisecond short of this pause, then by one more, to
// pin the exact moment a generation runs.
constexpr int Timeout = Idle_generation::Delai_ms;

struct Roll_edits : tamvik::testing::Form1_fixture {
    // Kept from the opening because an edit empties Gcode_file while the file itself stays on
    // disk.
    std::string Gcode_path;

    // The answer must be queued before Open_midi_Click asks for a file. Messages are forgotten
    // last, so the counts in the tests leave out what the opening said.
    void SetUp() override {
        Form.Form_Load();
        fs::create_directories(Home / "music");
        fs::copy_file(fs::path(TAMVIK_SOURCE_DIR) / "examples/frere-jacques.mid",
                      Home / "music/song.mid");
        Boxes.Open_answers.push_back({{(Home / "music/song.mid").string()}, "song.mid"});
        Form.Open_midi_Click();
        ASSERT_TRUE(Form.Generation().Punch_button_enabled);
        Gcode_path = Form.Generation().Gcode_file;
        Arrange::Forget_messages(Form);
    }
    // Reads in binary so that two generations compare byte for byte; a file that cannot be opened
    // gives an empty string.
    std::string Gcode() const {
        std::ifstream in(Gcode_path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    int Count(const std::string &text) const {
        int n = 0;
        for (size_t at = Form.Messages().Text.find(text); at != std::string::npos;
             at = Form.Messages().Text.find(text, at + 1))
            ++n;
        return n;
    }
    // Both signs are required: the button is off and no file name is left to send.
    bool Stale() const {
        return !Form.Generation().Punch_button_enabled && Form.Generation().Gcode_file.empty();
    }
};

// The refusal quotes the typed value, so counting the two texts apart tells which key's value
// reached a generation.
const std::string Bridges_refused =
    "Bridges length (Lgponts) is \"-5\": it must be a number from 0 to 100 mm";
const std::string Dash_refused =
    "Bridges length (Lgponts) is \"-\": it must be a number from 0 to 100 mm";

} // namespace

TEST_F(Roll_edits, keys_closer_than_the_pause_give_one_generation_after_the_last_key) {
    // The boundary is the pause itself: a gap of Timeout - 1 still merges both keys into one
    // generation, while a gap of Timeout lets "-" be generated, and refused, on its own.
    const struct {
        int Gap_ms;          // between "-" and "5"
        int Alone_generated; // generations of "-" on its own (refused: no number)
    } cases[] = {{0, 0}, {1, 0}, {12, 0}, {Timeout - 1, 0}, {Timeout, 1}, {2000, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Gap_ms);
        // Each round starts again from an accepted value and a fresh file, since the round before
        // ended on the refused "-5".
        Form.Dialogue().Lgponts_Change("1.5");
        Clock.Advance(Timeout);
        ASSERT_TRUE(Form.Generation().Punch_button_enabled);
        const std::string good = Gcode();
        Arrange::Forget_messages(Form);

        Form.Dialogue().Lgponts_Change("-");
        EXPECT_TRUE(Stale()); // at once: no click may send the file of the previous value
        Clock.Advance(c.Gap_ms);
        EXPECT_EQ(Count(Dash_refused), c.Alone_generated);
        EXPECT_EQ(Count("Ready to punch"), 0);
        if (c.Alone_generated == 0) {
            EXPECT_TRUE(Stale());
        }
        const std::string before_five = Gcode();
        Form.Dialogue().Lgponts_Change("-5");
        EXPECT_TRUE(Stale());
        // The second key must restart the wait. With a gap of Timeout - 1, the first key's wait
        // would have ended 1 ms into this advance, yet no refusal may appear before the full pause
        // has passed.
        Clock.Advance(Timeout - 1);
        EXPECT_EQ(Count(Bridges_refused), 0);
        Clock.Advance(1);
        EXPECT_EQ(Count(Bridges_refused), 1);
        EXPECT_EQ(Count(Dash_refused), c.Alone_generated);
        EXPECT_EQ(Count("Ready to punch"), 0);
        EXPECT_TRUE(Stale());
        EXPECT_EQ(Gcode(), before_five); // the refused value wrote nothing
        if (c.Alone_generated == 0) {
            EXPECT_EQ(Gcode(), good);
        }
        Clock.Advance(10 * Timeout);
        EXPECT_EQ(Count(Bridges_refused), 1); // nothing more runs by itself
    }
}

TEST_F(Roll_edits, a_generation_asked_meanwhile_also_does_what_the_pending_edits_asked) {
    // The layout from the opening is the reference: going back to bridges of 1.5 further down must
    // give exactly these holes again, even with the changed width.
    const auto holes = Form.Generation().List_GC_Ycroissant;
    // A width alone re-orders the holes; a bridge change with it lays them out again.
    Form.Dialogue().Fourchette_Change("12");
    Form.Dialogue().Lgponts_Change("4");
    Clock.Advance(Timeout);
    EXPECT_EQ(Count("Ready to punch"), 1);
    EXPECT_NE(Form.Generation().List_GC_Ycroissant, holes);
    // The width is stored as a time at a roll speed of 60: 12 * 1000 / 60 = 200.
    EXPECT_EQ(Form.Generation().Parameters.Fourchette_ms, Round_to_int32(12 * 1000.0 / 60));

    // A mark click writes the file between marks at once; it also lays out the bridges typed.
    const auto four_mm = Form.Generation().List_GC_Ycroissant;
    Form.Dialogue().Lgponts_Change("1.5");
    // Called without advancing the clock, so the bridge edit is still pending when this generation
    // starts.
    Form.Genere_gcode(Mode_generation::Keep_order);
    EXPECT_EQ(Form.Generation().List_GC_Ycroissant, holes);
    EXPECT_NE(four_mm, holes);
    EXPECT_TRUE(Form.Generation().Punch_button_enabled);
    // Two in all: one after the pause and one from the direct call. The wait left by the bridge
    // edit must not add a third.
    Clock.Advance(10 * Timeout);
    EXPECT_EQ(Count("Ready to punch"), 2);
}

TEST_F(Roll_edits, a_scale_picked_gives_a_roll_on_its_own_tracks) {
    // The file has to be in the instruments folder before "Orgue 26" is picked in the loop.
    fs::create_directories(Form.Instruments_folder());
    std::ofstream(fs::path(Form.Instruments_folder()) / "Orgue 26.txt", std::ios::binary)
        << "50\r\n100\r\n5\r\n4\r\n120\r\n 2\r\n60\r\n62\r\n";
    for (const char *scale : {"Kestrow 20", "Orgue 26", "Varnel 27-29"}) {
        SCOPED_TRACE(scale);
        // Holds the roll of the previous scale, or of the opening in the first round, so each pick
        // must change the file's content while its path stays the same.
        const std::string before = Gcode();
        Arrange::Forget_messages(Form);
        Form.Dialogue().Standard_Pick(scale);
        EXPECT_TRUE(Stale());
        Clock.Advance(Timeout);
        EXPECT_EQ(Count("Ready to punch"), 1) << Form.Messages().Text;
        EXPECT_EQ(Form.Generation().Gcode_file, Gcode_path);
        EXPECT_NE(Gcode(), before);
    }
}

TEST_F(Roll_edits, while_a_job_or_a_playback_holds_the_roll_edits_wait_for_its_end) {
    // Each flag is raised alone and by hand, with no real job or playback, to show that any one of
    // them is enough to hold the generation back.
    bool *const holders[] = {&Arrange::Job(Form).Job_actif, &Arrange::Job(Form).Punch_en_cours,
                             &Arrange::Lecture_en_cours(Form)};
    int speed = 50;
    for (bool *holder : holders) {
        Arrange::Forget_messages(Form);
        *holder = true;
        // The speed goes 50, 51, 52 over the rounds, so the value checked at the end can only come
        // from this round's edit.
        Form.Dialogue().Vitcarton_Change(std::to_string(speed));
        Clock.Advance(Timeout);
        Form.Dialogue().Talon_Change("7");
        Form.Apply_notes_choice(Notes_choice{.Transposition = 2});
        // Twenty more pauses under the hold must neither generate nor repeat the notice, which is
        // said once for all the edits.
        Clock.Advance(20 * Timeout);
        EXPECT_EQ(Count("Ready to punch"), 0);
        EXPECT_TRUE(Stale());
        EXPECT_EQ(Count("Settings changed while a punch job or a playback runs: the roll will be "
                        "generated again when it ends"),
                  1);
        EXPECT_EQ(Count("applies to the next roll generated (a job or a playback runs)"), 1);
        *holder = false;
        // Lowering the flag is the only signal given; the held generation must start by itself
        // within one pause, and a single one takes in the speed, Talon and transposition edits.
        Clock.Advance(Timeout);
        EXPECT_EQ(Count("Ready to punch"), 1);
        EXPECT_EQ(Count("Transposition : +2 semitones"), 1);
        EXPECT_TRUE(Form.Generation().Punch_button_enabled);
        EXPECT_EQ(Form.Generation().Parameters.Vitesse_carton, speed);
        // Puts the transposition back so that +2 is a change again in the next round. The clock
        // does not move before the next flag is raised.
        Form.Apply_notes_choice(Notes_choice{});
        ++speed;
    }
}

// Same window with nothing opened, so an edit can be judged but no roll can come of it.
struct Without_a_piece : tamvik::testing::Form1_fixture {
    void SetUp() override { Form.Form_Load(); }
};

TEST_F(Without_a_piece, an_impossible_value_is_refused_once_typing_pauses) {
    // Each row names the handler to call, a refused value, an accepted one and the start of the
    // expected message.
    const struct {
        void (Form2::*Rule)(const std::string &);
        const char *Typed, *Good, *Says;
    } cases[] = {
        {&Form2::Vitcarton_Change, "0", "60",
         "Roll speed (Vitcarton) is \"0\": it must be a number from 1 to 1000 mm/s"},
        {&Form2::Laser_power_Change, "abc", "1000",
         "Laser maximum power (Laser_power) is \"abc\": it must be a number from 0 to 1000"},
    };
    Form2 &dialog = Form.Dialogue(); // a member pointer is not called through Form1's reference:
                                     // GCC 12 misreads it
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        Arrange::Forget_messages(Form);
        (dialog.*c.Rule)(c.Typed);
        // Nothing is said while typing may still go on; the refusal comes on the last millisecond
        // of the pause.
        Clock.Advance(Timeout - 1);
        EXPECT_EQ(Form.Messages().Text, "");
        Clock.Advance(1);
        EXPECT_EQ(Form.Messages().Text,
                  std::string(c.Says) + "; no roll can be generated with it\r\n");
        (dialog.*c.Rule)(c.Good);
        // The accepted value adds no message, so the text still holds the one refusal, and Punch
        // stays off because there is no piece.
        Clock.Advance(Timeout);
        EXPECT_EQ(Form.Messages().Text,
                  std::string(c.Says) + "; no roll can be generated with it\r\n");
        EXPECT_FALSE(Form.Generation().Punch_button_enabled);
    }
}
