#include "layout/Write_gcode.h"

#include "common/Atomic_file.h"
#include "common/Grbl_text.h"
#include "common/Numbers.h"
#include "common/Translation.h"
#include "layout/Roll_choices_report.h"
#include "layout/Transposition_advice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tamvik {

namespace {

// The file title goes into a comment line: a control character (a line break above all)
// would start a line of its own that the machine executes, so it becomes a blank; the
// bytes Grbl acts on even inside a comment become plain ASCII.
std::string Without_check(std::string text) {
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return text;
}

// What the hole loop measured, for the roll length and the report.
struct Measure {
    double Y_max = 0.0;  // largest Y reached
    double Y_last = 0.0; // Y of the last hole written
};

void Header(const Generation_context &c, const Reglages_values &v, std::string &out) {
    const Reglages &r = c.Record;
    const Piece_state &piece = c.Piece;
    const bool laser = v.Laser;
    out += laser ? ";Laser gcode of the file : " : ";Punch gcode of the file : ";
    out += Without_check(Without_realtime(piece.File_title)) + "\r\n";
    if (v.Gen_entete) {
        const std::string X0 = Coordinate_text(c.State.Parameters.Origine_X);
        out += "$HX ;X origin search\r\n";
        if (piece.Marque_debut == 0) {
            out += "G92 X" + X0 + " Y0 Z-1 ;Homing position at " + X0 + " mm from X origin\r\n";
        } else {
            const std::string Ym = Coordinate_text(
                std::floor(Mm_on_roll(piece.Marque_debut, c.State.Parameters.Vitesse_carton)));
            out += "G92 X" + X0 + " Y" + Ym + " Z-1 ;Homing position at " + X0 +
                   " mm from X origin and at " + Ym + " mm from roll begining\r\n";
        }
    }
    const std::string P = Laser_power_text(r);
    if (!laser)
        out += "M3 S1000 F" + Coordinate_text(c.State.Parameters.Vitesse_F) + "\r\n";
    else if (r.Laser_mode == "M3")
        out += "M3 S" + P + " ;Laser power " + P + ". M3 = constant power\r\n";
    else
        out += "M4 S" + P + " ; M4 = Adaptative power according to speed up to " + P + "max\r\n";
}

// Writes (outside search mode) and measures every hole of the cutting order between marks;
// the text goes to the file block by block.
Measure Holes(Generation_context &c, const Reglages_values &v, Atomic_file_stream *file) {
    Generation_state &s = c.State;
    const Layout_parameters &p = s.Parameters;
    const bool laser = v.Laser;
    const double debut = std::floor(c.Piece.Marque_debut);
    // An unset end mark limits nothing, however long the piece.
    const double fin = c.Piece.Has_end_mark() ? std::floor(c.Piece.Marque_fin)
                                              : std::numeric_limits<double>::infinity();
    const std::string F = " F" + Coordinate_text(p.Vitesse_F) + "\r\n";
    // The text of a hole on each track around its Y values, made once: the writer's hot
    // loop only formats the Y values, into one line buffer appended whole.
    struct Track_text {
        double X1;
        std::string Before_y1; // "G0 X<x1> Y"
        std::string After_y1;  // laser: the line's end, the cut across, the move down
        std::string After_y2;  // laser: the cut back across and the move up
    };
    std::vector<Track_text> tracks;
    tracks.reserve(static_cast<std::size_t>(std::clamp(v.nb_notes, 0.0, 1000.0))); // grown once
    std::vector<char> line;
    auto add_tracks = [&](int piste) {
        for (int t = static_cast<int>(tracks.size()); t <= piste; ++t) {
            const double x1 = Position_piste(t, p, v, c.Scale);
            Track_text &text = tracks.emplace_back(Track_text{x1, "", "", ""});
            if (!file) // measured only
                continue;
            const std::string x1t = Coordinate_text(x1);
            text.Before_y1 = "G0 X" + x1t + " Y";
            if (laser) {
                text.After_y1 =
                    "\r\nG1 X" + Coordinate_text(x1 + Hole_width(t, v, c.Scale)) + F + "G1 Y";
                text.After_y2 = F + "G1 X" + x1t + F + "G1 Y";
            }
            const std::size_t room = text.Before_y1.size() + text.After_y1.size() +
                                     text.After_y2.size() + F.size() + 3 * Coordinate_room + 16;
            line.resize(std::max(line.size(), room));
        }
    };
    auto track_text = [&](int piste) -> const Track_text & {
        if (static_cast<std::size_t>(piste) >= tracks.size()) [[unlikely]]
            add_tracks(piste);
        return tracks[static_cast<std::size_t>(piste)];
    };
    auto put = [](char *o, std::string_view text) {
        std::memcpy(o, text.data(), text.size());
        return o + text.size();
    };
    // On a whole roll speed a laser Y is a number of thousandths, written without the search
    // for its digits; any other Y, and a time out of that range, the general way.
    const bool whole_speed = p.Vitesse_carton > 0 && p.Vitesse_carton <= 1e6 &&
                             p.Vitesse_carton == std::floor(p.Vitesse_carton);
    const auto speed = static_cast<int64_t>(whole_speed ? p.Vitesse_carton : 0);
    auto put_y = [&](char *o, int32_t ms, double y) {
        return whole_speed && ms >= 0 && ms < 1'000'000'000 ? Put_thousandths(o, ms * speed)
                                                            : Put_coordinate(o, y);
    };
    // The loop made twice, writing and measuring only: the measuring one, which the width
    // search runs at every trial, makes no call and keeps its running values in registers.
    // The sums are added in the same order either way.
    auto each_hole = [&](auto writing) {
        constexpr bool Writing = decltype(writing)::value;
        Measure m;
        m.Y_last = Mm_on_roll(c.Piece.Marque_debut, p.Vitesse_carton);
        bool first_rectangle = true;
        double first_hole = s.Debut_premier_trou;
        double x_prec = 0.0, y_prec = 0.0;
        double cuts_length = s.Longueur_coupes, distance_totale = s.Distance_totale;
        double nb_strikes = s.Nb_coups;
        for (std::size_t i = 0; i < s.List_GC_Finale.size(); ++i) {
            const Final_hole &h = s.List_GC_Finale[i];
            if (h.Start < debut || h.Start >= fin)
                continue;
            const Track_text &text = track_text(h.Piste);
            const double x = text.X1;
            double y;
            if (laser) {
                y = Mm_on_roll(h.Start, p.Vitesse_carton);
                const double y2 = Mm_on_roll(h.End, p.Vitesse_carton);
                if constexpr (Writing) {
                    char *o = put(line.data(), text.Before_y1);
                    char *const y1_text = o;
                    o = put_y(o, h.Start, y);
                    const std::string_view y1(y1_text, static_cast<std::size_t>(o - y1_text));
                    o = put_y(put(o, text.After_y1), h.End, y2);
                    o = put(put(put(o, text.After_y2), y1), F);
                    file->Pending.append(line.data(), o);
                    c.Progress.Set_value(static_cast<int>(i));
                }
                if (first_rectangle) {
                    first_hole = y;
                    first_rectangle = false;
                }
                cuts_length += 2 * (y2 - y) + 2 * v.Ldecoupe;
                m.Y_max = std::max(m.Y_max, y2);
            } else {
                y = Mm_on_roll(h.Start, p.Vitesse_carton) + v.L_poincon / 2;
                if constexpr (Writing) {
                    char *o = Put_coordinate(put(line.data(), text.Before_y1), y);
                    // The strike alternates its Z direction over the whole file.
                    o = put(o, std::fmod(nb_strikes, 2) == 0 ? "\r\nG1 Z1\r\n" : "\r\nG1 Z-1\r\n");
                    file->Pending.append(line.data(), o);
                }
                nb_strikes += 1;
                m.Y_max = std::max(m.Y_max, y);
            }
            if constexpr (Writing)
                file->Spill();
            distance_totale += std::sqrt((x - x_prec) * (x - x_prec) + (y - y_prec) * (y - y_prec));
            x_prec = x;
            y_prec = y;
            m.Y_last = y;
        }
        s.Debut_premier_trou = first_hole;
        s.Longueur_coupes = cuts_length;
        s.Distance_totale = distance_totale;
        s.Nb_coups = nb_strikes;
        return m;
    };
    return file ? each_hole(std::true_type{}) : each_hole(std::false_type{});
}

std::string Metres(double mm, std::string_view separator) {
    return Fixed_pattern(mm / 1000, 1, 2, separator);
}

// The note choices of the settings, and the notes off the scale with the advice.
void Chosen_notes(Generation_context &c, const Reglages_values &v) {
    const Generation_state &s = c.State;
    const std::string sep = c.Locale.Decimal_separator();
    for (const std::string &line : Notes_choice_lines(v))
        c.Messages.Append_line(line);
    for (const std::string &line : Roll_choice_lines(v, s.Parameters, s.Adjustment, s.Route, sep))
        c.Messages.Append_line(line);
    if (s.Nb_hors_gamme > 0) {
        // TRANSLATORS: the heading of the warning on the notes off the organ's scale
        c.Messages.Append_line(std::string(Tr("ATTENTION :")) + " ");
        c.Messages.Append_line("--->  " +
                               Fill(Trn("%1 note is not in the organ scale",
                                        "%1 notes are not in the organ scale", s.Nb_hors_gamme),
                                    Fixed_pattern(s.Nb_hors_gamme, 1, 0, sep)));
        const std::string conseil = Advice_line(Count_off_scale(c.Liste_tran, c.Scale, v),
                                                s.Nb_hors_gamme, v.Transposition, sep);
        if (!conseil.empty())
            c.Messages.Append_line(conseil);
    }
}

void Report(Generation_context &c, const Reglages_values &v, const Measure &m) {
    const Generation_state &s = c.State;
    const Layout_parameters &p = s.Parameters;
    const Piece_state &piece = c.Piece;
    const std::string sep = c.Locale.Decimal_separator();
    const bool laser = v.Laser;
    if (laser) {
        c.Messages.Append_line("   - " +
                               Fill(Tr("Cuttings length : %1 m"), Metres(s.Longueur_coupes, sep)));
        c.Messages.Append_line("   - " + Fill(Tr("Overall length between holes : %1 m"),
                                              Metres(s.Distance_totale, sep)));
    } else {
        c.Messages.Append_line(
            "   - " + Fill(Tr("Overall distances : %1 m"), Metres(s.Distance_totale, sep)));
        c.Messages.Append_line("   - " + Fill(Tr("Number of punch strikes : %1"),
                                              Fixed_pattern(s.Nb_coups, 1, 0, sep)));
    }
    Chosen_notes(c, v);
    double L;
    if (piece.Marque_debut > 0) {
        const double E =
            piece.Has_end_mark() ? Mm_on_roll(piece.Marque_fin, p.Vitesse_carton) : m.Y_last;
        L = (E - Mm_on_roll(piece.Marque_debut, p.Vitesse_carton)) / 1000;
    } else {
        L = m.Y_max / 1000;
    }
    if (!laser)
        L += v.L_poincon / 2000;
    c.Messages.Append_line(
        Fill(Tr("Roll length : %1 m"), Fixed_pattern(L, L > 10 ? 2 : 1, 3, sep)));
    const double duree = Estimated_duration(v, s);
    c.Messages.Append_line(Fill(Tr("Estimated punch duration : %1"), Duration_hhmmss(duree)));
    c.Messages.Append_line(Tr("Ready to punch"));
    c.Messages.Append_line("");
}

// A generation that leaves nothing to punch: the message, and no file the punch could send.
Generation_result Refuse(Generation_context &c, Code_generation code, std::string message) {
    c.State.Punch_button_enabled = false;
    c.State.Gcode_file.clear();
    Generation_result result{code, std::move(message)};
    c.Messages.Append_line(result.Message);
    return result;
}

} // namespace

std::string Chemin_gcode(const Generation_context &c) {
    if (!c.Gcode_output.empty())
        return c.Gcode_output;
    return c.Gcode_folder + c.Piece.File_title +
           (c.Piece.Has_marks() ? "_between marks.gcode" : ".gcode");
}

double Estimated_duration(const Reglages_values &v, const Generation_state &s) {
    const int32_t F = s.Parameters.Vitesse_F;
    // 999 stands for no rate learned yet; a rate no machine can have is no rate either.
    auto appris = [](double taux) { return taux != 999 && taux >= 0 && std::isfinite(taux); };
    if (v.Laser) {
        const double taux = v.duree_metre_laser;
        const double mm = s.Longueur_coupes + s.Distance_totale;
        // The cuts take at least their length at the feed, whatever a rate learned earlier says.
        const double coupes = F != 0 ? s.Longueur_coupes / F * 60 : 0;
        return appris(taux) ? std::max(taux * mm, coupes) : F != 0 ? mm / F * 60 : 0;
    }
    const double taux = v.duree_trou_poincon;
    return appris(taux) ? taux * s.Nb_coups : F != 0 ? s.Distance_totale / F * 1.5 * 60 : 0;
}

std::string Duration_hhmmss(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    const int64_t t = Round_to_int64(seconds);
    const int64_t jours = t / 86400;
    const std::string hhmmss = Fixed_digits(t / 3600 % 24, 2) + ":" + Fixed_digits(t / 60 % 60, 2) +
                               ":" + Fixed_digits(t % 60, 2);
    if (jours == 0)
        return hhmmss;
    // TRANSLATORS: a duration past 24 hours; %2 is the rest as hh:mm:ss
    return Fill(Trn("%1 day %2", "%1 days %2", static_cast<unsigned long>(jours)),
                std::to_string(jours), hhmmss);
}

// The message of a roll with no hole to cut between its marks, or "" when it has one: a
// piece without a single note (an empty or foreign file), notes all off the scale, or marks
// around none.
static std::string Without_hole(const Generation_context &c, const Reglages_values &v) {
    const Generation_state &s = c.State;
    const double debut = std::floor(c.Piece.Marque_debut);
    const double fin = c.Piece.Has_end_mark() ? std::floor(c.Piece.Marque_fin)
                                              : std::numeric_limits<double>::infinity();
    for (const Final_hole &h : s.List_GC_Finale)
        if (h.Start >= debut && h.Start < fin)
            return "";
    // Notes transposed out of the MIDI range are not played but still notes off the scale.
    if (s.Liste_play.empty() && s.Nb_hors_gamme == 0)
        return Fill(
            v.Without_percussions
                ? Tr("Nothing to punch: no note was read from %1 (MIDI channel 10 left out)")
                : Tr("Nothing to punch: no note was read from %1"),
            c.Piece.Fichier_midi);
    if (s.List_GC_Finale.empty())
        // TRANSLATORS: %2 is the scale's name, %3 its number of tracks
        return Fill(Tr("Nothing to punch: none of the %1 notes is on a track of the scale %2 (%3 "
                       "tracks)"),
                    std::to_string(s.Nb_hors_gamme), c.Record.Standard,
                    Coordinate_text(v.nb_notes));
    return Tr("Nothing to punch: no hole lies between the marks");
}

Generation_result Write_gcode(Generation_context &c, Mode_generation mode,
                              const Reglages_values &valeurs) {
    Generation_state &s = c.State;
    // A roll without a hole gives no file and no report.
    const std::string without_hole =
        mode != Mode_generation::Width_trial ? Without_hole(c, valeurs) : std::string();
    const bool without_note = !without_hole.empty();
    const bool write = mode != Mode_generation::Width_trial && !without_note;
    s.Distance_totale = 0.0;
    s.Longueur_coupes = 0.0;

    std::string path;
    std::optional<Atomic_file_stream> file;
    uint64_t written_hash = 0;
    if (write && !c.Sans_fichier) {
        c.Progress.Set_maximum(static_cast<int>(s.List_GC_Finale.size()));
        c.Progress.Redraw();
        c.Progress.Set_value(0);
        path = Chemin_gcode(c);
        if (c.Gcode_output.empty()) {
            std::error_code ignored;
            std::filesystem::create_directories(c.Gcode_folder, ignored);
        }
        // Whole or not at all: a file cut short must never be punched, and the previous
        // good one stays. Every opening makes it again, so it need not wait for the disk.
        file.emplace(path, Durability::Regenerable);
        file->Pending.reserve(Atomic_file_stream::Block + 1024);
        Header(c, valeurs, file->Pending);
    }
    const Measure m = Holes(c, valeurs, file ? &*file : nullptr);
    if (file) {
        c.Progress.Set_value(static_cast<int>(s.List_GC_Finale.size())); // the bar ends full
        file->Pending += "G0 M5 S0\r\n";
        if (const std::string failure = file->Finish(); !failure.empty())
            return Refuse(c, Code_generation::File_refused,
                          // TRANSLATORS: %1 is why the G-code file could not be written
                          Fill(Tr("G-code: %1; nothing to punch"), failure));
        written_hash = file->Hash.Value;
    }

    s.Longueur_roll_mm = s.List_GC_Finale.empty()
                             ? 0.0
                             : Mm_on_roll(s.List_GC_Finale.back().End, s.Parameters.Vitesse_carton);
    // An empty roll has no length to fit into the strips: no zooming in then.
    s.Zoom_max = s.Longueur_roll_mm > 0 ? 81195.01 / s.Longueur_roll_mm : 0.0;
    if (c.Redessine)
        c.Redessine(mode);
    if (without_note) {
        // Notes off the scale: the advice may show the way to a roll.
        if (s.Nb_hors_gamme > 0)
            Chosen_notes(c, valeurs);
        return Refuse(c, Code_generation::Without_note, without_hole);
    }

    if (write) {
        Report(c, valeurs, m);
        s.Gcode_file = path;
        s.Gcode_fingerprint = written_hash;
        s.Punch_button_enabled = true;
    }
    return {};
}

} // namespace tamvik
