// The console's machine keys: Alt with the arrows jogs 50 mm at the move speed, Alt+Z
// homes X, Alt+P fires a test shot, Alt+L switches the laser.
#include "machine/Console.h"

#include "common/Numbers.h"
#include "machine/Jog.h"
#include "settings/Reglages_valeurs.h"

#include <utility>

namespace tamvik {

Task<void> Console::Tir_test() {
    std::string allume = Reglages_.Is_laser() ? "M03 S" + Laser_power_text(Reglages_) : "M03 S1000";
    co_await Link_.Envoi_commande(std::move(allume));
    co_await Link_.Envoi_commande("G1 F1000");
    co_await Loop_.Sleep(10);
    co_await Link_.Envoi_commande("G0 F1000 S0");
}

Task<void> Console::Bascule_laser() {
    if (!Reglages_.Is_laser())
        co_return;
    // Switched at once: a second press while these commands go sends the opposite.
    State_.Laser_allume = !State_.Laser_allume;
    if (State_.Laser_allume) {
        std::string allume = "M03 S" + Laser_power_text(Reglages_);
        co_await Link_.Envoi_commande(std::move(allume));
        co_await Link_.Envoi_commande("G1 F1000");
    } else {
        co_await Link_.Envoi_commande("G0 F1000 S0");
    }
}

bool Console::Touche_machine(int KeyCode) {
    switch (KeyCode) {
    case Touche_P:
    case Touche_L:
    case Touche_Z:
    case Touche_gauche:
    case Touche_haut:
    case Touche_droite:
    case Touche_bas:
        return true;
    default:
        return false;
    }
}

void Console::Alt_key(int KeyCode) {
    Loop_.Spawn(Commandes_touche(KeyCode));
}

Task<void> Console::Commandes_touche(int KeyCode) {
    if (KeyCode == Touche_P) {
        co_await Tir_test();
        co_return;
    }
    if (KeyCode == Touche_L) {
        co_await Bascule_laser();
        co_return;
    }
    const double speed = Round_to_int32(Lit_valeurs(Reglages_).Vitesse_machine());
    std::string commande;
    switch (KeyCode) {
    case Touche_gauche:
        commande = Jog_line('Y', -50, speed);
        break;
    case Touche_haut:
        commande = Jog_line('X', 50, speed);
        break;
    case Touche_droite:
        commande = Jog_line('Y', 50, speed);
        break;
    case Touche_bas:
        commande = Jog_line('X', -50, speed);
        break;
    case Touche_Z:
        commande = "$HX";
        break;
    default:
        co_return;
    }
    co_await Link_.Envoi_commande(std::move(commande));
}

} // namespace tamvik
