// Fuzzes the personal scale file reader over raw file bytes: a file is either applied, with
// a track count the note table holds and a finite drawing scale, or refused with a message
// and the scale applied before left as it was.
#include "platform/fake/Fakes.h"
#include "scales/Personal_scales.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace tamvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("tamvik-fuzz-scale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        static const std::string removed = path.string();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return path.string();
    }();
    std::ofstream(folder + "/fuzzed.txt", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    Reglages record;
    Form2 dialog(record, {});
    Scale_record scale;
    Fake_messages messages;
    dialog.Standard_Change(Varnel_name);
    Def_standard(dialog, record, scale, messages);
    const Reglages before = record;
    dialog.Standard_Change("fuzzed");
    const Standard_playback read = Lit_standard_perso(folder, dialog, record, scale, messages, ",");
    if (read.Code == Code_personal_standard::Lu) {
        if (!(std::isfinite(scale.Echelle_largeur) && scale.Echelle_largeur > 0))
            std::abort();
        if (Read_values(record).nb_notes > Tracks_max || record.Standard != "fuzzed")
            std::abort();
        for (int note = -1; note < 130; ++note)
            Track_of_note(scale, Read_values(record), note);
    } else if (read.Message.empty() || record.nb_notes != before.nb_notes ||
               record.Standard != Varnel_name || record.Vitcarton != before.Vitcarton) {
        std::abort();
    }
    return 0;
}
