// The punch job through the main window: the demo piece opened by the program's own road,
// streamed to a scripted Grbl on the fake port, painted on the roll view as it goes.
#include "Form1_fixture.h"
#include "view/Roll_colours.h"
#include "view/Roll_view_handlers.h"

#include <cmath>
#include <filesystem>

using namespace tamvik;
namespace fs = std::filesystem;

namespace {

struct Punching : tamvik::testing::Form1_fixture {
    int Lines = 0;
    std::function<void()> During;

    void SetUp() override {
        Form.Form_Load();
        Port.Existing.insert(3);
        Port.Set_port_number(3);
        Port.Open();
        Arrange::Board_detected(Form);
        Port.Peer = [this](const std::string &written) {
            if (written == "\x18")
                Port.Send("\r\nGrbl 1.1h ['$' for help]\r\n", 2);
            else if (written == "?") // a board that runs every move at once
                Port.Send("<Idle|MPos:0.000,0.000,0.000|Bf:15,128|FS:0,0>\r\n", 1);
            else if (written.ends_with('\r') && ++Lines)
                Port.Send("ok\r\n", 3);
        };
        Look();
        const fs::path music = Home / "music";
        fs::create_directories(music);
        fs::copy_file(fs::path(TAMVIK_SOURCE_DIR) / "examples/frere-jacques.mid",
                      music / "song.mid");
        Boxes.Open_answers.push_back({{(music / "song.mid").string()}, "song.mid"});
        Form.Open_midi_Click();
        ASSERT_TRUE(Form.Generation().Punch_button_enabled);
    }
    // `During` looks at the window every millisecond, from the event loop.
    void Look() {
        Clock.Start_timer(1, [this] {
            if (During)
                During();
            Look();
        });
    }
    size_t Done_fills() const {
        size_t count = 0;
        for (const Display_list &strip : Form.Drawing().Panneaux)
            for (const Primitive &p : strip.Items())
                count += p.Kind == Primitive_kind::Filled_rectangle && p.Paint == Done_hole_colour;
        return count;
    }
};

} // namespace

TEST_F(Punching, the_demo_roll_is_painted_as_it_goes_and_a_redraw_keeps_the_done_holes) {
    size_t after_redraw = 0;
    int32_t fait = -1;
    During = [&] {
        if (fait < 0 && Form.Job().Index_fait > 10) {
            fait = Form.Job().Index_fait;
            Redessine(Form.View_context());
            after_redraw = Done_fills();
        }
    };
    EXPECT_EQ(Run(Arrange::Punch(Form).Punch_button_Click()), Job_outcome::Finished);
    EXPECT_EQ(after_redraw, static_cast<size_t>(fait + 1));
    EXPECT_GE(Done_fills(), Form.Generation().List_GC_Finale.size());
    EXPECT_GT(Form.View().Scroll_value, 0); // the view followed the holes
    EXPECT_TRUE(Form.Messages().Text.ends_with("End of punch\r\n"));
    EXPECT_EQ(Form.Job().Elapsed_time.size(), 8u); // hh:mm:ss
}

TEST_F(Punching, the_event_lines_survive_a_job_so_a_setting_change_regenerates_the_same_roll) {
    const Event_list events = Form.Events();
    const size_t holes = Form.Generation().List_GC_Finale.size();
    Run(Arrange::Punch(Form).Punch_button_Click());
    EXPECT_EQ(Form.Events(), events);
    Form.Dialogue().Lgponts_Change("2"); // a bridge change regenerates the roll once typing pauses
    Clock.Advance(Idle_generation::Delai_ms);
    EXPECT_GT(Form.Generation().List_GC_Finale.size(), holes / 2);
    Arrange::Punch(Form).Stop_button_Click(); // after a normal end, Stop gives Punch back
    EXPECT_TRUE(Clock.Run_until([&] { return Form.Loop().Running() == 0; }, 60000)); // its tool-off
    Lines = 0;
    EXPECT_EQ(Run(Arrange::Punch(Form).Punch_button_Click()), Job_outcome::Finished);
    EXPECT_GT(Lines, static_cast<int>(holes));
}

// A roll stopped between marks, opened again from its resume file: only the holes of the
// stretch its job cut show done. Then the machine type changes under it: the file no longer
// fits the roll, which is said, nothing shows done and Punch is off.
TEST_F(Punching, a_resume_file_shows_done_only_what_its_job_cut_and_a_machine_change_clears_it) {
    const auto &holes = Form.Generation().List_GC_Finale;
    ASSERT_GT(holes.size(), 40u);
    // The start mark a third into the roll, as a click on it sets it.
    Arrange::Opened(Form).Piece.Marque_debut = holes[holes.size() / 3].Start;
    Form.View_context().Hooks.Generate_marks();
    During = [&] {
        if (Form.Job().Trous_envoyes >= 8 && Form.Job().Job_actif)
            Arrange::Punch(Form).Stop_button_Click();
    };
    Run(Arrange::Punch(Form).Punch_button_Click());
    EXPECT_TRUE(Clock.Run_until([&] { return Form.Loop().Running() == 0; }, 60000));
    During = {};
    const std::string song = Form.Piece().Fichier_midi;
    ASSERT_TRUE(fs::exists(song + ".rep"));
    Boxes.Open_answers.push_back({{song + ".rep"}, "song.mid.rep"});
    Form.Open_midi_Click();
    ASSERT_TRUE(Form.Piece().Reprise);
    const double start = std::floor(Form.Piece().Resume_at.Marque_debut);
    size_t done_before_stretch = 0;
    for (size_t i = 0; i < static_cast<size_t>(Form.Piece().Resume_at.Hole); ++i)
        done_before_stretch += holes[i].Start < start;
    ASSERT_GT(done_before_stretch, 0u) << "holes of the cutting order before the stretch";
    const size_t done = Done_fills();
    EXPECT_GT(done, 0u);
    EXPECT_LE(done, 8u + 1) << "only the holes the stopped job cut";

    Form.Dialogue().Type_machine_Change("Punch");
    Clock.Advance(Idle_generation::Delai_ms);
    EXPECT_FALSE(Form.Piece().Reprise);
    EXPECT_FALSE(Form.Generation().Punch_button_enabled);
    EXPECT_EQ(Done_fills(), 0u);
    EXPECT_NE(Form.Messages().Text.find("The resume file no longer fits the roll"),
              std::string::npos)
        << Form.Messages().Text;
}
