// Where the resume file of a MIDI file goes: beside it (song.mid.rep) or, when its folder
// cannot take it (a read-only mount, a folder of another user), in the user's state folder,
// so that no job runs without one.
#pragma once

#include <string>
#include <vector>

namespace tamvik {

// The user's state folder for resume files: $XDG_STATE_HOME/tamvik when that is an
// absolute path, else ~/.local/state/tamvik.
std::string Resume_state_folder();

// The places of the resume file of `Fichier_midi`, in the order they are tried: beside it,
// then in the state folder under its name and a hash of its full path (two pieces of one
// name in two folders keep two files).
std::vector<std::string> Resume_places(const std::string &Fichier_midi);

// The first of those places where a file can be made now (the state folder is made when
// missing); empty, with the reason of each place in `why`, when none can. The punch job asks
// before its first line.
std::string Free_resume_place(const std::string &Fichier_midi, std::string &why);

// The resume file of `Fichier_midi` that exists, beside it first; empty when there is none.
std::string Existing_resume(const std::string &Fichier_midi);

// Removes every resume file of `Fichier_midi`: its roll is finished, or a newer file took
// their place.
void Clear_resumes(const std::string &Fichier_midi, const std::string &except = {});

} // namespace tamvik
