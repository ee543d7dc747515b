#pragma once
// The language of the demo's report: its texts from the text table, its
// code page, and numbers written in its convention (the decimal separator
// is a text of the table, so each language keeps its own).
#include <string>
#include <vector>

namespace velkora::cli {

// Text numbers of the sample text table that the report prints.
enum ReportText {
    kTextTitle = 201,
    kTextProject = 202,
    kTextPreparedBy = 204,
    kTextDate = 205,
    kTextRoom = 206,
    kTextSupply = 207,
    kTextExhaust = 208,
    kTextProductCode = 209,
    kTextQuantity = 211,
    kTextAirFlow = 212,
    kTextPressureDrop = 213,
    kTextThrow = 216,
    kTextDamperPosition = 218,
    kTextTotal = 221,
    kTextPageOf = 223,
    kTextSummary = 224,
    kTextSupplyDevices = 225,
    kTextExhaustDevices = 226,
    kTextSupplyFlow = 227,
    kTextExhaustFlow = 228,
    kTextOctaveBand = 229,
    kTextRoomAttenuation = 230,
    kTextDecimalSeparator = 231,
    kTextProductDrawing = 232,
    kTextLwPerBand = 233,
    kTextLwA = 234,
    kTextRooms = 235,
    kTextDevices = 236,
    kTextProductDrawingPage = 237,
    kTextChosenByDuty = 238,
    kTextRunnersUp = 239,
    kTextNoRunnerUp = 240,
    kTextAtMost = 241,
    kTextNoVolumeFlow = 242,
    kTextOutsideData = 243,
    kTextPressureMissed = 244,
    kTextNoPressureData = 245,
    kTextBillOfMaterials = 246,
    kTextDescription = 247,
    kTextTag = 248,
    kTextNeckVelocity = 249,
    kTextRoomSound = 250,
    kTextAttenuationFromArea = 251,
    kTextAttenuationSabine = 252,
    kTextAttenuationOfData = 253,
    kTextRequirement = 254,
    kTextMet = 255,
    kTextNotMet = 256,
    kTextLpA10 = 257,
    kTextThrowL02 = 258,
    kTextProjectNumber = 259,
    kTextRevision = 260,
    kTextCheckedBy = 261,
    kTextOutletVelocity = 262,
    kTextLevelLines = 263,
    kTextUnitFlow = 301,
    kTextUnitPressure = 303,
    kTextUnitLevelA = 304,
    kTextUnitVelocity = 305,
    kTextUnitLevel = 307,
    kTextUnitLength = 308,
    kTextUnitFrequency = 309,
};

// Why UTF-8 `text` cannot be printed in `codePage`: "" when every
// character can, else the first character the code page lacks, or that the
// text is not UTF-8.
std::string whyNotPrintable(const std::string& text, int codePage);

struct DemoProject;

// Whether every text of a project source can be printed in `codePage`:
// false with a message naming the source line of the first that cannot.
bool checkPrintable(const DemoProject& project, const std::string& path, int codePage,
                    std::string& error);

class ReportLanguage {
public:
    // `hText`: an open text table with the language set; `codePage`: the
    // language's.
    ReportLanguage(int hText, int codePage);

    int codePage() const { return codePage_; }
    char decimalSeparator() const { return decimal_; }
    // The text in the language's code page ("" when the table has none).
    std::string text(int number) const;
    // A number with `decimals` decimals and the language's separator.
    std::string number(double value, int decimals) const;
    // A catalogue text (code page 1252) in the language's code page.
    std::string fromCatalogue(const std::string& text) const;
    // Text `number` with each "%s" in turn replaced by the next of `values`.
    std::string format(int number, const std::vector<std::string>& values) const;
    // A text of the project (UTF-8, as its source is written) in the
    // language's code page.
    std::string fromProject(const std::string& text) const;

private:
    int hText_;
    int codePage_;
    char decimal_ = '.';
};

} // namespace velkora::cli
