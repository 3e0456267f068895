#pragma once
// How a family makes the class of an element variant. A family lists its classes once, in the order
// of ElementVariant: the family's own class (the 3-node triangle) first, then the classes of TRI6,
// QU4, QU8 and QU9; a family that does not depend on the element lists its class alone. Make builds
// the listed class of the variant from the constructor arguments that every class of the family
// takes, so the class the program builds is the class the family names.
//
//     using ElemStiffnessClasses = TeachingVariants<CElemStiffnessDlg, CElemStiffnessDlgTri6,
//                                                   CElemStiffnessDlgQu4, CElemStiffnessDlgQu8,
//                                                   CElemStiffnessDlgQu9>;
//     return ElemStiffnessClasses::Make(variant, document, problem, element, parent);
#include <cstddef>
#include <memory>

#include "shell/model/TeachingDialogs.h"

template <class Family, class... Variants>
struct TeachingVariants {
    static_assert(sizeof...(Variants) == 0 || sizeof...(Variants) == 4,
                  "a family lists its own class and, when it depends on the element, four more");

    template <class... Args>
    static std::unique_ptr<Family> Make(ElementVariant variant, const Args&... args) {
        const auto index = static_cast<std::size_t>(variant);
        if (sizeof...(Variants) == 0 || index == 0)
            return std::make_unique<Family>(args...);
        std::unique_ptr<Family> dialog;
        std::size_t position = 0;
        ((++position == index ? (void)(dialog = std::make_unique<Variants>(args...)) : (void)0), ...);
        return dialog;
    }
};
