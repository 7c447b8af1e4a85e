#include "files/extension.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

namespace kelvo {
namespace {

struct ExtensionCase {
    const char* name;
    const char16_t* path;
    const char16_t* extension;
    const char16_t* expected;
};

void PrintTo(const ExtensionCase& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseName(const testing::TestParamInfo<ExtensionCase>& param) {
    return param.param.name;
}

class EnsureExtensionGives : public testing::TestWithParam<ExtensionCase> {};

TEST_P(EnsureExtensionGives, ThePathToUse) {
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(EnsureExtension(QString::fromUtf16(c.path), c.extension),
              QString::fromUtf16(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    EnsureExtension, EnsureExtensionGives,
    testing::Values(
        ExtensionCase{"UpperCaseEndingStays", u"seq.TXT", u".txt", u"seq.TXT"},
        ExtensionCase{"LowerCaseEndingStays", u"seq.txt", u".txt", u"seq.txt"},
        ExtensionCase{"MixedCaseEndingStays", u"seq.Txt", u".txt", u"seq.Txt"},
        ExtensionCase{"NoExtensionIsExtended", u"seq", u".txt", u"seq.txt"},
        ExtensionCase{"LongerEndingIsExtendedNotReplaced", u"seq.text", u".txt", u"seq.text.txt"},
        ExtensionCase{"ShorterEndingIsExtended", u"notes.tx", u".txt", u"notes.tx.txt"},
        ExtensionCase{"OtherExtensionIsExtended", u"x.txt", u".klv", u"x.txt.klv"},
        ExtensionCase{"UpperCaseParameterEndingStays", u"x.KLV", u".klv", u"x.KLV"},
        ExtensionCase{"ChartNameIsExtended", u"chart", u".bmp", u"chart.bmp"},
        ExtensionCase{"PngIsExtended", u"x.png", u".bmp", u"x.png.bmp"},
        ExtensionCase{"UpperCaseBitmapEndingStays", u"x.BMP", u".bmp", u"x.BMP"},
        ExtensionCase{"EndingWithoutPointIsExtended", u"seqtxt", u".txt", u"seqtxt.txt"},
        ExtensionCase{"PathOfTheExtensionAloneStays", u".txt", u".txt", u".txt"},
        ExtensionCase{"PathShorterThanTheExtensionIsExtended", u"txt", u".txt", u"txt.txt"},
        ExtensionCase{"EmptyPathIsExtended", u"", u".txt", u".txt"},
        ExtensionCase{"OnlyTheEndOfThePathCounts", u"/data/set.txt/seq", u".txt",
                      u"/data/set.txt/seq.txt"},
        ExtensionCase{"OtherCharactersKeepTheirCase", u"/Daten/Größe", u".klv",
                      u"/Daten/Größe.klv"},
        ExtensionCase{"NonAsciiEndingIsExtended", u"x.ｔｘｔ", u".txt", u"x.ｔｘｔ.txt"},
        ExtensionCase{"ExtensionIsAppendedInLowerCase", u"x", u".KLV", u"x.klv"}),
    CaseName);

} // namespace
} // namespace kelvo
