// The system's words for a failure reach the user in Spanish, accents and all, while the calling
// thread reads and writes files in the C locale. The expected texts are those of the C library's
// Spanish message catalog; the build makes the Spanish locale under QUORL_LOCPATH.
#include <gtest/gtest.h>
#include <locale.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/SystemText.h"

namespace {

struct TextCase {
    int error;
    const char* spanish;
};

const TextCase kTexts[] = {
    {ENOENT, "No existe el fichero o el directorio"},
    {EROFS, "Sistema de ficheros de sólo lectura"},
    {ENOSPC, "No queda espacio en el dispositivo"},
};

TEST(SystemTextTest, FailuresAreWordedInSpanishInsideTheCLocale) {
    setenv("LOCPATH", QUORL_LOCPATH, 1);
    // As the file readers and writers have it (core/CLocale.h).
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t before = uselocale(c);
    for (const TextCase& t : kTexts) {
        SCOPED_TRACE(t.error);
        EXPECT_EQ(platform::SystemErrorText(t.error), t.spanish);
    }
    uselocale(before);
    freelocale(c);
    unsetenv("LOCPATH");
}

}  // namespace
