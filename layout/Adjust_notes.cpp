#include "layout/Adjust_notes.h"

#include "layout/Place_trous.h"
#include "layout/Sort_by_key.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace tamvik {

namespace {

// A note on a track: its index in the notes and its track.
struct On_track {
    uint32_t Index;
    int16_t Piste;
};

// The notes on a track, by track then start then end (notes alike in all three keep their
// order in `notes`); `notes` are sorted by start.
std::vector<On_track> By_track(const std::vector<Note_record> &notes, const Scale_record &scale,
                               const Reglages_values &v) {
    const std::vector<int16_t> track_of = Tracks_of_notes(scale, v, 1000);
    auto track = [&](int16_t key) -> int16_t {
        return key >= 0 && key < 1000 ? track_of[static_cast<std::size_t>(key)] : int16_t{-1};
    };
    // The notes come by start: counted by track, then placed in their track's part of the
    // list in their order, each track's notes come by start.
    const int16_t last = std::max<int16_t>(-1, *std::max_element(track_of.begin(), track_of.end()));
    std::vector<uint32_t> place(static_cast<std::size_t>(last) + 2, 0);
    for (const Note_record &n : notes)
        if (const int16_t t = track(n.Note); t >= 0)
            ++place[static_cast<std::size_t>(t) + 1];
    for (std::size_t t = 1; t < place.size(); ++t)
        place[t] += place[t - 1];
    std::vector<On_track> order(place.back());
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (const int16_t t = track(notes[i].Note); t >= 0)
            order[place[static_cast<std::size_t>(t)]++] = {static_cast<uint32_t>(i), t};
    // Only the rare runs alike in track and start are then put in order by their end (start
    // and end are list fields of 7 digits: 24 bits each).
    Sort_runs_alike<24>(std::span<On_track>(order), [&notes](const On_track &o) {
        const Note_record &n = notes[o.Index];
        return static_cast<uint64_t>(o.Piste) << 48 | static_cast<uint64_t>(n.Start) << 24 |
               static_cast<uint64_t>(n.End);
    });
    return order;
}

// Counts the notes that overlap or touch another of their track and the runs they form;
// with `merge`, each run becomes its first note stretched to the run's last end.
void Merge_runs(std::vector<Note_record> &notes, const std::vector<On_track> &order, bool merge,
                Note_adjustment &f, std::vector<bool> &gone) {
    std::size_t head = 0;
    int32_t end = 0;
    int length = 0;
    auto close_run = [&] {
        if (length > 1) {
            f.Overlapping += length;
            f.Runs += 1;
            if (merge)
                notes[order[head].Index].End = end;
        }
    };
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Note_record &n = notes[order[k].Index];
        if (k > 0 && order[k].Piste == order[head].Piste && n.Start <= end) {
            end = std::max(end, n.End);
            ++length;
            if (merge)
                gone[order[k].Index] = true;
            continue;
        }
        close_run();
        head = k;
        end = n.End;
        length = 1;
    }
    close_run();
}

// Keeps `gap` ms of cardboard after the holes of each note before the next of its track:
// the note is shortened, never below `minimum` ms (a next note that starts inside it runs
// on to its end); when that cannot leave the gap, the next note is merged into it. A punch
// strike opens `strike` ms of cardboard however short the note (0 on the laser).
void Keep_gaps(std::vector<Note_record> &notes, const std::vector<On_track> &order,
               std::vector<bool> &gone, double gap, double minimum, double strike,
               Note_adjustment &f) {
    Note_record *before = nullptr; // the note kept last on the current track
    int16_t track = -1;
    for (const On_track &o : order) {
        if (gone[o.Index])
            continue;
        Note_record &next = notes[o.Index];
        if (!before || o.Piste != track) {
            before = &next;
            track = o.Piste;
            continue;
        }
        const double open_until = std::max<double>(before->End, before->Start + strike);
        if (next.Start - open_until >= gap)
            before = &next;
        else if (const auto wanted = static_cast<int32_t>(std::floor(next.Start - gap));
                 wanted >= std::ceil(before->Start + minimum)) {
            next.End = std::max(next.End, before->End); // a repeat inside a note holds its end
            before->End = wanted;
            ++f.Shortened;
            before = &next;
        } else {
            if (f.Repeats_merged == 0 || next.Start < f.First_repeat) {
                f.First_repeat = next.Start;
                f.First_repeat_note = next.Note;
                f.First_repeat_track = o.Piste;
            }
            ++f.Repeats_merged;
            before->End = std::max(before->End, next.End);
            gone[o.Index] = true;
        }
    }
}

// The notes that were not merged into another, sorted.
std::vector<Note_record> Kept(const std::vector<Note_record> &notes,
                              const std::vector<bool> &gone) {
    std::vector<Note_record> kept;
    kept.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (!gone[i])
            kept.push_back(notes[i]);
    Sort_by_key(kept);
    return kept;
}

} // namespace

double Min_hole_length_mm(const Reglages_values &v) {
    return v.Laser ? Min_hole_mm : std::max(Min_hole_mm, v.L_poincon);
}

double Cut_of(const std::vector<Hole_record> &holes, const Reglages_values &v, double Vitcarton) {
    if (!v.Laser)
        return static_cast<double>(holes.size());
    double mm = 0;
    for (const Hole_record &h : holes)
        mm += 2 * (Mm_on_roll(h.End, Vitcarton) - Mm_on_roll(h.Start, Vitcarton)) + 2 * v.Ldecoupe;
    return mm;
}

std::vector<Note_record> Adjust_notes(std::vector<Note_record> notes, Played_keys &touches,
                                      const Reglages_values &v, const Scale_record &scale,
                                      const Layout_parameters &parameters, bool Avec_ponts,
                                      Note_adjustment &f) {
    f = {};
    f.Merged = v.Merge_overlaps;
    const std::vector<On_track> order = By_track(notes, scale, v);
    std::vector<bool> gone(notes.size(), false);
    const std::vector<Note_record> as_read = f.Merged ? notes : std::vector<Note_record>{};
    Merge_runs(notes, order, f.Merged, f, gone);
    const bool merged = f.Merged && f.Runs > 0;
    if (merged) {
        // The cut the merge alone saves: both layouts measured, the gap not yet kept.
        Layout_parameters p = parameters;
        int ignored = 0;
        const auto before = Place_trous(as_read, Avec_ponts, p, v, scale, ignored, nullptr);
        p = parameters;
        const auto after =
            Place_trous(Kept(notes, gone), Avec_ponts, p, v, scale, ignored, nullptr);
        f.Cut_saved = Cut_of(before, v, v.Vitcarton) - Cut_of(after, v, v.Vitcarton);
    }
    if (v.Min_gap > 0 && v.Vitcarton > 0)
        Keep_gaps(notes, order, gone, Ms_on_roll(v.Min_gap, v.Vitcarton),
                  Ms_on_roll(Min_hole_length_mm(v), v.Vitcarton),
                  v.Laser ? 0.0 : parameters.Poincon_ms, f);
    if (!merged && f.Shortened == 0 && f.Repeats_merged == 0)
        return notes;

    // The playback plays the notes as the roll holds them: the notes on a track anew, the
    // others as they were.
    for (const On_track &o : order)
        touches.Played[static_cast<std::size_t>(notes[o.Index].Note)] = true;
    return Kept(notes, gone);
}

} // namespace tamvik
