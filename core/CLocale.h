#pragma once
// Numbers in files and on screen are written and read with the C numeric conventions whatever the
// user's locale: Qt sets the process locale from the environment, and a Spanish locale would write
// decimal commas that every reader of the project takes as a field separator.
#include <locale.h>

namespace core {

// Switches the calling thread to the C locale for its lifetime.
class ScopedCLocale {
public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

// The C locale object, for the *_l functions (strtod_l).
locale_t CLocale();

}  // namespace core
