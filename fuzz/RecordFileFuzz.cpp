// Record files (project files, catalogues, text tables): opened with the
// dictionary they carry, every record read and its attributes walked, as
// `velkora db dump` does; then opened as a project. Inputs are mutated a
// page at a time (below), so most stay SQLite databases and reach the
// engine's own checks of header, schema and records.
#include "FuzzSupport.h"
#include "ServiceLib/AttributeBlock.h"
#include "ServiceLib/RecordFile.h"
#include "velkora/Project.h"
#include "velkora/ProjectPages.h"
#include "velkora/ProjectParts.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using namespace velkora::qbase;

void walk(const std::string& path) {
    std::string name, source, why;
    if (RecordFile::readDictionary(path, name, source, why) != 0) return;
    std::string error;
    const auto dictionary = Dictionary::parse(source, error);
    std::unique_ptr<RecordFile> file;
    if (!dictionary || RecordFile::open(path, dictionary, false, file, why) != 0) return;
    StoredRecord record;
    RecordKey last;
    Seek seek;
    while (file->seek(seek, record) == 0) {
        AttributeView view;
        for (int after = -1; nextAttribute(record.attributes, after, view); after = view.number)
            dictionary->element(view.number);
        last = record.key;
        seek.from = &last;
    }
}

void openAsProject(const std::string& path) {
    static const int project = [] {
        int handle = 0;
        Proj_CreateDb(&handle, velkora::fuzz::dataFile("project.ddq").c_str(), 0);
        return handle;
    }();
    if (Proj_OpenFile(project, path.c_str(), PROJ_MODE_READ) != 0) return;
    Pvector<int, 32> pages;
    Proj_GetPages(project, &pages);
    for (int i = 0; i < pages.count() && i < 50; ++i) {
        Pvector<int, 32> parts;
        Proj_GetParts(project, &parts, pages[i]);
    }
    Proj_CloseFile(project, false);
}

} // namespace

VELKORA_FUZZ_TARGET(RecordFile, data, size) {
    const std::string path = velkora::fuzz::inputFile(data, size, ".vkr");
    walk(path);
    openAsProject(path);
    return 0;
}

#ifndef VELKORA_FUZZ_REPLAY
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// The page size a database header gives (bytes 16-17, big-endian; 1 means
// 65536), or 0 for an input too short to have one.
size_t pageSizeOf(const uint8_t* data, size_t size) {
    if (size < 100) return 0;
    const size_t value = static_cast<size_t>(data[16]) << 8 | data[17];
    return value == 1 ? 65536 : value;
}

// Sets the big-endian number of `width` bytes at `at` to one of the values
// that counts, offsets and page numbers break at.
void setEdgeNumber(uint8_t* at, size_t width, std::minstd_rand& random) {
    static constexpr uint32_t kEdges[] = {0,     1,      2,      0x7F,    0x80,       0xFF,
                                          0x100, 0x7FFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0xFFFFFFFF};
    const uint32_t value = kEdges[random() % std::size(kEdges)];
    for (size_t i = 0; i < width; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    std::minstd_rand random(seed);
    const size_t pageSize = pageSizeOf(data, size);
    if (pageSize < 512 || size < pageSize || random() % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const size_t pages = size / pageSize;
    uint8_t* page = data + (random() % pages) * pageSize;
    const size_t offset = random() % pageSize;
    const size_t room = pageSize - offset;
    switch (random() % 4) {
    case 0: { // libFuzzer's own mutations on a span of one page
        const size_t length = std::min<size_t>(room, 1 + random() % 64);
        LLVMFuzzerMutate(page + offset, length, length);
        break;
    }
    case 1: { // a number in a page header or cell
        const size_t width = std::min<size_t>(room, size_t{1} << (random() % 3));
        setEdgeNumber(page + offset, width, random);
        break;
    }
    case 2: { // a span of another page copied over this one
        const uint8_t* from = data + (random() % pages) * pageSize + offset;
        std::memmove(page + offset, from, std::min<size_t>(room, 1 + random() % 512));
        break;
    }
    default: // the last page dropped, or a page appended again
        if (random() % 2 && pages > 1) return size - pageSize;
        if (size + pageSize > maxSize) return size;
        std::memcpy(data + size, page, pageSize);
        return size + pageSize;
    }
    return size;
}
#endif
