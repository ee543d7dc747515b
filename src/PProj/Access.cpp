// Access marks: when a record was last marked in a mode, kept in attribute
// 7701 as 12-byte entries.
#include "PLib/Report.h"
#include "PProj/RecordTarget.h"
#include "Platform/Clock.h"
#include "velkora/Project.h"
#include "velkora/ProjectAttachments.h"
#include "velkora/ProjectAttributes.h"

#include <cstdlib>
#include <cstring>
#include <memory>

using velkora::proj::resolvePart;

namespace {

constexpr const char* kAccessSource = "PProj/Access";
constexpr int kAccessAttribute = 7701;

struct AccessMark {
    char mode[4];
    int32_t date;
    int32_t time;
};
static_assert(sizeof(AccessMark) == 12);

// The first four characters of `mode`, blanks from its terminator on.
void modeWord(const char* mode, char word[4]) {
    std::memset(word, ' ', 4);
    for (int i = 0; i < 4 && mode[i]; ++i)
        word[i] = mode[i];
}

int wrongMode(const char* function, const char* mode) {
    return VK_FAIL(PROJ_ERR_ACCESSMODE, kAccessSource,
                   "PProj: Wrong mode for access flag. %s : mode = %s", function,
                   mode ? mode : "(null)");
}

struct MarkList {
    AccessMark* marks = nullptr;
    int16_t count = 0;
    ~MarkList() { Proj_ReleaseAtt(marks); }

    AccessMark* find(const char* mode) const {
        char word[4];
        modeWord(mode, word);
        for (int16_t i = 0; marks && i < count; ++i)
            if (std::memcmp(marks[i].mode, word, 4) == 0) return &marks[i];
        return nullptr;
    }
};

// The marks of a record (none when it has no attribute 7701).
void readMarks(int hPrj, int hPart, MarkList& list) {
    list.marks = static_cast<AccessMark*>(
        Proj_GetAtt(hPrj, hPart, kAccessAttribute, &list.count, nullptr, 0));
}

// 1, 0 or -1 as `a` has a mark and is later than `b`.
int compareMarks(const AccessMark* a, const AccessMark* b) {
    if (!a || !b) return a ? 1 : b ? -1 : 0;
    if (a->date != b->date) return a->date > b->date ? 1 : -1;
    if (a->time != b->time) return a->time > b->time ? 1 : -1;
    return 0;
}

} // namespace

int Proj_MarkAccess(int hPrj, int hPart, const char* mode) {
    PProj* project = ProjectGetClass(hPrj, "Proj_MarkAccess", kAccessSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (const int rc = resolvePart(*project, hPart, "Proj_MarkAccess", kAccessSource); rc != 0)
        return rc;
    if (!mode) return wrongMode("Proj_MarkAccess()", mode);

    const velkora::platform::SystemTime now = velkora::platform::localNow();
    AccessMark mark{};
    modeWord(mode, mark.mode);
    mark.date = now.year * 10000 + now.month * 100 + now.day;
    mark.time = now.hour * 10000 + now.minute * 100 + now.second;

    MarkList list;
    readMarks(hPrj, hPart, list);
    if (AccessMark* same = list.find(mode)) {
        *same = mark;
        return Proj_SetAtt(hPrj, hPart, kAccessAttribute, list.count, list.marks);
    }
    const int count = list.marks ? list.count : 0;
    if (count >= 32767)
        return VK_FAIL(PROJ_ERR_ACCESSMEMORY, kAccessSource, "PProj: Too many access marks. %s",
                       "Proj_MarkAccess()");
    std::unique_ptr<AccessMark[]> grown(new (std::nothrow) AccessMark[count + 1]);
    if (!grown) return PROJ_ERR_ACCESSMEMORY;
    if (count) std::memcpy(grown.get(), list.marks, count * sizeof(AccessMark));
    grown[count] = mark;
    return Proj_SetAtt(hPrj, hPart, kAccessAttribute, static_cast<int16_t>(count + 1), grown.get());
}

int Proj_CmpAccess(int hPrj, int hPart1, const char* mode1, int hPart2, const char* mode2) {
    PProj* project = ProjectGetClass(hPrj, "Proj_CmpAccess", kAccessSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    for (int* hPart : {&hPart1, &hPart2})
        if (const int rc = resolvePart(*project, *hPart, "Proj_CmpAccess", kAccessSource); rc != 0)
            return rc;
    if (!mode1 || !mode2) return wrongMode("Proj_CmpAccess()", mode1 ? mode2 : mode1);
    MarkList first, second;
    readMarks(hPrj, hPart1, first);
    readMarks(hPrj, hPart2, second);
    if (!first.marks || !second.marks) return compareMarks(first.marks, second.marks);
    return compareMarks(first.find(mode1), second.find(mode2));
}
