#include "machine/Duree_apprise.h"

#include "common/Numbers.h"
#include "settings/Settings_io.h"

namespace tamvik {

bool Apprend_taux(Reglages &record, const Generation_state &state, double secondes,
                  Settings_store &store) {
    const bool laser = record.Is_laser();
    const double quantite = laser ? state.Distance_totale + state.Longueur_coupes : state.Nb_coups;
    if (!(quantite > 0) || !(secondes > 0))
        return true; // nothing measured: the rate stays as it was
    const double mesure = secondes / quantite;
    Setting_value &champ = laser ? record.duree_metre_laser : record.duree_trou_poincon;
    const double ancien = champ.Nombre();
    // Written with "." as the estimate reads it, whatever the user's locale.
    champ = Coordinate_text(ancien == 999 ? mesure : (ancien + mesure) / 2);
    store.Write(Settings_section, laser ? "duree_metre_laser" : "duree_trou_poincon", champ);
    return store.Flush();
}

} // namespace tamvik
