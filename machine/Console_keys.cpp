// The console's machine keys: Alt with the arrows jogs 50 mm at the move speed, Alt+Z
// homes X, Alt+P fires a test shot, Alt+L switches the laser.
#include "machine/Console.h"

#include "common/Numbers.h"
#include "common/Waits.h"
#include "settings/Reglages_valeurs.h"

namespace tamvik {

void Console::Tir_test() {
    Link_.Envoi_commande(Reglages_.Is_laser() ? "M03 S" + Laser_power_text(Reglages_) : "M03 S1000");
    Link_.Envoi_commande("G1 F1000");
    Attente_ms(Clock_, Pump_, 10);
    Link_.Envoi_commande("G0 F1000 S0");
}

void Console::Bascule_laser() {
    if (!Reglages_.Is_laser())
        return;
    if (!State_.Laser_allume) {
        Link_.Envoi_commande("M03 S" + Laser_power_text(Reglages_));
        Link_.Envoi_commande("G1 F1000");
    } else {
        Link_.Envoi_commande("G0 F1000 S0");
    }
    State_.Laser_allume = !State_.Laser_allume;
}

void Console::Alt_key(int KeyCode) {
    const std::string speed =
        Coordinate_text(Round_to_int32(Lit_valeurs(Reglages_).Vitesse_machine()));
    switch (KeyCode) {
    case Touche_gauche: Link_.Envoi_commande("$J=G91Y-50F" + speed); break;
    case Touche_haut: Link_.Envoi_commande("$J=G91X50F" + speed); break;
    case Touche_droite: Link_.Envoi_commande("$J=G91Y50F" + speed); break;
    case Touche_bas: Link_.Envoi_commande("$J=G91X-50F" + speed); break;
    case Touche_Z: Link_.Envoi_commande("$HX"); break;
    case Touche_P: Tir_test(); break;
    case Touche_L: Bascule_laser(); break;
    default: break;
    }
}

} // namespace tamvik
