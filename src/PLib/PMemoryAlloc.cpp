/*
 * Wraps the system allocator: plainAlloc and plainRealloc report a fatal error when it fails, and
 * simulateOutOfMemory sets a flag, also read inline by plainAllocFast, that makes those paths fail
 * as if memory ran out. The gw functions form a separate global heap that records its live blocks
 * in a mutex-guarded set. Resizing or freeing acts only on addresses in that set, and failures
 * there show a message box instead of a report.
 */
#include "velkora/PMemoryAlloc.h"

#include "PLib/PMemoryAllocFast.h"
#include "PLib/Report.h"
#include "Platform/MessageBox.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace velkora {

bool outOfMemorySimulated = false;

namespace {

bool& outOfMemory() {
    return outOfMemorySimulated;
}

void* systemAlloc(std::size_t size) {
    return outOfMemory() ? nullptr : std::malloc(size);
}

void* systemRealloc(void* block, std::size_t size) {
    return outOfMemory() ? nullptr : std::realloc(block, size);
}

// Reports that the system has no memory; ends the process if the mode asks for it.
void memwarn() {
    exitIfRequested(VK_REPORT(Severity::Fatal, "PLib/PMemoryAlloc", "Not enough memory !!"));
}

// The live global-heap blocks, so that foreign addresses are recognised.
struct GlobalBlocks {
    std::mutex lock;
    std::unordered_set<void*> live;
};

GlobalBlocks& globalBlocks() {
    static GlobalBlocks blocks;
    return blocks;
}

void* notEnoughMemory() {
    platform::showMessageBox("", "Not enough memory!");
    return nullptr;
}

} // namespace

void* plainAlloc(std::size_t size) {
    void* block = systemAlloc(size);
    if (!block) memwarn();
    return block;
}

void* plainRealloc(void* block, std::size_t size) {
    void* grown = systemRealloc(block, size);
    if (!grown) memwarn();
    return grown;
}

void simulateOutOfMemory(bool on) {
    outOfMemory() = on;
}

} // namespace velkora

void* gwGmalloc(unsigned size, uint32_t /*tag*/) {
    // A zero size is requested as 1 byte, so a non-null block comes back that can be recorded and
    // freed.
    void* block = velkora::systemAlloc(size == 0 ? 1 : size);
    if (!block) return velkora::notEnoughMemory();
    auto& blocks = velkora::globalBlocks();
    std::lock_guard guard(blocks.lock);
    blocks.live.insert(block);
    return block;
}

void* gwGrealloc(void* block, unsigned size, uint32_t tag) {
    if (!block) return gwGmalloc(size, tag);
    auto& blocks = velkora::globalBlocks();
    {
        std::lock_guard guard(blocks.lock);
        // An address this heap never handed out gets null and is left untouched; the realloc runs
        // under the lock, so no other thread can free the block between this check and the swap.
        if (!blocks.live.count(block)) return nullptr;
        if (void* grown = velkora::systemRealloc(block, size == 0 ? 1 : size)) {
            blocks.live.erase(block);
            blocks.live.insert(grown);
            return grown;
        }
    }
    // A failed realloc leaves the old block valid and still recorded.
    return velkora::notEnoughMemory();
}

int gwGfree(void* block) {
    if (!block) return 0;
    auto& blocks = velkora::globalBlocks();
    std::lock_guard guard(blocks.lock);
    // Only recorded blocks are freed, so a foreign or twice-freed address is ignored; the result
    // is 0 either way.
    if (blocks.live.erase(block)) std::free(block);
    return 0;
}

void* gwGmallocH(unsigned size, void** handle) {
    void* block = gwGmalloc(size, 0);
    if (block) std::memset(block, 0, size);
    if (handle) *handle = block;
    return block;
}
