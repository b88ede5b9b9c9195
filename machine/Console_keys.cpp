// The console's machine keys: Alt with the arrows jogs 50 mm at the move speed, Alt+Z
// homes X, Alt+P fires a test shot, Alt+L switches the laser.
#include "machine/Console.h"

#include "common/Numbers.h"
#include "machine/Jog.h"
#include "settings/Reglages_values.h"

#include <utility>

namespace tamvik {

Task<void> Console::Test_shot() {
    std::string light = Reglages_.Is_laser() ? "M03 S" + Laser_power_text(Reglages_) : "M03 S1000";
    co_await Link_.Envoi_commande(std::move(light));
    co_await Link_.Envoi_commande("G1 F1000");
    co_await Loop_.Sleep(10);
    co_await Link_.Envoi_commande("G0 F1000 S0");
}

Task<void> Console::Toggle_laser() {
    if (!Reglages_.Is_laser())
        co_return;
    // Switched at once: a second press while these commands go sends the opposite.
    State_.Laser_allume = !State_.Laser_allume;
    if (State_.Laser_allume) {
        std::string light = "M03 S" + Laser_power_text(Reglages_);
        co_await Link_.Envoi_commande(std::move(light));
        co_await Link_.Envoi_commande("G1 F1000");
    } else {
        co_await Link_.Envoi_commande("G0 F1000 S0");
    }
}

bool Console::Machine_key(int KeyCode) {
    switch (KeyCode) {
    case P_key:
    case L_key:
    case Z_key:
    case Left_key:
    case Up_key:
    case Right_key:
    case Down_key:
        return true;
    default:
        return false;
    }
}

void Console::Alt_key(int KeyCode) {
    Loop_.Spawn(Key_commands(KeyCode));
}

Task<void> Console::Key_commands(int KeyCode) {
    if (KeyCode == P_key) {
        co_await Test_shot();
        co_return;
    }
    if (KeyCode == L_key) {
        co_await Toggle_laser();
        co_return;
    }
    const double speed = Round_to_int32(Read_values(Reglages_).Machine_speed());
    std::string commande;
    switch (KeyCode) {
    case Left_key:
        commande = Jog_line('Y', -50, speed);
        break;
    case Up_key:
        commande = Jog_line('X', 50, speed);
        break;
    case Right_key:
        commande = Jog_line('Y', 50, speed);
        break;
    case Down_key:
        commande = Jog_line('X', -50, speed);
        break;
    case Z_key:
        commande = "$HX";
        break;
    default:
        co_return;
    }
    co_await Link_.Envoi_commande(std::move(commande));
}

} // namespace tamvik
