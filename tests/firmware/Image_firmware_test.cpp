// Where the image is found: the first data folder that holds it, or the user's choice.
#include "firmware/Image_firmware.h"
#include "platform/fake/Fakes.h"
#include "tests/support/Run_task.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

using namespace tamvik;

// Checks the two ways to an image: a search through the data folders in the order given, and a
// file chosen in a dialog, whose own folder then becomes the uploader folder.
TEST(Find_image, the_first_data_folder_holding_the_image_wins) {
    test::Temporary_folder program, installed, empty;
    for (auto *folder : {&program, &installed}) {
        std::filesystem::create_directories(folder->Path() / "Tamvik_uploader/Binaire");
        folder->Write(std::string(Image_relative), {':'});
    }
    // The empty folder is passed over, and "installed" wins because it stands before "program",
    // which holds the image too. Its trailing slash must not appear doubled in the paths found.
    const auto found = Find_image(
        {empty.Path().string(), installed.Path().string() + "/", program.Path().string()});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Hex, (installed.Path() / Image_relative).string());
    EXPECT_EQ(found->Uploader_folder, (installed.Path() / "Tamvik_uploader").string());
    EXPECT_FALSE(Find_image({empty.Path().string()}));
}

TEST(Choose_image, the_dialog_offers_hex_files_and_a_cancel_gives_nothing) {
    Fake_dialogs dialogs;
    Fake_clock clock;
    Wait_loop loop{clock};
    dialogs.Open_answers = {{{"/home/joe/grbl files/grbl.hex"}, "grbl.hex"}};
    const auto chosen = *Run_task(clock, loop, Choose_image(loop, dialogs));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Hex, "/home/joe/grbl files/grbl.hex");
    EXPECT_EQ(chosen->Uploader_folder, "/home/joe/grbl files");
    EXPECT_EQ(dialogs.Open_filters.at(0).at(0).Patterns, std::vector<std::string>{"*.hex"});
    // The single prepared answer is used up, so this dialog is cancelled: the task finishes, but
    // the optional it returns is empty.
    EXPECT_FALSE(*Run_task(clock, loop, Choose_image(loop, dialogs)));
}
