// Run-time menus: a table of records read once, front to back, into a menu
// of the window system.
#include "velkora/Registry.h"
#include "velkora/RunTimeMenu.h"
#include "velkora/WindowModel.h"

#include "PLib/Report.h"
#include "Windows/WindowObjects.h"
#include "velkora/TextAPI.h"

#include <string>

namespace {

using namespace velkora::win;

constexpr const char* kPRunTimeMenuSource = "PLib/PRunTimeMenu";
constexpr int kMaxFileList = 20;

// The number of recent files insertFiles lists, shared by every menu built afterwards; only
// Menu_SetMaxNFileList changes it.
int maxFiles = 8;

// What differs between the 8-bit and the wide records.
template <typename Ch> struct Form;

template <> struct Form<char> {
    using Text = std::string;
    static Text lookUp(int texts, int number) {
        const char* text = TextAPI_Str(texts, number);
        return text ? text : "";
    }
    static Text fromAnsi(const std::string& text) { return text; }
    // Inserting by position at the current item count appends the item after the last one.
    static bool insert(HMENU menu, const MENUITEMINFOA& info) {
        return InsertMenuItemA(menu, static_cast<unsigned>(GetMenuItemCount(menu)), true, &info);
    }
    static bool setInfo(HMENU menu, unsigned command, const MENUITEMINFOA& info) {
        return SetMenuItemInfoA(menu, command, false, &info);
    }
};

template <> struct Form<wchar_t> {
    using Text = std::wstring;
    static Text lookUp(int texts, int number) {
        const wchar_t* text = TextAPI_StrW(texts, number);
        return text ? text : L"";
    }
    // Recent file names come from the settings as 8-bit text, so wide menus convert them.
    static Text fromAnsi(const std::string& text) { return velkora::win::fromAnsi(text.c_str()); }
    static bool insert(HMENU menu, const MENUITEMINFOW& info) {
        return InsertMenuItemW(menu, static_cast<unsigned>(GetMenuItemCount(menu)), true, &info);
    }
    static bool setInfo(HMENU menu, unsigned command, const MENUITEMINFOW& info) {
        return SetMenuItemInfoW(menu, command, false, &info);
    }
};

// Reads the table once. at_ is shared by every nested buildLevel, and a nested level returns with
// at_ on the ENDPOPUP record that closed it, which the caller's ++at_ then steps past.
template <typename Ch> class MenuBuild {
public:
    using Record = RunTimeMenuRecord<Ch>;
    using Text = typename Form<Ch>::Text;

    MenuBuild(int texts, const Record* table) : texts_(texts), at_(table) {}

    // The menu, or null with the error code in error().
    HMENU run() {
        const HMENU menu = CreateMenu();
        // The comma expression records the error and then returns null.
        if (!menu) return fail(RTM_E_ITEM), nullptr;
        if (buildLevel(menu, false, 0)) return menu;
        // Destroying the top menu also takes with it any popups already inserted into it.
        DestroyMenu(menu);
        return nullptr;
    }
    int error() const { return error_; }

private:
    bool fail(int code) {
        error_ = code;
        return false;
    }

    Text textOf(const Record& r) const {
        // An inline text wins; otherwise textNumber is looked up in the texts table, and a missing
        // entry gives an empty text.
        return r.text ? Text(r.text) : Form<Ch>::lookUp(texts_, r.textNumber);
    }

    bool insert(HMENU menu, unsigned type, unsigned state, unsigned command, HMENU sub,
                const Text& text) {
        MenuItemInfo<Ch> info;
        info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | (sub ? MIIM_SUBMENU : 0);
        info.fType = type;
        info.fState = state;
        info.wID = command;
        info.dwItemData = command;
        info.hSubMenu = sub;
        info.dwTypeData = const_cast<Ch*>(text.c_str());
        return Form<Ch>::insert(menu, info);
    }

    // Lists File1, File2 and so on up to maxFiles, stopping at the first missing or empty entry; a
    // separator comes before the first file only when there is one. With command 500 and three
    // files, the items are "&1 : path" to "&3 : path" with commands 500 to 502.
    bool insertFiles(HMENU menu, uint32_t command) {
        for (int i = 1; i <= maxFiles; ++i) {
            const std::string name = "Recent File List\\File" + std::to_string(i);
            const char* path = Reg_GetStringAtt(nullptr, name.c_str(), nullptr);
            if (!path || !*path) break;
            if (i == 1 && !insert(menu, MFT_SEPARATOR, 0, 0, nullptr, {}))
                return fail(RTM_E_SEPARATOR);
            const Text text = Form<Ch>::fromAnsi("&" + std::to_string(i) + " : " + path);
            if (!insert(menu, MFT_STRING, 0, command + static_cast<uint32_t>(i) - 1, nullptr, text))
                return fail(RTM_E_ITEM);
        }
        return true;
    }

    // Builds the records from the current one into `menu` (null inside a
    // hidden popup) up to the end of the popup (depth > 0) or of the table.
    bool buildLevel(HMENU menu, bool hidden, int depth) {
        for (;; ++at_) {
            const Record& r = *at_;
            // Hiding is inherited: inside a hidden popup the records are still walked to find its
            // end, but nothing is created.
            const bool hide = hidden || (r.state & RTM_HIDDEN);
            // The table must end at depth 0 with every popup closed. An end inside a popup fails
            // with RTM_E_OPEN_POPUP, and a stray ENDPOPUP at the top fails with RTM_E_END.
            if (r.kind == RTM_END) return depth == 0 || fail(RTM_E_OPEN_POPUP);
            if (r.kind == RTM_ENDPOPUP) return depth > 0 || fail(RTM_E_END);
            if (r.kind == RTM_FILELIST) {
                if (!hide && !insertFiles(menu, r.command)) return false;
            } else if (r.kind & RTM_POPUP) {
                // The popup being opened sits at depth + 1, so popups nest at most kMaxMenuDepth -
                // 1 levels deep.
                if (depth + 1 >= kMaxMenuDepth) return fail(RTM_E_POPUP);
                const HMENU sub = hide ? nullptr : CreatePopupMenu();
                if (!hide && !sub) return fail(RTM_E_POPUP);
                ++at_;
                // The popup is built fully before it is inserted. If either step fails, it is
                // destroyed here; an error set deeper down is kept, and otherwise the failed
                // insert reports RTM_E_POPUP.
                if (!buildLevel(sub, hide, depth + 1) ||
                    (!hide && !insert(menu, MFT_STRING, 0, 0, sub, textOf(r)))) {
                    DestroyMenu(sub);
                    return error_ ? false : fail(RTM_E_POPUP);
                }
            } else if (r.kind & RTM_SEPARATOR) {
                if (!hide && !insert(menu, MFT_SEPARATOR, 0, 0, nullptr, {}))
                    return fail(RTM_E_SEPARATOR);
            } else if (r.kind & MFT_BITMAP) {
                return fail(RTM_E_BITMAP);
            } else if (!hide) {
                // The record's grayed and checked flags become menu states.
                const unsigned state = r.kind | (r.state & RTM_GRAYED ? MFS_GRAYED : 0) |
                                       (r.state & RTM_CHECKED ? MFS_CHECKED : 0);
                if (!insert(menu, r.kind, state, r.command, nullptr, textOf(r)))
                    return fail(RTM_E_ITEM);
            }
        }
    }

    int texts_;
    const Record* at_;
    int error_ = 0;
};

template <typename Ch> HMENU create(int texts, const RunTimeMenuRecord<Ch>* table) {
    // A null table returns null without a report; a failed build is reported with its error code.
    if (!table) return nullptr;
    MenuBuild<Ch> build(texts, table);
    const HMENU menu = build.run();
    if (!menu)
        return VK_FAIL(nullptr, kPRunTimeMenuSource, "Menu_Create(): error %d", build.error());
    return menu;
}

template <typename Ch>
int updateWindowsMenu(HWND window, int texts, const RunTimeMenuRecord<Ch>* table) {
    if (!IsWindow(window))
        return VK_FAIL(0, kPRunTimeMenuSource, "Menu_UpdateWindowsMenu(): no window %p",
                       static_cast<void*>(window));
    // The new menu is built before the window's menu is touched. If it cannot be set, it is
    // destroyed and the old one stays; once it is set, the old one is destroyed.
    const HMENU menu = create(texts, table);
    if (!menu) return 0;
    const HMENU old = GetMenu(window);
    if (!SetMenu(window, menu)) {
        DestroyMenu(menu);
        return VK_FAIL(0, kPRunTimeMenuSource, "Menu_UpdateWindowsMenu(): the menu cannot be set");
    }
    DestroyMenu(old);
    return 1;
}

template <typename Ch>
int setItemFlag(HWND window, RunTimeMenuRecord<Ch>* table, unsigned command, unsigned long state) {
    // With a window, only the grayed and checked states of the item with that command change in
    // the window's menu.
    if (window) {
        MenuItemInfo<Ch> info;
        info.fMask = MIIM_STATE;
        info.fState =
            (state & RTM_GRAYED ? MFS_GRAYED : 0) | (state & RTM_CHECKED ? MFS_CHECKED : 0);
        Form<Ch>::setInfo(GetMenu(window), command, info);
    }
    // The state is then stored in the first table record with that command, other than ENDPOPUP,
    // so a menu rebuilt from the table shows it. Returns 1 when found, else 0, even after the live
    // menu changed.
    for (RunTimeMenuRecord<Ch>* r = table; r && r->kind != RTM_END; ++r)
        if (r->command == command && r->kind != RTM_ENDPOPUP) {
            r->state = static_cast<uint32_t>(state);
            return 1;
        }
    return 0;
}

} // namespace

HMENU Menu_Create(int texts, const RUNTIMEMENU* table) {
    return create(texts, table);
}

HMENU Menu_CreateW(int texts, const RUNTIMEMENUW* table) {
    return create(texts, table);
}

int Menu_UpdateWindowsMenu(HWND window, int texts, const RUNTIMEMENU* table) {
    return updateWindowsMenu(window, texts, table);
}

int Menu_UpdateWindowsMenuW(HWND window, int texts, const RUNTIMEMENUW* table) {
    return updateWindowsMenu(window, texts, table);
}

// The unnamed int argument is not used.
int Menu_SetItemFlag(HWND window, int, RUNTIMEMENU* table, unsigned command, unsigned long state) {
    return setItemFlag(window, table, command, state);
}

int Menu_SetItemFlagW(HWND window, int, RUNTIMEMENUW* table, unsigned command,
                      unsigned long state) {
    return setItemFlag(window, table, command, state);
}

int Menu_SetMaxNFileList(int n) {
    const int previous = maxFiles;
    // Values outside 1 to 19 are ignored, and the previous count is returned either way: with 8
    // set, n = 12 returns 8, and n = 0 also returns 8 while leaving the count at 8.
    if (n >= 1 && n < kMaxFileList) maxFiles = n;
    return previous;
}
