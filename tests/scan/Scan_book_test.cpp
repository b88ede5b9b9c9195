// Books drawn from the rolls of real pieces at 150 to 600 dpi, laser and punch, on dark and
// light backings, spoiled as old books and photos are and cut into overlapping image files,
// read back by the scan and set against the notes the book holds.
#include "Scan_rig.h"
#include "tests/support/Long_piece.h"
#include "tests/support/Temporary_folder.h"

#include <opencv2/imgcodecs.hpp>

using namespace tamvik;
using namespace tamvik::test;

namespace {

const std::string Demo = TAMVIK_SOURCE_DIR "/examples/frere-jacques.mid";

struct Book_case {
    const char *Nom;
    double Dpi;
    bool Laser;
    bool Sombre;
    double Longueur; // mm of the book drawn; 0: the whole book
    int Images;
    const char *Format;
    Book_spoils Spoils;
};

} // namespace

TEST(Scan_book, reads_the_notes_of_rendered_books_back) {
    const Book_case cases[] = {
        {"flat 300 dpi laser", 300, true, true, 0, 1, "png", {}},
        {"150 dpi punch on a light backing, three images", 150, false, false, 0, 3, "png", {}},
        {"600 dpi laser, two images", 600, true, true, 400, 2, "tiff", {}},
        {"300 dpi laser, rotated and spoiled, four jpeg images", 300, true, true, 0, 4, "jpg",
         {.Rotation = 4.5, .Flou = 0.1, .Bruit = 8, .Lumiere = 0.25, .Taches = 40, .Dechirures = 30, .Bouts_mous = 20}},
        {"300 dpi punch on a light backing, rotated and spoiled", 300, false, false, 0, 3, "png",
         {.Rotation = -3, .Flou = 0.08, .Bruit = 6, .Lumiere = 0.2, .Taches = 30, .Dechirures = 20, .Bouts_mous = 20, .Graine = 2}},
        {"a photo 20 degrees off", 300, true, true, 600, 1, "png", {.Rotation = 2, .Inclinaison = 20, .Flou = 0.08, .Bruit = 4, .Lumiere = 0.2}},
    };
    for (const Book_case &c : cases) {
        SCOPED_TRACE(c.Nom);
        Scan_rig rig(Varnel_name, c.Laser);
        rig.Load_file(Demo);
        const Roll_geometry roll = rig.Book();
        Temporary_folder folder;
        const cv::Mat image = Render_book(roll, {c.Dpi, c.Sombre, c.Longueur}, c.Spoils);
        const std::string where = getenv("SCAN_DEBUG") ? std::string("/tmp/scan_dbg") : folder.Path().string();
        const auto paths = Write_pieces(image, c.Images, 40, c.Dpi, where, std::string("book") + std::to_string(&c - cases), c.Format);
        const Book_scale scale = rig.Scale_read();
        const Scan_result result = Scan_book(paths, std::span(&scale, 1));
        ASSERT_TRUE(result.Ok) << result.Message;
        const double longueur = c.Longueur > 0 ? c.Longueur : 1e300;
        const Scan_score s = Score(rig.Truth(roll, longueur), result.Notes, longueur);
        EXPECT_GE(s.Part_trouvee(), 0.995) << s.Trouvees << " of " << s.Notes;
        EXPECT_LE(s.Part_fausse(), 0.005) << s.Fausses << " of " << s.Lues;
        if (getenv("SCAN_DEBUG")) {
            for (const auto &t : rig.Truth(roll, longueur)) printf("T %d %.2f %.2f\n", t.Piste, t.Debut, t.Fin);
            for (const auto &n : result.Notes) printf("S %d %.2f %.2f%s\n", n.Piste, n.Debut, n.Fin, n.Abime ? " abime" : "");
            for (const auto &i : result.Images) printf("I %s %.1f px rot %.3f persp %.4f %.2f..%.2f holes %d dpi %.2f start %d common %d\n", i.Erreur.c_str(), i.Largeur_px, i.Rotation, i.Perspective, i.Debut, i.Fin, i.Trous, i.Dpi, i.Debut_livre, i.Communs);
            printf("off %zu damaged %zu\n", result.Hors_piste.size(), result.Abimes.size());
            for (const auto &m : result.Hors_piste) printf("O %zu %.2f %.2f\n", m.Image, m.X, m.Y);
            cv::imwrite("/tmp/scan_debug.png", image);
            for (const auto &h : roll.Trous_coupes) if (h.Y1 > 670 && h.Y1 < 700 && std::abs(h.X1 - roll.Axes[10] + 1.5) < 0.1) printf("C %.2f %.2f\n", h.Y1, h.Y2);
        }
    }
}
