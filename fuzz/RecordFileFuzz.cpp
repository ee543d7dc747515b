// Record files (project files, catalogues, text tables): opened with the
// dictionary they carry, every record read and its attributes walked, as
// `velkora db dump` does; then opened as a project.
#include "FuzzSupport.h"
#include "ServiceLib/AttributeBlock.h"
#include "ServiceLib/RecordFile.h"
#include "velkora/Project.h"
#include "velkora/ProjectPages.h"
#include "velkora/ProjectParts.h"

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
