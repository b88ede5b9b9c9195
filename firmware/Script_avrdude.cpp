#include "firmware/Script_avrdude.h"

#include "common/Atomic_file.h"

#include <filesystem>

namespace tamvik {

namespace {

// One avrdude argument: an option, then a path (quoted in the script), then the rest.
struct Argument {
    std::string Option;
    std::string Path = {};
    std::string Suffix = {};
};

std::vector<Argument> Ligne_avrdude(const Commande_upload &c) {
    return {{"-v"},
            {"-pm328p"},
            {"-carduino"},
            {"-P", c.Device},
            {"-b" + c.Vitesse},
            {"-D"},
            {"-Uflash:w:", c.Image, ":i"}};
}

} // namespace

std::vector<std::string> Arguments_avrdude(const Commande_upload &commande) {
    std::vector<std::string> arguments;
    for (const Argument &a : Ligne_avrdude(commande))
        arguments.push_back(a.Option + a.Path + a.Suffix);
    return arguments;
}

std::string Quote_for_sh(const std::string &text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Texte_script(const Commande_upload &commande) {
    std::string line = Programme_avrdude;
    for (const Argument &a : Ligne_avrdude(commande))
        line += " " + a.Option + (a.Path.empty() ? "" : Quote_for_sh(a.Path)) + a.Suffix;
    return "#!/bin/sh\n"
           "cd " +
           Quote_for_sh(commande.Dossier_uploader) + " || exit 1\n" + line +
           "\n"
           "printf 'Press Enter to close. '; read -r answer\n";
}

std::string Ecrit_script(const std::string &path, const Commande_upload &commande) {
    if (std::string problem = Write_file_atomically(path, Texte_script(commande)); !problem.empty())
        return problem;
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add, ec);
    return {};
}

} // namespace tamvik
