// Fuzzes the resume file reader over raw file bytes: it either gives a MIDI path and a
// resume time of 0 or more, or nothing with a message.
#include "opening/Fichier_reprise.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    for (const char *separator : {".", ","}) {
        std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
        std::string error;
        const auto resume = tamvik::Read_resume_lines(in, "fuzzed.mid.rep", separator, error);
        const bool ok = resume
                            ? error.empty() && !resume->Fichier_midi.empty() &&
                                  std::isfinite(resume->Reprise_temps) && resume->Reprise_temps >= 0
                            : !error.empty();
        if (!ok)
            std::abort();
    }
    return 0;
}
