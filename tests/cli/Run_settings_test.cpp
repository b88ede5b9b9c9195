// A run reads the window's settings file through the window's own store and never writes
// it: what the run writes (a learned duration rate) lasts for the run only.
#include "cli/Cli_platform.h"
#include "tests/support/Temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tamvik::test {
namespace {

std::string Read_text(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Run_settings, a_write_lasts_for_the_run_and_the_file_is_never_written) {
    Temporary_folder home;
    ::setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    const std::filesystem::path file = home.Path() / "Tamvik/Tamvik.ini";
    {
        cli::Run_settings settings; // no file yet
        settings.Write("Startup", "duree_trou_poincon", "0.5");
        EXPECT_EQ(settings.Read("Startup", "duree_trou_poincon", "-"), "0.5");
        EXPECT_FALSE(settings.Flush());
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "a run made the settings file";

    std::filesystem::create_directories(file.parent_path());
    const std::string stored = "[Startup]\nduree_trou_poincon=0.25\nType_machine=1\n";
    std::ofstream(file, std::ios::binary) << stored;
    {
        cli::Run_settings settings;
        EXPECT_EQ(settings.Read("Startup", "duree_trou_poincon", "-"), "0.25");
        settings.Write("Startup", "duree_trou_poincon", "0.5");
        EXPECT_EQ(settings.Read("Startup", "duree_trou_poincon", "-"), "0.5");
        EXPECT_EQ(settings.Read("Startup", "Type_machine", "-"), "1");
        EXPECT_EQ(settings.Read("Startup", "absent", "-"), "-");
        EXPECT_FALSE(settings.Flush());
        EXPECT_EQ(settings.Problem(), "");
    }
    EXPECT_EQ(Read_text(file), stored);
}

} // namespace
} // namespace tamvik::test
