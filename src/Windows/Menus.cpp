// Menus of the window system: items with their types, states, commands,
// data, texts and submenus, found by position or by command.
#include "Windows/WindowObjects.h"

#include <algorithm>

namespace velkora::win {
namespace {

constexpr unsigned kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr unsigned kEnableFlags = MF_GRAYED | MF_DISABLED;

struct ItemRef {
    Menu* menu = nullptr;
    size_t index = 0;
    MenuItem& item() const { return menu->items[index]; }
    MenuItem* operator->() const { return &item(); }
    explicit operator bool() const { return menu != nullptr; }
};

ItemRef findByCommand(Menu& menu, unsigned command) {
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        if (Menu* sub = item.subMenu ? findMenu(item.subMenu) : nullptr) {
            if (ItemRef found = findByCommand(*sub, command)) return found;
        } else if (item.id == command && !(item.type & MFT_SEPARATOR)) {
            return {&menu, i};
        }
    }
    return {};
}

// The item named by position or by command.
ItemRef findItem(HMENU handle, unsigned item, bool byPosition) {
    Menu* menu = findMenu(handle);
    if (!menu) return {};
    if (byPosition) return item < menu->items.size() ? ItemRef{menu, item} : ItemRef{};
    return findByCommand(*menu, item);
}

int depthAbove(const Menu& menu) {
    int depth = 0;
    for (const Menu* m = &menu; m->parent; m = findMenu(m->parent))
        ++depth;
    return depth;
}

int height(const Menu& menu) {
    int deepest = 0;
    for (const MenuItem& item : menu.items)
        if (const Menu* sub = findMenu(item.subMenu)) deepest = std::max(deepest, height(*sub));
    return deepest + 1;
}

// Whether `sub` may become the submenu of an item of `menu`: a menu that is
// no other menu's submenu, not `menu` nor one that holds it, and not making
// the tree deeper than kMaxMenuDepth.
bool canAttach(const Menu& menu, HMENU sub) {
    const Menu* child = findMenu(sub);
    if (!child || child->parent) return false;
    for (const Menu* m = &menu; m; m = findMenu(m->parent))
        if (m->self == sub) return false;
    return depthAbove(menu) + 1 + height(*child) <= kMaxMenuDepth;
}

void destroyTree(HMENU handle) {
    Menu* menu = findMenu(handle);
    if (!menu) return;
    for (const MenuItem& item : menu->items)
        destroyTree(item.subMenu);
    removeMenu(handle);
}

// Puts `item` at `slot` (replacing what is there, or appending when `slot`
// is the end), attaching its submenu and destroying a submenu it replaces.
bool placeItem(Menu& menu, size_t slot, bool replace, MenuItem item) {
    const HMENU old = replace ? menu.items[slot].subMenu : nullptr;
    if (item.subMenu && item.subMenu != old && !canAttach(menu, item.subMenu)) return false;
    if (old && old != item.subMenu) {
        findMenu(old)->parent = nullptr;
        destroyTree(old);
    }
    if (Menu* sub = findMenu(item.subMenu)) sub->parent = menu.self;
    if (replace)
        menu.items[slot] = std::move(item);
    else
        menu.items.insert(menu.items.begin() + static_cast<std::ptrdiff_t>(slot), std::move(item));
    return true;
}

// An item as AppendMenu and ModifyMenu describe it.
MenuItem itemFromFlags(unsigned flags, UINT_PTR id, std::wstring text) {
    MenuItem item;
    item.state = flags & kStateFlags;
    item.type = flags & ~(kStateFlags | MF_BYPOSITION | MF_POPUP);
    if (flags & MF_POPUP)
        item.subMenu = reinterpret_cast<HMENU>(id);
    else
        item.id = static_cast<unsigned>(id);
    if (!(item.type & (MFT_SEPARATOR | MFT_BITMAP | MF_OWNERDRAW))) item.text = std::move(text);
    return item;
}

bool appendMenu(HMENU handle, unsigned flags, UINT_PTR id, std::wstring text) {
    Menu* menu = findMenu(handle);
    return menu &&
           placeItem(*menu, menu->items.size(), false, itemFromFlags(flags, id, std::move(text)));
}

bool modifyMenu(HMENU handle, unsigned item, unsigned flags, UINT_PTR id, std::wstring text) {
    const ItemRef ref = findItem(handle, item, flags & MF_BYPOSITION);
    return ref && placeItem(*ref.menu, ref.index, true, itemFromFlags(flags, id, std::move(text)));
}

// Applies the fields named by info.fMask to `item`.
template <typename Ch> void applyInfo(MenuItem& item, const MenuItemInfo<Ch>& info) {
    const auto text = [](const Ch* t) {
        if constexpr (sizeof(Ch) == 1)
            return fromAnsi(t);
        else
            return std::wstring(t ? t : L"");
    };
    if (info.fMask & (MIIM_TYPE | MIIM_FTYPE)) item.type = info.fType & ~MF_POPUP;
    if ((info.fMask & MIIM_TYPE) && !(info.fType & (MFT_SEPARATOR | MFT_BITMAP)))
        item.text = text(info.dwTypeData);
    if (info.fMask & MIIM_STRING) item.text = text(info.dwTypeData);
    if (info.fMask & MIIM_STATE) item.state = info.fState & kStateFlags;
    if (info.fMask & MIIM_ID) item.id = info.wID;
    if (info.fMask & MIIM_SUBMENU) item.subMenu = info.hSubMenu;
    if (info.fMask & MIIM_DATA) item.data = info.dwItemData;
}

template <typename Ch>
bool insertItem(HMENU handle, unsigned position, bool byPosition, const MenuItemInfo<Ch>* info) {
    Menu* menu = findMenu(handle);
    if (!menu || !info) return false;
    MenuItem item;
    applyInfo(item, *info);
    if (byPosition)
        return placeItem(*menu, std::min<size_t>(position, menu->items.size()), false,
                         std::move(item));
    const ItemRef ref = findByCommand(*menu, position);
    return ref && placeItem(*ref.menu, ref.index, false, std::move(item));
}

template <typename Ch>
bool setItemInfo(HMENU handle, unsigned position, bool byPosition, const MenuItemInfo<Ch>* info) {
    const ItemRef ref = findItem(handle, position, byPosition);
    if (!ref || !info) return false;
    MenuItem item = ref.item();
    applyInfo(item, *info);
    return placeItem(*ref.menu, ref.index, true, std::move(item));
}

template <typename Ch>
bool getItemInfo(HMENU handle, unsigned position, bool byPosition, MenuItemInfo<Ch>* info) {
    const ItemRef ref = findItem(handle, position, byPosition);
    if (!ref || !info) return false;
    const MenuItem& item = ref.item();
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = item.type;
    if (info->fMask & MIIM_STATE) info->fState = item.state;
    if (info->fMask & MIIM_ID) info->wID = item.id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = item.subMenu;
    if (info->fMask & MIIM_DATA) info->dwItemData = item.data;
    if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
        if (info->dwTypeData)
            info->cch = static_cast<unsigned>(
                copyText(item.text, info->dwTypeData, static_cast<int>(info->cch)));
        else
            info->cch = static_cast<unsigned>(item.text.size());
    }
    return true;
}

template <typename Ch>
int menuString(HMENU menu, unsigned item, Ch* text, int size, unsigned flags) {
    const ItemRef ref = findItem(menu, item, flags & MF_BYPOSITION);
    if (!ref) return 0;
    if (!text) return static_cast<int>(ref->text.size());
    return copyText(ref->text, text, size);
}

} // namespace

HMENU CreateMenu() {
    return addMenu({});
}

HMENU CreatePopupMenu() {
    return addMenu({});
}

bool DestroyMenu(HMENU handle) {
    Menu* menu = findMenu(handle);
    if (!menu) return false;
    if (Menu* parent = findMenu(menu->parent))
        for (MenuItem& item : parent->items)
            if (item.subMenu == handle) item.subMenu = nullptr;
    destroyTree(handle);
    return true;
}

bool IsMenu(HMENU menu) {
    return findMenu(menu) != nullptr;
}

int GetMenuItemCount(HMENU handle) {
    const Menu* menu = findMenu(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

unsigned GetMenuItemID(HMENU menu, int position) {
    const ItemRef ref = findItem(menu, static_cast<unsigned>(position), true);
    if (!ref || position < 0 || ref->subMenu) return MENU_NO_ITEM;
    return ref->type & MFT_SEPARATOR ? 0 : ref->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    const ItemRef ref = findItem(menu, static_cast<unsigned>(position), true);
    return ref && position >= 0 ? ref->subMenu : nullptr;
}

unsigned GetMenuState(HMENU menu, unsigned item, unsigned flags) {
    const ItemRef ref = findItem(menu, item, flags & MF_BYPOSITION);
    if (!ref) return MENU_NO_ITEM;
    return ref->state | ref->type | (ref->subMenu ? MF_POPUP : 0);
}

unsigned EnableMenuItem(HMENU menu, unsigned item, unsigned flags) {
    const ItemRef ref = findItem(menu, item, flags & MF_BYPOSITION);
    if (!ref) return MENU_NO_ITEM;
    const unsigned previous = ref->state & kEnableFlags;
    ref->state = (ref->state & ~kEnableFlags) | (flags & kEnableFlags);
    return previous;
}

unsigned CheckMenuItem(HMENU menu, unsigned item, unsigned flags) {
    const ItemRef ref = findItem(menu, item, flags & MF_BYPOSITION);
    if (!ref) return MENU_NO_ITEM;
    const unsigned previous = ref->state & MF_CHECKED;
    ref->state = (ref->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

bool AppendMenuA(HMENU menu, unsigned flags, UINT_PTR id, const char* text) {
    return appendMenu(menu, flags, id, fromAnsi(text));
}

bool AppendMenuW(HMENU menu, unsigned flags, UINT_PTR id, const wchar_t* text) {
    return appendMenu(menu, flags, id, text ? text : L"");
}

bool ModifyMenuA(HMENU menu, unsigned item, unsigned flags, UINT_PTR id, const char* text) {
    return modifyMenu(menu, item, flags, id, fromAnsi(text));
}

bool ModifyMenuW(HMENU menu, unsigned item, unsigned flags, UINT_PTR id, const wchar_t* text) {
    return modifyMenu(menu, item, flags, id, text ? text : L"");
}

bool InsertMenuItemA(HMENU menu, unsigned item, bool byPosition, const MENUITEMINFOA* info) {
    return insertItem(menu, item, byPosition, info);
}

bool InsertMenuItemW(HMENU menu, unsigned item, bool byPosition, const MENUITEMINFOW* info) {
    return insertItem(menu, item, byPosition, info);
}

bool SetMenuItemInfoA(HMENU menu, unsigned item, bool byPosition, const MENUITEMINFOA* info) {
    return setItemInfo(menu, item, byPosition, info);
}

bool SetMenuItemInfoW(HMENU menu, unsigned item, bool byPosition, const MENUITEMINFOW* info) {
    return setItemInfo(menu, item, byPosition, info);
}

bool GetMenuItemInfoA(HMENU menu, unsigned item, bool byPosition, MENUITEMINFOA* info) {
    return getItemInfo(menu, item, byPosition, info);
}

bool GetMenuItemInfoW(HMENU menu, unsigned item, bool byPosition, MENUITEMINFOW* info) {
    return getItemInfo(menu, item, byPosition, info);
}

int GetMenuStringA(HMENU menu, unsigned item, char* text, int size, unsigned flags) {
    return menuString(menu, item, text, size, flags);
}

int GetMenuStringW(HMENU menu, unsigned item, wchar_t* text, int size, unsigned flags) {
    return menuString(menu, item, text, size, flags);
}

} // namespace velkora::win
