// A menu written out as an indented tree, for people and for golden files.
#include "Windows/WindowObjects.h"

#include "Platform/CodePage.h"

namespace velkora::win {
namespace {

void describeItems(const Menu& menu, int depth, std::string& out) {
    for (const MenuItem& item : menu.items) {
        out.append(static_cast<size_t>(depth) * 2, ' ');
        if (item.type & MFT_SEPARATOR) {
            out += "----\n";
            continue;
        }
        out += platform::fromWide(item.text, platform::kCodePageUtf8);
        const Menu* sub = findMenu(item.subMenu);
        if (!sub) {
            out += "  [" + std::to_string(item.id) + "]";
            if (item.data && item.data != item.id) out += " data " + std::to_string(item.data);
        }
        if (item.state & MF_GRAYED)
            out += "  (grayed)";
        else if (item.state & MF_DISABLED)
            out += "  (disabled)";
        if (item.state & MFS_CHECKED) out += "  (checked)";
        if (item.state & MFS_DEFAULT) out += "  (default)";
        out += '\n';
        if (sub) describeItems(*sub, depth + 1, out);
    }
}

} // namespace

std::string DescribeMenu(HMENU handle) {
    std::string out;
    if (const Menu* menu = findMenu(handle)) describeItems(*menu, 0, out);
    return out;
}

} // namespace velkora::win
