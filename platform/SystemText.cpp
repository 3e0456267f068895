#include "platform/SystemText.h"

#include <locale.h>
#include <string.h>

namespace platform {

namespace {

// The character type goes with the messages: a message catalog is converted to the locale's
// character set, and the C one would turn every accented letter into "?".
locale_t MessagesLocale() {
    constexpr int kMask = LC_MESSAGES_MASK | LC_CTYPE_MASK;
    for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "es_ES"})
        if (locale_t spanish = newlocale(kMask, name, static_cast<locale_t>(0)))
            return spanish;
    return newlocale(kMask, "", static_cast<locale_t>(0));
}

}  // namespace

std::string SystemErrorText(int error) {
    // Made afresh each time: failures are rare, and a locale made once would miss one installed since.
    const locale_t messages = MessagesLocale();
    if (messages == static_cast<locale_t>(0))
        return strerror(error);
    std::string text = strerror_l(error, messages);
    freelocale(messages);
    return text;
}

}  // namespace platform
