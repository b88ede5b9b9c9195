/*
 * Wraps Qt's event loop so that Run_on_loop's template needs no QCoreApplication include.
 */
#include "cli/machine/Machine_loop.h"

#include <QCoreApplication>

namespace tamvik::cli {

void Exec_loop() {
    QCoreApplication::exec();
}
void Quit_loop() {
    QCoreApplication::exit(0);
}

} // namespace tamvik::cli
