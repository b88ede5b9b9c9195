// A generation context over plain containers and fakes, writing into a temporary folder,
// with helpers that write event lines with the converter's own line writer.
#pragma once

#include "common/Numbers.h"
#include "layout/Generation.h"
#include "midi/Event_lines.h"
#include "platform/fake/Fakes.h"
#include "scales/Scales.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamvik {

struct Layout_harness {
    Reglages Record;
    Scale_record Scale;
    Piece_state Piece;
    std::vector<std::string> Liste_tran;
    Generation_state State;
    Fake_messages Messages;
    Fake_progress Progress;
    Fake_locale Locale;
    std::filesystem::path Root;
    Generation_context Context;

    Layout_harness()
        : Root(std::filesystem::path(testing::TempDir()) /
               ("tamvik_layout_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))),
          Context{Record, Scale,    Piece, Liste_tran, State, Messages, Progress,
                  Locale, (Root / "Tamvik" / "Temp").string() + "/", {}} {
        std::filesystem::remove_all(Root);
        Def_notes_Varnel(Scale);
        Piece.Titre_fichier = "piece.mid";
        Piece.Longueur_nom = 9;
    }
    ~Layout_harness() {
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }

    // The NOTE and NOOF lines of one note, as the converter writes them.
    void Note(int debut, int fin, int key) {
        Liste_tran.push_back(Event_line("NOTE", debut, 480)
                                 .Field(1)
                                 .Field(key)
                                 .Field(fin - debut)
                                 .Field(100)
                                 .Text(Note_name(key)));
        Liste_tran.push_back(Event_line("NOOF", fin, 480).Field(1).Field(key).Text());
    }
    void Tempo(int microseconds) {
        Liste_tran.push_back(
            Event_line("TEMP", 0, 0).Field(microseconds, static_cast<int>(Largeur_tempo)).Text());
    }

    Generation_result Generate() { return Genere_gcode(Context, Mode_generation::Complet); }

    std::string File_text() const {
        std::ifstream file(State.Fichier_gcode, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::vector<std::string> Finale_texts() const {
        std::vector<std::string> texts;
        for (const Final_hole &h : State.List_GC_Finale)
            texts.push_back(Text_of(h));
        return texts;
    }
};

} // namespace tamvik
