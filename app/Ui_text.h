// A text of the windows in the user's language, as Qt shows it.
#pragma once

#include "common/Translation.h"

#include <QString>

namespace tamvik {

inline QString Qtr(const char *english) {
    return QString::fromUtf8(Tr(english));
}

} // namespace tamvik
