/*
 * Turns scale names into the scales a book can be matched against. A name becomes either a
 * Book_scale or a refusal carrying the reader's message, so one unusable scale does not stop the
 * others from being tried.
 */
#include "scan/Scan_candidates.h"

#include "common/Translation.h"
#include "scales/Personal_scales.h"
#include "scan/Scan_exchange.h"
#include "settings/Form2.h"

namespace tamvik {

namespace {

// The scales tried are applied without their messages: the report names the one chosen.
struct Quiet_messages : Message_sink {
    void Append(std::string_view) override {}
};

} // namespace

Scan_candidates Candidate_scales(const Reglages &record, const std::string &Instruments_folder,
                                 const std::string &name, std::string_view decimal_separator) {
    Scan_candidates candidates;
    const std::vector<std::string> names =
        name.empty() ? Scan_scale_names(Instruments_folder) : std::vector<std::string>{name};
    for (const std::string &n : names) {
        // A fresh copy for each name, so that values one scale sets do not carry over into the
        // next.
        Reglages copy = record;
        Form2 dialog(copy, {});
        Scale_record scale;
        Quiet_messages quiet;
        // The name goes in through the dialog, which must come first: Applique_standard takes no
        // name itself.
        dialog.Standard_Change(n);
        const Standard_playback read =
            Applique_standard(Instruments_folder, dialog, copy, scale, quiet, decimal_separator);
        if (read.Code == Code_personal_standard::Lu)
            candidates.Scales.push_back(Book_scale_of(n, Read_values(copy), scale));
        else
            candidates.Refusals.push_back(
                Fill(Tr("the scale '%1' cannot be used: %2"), n, read.Message));
    }
    return candidates;
}

} // namespace tamvik
