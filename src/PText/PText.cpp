// Opening and closing text tables. A table is read whole into an in-memory
// database when it is opened, so that no look-up has to open the file.
#include "PText/PText.h"
#include "PLib/Report.h"
#include "PText/TextAPI.h"
#include "ServiceLib/Owned.h"

#include <cstring>

using namespace velkora;
using namespace velkora::text;

namespace {

constexpr const char* kSource = "PText/PText";

// Copies every record of the open file into the table's memory database.
bool loadRecords(PText& text) {
    text.memory = qbopendatabase(text.definitionPath.c_str(), nullptr, QB_OPEN);
    if (text.memory < 0) return false;
    bool stored = qbbeginquickread(text.file) == 0;
    for (velkora::qbase::OwnedRecord rec(stored ? qbfirstrec(text.file) : nullptr); rec;
         rec.reset(qbnextrec(text.file, rec.get())))
        stored = stored && qbsaverec(text.memory, rec.get()) == 0;
    qbendquick(text.file);
    return stored && qberror(text.file) == 0;
}

// Steps 2 to 6 of opening; on failure the caller destroys the object, which
// releases what was opened.
bool openTable(PText& text, const char* textFile, const char* defFile) {
    if (!textFile || !defFile)
        return VK_FAIL(false, kSource, "PText: TextAPI_Init. File is not specified");
    if (std::strlen(textFile) >= kMaxPath || std::strlen(defFile) >= kMaxPath)
        return VK_FAIL(false, kSource, "PText: TextAPI_Init. Filename is to long");
    text.definitionPath = defFile;
    text.textFilePath = textFile;
    text.definition = ddq_opendatabase(defFile);
    if (text.definition < 0)
        return VK_FAIL(false, kSource, "PText: TextAPI_Init. Cannot open DDQ file (%s)", defFile);
    text.file = ddq_initfile(text.definition, textFile);
    if (text.file < 0) return VK_FAIL(false, kSource, "PText: Cannot ddq_initfile(%s)", textFile);
    if (qbopenfile(text.file, QB_READ) < 0)
        return VK_FAIL(false, kSource, "PText: Cannot qbopenfile(%s)", textFile);
    const bool loaded = loadRecords(text);
    qbclosefile(text.file);
    if (!loaded) return VK_FAIL(false, kSource, "PText: Cannot read text file (%s)", textFile);
    const int32_t metadata = 0;
    int16_t language = 0;
    int16_t count = 0;
    if (qbfindatt(text.memory, kTextClass, &metadata, TEXTAPI_ATT_DEFAULT_LANGUAGE, &count,
                  &language, sizeof language) &&
        count == 1)
        text.defaultLanguage = static_cast<uint16_t>(language);
    return true;
}

} // namespace

PText::~PText() {
    if (file >= 0) qbreleasefile(file);
    if (memory >= 0) qbclosedatabase(memory);
    if (definition >= 0) ddq_releasedatabase(definition);
    tag = 0;
}

int TextAPI_Init(const char* textFile, const char* defFile) {
    std::unique_ptr<PText> text(new (std::nothrow) PText);
    if (!text) return VK_FAIL(0, kSource, "PText: Cannot allocate memory for instance of TextAPI");
    if (!openTable(*text, textFile, defFile)) return 0;
    const int handle = addPText(std::move(text));
    if (handle == 0)
        return VK_FAIL(0, kSource, "PText: Cannot allocate memory for instance of TextAPI");
    return handle;
}

int TextAPI_Close(int hText) {
    PText* text = GetPTextPtr(hText);
    if (!text) return -1;
    removePText(hText);
    return 0;
}

int TextAPI_CloseAll() {
    return 0;
}
