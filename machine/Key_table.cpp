// The main window's key table: Alt with the arrows jogs 50 mm at the move speed, Alt+Z
// homes X, Alt+P fires a test shot, Alt+L switches the laser; plain keys drive the view.
#include "machine/Console.h"

#include "common/Numbers.h"
#include "common/Waits.h"

namespace tamvik {

void Console::Tir_test() {
    Link_.Envoi_commande(Reglages_.Is_laser() ? "M03 S" + Reglages_.Laser_power : "M03 S1000");
    Link_.Envoi_commande("G1 F1000");
    Attente_ms(Clock_, Pump_, 10);
    Link_.Envoi_commande("G0 F1000 S0");
}

void Console::Bascule_laser() {
    if (!Reglages_.Is_laser())
        return;
    if (!State_.Laser_allume) {
        Link_.Envoi_commande("M03 S" + Reglages_.Laser_power);
        Link_.Envoi_commande("G1 F1000");
    } else {
        Link_.Envoi_commande("G0 F1000 S0");
    }
    State_.Laser_allume = !State_.Laser_allume;
}

static void Call(const std::function<void()> &hook) {
    if (hook)
        hook();
}

bool Console::Form_KeyDown(int KeyCode, int Shift, bool text_field_has_focus) {
    // Letters and arrows typed into a text field are its own: "G1 X10" must not zoom.
    if (text_field_has_focus && !(Shift & Bit_alt))
        return false;
    const std::string speed = Coordinate_text(Round_to_int32(
        Leading_number(Reglages_.Is_laser() ? Reglages_.VitesseF : Reglages_.VitesseF_poin)));
    if (!text_field_has_focus)
        Call(Hooks_.Focus_Picture1);
    bool listed = true;

    if (Shift & Bit_alt) {
        switch (KeyCode) {
        case Touche_gauche: Link_.Envoi_commande("$J=G91Y-50F" + speed); break;
        case Touche_haut: Link_.Envoi_commande("$J=G91X50F" + speed); break;
        case Touche_droite: Link_.Envoi_commande("$J=G91Y50F" + speed); break;
        case Touche_bas: Link_.Envoi_commande("$J=G91X-50F" + speed); break;
        case Touche_Z: Link_.Envoi_commande("$HX"); break;
        case Touche_P: Tir_test(); break;
        case Touche_L: Bascule_laser(); break;
        default: listed = false; break;
        }
    } else if (KeyCode == Touche_droite || KeyCode == Touche_gauche) {
        if (Hooks_.HScroll1_value && Hooks_.Set_HScroll1_value) {
            const int value = Hooks_.HScroll1_value();
            if (KeyCode == Touche_droite)
                Hooks_.Set_HScroll1_value(value + 10);
            else if (value >= 10)
                Hooks_.Set_HScroll1_value(value - 10);
        }
    } else {
        switch (KeyCode) {
        case Touche_G: Call(Hooks_.zoom_moins_Click); break;
        case Touche_H: Call(Hooks_.zoom_plus_Click); break;
        case Touche_J: Call(Hooks_.zoom_defaut_Click); break;
        case Touche_P: Call(Hooks_.Play_morceau_Click); break;
        default: listed = false; break;
        }
    }
    Attente_ms(Clock_, Pump_, 50);
    return listed;
}

} // namespace tamvik
