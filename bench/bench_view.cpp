// Roll view speed and memory on a 30-minute piece of 50 000 notes: the redraw of every hole
// (Dessine_carton) and the paint of one 1200 x 400 window through the Qt surface.
#include "platform/qt/Qt_surface.h"
#include "view/Dessine_carton.h"
#include "view/Roll_window.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sys/resource.h>

using namespace tamvik;

namespace {

// 25 000 two-note chords, one every 72 ms on the 29 Varnel tracks, every twentieth with a long
// note cut by bridges (250 ms pieces, 25 ms bridges); then banded as the optimiser does,
// 117 ms (7 mm) a band, each band swept across the tracks.
List_GC_Finale_t Piece_of_50000_notes() {
    std::vector<Final_hole> holes;
    for (int32_t chord = 0; chord < 25000; ++chord) {
        const int32_t s = chord * 72;
        holes.push_back({s, int16_t(chord * 7 % 29), s + 60, false});
        if (chord % 20 == 0)
            for (int32_t piece = s; piece < s + 1000; piece += 275)
                holes.push_back({piece, int16_t((chord * 7 + 13) % 29),
                                 std::min(piece + 250, s + 1000), false});
        else
            holes.push_back({s, int16_t((chord * 7 + 13) % 29), s + 60, false});
    }
    std::stable_sort(holes.begin(), holes.end(),
                     [](auto &a, auto &b) { return a.Start < b.Start; });
    List_GC_Finale_t out;
    int32_t previous_end = 0;
    bool upward = true;
    for (std::size_t i = 0; i < holes.size();) {
        std::size_t j = i;
        while (j < holes.size() && holes[j].Start <= holes[i].Start + 117)
            ++j;
        std::vector<Final_hole> band(holes.begin() + long(i), holes.begin() + long(j));
        std::stable_sort(band.begin(), band.end(), [&](auto &a, auto &b) {
            return upward ? a.Piste < b.Piste : a.Piste > b.Piste;
        });
        int32_t end = 0;
        for (auto &h : band)
            end = std::max(end, h.End);
        band.front().Band_start = holes[i].Start >= previous_end;
        out.insert(out.end(), band.begin(), band.end());
        previous_end = end;
        upward = !upward;
        i = j;
    }
    return out;
}

struct Piece {
    List_GC_Finale_t List = Piece_of_50000_notes();
    Reglages Record;
    Scale_record Scale;
    Layout_parameters Parameters;
    Piece_state State;
    bool Punch_en_cours = false;
    int32_t Index_fait = 0;
    Piece() {
        Scale.Echelle_largeur = 3.0;
        Parameters.Vitesse_carton = 60;
        Parameters.Largeur_coupe = 3;
        Parameters.Ecart_pistes = 4.2;
        Parameters.Axe_premiere_piste = 4.8;
    }
    Roll_sources Sources() {
        return {List, Parameters, Record, Scale, State, Punch_en_cours, Index_fait};
    }
};

Piece &The_piece() {
    static Piece piece;
    return piece;
}

double Drawing_megabytes(const Roll_drawing &drawing) {
    double bytes = 0;
    for (const Display_list &strip : drawing.Panneaux)
        bytes += double(strip.Items().capacity()) * sizeof(Primitive) * 1.25; // + the bucket index
    return bytes / 1e6;
}

void Report(benchmark::State &state, const Roll_drawing &drawing, const Piece &piece) {
    double primitives = 0;
    for (const Display_list &strip : drawing.Panneaux)
        primitives += double(strip.Items().size());
    state.counters["holes"] = double(piece.List.size());
    state.counters["primitives"] = primitives;
    state.counters["drawing_MB"] = Drawing_megabytes(drawing);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1024;
}

void BM_Dessine_carton(benchmark::State &state) {
    Piece &piece = The_piece();
    Roll_view view;
    view.Facteur_zoom = double(state.range(0));
    Roll_drawing drawing;
    const Roll_sources sources = piece.Sources();
    for (auto _ : state) {
        Dessine_carton(view, drawing.Surfaces(), sources);
        benchmark::ClobberMemory();
    }
    Report(state, drawing, piece);
}
BENCHMARK(BM_Dessine_carton)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// One arrow step (10 scroll units, 40 pixels) and the repaint of the whole window.
void BM_Paint_window_scroll_step(benchmark::State &state) {
    Piece &piece = The_piece();
    Roll_view view;
    view.Facteur_zoom = double(state.range(0));
    Roll_drawing drawing;
    Dessine_carton(view, drawing.Surfaces(), piece.Sources());
    QImage image(1200, Picture_height, QImage::Format_RGB32);
    QPainter painter(&image);
    Qt_surface surface(painter, image.width(), image.height());
    double P = 30000; // a busy stretch in strip 2
    Place_strips(view, P);
    Draw_window(drawing, view, surface, 0, image.width()); // builds the strips' index
    for (auto _ : state) {
        P = P >= 60000 ? 30000 : P + Arrow_step * Units_per_step;
        Place_strips(view, P);
        Draw_window(drawing, view, surface, 0, image.width());
        benchmark::DoNotOptimize(image.constBits());
    }
    Report(state, drawing, piece);
}
BENCHMARK(BM_Paint_window_scroll_step)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
