#include "scales/Personal_scales.h"

#include "common/Numbers.h"
#include "common/Text_case.h"
#include "common/Translation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tamvik {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Extension = ".txt";
constexpr std::uintmax_t Size_max = 64 * 1024; // bytes: a scale of 51 tracks takes 2 kB

bool Has_scale_extension(const std::string &file_name) {
    return file_name.size() > Extension.size() && Ends_with_ignoring_case(file_name, Extension);
}

std::string Scale_name(const std::string &file_name) {
    return file_name.substr(0, file_name.size() - Extension.size());
}

// The file of a scale: "name.txt", else the same name with the extension in another case;
// empty when the folder has neither. Only an entry of the folder can match, so no name
// leads out of it.
fs::path Path_of_standard(const std::string &folder, const std::string &name) {
    fs::path found;
    bool other_case = false;
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, ec)) {
        const std::string file_name = entry.path().filename().string();
        if (!Has_scale_extension(file_name) || Scale_name(file_name) != name)
            continue;
        if (file_name.ends_with(Extension))
            return entry.path();
        if (!other_case)
            found = entry.path();
        other_case = true;
    }
    return found;
}

// The refusal, and the scale that stays applied when there is one.
std::string Message_refusal(const std::string &refusal, const Scale_record &scale) {
    if (scale.Standard_applique.empty())
        return refusal;
    // TRANSLATORS: %1 is why a scale file is refused, %2 the name of the scale applied before
    return Fill(Tr("%1; the scale %2 stays applied"), refusal, scale.Standard_applique);
}

// The whole text of a scale file into `text`, or why it cannot be read: only a regular
// file of at most Size_max bytes (a pipe or a device would never end).
std::string Read_text(const fs::path &path, bool exists, std::string &text) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!exists || !fs::exists(status))
        return Tr("no such file");
    if (!fs::is_regular_file(status))
        return Tr("it is not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > Size_max)
        return Fill(Tr("it holds %1 bytes, more than the %2 a scale file may have"),
                    std::to_string(size), std::to_string(Size_max));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::strerror(errno);
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return "";
}

} // namespace

int rang_commentaire(std::string_view line) {
    const std::size_t at = line.find("//");
    return static_cast<int>(at == std::string_view::npos ? line.size() : at);
}

std::vector<std::string> list_std_perso(const std::string &Instruments_folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(Instruments_folder, ec)) {
        const std::string file_name = entry.path().filename().string();
        std::error_code ignored;
        if (Has_scale_extension(file_name) && entry.is_regular_file(ignored))
            names.push_back(Scale_name(file_name));
    }
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        const std::string la = Lower_case(a), lb = Lower_case(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

Standard_playback Lit_standard_perso(const std::string &Instruments_folder, Form2 &dialog,
                                     Reglages &record, Scale_record &scale, Message_sink &messages,
                                     std::string_view decimal_separator) {
    const std::string name = dialog.Inputs().Standard;
    fs::path path = Path_of_standard(Instruments_folder, name);
    const bool exists = !path.empty();
    if (!exists)
        path = fs::path(Instruments_folder) / (name + std::string(Extension));
    Standard_playback result;
    auto refuse = [&](Code_personal_standard code, const std::string &refusal) {
        result = {code, Message_refusal(refusal, scale)};
        messages.Append_line(result.Message);
        // The dialog shows the scale that stays applied (none yet at start-up).
        if (!scale.Standard_applique.empty())
            dialog.Standard_Change(scale.Standard_applique);
        return result;
    };
    std::string text;
    if (const std::string why = Read_text(path, exists, text); !why.empty())
        return refuse(Code_personal_standard::Introuvable,
                      Fill(Tr("The scale file %1 cannot be opened: %2"), path.string(), why));
    const Standard_file read = Read_standard_file(text);
    if (read.Fault) {
        // TRANSLATORS: %3 is what is wrong on line %2, such as: the roll speed (mm/s) is missing
        const char *damaged = Tr("The scale file %1 is damaged, line %2: %3");
        return refuse(
            Code_personal_standard::Damaged_file,
            Fill(damaged, path.string(), std::to_string(read.Fault->Line), read.Fault->Reason));
    }
    const Standard_lu &lu = read.Standard;
    dialog.Vitcarton_Change(Coordinate_text(lu.Vitcarton));
    dialog.Talon_Change(Coordinate_text(lu.Talon));
    dialog.Dist_notes_Change(Coordinate_text(lu.Dist_notes));
    record.longueur_pli = Locale_number_text(lu.longueur_pli, decimal_separator);
    record.nb_notes = Locale_number_text(static_cast<double>(lu.Notes.size()), decimal_separator);
    // A new record: no note, width or flag of the scale applied before remains.
    Scale_record fresh;
    std::copy(lu.Notes.begin(), lu.Notes.end(), fresh.Notes_standard.begin());
    fresh.Largeur_carton = lu.Largeur_carton;
    fresh.Echelle_largeur = View_width_units / lu.Largeur_carton;
    fresh.Standard_applique = name;
    scale = fresh;
    // TRANSLATORS: the organ scale just applied, by the name of its file
    messages.Append_line(Fill(Tr("Standard : %1"), name));
    return result;
}

Standard_playback Applique_standard(const std::string &Instruments_folder, Form2 &dialog,
                                    Reglages &record, Scale_record &scale, Message_sink &messages,
                                    std::string_view decimal_separator) {
    if (Def_standard(dialog, record, scale, messages))
        return {};
    return Lit_standard_perso(Instruments_folder, dialog, record, scale, messages,
                              decimal_separator);
}

} // namespace tamvik
