// The settings store on a typical settings file: reading the file (construction) and reading
// every key of the settings table, as tamvik-cli and the window do at start.
#include "platform/qt/Qt_settings_store.h"
#include "settings/Settings_table.h"
#include "tests/support/Temporary_folder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>

namespace {

using namespace tamvik;

void BM_Qt_settings_store_construct_and_read_every_key(benchmark::State &state) {
    test::Temporary_folder folder;
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (folder.Path() / "system").c_str(), 1);
    std::filesystem::create_directories(folder.Path() / "Tamvik");
    {
        // The file as the program writes it: every key of the table under [Startup].
        std::ofstream file(folder.Path() / "Tamvik/Tamvik.ini");
        file << "[" << Settings_section << "]\n";
        for (const Setting_row &setting : Settings_table())
            if (setting.Key && setting.Default)
                file << setting.Key << "=" << setting.Default << "\n";
    }
    std::size_t found = 0;
    for (auto _ : state) {
        Qt_settings_store store;
        for (const Setting_row &setting : Settings_table())
            if (setting.Key && setting.Default)
                found += store.Read(Settings_section, setting.Key, "").has_value();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Qt_settings_store_construct_and_read_every_key);

} // namespace
