#include "layout/Check_settings.h"

#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Layout_parameters.h"

#include <cmath>

namespace tamvik {

namespace {

// What the arithmetic of the positions may leave over a hole that just fits.
constexpr double Slack = 1e-9;

// A track's holes across the roll, and the setting that makes them that wide.
struct Track_holes {
    double Left = 0, Right_side = 0;
    Setting_value Reglages::*Width_setting = &Reglages::Ldecoupe;
};

// The laser cuts from the track's X its cut width to the right; the punch, Ldecoupe wide,
// is centred on the track's axis.
Track_holes Track_holes_of(int track, const Layout_parameters &p, const Reglages_values &v,
                           const Scale_record &scale) {
    const double x = Position_piste(track, p, v, scale);
    if (!v.Laser)
        return {x - v.Ldecoupe / 2, x + v.Ldecoupe / 2, &Reglages::Ldecoupe};
    const bool bass = scale.Standard_KW && track <= 3;
    return {x, x + Hole_width(track, v, scale), bass ? &Reglages::BassesKW : &Reglages::Ldecoupe};
}

Setting_refused Refusal(std::string message) {
    return {Code_generation::Setting_out_of_range, std::move(message)};
}

std::string Mm(double x) {
    // TRANSLATORS: a length in millimetres
    return Fill(Tr("%1 mm"), Coordinate_text(x));
}

} // namespace

std::optional<Setting_refused> Check_tracks(const Reglages &record, const Scale_record &scale,
                                            const Reglages_values &v) {
    Layout_parameters p;
    Read_parameters(v, true, p);
    const int tracks = Track_count(scale, v);
    auto number = [](int track) { return std::to_string(track + 1); };
    for (int t = 0; t < tracks; ++t) {
        const Track_holes holes = Track_holes_of(t, p, v, scale);
        if (holes.Left < -Slack)
            return Refusal(Fill(Tr("The holes of track %1 would start at X %2, before the roll's "
                                   "border: %3 must be at least half %4"),
                                number(t), Mm(holes.Left), Setting_named(record, &Reglages::Talon),
                                Setting_named(record, holes.Width_setting)));
        if (t + 1 == tracks)
            break;
        const Track_holes next = Track_holes_of(t + 1, p, v, scale);
        if (holes.Right_side > next.Left + Slack) {
            const std::string spacing = Setting_named(record, &Reglages::Dist_notes);
            const std::string first = number(t), second = number(t + 1);
            if (next.Width_setting == holes.Width_setting)
                return Refusal(
                    Fill(Tr("The holes of tracks %1 and %2 would overlap (track %1 is "
                            "cut up to X %3, track %2 from X %4): %5 is too wide for %6"),
                         first, second, Mm(holes.Right_side), Mm(next.Left),
                         Setting_named(record, holes.Width_setting), spacing));
            return Refusal(
                Fill(Tr("The holes of tracks %1 and %2 would overlap (track %1 is cut up "
                        "to X %3, track %2 from X %4): %5 and %6 are too wide for %7"),
                     first, second, Mm(holes.Right_side), Mm(next.Left),
                     Setting_named(record, holes.Width_setting),
                     Setting_named(record, next.Width_setting), spacing));
        }
    }
    const double width = Roll_width(scale);
    if (tracks == 0 || !(width > 0))
        return std::nullopt; // no width known: nothing to hold the tracks against
    // The tracks follow each other across the roll: the last one reaches furthest.
    const Track_holes last = Track_holes_of(tracks - 1, p, v, scale);
    if (last.Right_side <= width + Slack)
        return std::nullopt;
    return Refusal(
        Fill(Tr("The holes of track %1 would end at X %2, beyond the roll's width of %3: "
                "with %4 and %5, the %6 tracks of the scale %7 do not fit on the roll"),
             number(tracks - 1), Mm(last.Right_side), Mm(std::round(width * 100) / 100),
             Setting_named(record, &Reglages::Talon), Setting_named(record, &Reglages::Dist_notes),
             std::to_string(tracks), record.Standard.Text()));
}

} // namespace tamvik
