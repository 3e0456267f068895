// A project file that is not there: PreQuorl says so and names it, as Quorl and PostQuorl do,
// instead of calling it a file of an unexpected format; the document is left as it was.
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;

TEST(MissingProjectFile, IsNamedAndNothingChanges) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    COndriselDoc doc;
    BuildPlaca(doc);
    const std::string missing = (folder / "no_esta.tkq").string();
    EXPECT_FALSE(doc.ReadFile(missing));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "El archivo '" + missing + "' no existe.");
    EXPECT_EQ(boxes.asked()[0].style & platform::MB_ICONMASK, platform::MB_ICONEXCLAMATION);
    // The drawing of before stays: it is still written as the example it was built as.
    ASSERT_TRUE(doc.WriteText(folder / "placa.tkq"));
    EXPECT_EQ(ReadFile(folder / "placa.tkq"), ReadFile(fs::path(QUORL_EXAMPLES) / "placa.tkq"));
}

}  // namespace
