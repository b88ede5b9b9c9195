// A generation context over plain containers and fakes, writing into a temporary folder,
// with helpers that write event lines in the converter's fixed columns.
#pragma once

#include "common/Numbers.h"
#include "layout/Generation.h"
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
    Fake_event_pump Pump;
    std::filesystem::path Root;
    Generation_context Context;

    Layout_harness()
        : Root(std::filesystem::path(testing::TempDir()) /
               ("tamvik_layout_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))),
          Context{Record, Scale,    Piece, Liste_tran, State, Messages, Progress,
                  Locale, Pump, (Root / "Tamvik" / "Temp").string() + "/", {}} {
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
        const std::string k = Fixed_digits(key, 5);
        Liste_tran.push_back("NOTE " + Fixed_digits(debut, 7) + " 000480 00001 " + k + " " +
                             Fixed_digits(fin - debut, 5) + " 00100 C3");
        Liste_tran.push_back("NOOF " + Fixed_digits(fin, 7) + " 000480 00001 " + k);
    }
    void Tempo(int microseconds) {
        Liste_tran.push_back("TEMP 0000000 000000 " + Fixed_digits(microseconds, 7));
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
