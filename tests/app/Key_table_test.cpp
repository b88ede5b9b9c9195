// The main window's key table: where each key goes and the focus.
#include "Form1_fixture.h"

using namespace tamvik;
using Key_table = tamvik::testing::Form1_fixture;

TEST_F(Key_table, alt_keys_reach_the_machine_the_others_the_view_without_a_wait) {
    int focus_given = 0;
    Form.Set_window_hooks({.Focus_roll_picture = [&] { ++focus_given; }});
    Open_piece &opened = Arrange::Opened(Form);
    opened.Generation.Parameters.Vitesse_carton = 60;
    opened.Generation.List_GC_Finale = {{0, 0, 60000, true}}; // 3.6 m of roll to scroll on
    opened.Record.VitesseF = "1200";
    Port.Existing = {3};
    Port.Peer = [this](const std::string &) { Port.Send("ok\r\n"); };
    ASSERT_TRUE(Port.Set_port_number(3) && Port.Open());

    const int32_t start = Clock.Now;
    Form.Form_KeyDown(H_key, 0, false);
    EXPECT_EQ(Form.View().Facteur_zoom, 4.0);
    EXPECT_EQ(focus_given, 1);
    Form.Form_KeyDown(Right_key, 0, false);
    EXPECT_EQ(Form.View().Scroll_value, 10);
    EXPECT_EQ(focus_given, 2);
    Form.Form_KeyDown(End_key, 0, false);
    EXPECT_EQ(Form.View().Scroll_value,
              3600); // zoom 4, no window: 14400 units, the end at the left edge
    Form.Form_KeyDown(Home_key, 0, false);
    EXPECT_EQ(Form.View().Scroll_value, 0);
    Form.Form_KeyDown(Right_key, 0, false);
    focus_given = 2;
    EXPECT_TRUE(Port.Writes.empty());
    EXPECT_EQ(Clock.Now, start); // a key sleeps nothing on the window's thread

    Form.Form_KeyDown(Up_key, Bit_alt, true);
    EXPECT_EQ(Port.Writes, (std::vector<std::string>{"$J=G91X50F1200\r"}));
    Form.Form_KeyDown(H_key, Bit_alt, true); // Alt+H is no machine key and zooms nothing
    EXPECT_EQ(Form.View().Facteur_zoom, 4.0);
    EXPECT_EQ(Port.Writes.size(), 1u);
    EXPECT_EQ(focus_given, 2); // the text field kept the focus
}

TEST_F(Key_table, plain_letters_and_arrows_typed_into_a_text_field_stay_there) {
    int focus_given = 0;
    Form.Set_window_hooks({.Focus_roll_picture = [&] { ++focus_given; }});
    Arrange::View(Form).Scroll_value = 100;
    const int32_t start = Clock.Now;
    for (int shift : {0, Bit_shift, Bit_ctrl})
        for (int key : {G_key, H_key, J_key, P_key, L_key, Z_key, Left_key, Right_key, Up_key,
                        Down_key, Home_key, End_key, Delete_key})
            EXPECT_FALSE(Form.Form_KeyDown(key, shift, true)) << key << " " << shift;
    EXPECT_EQ(Form.View().Facteur_zoom, 3.0);
    EXPECT_EQ(Form.View().Scroll_value, 100);
    EXPECT_FALSE(Form.Lecture_en_cours());
    EXPECT_EQ(focus_given, 0);
    EXPECT_EQ(Clock.Now, start); // no wait: the next key must not overtake this one
    EXPECT_TRUE(Form.Form_KeyDown(Z_key, Bit_alt, true)); // the Alt keys still act
    EXPECT_TRUE(Form.Form_KeyDown(H_key, 0, false));
    EXPECT_EQ(Form.View().Facteur_zoom, 4.0);
}
