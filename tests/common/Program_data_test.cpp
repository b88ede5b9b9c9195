// The data lookup from the build tree's programs and from an installed prefix.
#include "common/Program_data.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tamvik;
namespace fs = std::filesystem;

namespace {
const std::string Hex = "Tamvik_uploader/Binaire/Tamvik_grblUpload.hex";
}

// Both program folders lie beside share in the build tree, so the same relative search must work
// from either.
TEST(Program_data, the_build_tree_programs_find_the_demo_piece_and_the_uploader_folder) {
    for (const char *program_folder : {"app", "cli"}) {
        const std::string here = std::string(TAMVIK_BINARY_DIR) + "/" + program_folder;
        const std::string demo = Find_program_data("examples/frere-jacques.mid", here);
        EXPECT_EQ(demo,
                  std::string(TAMVIK_BINARY_DIR) + "/share/tamvik/examples/frere-jacques.mid");
        // Equal sizes show that the file found has the full length of the one in the source tree.
        EXPECT_EQ(fs::file_size(demo),
                  fs::file_size(std::string(TAMVIK_SOURCE_DIR) + "/examples/frere-jacques.mid"));
        EXPECT_TRUE(fs::is_directory(Find_program_data("Tamvik_uploader/Binaire", here)));
    }
}

TEST(Program_data, an_installed_prefix_is_searched_after_the_executable_folder) {
    test::Temporary_folder prefix;
    const fs::path bin = prefix.Path() / "bin";
    const fs::path data = prefix.Path() / "share/tamvik";
    // Both folders exist before any file does, so the first lookup must come back empty: a folder
    // on the path is not enough when the file is missing.
    fs::create_directories(bin / "Tamvik_uploader/Binaire");
    fs::create_directories(data / "Tamvik_uploader/Binaire");
    EXPECT_EQ(Find_program_data(Hex, bin.string()), "");

    prefix.Write("share/tamvik/" + Hex, {':'});
    EXPECT_EQ(Find_program_data(Hex, bin.string()), (data / Hex).string());

    // Added after the copy in share, so this shows that the executable's folder wins when both
    // hold the file.
    prefix.Write("bin/" + Hex, {':'});
    EXPECT_EQ(Find_program_data(Hex, bin.string()), (bin / Hex).string());
    // The paths come back resolved: from prefix/bin the second one is prefix/share/tamvik, with no
    // ".." left in it.
    EXPECT_EQ(Program_data_folders(bin.string()),
              (std::vector<std::string>{bin.string(), data.string()}));
}

// The same steps for a helper program: nothing there, then the installed copy under
// libexec/tamvik, then a copy beside the executable, which takes precedence.
TEST(Program_data, a_helper_is_found_beside_the_executable_then_in_the_installed_helper_folder) {
    test::Temporary_folder prefix;
    const fs::path bin = prefix.Path() / "bin";
    const fs::path libexec = prefix.Path() / "libexec/tamvik";
    fs::create_directories(bin);
    fs::create_directories(libexec);
    EXPECT_EQ(Find_program_helper("tamvik-cli-media", bin.string()), "");
    prefix.Write("libexec/tamvik/tamvik-cli-media", {'#'});
    EXPECT_EQ(Find_program_helper("tamvik-cli-media", bin.string()),
              (libexec / "tamvik-cli-media").string());
    prefix.Write("bin/tamvik-cli-media", {'#'}); // the build tree's layout
    EXPECT_EQ(Find_program_helper("tamvik-cli-media", bin.string()),
              (bin / "tamvik-cli-media").string());
    // On Linux /proc/self/exe links to the binary of the running process, here this test program.
    EXPECT_EQ(Running_executable_folder(), fs::canonical("/proc/self/exe").parent_path().string());
}

TEST(Program_data, an_installed_helper_finds_the_data_of_its_prefix) {
    test::Temporary_folder prefix;
    const fs::path libexec = prefix.Path() / "libexec/tamvik";
    fs::create_directories(libexec);
    prefix.Write("share/tamvik/" + Hex, {':'});
    EXPECT_EQ(Find_program_data(Hex, libexec.string()), ""); // libexec/share is no data folder
    // A helper sits one level deeper than bin, so its list goes on to a third folder: from
    // prefix/libexec/tamvik two levels up, then share/tamvik.
    const std::vector<std::string> folders = Helper_data_folders(libexec.string());
    EXPECT_EQ(folders, (std::vector<std::string>{libexec.string(),
                                                 (prefix.Path() / "libexec/share/tamvik").string(),
                                                 (prefix.Path() / "share/tamvik").string()}));
}
