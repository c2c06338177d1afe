// The picture's menu: built from the core's entries, opened where the core says, walked
// with the keys, and opened by the touch button or a finger held on the picture.

import {hideReadout} from './painting.js';
import {follow} from './follow.js';
import {picturePlace, picturePoint} from './pointer.js';

// A view's own way of showing the core's answer: the member view's, else the window's.
export function followView(page, reaction) {
    return page.follow ? page.follow(page, reaction) : follow(page, reaction);
}

// The picture's menu as the core offers it, its entries named by the core's names.
export function buildMenu(menu, items) {
    menu.replaceChildren();
    for (const item of items) {
        if (item.separatorBefore) {
            const separator = document.createElement('div');
            separator.setAttribute('role', 'separator');
            menu.append(separator);
        }
        const entry = document.createElement('button');
        entry.type = 'button';
        entry.tabIndex = -1;
        entry.dataset.command = item.name;
        entry.textContent = item.text;
        entry.setAttribute('role', item.checkable ? 'menuitemcheckbox' : 'menuitem');
        if (item.shortcut) {
            entry.setAttribute('aria-keyshortcuts', item.shortcut.replace('Ctrl', 'Control'));
            entry.dataset.shortcut = item.shortcut;
        }
        menu.append(entry);
    }
}

// The entries' checks as the core has them now, looked at again only when they change
// (a drag draws many times a second, the menu as it was).
export function updateMenu(page) {
    const state = page.picture.menuState();
    if (state === page.menuState) {
        return;
    }
    page.menuState = state;
    for (const item of page.picture.menu()) {
        const entry = page.menu.querySelector(`[data-command="${item.name}"]`);
        if (item.checkable) {
            entry.setAttribute('aria-checked', String(item.checked));
        }
        entry.setAttribute('aria-disabled', String(!item.enabled));
    }
}

function menuItems(menu) {
    return [...menu.querySelectorAll('[role^="menuitem"]')];
}

// Opens the menu at a point; closed, it gives the focus back to what opened it.
function openMenu(page, x, y, opener = page.ui.canvas) {
    const menu = page.menu;
    hideReadout(page.readout);
    page.menuOpener = opener;
    page.menuButton?.setAttribute('aria-expanded', 'true');
    menu.hidden = false;
    placeMenu(menu, x, y);
    menuItems(menu)[0].focus();
}

// The open menu's top-left corner at a point, or as near as the window allows.
function placeMenu(menu, x, y) {
    const margin = 4;
    menu.style.left = `${Math.max(margin, Math.min(x, window.innerWidth - menu.offsetWidth - margin))}px`;
    menu.style.top = `${Math.max(margin, Math.min(y, window.innerHeight - menu.offsetHeight - margin))}px`;
}

export function closeMenu(page, refocus) {
    if (page.menu.hidden) {
        return;
    }
    page.menu.hidden = true;
    page.menuButton?.setAttribute('aria-expanded', 'false');
    if (refocus) {
        page.menuOpener.focus();
    }
}

// Opens the menu where the core says, a point of the picture in its CSS pixels.
export function openMenuAt(page, x, y) {
    const place = picturePlace(page);
    openMenu(page, place.left + (x + page.ui.border) * place.scale, place.top + (y + page.ui.border) * place.scale);
}

function onMenuKey(page, event) {
    const items = menuItems(page.menu);
    const at = items.indexOf(document.activeElement);
    const moves = {ArrowDown: at + 1, ArrowUp: at - 1 + items.length, Home: 0, End: items.length - 1};
    if (event.key in moves) {
        items[moves[event.key] % items.length].focus();
    } else if (event.key === 'Escape' || event.key === 'Tab') {
        closeMenu(page, true);
    } else {
        return;
    }
    event.preventDefault();
}

// A finger held still on the picture opens the menu where it is. A browser that opens
// its own menu on a long press sends a contextmenu event instead, perhaps as well: one
// menu opens, once.
export function wireLongPress(page) {
    const canvas = page.ui.canvas;
    const {pressMilliseconds, pressReach} = page.design.menuButton;
    const release = (event) => {
        if (page.press?.id === event.pointerId) {
            clearTimeout(page.press.timer);
            page.press.held = false;
        }
    };
    canvas.addEventListener('pointerdown', (event) => {
        clearTimeout(page.press?.timer);
        page.press = null;
        if (event.pointerType === 'touch') {
            page.press = {id: event.pointerId, x: event.clientX, y: event.clientY, held: true, opened: false};
            page.press.timer = setTimeout(() => menuOfPress(page), pressMilliseconds);
        }
    });
    canvas.addEventListener('pointermove', (event) => {
        const press = page.press;
        const moved = press && Math.hypot(event.clientX - press.x, event.clientY - press.y);
        if (press?.id === event.pointerId && moved > pressReach) {
            release(event);
        }
    });
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    // The finger lifted from a press that opened the menu is no tap: a tap's mouse events
    // and click would take the focus from the menu, which closes it.
    canvas.addEventListener('touchend', (event) => {
        if (page.press?.opened) {
            event.preventDefault();
        }
    });
}

// Opens the menu for the finger held on the picture, unless it has done so; whether a
// press is the menu's.
export function menuOfPress(page) {
    const press = page.press;
    if (!press || page.drag || !(press.held || press.opened)) {
        return false;
    }
    clearTimeout(press.timer);
    if (!press.opened) {
        press.opened = true;
        const at = picturePoint(page, {clientX: press.x, clientY: press.y});
        followView(page, page.picture.contextMenu(at.x, at.y, true));
    }
    return true;
}

// The button opens the menu below it, or above it where there is no room below, its right
// edge at the button's; a second click closes it.
export function wireMenuButton(page) {
    const button = page.menuButton;
    const gap = 2;
    button.addEventListener('click', () => {
        if (!page.menu.hidden && page.menuOpener === button) {
            closeMenu(page, true);
            return;
        }
        const rect = button.getBoundingClientRect();
        const menu = page.menu;
        openMenu(page, rect.right, rect.bottom + gap, button);
        const room = rect.bottom + gap + menu.offsetHeight <= window.innerHeight;
        const top = room || rect.top < gap + menu.offsetHeight ? rect.bottom + gap : rect.top - gap - menu.offsetHeight;
        placeMenu(menu, rect.right - menu.offsetWidth, top);
    });
}

export function wireMenu(page) {
    const menu = page.menu;
    menu.addEventListener('keydown', (event) => onMenuKey(page, event));
    menu.addEventListener('click', (event) => {
        const item = event.target.closest('[data-command]');
        if (item) {
            closeMenu(page, true);
            followView(page, page.picture.run(item.dataset.command));
        }
    });
    // The menu button closes the menu itself.
    menu.addEventListener('focusout', (event) => {
        const toButton = page.menuButton !== null && event.relatedTarget === page.menuButton;
        if (!menu.contains(event.relatedTarget) && !toButton) {
            closeMenu(page, false);
        }
    });
    document.addEventListener('pointerdown', (event) => {
        if (!menu.contains(event.target) && event.target !== page.menuButton) {
            closeMenu(page, false);
        }
        // The member's picture has no keyboard cursor.
        if (event.target !== page.ui.canvas && !page.picture.cursor?.()) {
            hideReadout(page.readout);
        }
    }, true);
}
