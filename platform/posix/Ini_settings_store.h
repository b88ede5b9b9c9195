// The user's Tamvik settings as QSettings(IniFormat, UserScope, "Tamvik", "Tamvik") reads
// them, without Qt, for the commands that only read settings. Qt looks a key up in four
// files in turn, the first that has it winning:
//   <config>/Tamvik/Tamvik.ini, <config>/Tamvik.ini, then for each folder of
//   $XDG_CONFIG_DIRS (":"-separated, /etc/xdg when unset) <folder>/Tamvik/Tamvik.ini,
//   then for each such folder <folder>/Tamvik.ini,
// where <config> is $XDG_CONFIG_HOME as it stands (a relative one is taken against the
// current folder), else $HOME/.config ($HOME "/" when unset); every path is cleaned.
// All the files are read once, at construction. A file that exists and cannot be read,
// is larger than 16 MiB, or has a section header without its ']' makes the whole store
// damaged, as Qt's status then is: Problem() says so and every Read gives its fallback.
// Sections are parsed when a key is first looked up in them, in Qt's order, so a hand-
// edited file with a key in two spellings ("[a]" "b=" and "a\b=" in [General]) gives
// what Qt gives for the same reads.
// Known divergence: of "@Variant(...)" values only booleans and whole numbers are read;
// Qt also turns doubles, characters, dates and the like into text.
#pragma once

#include "platform/Settings_store.h"
#include "platform/posix/Ini_syntax.h"

#include <string>
#include <vector>

namespace tamvik {

class Ini_settings_store : public Settings_store {
  public:
    Ini_settings_store();
    std::optional<std::string> Read(const std::string &section, const std::string &key,
                                    const std::string &fallback) override;
    // Kept for this run only (later Reads see it): the file is never written.
    void Write(const std::string &section, const std::string &key,
               const std::string &value) override;
    // Always false: nothing written here is ever made durable.
    bool Flush() override;
    std::string Problem() override;

    // The first file of the four, the one Qt would write and names in its messages.
    const std::string &File_name() const { return Files_.front().Path; }

  private:
    struct File {
        std::string Path;
        Ini_sections Unparsed;
        Ini_keys Keys;
    };
    static bool Load(File &file);
    static void Parse_section_of(File &file, const std::u16string &key);

    std::vector<File> Files_;
    Ini_keys Written_;
    bool Damaged_ = false;
};

} // namespace tamvik
