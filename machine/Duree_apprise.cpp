#include "machine/Duree_apprise.h"

#include "common/Numbers.h"
#include "settings/Settings_io.h"

namespace tamvik {

bool Learn_rate(Reglages &record, const Generation_state &state, double secondes,
                Settings_store &store) {
    const bool laser = record.Is_laser();
    const double quantity = laser ? state.Distance_totale + state.Longueur_coupes : state.Nb_coups;
    if (!(quantity > 0) || !(secondes > 0))
        return true; // nothing measured: the rate stays as it was
    const double measure = secondes / quantity;
    Setting_value &field = laser ? record.duree_metre_laser : record.duree_trou_poincon;
    const double old = field.Number();
    // Written with "." as the estimate reads it, whatever the user's locale.
    field = Coordinate_text(old == 999 ? measure : (old + measure) / 2);
    store.Write(Settings_section, laser ? "duree_metre_laser" : "duree_trou_poincon", field);
    return store.Flush();
}

} // namespace tamvik
