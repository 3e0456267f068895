/*
 * Each guard swaps one shared, lazily created locale into its thread.
 */
#include "core/CLocale.h"

namespace core {

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

ScopedCLocale::ScopedCLocale() : previous_(uselocale(CLocale())) {}

// Must run on the constructing thread, innermost guard first.
ScopedCLocale::~ScopedCLocale() { uselocale(previous_); }

}  // namespace core
