// A small roll for the view tests: Varnel or Kestrow settings, the layout parameters a
// generation would derive from them, a cutting list built by hand, five recording strips.
#pragma once

#include "common/Numbers.h"
#include "common/Waits.h"
#include "platform/fake/Fake_surface.h"
#include "platform/fake/Fakes.h"
#include "view/Dessine_carton.h"
#include "view/Roll_view_handlers.h"
#include "view/Roll_window.h"

#include <array>

namespace tamvik::test {

struct View_fixture {
    Reglages Record;
    Scale_record Scale;
    Layout_parameters Parameters;
    Piece_state Piece;
    List_GC_Finale_t Holes;
    bool Punch_en_cours = false;
    int32_t Index_fait = 0;
    bool Job_actif = false;
    bool Lecture_en_cours = false;
    Fake_locale Locale;
    Roll_view View;
    Roll_drawing Drawing;
    std::array<Fake_surface, 5> Strips;
    Fake_clock Clock;
    Wait_loop Loop{Clock};
    Fake_messages Messages;

    View_fixture() {
        Scale.Echelle_largeur = 3.0;
        Use_settings();
    }

    // What the generation reads from the settings: the part of Genere_gcode the view needs.
    void Use_settings() {
        const double talon = Leading_number(Record.Talon), cut = Leading_number(Record.Ldecoupe);
        Parameters.Vitesse_carton = Leading_number(Record.Vitcarton);
        Parameters.Largeur_coupe = cut;
        Parameters.Ecart_pistes = Leading_number(Record.Dist_notes);
        Parameters.Axe_premiere_piste = Record.Is_laser() ? talon - cut / 2 : talon;
    }
    void Punch() {
        Record.Type_machine = "Poinçon";
        Use_settings();
    }
    void Kestrow(const char *bass_notes) {
        Scale.Standard_KW = true;
        Scale.Echelle_largeur = 2.7;
        Record.BassesKW = bass_notes;
        Use_settings();
    }

    Roll_sources Sources() {
        return {Holes, Parameters, Record, Scale, Piece, Punch_en_cours, Index_fait};
    }
    std::array<Surface *, 5> Fakes() {
        return {&Strips[0], &Strips[1], &Strips[2], &Strips[3], &Strips[4]};
    }
    void Draw() { Dessine_carton(View, Fakes(), Sources()); }

    Roll_view_context Context() {
        return {View,   Drawing,  Sources(), Piece, Job_actif, Lecture_en_cours,
                Locale, Messages, Clock,     Loop,  {}};
    }

    // Filled rectangles of strip k (1..5) in drawing order.
    std::vector<Fake_surface::Call> Fills(int k) const {
        return Strips[static_cast<std::size_t>(k - 1)].Of_kind(
            Fake_surface::Kind::Filled_rectangle);
    }
    std::vector<Fake_surface::Call> Lines(int k, Colour colour) const {
        std::vector<Fake_surface::Call> out;
        for (const auto &c :
             Strips[static_cast<std::size_t>(k - 1)].Of_kind(Fake_surface::Kind::Line))
            if (c.Paint == colour)
                out.push_back(c);
        return out;
    }
};

} // namespace tamvik::test
